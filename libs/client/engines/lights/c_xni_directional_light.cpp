/*
 * Keeps a directional light and a stored copy of its settings in step. create allocates the light
 * and pushes the stored values into it through the setters, each of which records its value and
 * forwards it. set_direction also derives a full rotation, because the light is aimed by turning
 * it. attach links the light to nodes, and release unlinks them all before letting go of the
 * light.
 */
#include "libs/client/engines/lights/c_xni_directional_light.h"

#include "libs/client/engines/lights/xni_effect_helpers.h"
#include "libs/engine/core/scene/NiNode.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

#define XNI_DIR_LIGHT_SOURCE "Engines/Xni_dir_light"

c_xni_directional_light::c_xni_directional_light()
{
    name = "c_xni_directional_light";
    set_uninitialized();
}

c_xni_directional_light::~c_xni_directional_light()
{
    release(0);
    m_light = nullptr;
}

int c_xni_directional_light::create()
{
    m_light = new (std::nothrow) NiDirectionalLight;
    if (!m_light)
    {
        error_msg("%s(%d) : error : not enough memory for light\n", XNI_DIR_LIGHT_SOURCE, __LINE__);
        return kFailure;
    }
    // The setters need m_light, so they come after the allocation; handing each member to its own
    // setter loads the stored value into the new light.
    set_specular_color(m_specular);
    set_diffuse_color(m_diffuse);
    set_ambient_color(m_ambient);
    set_dimmer(m_dimmer);
    xni_normalize(m_direction);
    // set_direction writes to its argument as well as to m_direction, so it gets a copy instead of
    // the member itself.
    NiPoint3 direction = m_direction;
    set_direction(direction);
    state = 1;
    return 0;
}

int c_xni_directional_light::set_direction(NiPoint3& direction)
{
    if (!m_light)
        return 0;
    xni_normalize(direction);
    const NiPoint3 d = direction;
    m_direction = d;

    // The unit axis along the smallest component of d.
    const float ax = d.x < 0 ? -d.x : d.x;
    const float ay = d.y < 0 ? -d.y : d.y;
    const float az = d.z < 0 ? -d.z : d.z;
    NiPoint3 axis;
    // The axis least aligned with d keeps the cross product below well away from zero. For d = (0,
    // 0, -1) neither test passes in the else branch, so axis is (0, 1, 0), u is (1, 0, 0) and w is
    // (0, -1, 0).
    if (ax < ay)
        axis = az < ax ? NiPoint3(0, 0, 1) : NiPoint3(1, 0, 0);
    else
        axis = az < ay ? NiPoint3(0, 0, 1) : NiPoint3(0, 1, 0);

    NiPoint3 u = d.Cross(axis);
    xni_normalize(u);
    NiPoint3 w = d.Cross(u);
    xni_normalize(w);
    // For a d of length 1 the columns are unit length and perpendicular to each other, so they
    // form a rotation that carries the local x axis onto d.
    m_rotation.SetCol(0, d);
    m_rotation.SetCol(1, u);
    m_rotation.SetCol(2, w);
    m_light->SetRotate(m_rotation);
    return 0;
}

int c_xni_directional_light::set_diffuse_color(const NiColor& color)
{
    if (!m_light)
        return 0;
    m_diffuse = color;
    m_light->SetDiffuseColor(color);
    return 0;
}

int c_xni_directional_light::set_specular_color(const NiColor& color)
{
    if (!m_light)
        return 0;
    m_specular = color;
    m_light->SetSpecularColor(color);
    return 0;
}

int c_xni_directional_light::set_ambient_color(const NiColor& color)
{
    if (!m_light)
        return 0;
    m_ambient = color;
    m_light->SetAmbientColor(color);
    return 0;
}

int c_xni_directional_light::set_dimmer(float dimmer)
{
    if (!m_light)
        return 0;
    m_dimmer = dimmer;
    m_light->SetDimmer(dimmer);
    return 0;
}

int c_xni_directional_light::attach(NiNode* node)
{
    if (!m_light)
        return 0;
    if (!node)
    {
        error_msg("%s(%d) : error : illegall NULL node ptr (cant attach to NULL ptr)\n", XNI_DIR_LIGHT_SOURCE,
                  __LINE__);
        return kFailure;
    }
    xni_attach_effect(m_light, node);
    return 0;
}

int c_xni_directional_light::detach_all()
{
    if (m_light)
        m_light->DetachAllAffectedNodes();
    return 0;
}

int c_xni_directional_light::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    if (m_light)
    {
        debug_msg("Releasing directional light\n");
        // Has to run while m_light still points to the light; the next step drops that reference.
        m_light->DetachAllAffectedNodes();
        m_light = nullptr;
    }
    set_uninitialized();
    return 1;
}
