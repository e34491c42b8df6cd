// c_xni_env_map: owns a texture effect that lays a sphere-mapped environment texture (from
// the application's texture pool) over the subtree of the node it is attached to.
#pragma once

#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_xni_texture;
class NiNode;
struct xni_services;

class c_xni_env_map : public c_xni_debug
{
public:
    c_xni_env_map();
    ~c_xni_env_map();
    c_xni_env_map(const c_xni_env_map&) = delete;
    c_xni_env_map& operator=(const c_xni_env_map&) = delete;

    // The application's services: its texture pool (none: the stand-in's, no pool).
    void set_services(const xni_services* services) { m_services = services; }

    // 0 or 10000; a texture the pool cannot give leaves the effect held, uninitialised.
    int create(const char* texture_name);
    int release(int force);
    int set_enabled(int on);
    int attach(NiNode* node);
    int detach();

    NiTextureEffect* get_effect() const { return m_effect; }
    int get_enabled() const { return m_enabled; }
    NiNode* get_node() const { return m_node; }

private:
    NiPointer<NiTextureEffect> m_effect;
    int m_enabled = 0;
    c_xni_texture* m_texture = nullptr; // the pool's
    NiNode* m_node = nullptr;           // not counted
    const xni_services* m_services = nullptr;
};
