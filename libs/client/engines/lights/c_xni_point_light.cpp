/*
 * Keeps a point light and a stored copy of its colours, dimmer and attenuation in step. create
 * allocates the light and then runs the stored values through the setters, which record each value
 * and pass it on to the light. The state becomes 1 only after that, and release uses the state to
 * decide whether there is anything to undo.
 */
#include "libs/client/engines/lights/c_xni_point_light.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

#define XNI_POINT_LIGHT_SOURCE "Engines/Xni_point_light"

c_xni_point_light::c_xni_point_light()
{
    name = "c_xni_point_light";
    set_uninitialized();
}

c_xni_point_light::~c_xni_point_light()
{
    release(0);
    m_light = nullptr;
}

int c_xni_point_light::create()
{
    m_light = new (std::nothrow) NiPointLight;
    if (!m_light)
    {
        error_msg("%s(%d) : error : not enough memory for light\n", XNI_POINT_LIGHT_SOURCE, __LINE__);
        return kFailure;
    }
    set_specular_color(m_specular);
    set_diffuse_color(m_diffuse);
    set_ambient_color(m_ambient);
    set_dimmer(m_dimmer);
    // The order is quadratic, linear, constant. With the default values 0, 0.01 and 0, the divisor
    // at distance 200 is 0.01 * 200 = 2, which halves the strength.
    set_attenuation(m_quadratic, m_linear, m_constant);
    state = 1;
    return 0;
}

int c_xni_point_light::set_diffuse_color(const NiColor& color)
{
    if (!m_light)
        return 0;
    m_diffuse = color;
    m_light->SetDiffuseColor(color);
    return 0;
}

int c_xni_point_light::set_specular_color(const NiColor& color)
{
    if (!m_light)
        return 0;
    m_specular = color;
    m_light->SetSpecularColor(color);
    return 0;
}

int c_xni_point_light::set_ambient_color(const NiColor& color)
{
    if (!m_light)
        return 0;
    m_ambient = color;
    m_light->SetAmbientColor(color);
    return 0;
}

int c_xni_point_light::set_dimmer(float dimmer)
{
    if (!m_light)
        return 0;
    m_dimmer = dimmer;
    m_light->SetDimmer(dimmer);
    return 0;
}

int c_xni_point_light::set_attenuation(float quadratic, float linear, float constant)
{
    if (!m_light)
        return 0;
    m_constant = constant;
    m_light->SetConstantAttenuation(constant);
    m_linear = linear;
    m_light->SetLinearAttenuation(linear);
    m_quadratic = quadratic;
    m_light->SetQuadraticAttenuation(quadratic);
    return 0;
}

int c_xni_point_light::release(int force)
{
    // Without force an uninitialised wrapper is left alone and the answer is 0; otherwise the
    // cleanup runs and the answer is 1.
    if (!force && !is_initialized())
        return 0;
    if (m_light)
    {
        debug_msg("Releasing point light\n");
        // Unlinks the affected nodes while the light can still be reached through m_light.
        m_light->DetachAllAffectedNodes();
        m_light = nullptr;
    }
    set_uninitialized();
    return 1;
}
