/*
 * Sets up a texture effect as a sphere-mapped environment map and links it to a node. create needs
 * set_services to have been called first if the texture is to come from the application's pool,
 * and it marks the wrapper initialised only once that texture is found. attach remembers the node
 * so that detach knows there is something to undo, and release detaches before it drops the
 * effect.
 */
#include "libs/client/engines/lights/c_xni_env_map.h"

#include "libs/client/engines/xni_services.h"
#include "libs/client/engines/lights/xni_effect_helpers.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

#define XNI_ENV_MAP_SOURCE "Engines/Xni_env_map"

c_xni_env_map::c_xni_env_map()
{
    name = "c_xni_env_map";
    set_uninitialized();
}

c_xni_env_map::~c_xni_env_map()
{
    release(0);
    // release(0) returns early when create failed to find its texture, so the effect still held in
    // that case is dropped here.
    m_effect = nullptr;
}

int c_xni_env_map::create(const char* texture_name)
{
    m_effect = new (std::nothrow) NiTextureEffect;
    if (!m_effect)
    {
        error_msg(" %s(%d) : error : not enough memory for texture effect\n", XNI_ENV_MAP_SOURCE, __LINE__);
        return kFailure;
    }
    c_xni_texture_pool* pool = xni_scene_app_of(m_services).get_texture_pool();
    m_texture = pool && texture_name ? pool->get_texture(texture_name) : nullptr;
    // A pool entry alone is not enough: it must also hold a texture, since that is what the effect
    // is given below.
    if (!m_texture || !m_texture->get_texture())
    {
        m_texture = nullptr;
        error_msg(" %s(%d) : error : could not find texture\n", XNI_ENV_MAP_SOURCE, __LINE__);
        return kFailure;
    }
    state = 1;
    m_effect->SetEffectTexture(m_texture->get_texture());
    m_effect->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
    m_effect->SetTextureFilter(NiTexturingProperty::FILTER_BILERP);
    m_effect->SetTextureClamp(NiTexturingProperty::WRAP_S_WRAP_T);
    m_effect->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
    m_effect->UpdateProjection();
    return 0;
}

int c_xni_env_map::set_enabled(int on)
{
    if (m_effect)
        m_effect->SetSwitch(on != 0);
    m_enabled = on;
    return 0;
}

int c_xni_env_map::attach(NiNode* node)
{
    if (!m_effect || !node)
        return 0;
    m_node = node;
    xni_attach_effect(m_effect, node);
    return 0;
}

int c_xni_env_map::detach()
{
    if (!m_effect || !m_node)
        return 0;
    // m_node holds just the latest node attached, while the call below unlinks every node the
    // effect has.
    m_node = nullptr;
    m_effect->DetachAllAffectedNodes();
    return 0;
}

int c_xni_env_map::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    // detach does nothing without m_effect, so it must come before the pointers are cleared.
    detach();
    m_effect = nullptr;
    m_texture = nullptr;
    set_uninitialized();
    return 1;
}
