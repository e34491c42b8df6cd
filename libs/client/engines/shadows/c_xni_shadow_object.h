// c_xni_shadow_object: a dynamic shadow of a moving object (the caster) on another part of the
// scene. Each frame a shadow camera looks at the caster along the light direction and renders
// it into a small square off-screen texture as a flat grey silhouette on white; a projected
// texture effect lays that texture over the affected node. Every shadow object sits in one
// global list, which the application walks before it gives up its renderer.
#pragma once

#include "libs/client/engines/properties/c_xni_color_property.h"
#include "libs/client/engines/shadows/c_xni_property_recorder.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/texture/NiRenderedTexture.h"
#include "libs/foundation/system/NiIntrusiveList.h"

struct xni_services;

class c_xni_shadow_object : public c_xni_debug
{
public:
    c_xni_shadow_object();
    ~c_xni_shadow_object();
    c_xni_shadow_object(const c_xni_shadow_object&) = delete;
    c_xni_shadow_object& operator=(const c_xni_shadow_object&) = delete;

    // The application's services: its activity and accumulator (none: the stand-in).
    void set_services(const xni_services* services) { m_services = services; }

    // 0 or 10000. The texture side is 2^detail (detail at least 4). When the renderer cannot
    // make the off-screen texture the answer is 10000 too, so the owner can fall back to a
    // static shadow.
    int create(NiNode* caster, NiNode* affected, NiRenderer* renderer, unsigned int detail);
    int set_affected_node(NiNode* node);
    // Once per frame; 0, or 10000 when uninitialised. With a refresh interval n the caster's
    // silhouette is drawn in one call of every n (and always in the first); the calls
    // between aim the projection at where the caster is now, carrying its last silhouette.
    int render(float time);
    // 1 (the default): every call draws. The phase spreads the drawing of many shadows over
    // the frames; the next call draws whatever the phase.
    void set_refresh(unsigned int every, unsigned int phase);
    int position_camera(float time);
    int update_projection();
    int release(int force);

    // The light direction (0, -1, 0) unless the owner writes it.
    NiPoint3 m_direction = NiPoint3(0.0f, -1.0f, 0.0f);

    NiCamera* get_camera() const { return m_camera; }
    NiTextureEffect* get_effect() const { return m_effect; }
    NiRenderedTexture* get_texture() const { return m_texture; }
    c_xni_property_recorder* get_recorder() const { return m_recorder; }
    NiRenderer* get_renderer() const { return m_spRenderer; }
    // The application drops the renderer reference of every shadow object before it shuts
    // its renderer down.
    void drop_renderer() { m_spRenderer = nullptr; }

    // Every shadow object alive, oldest first.
    static c_xni_shadow_object* first();
    c_xni_shadow_object* next() const;

private:
    NiCameraPtr m_camera;
    NiRendererPtr m_spRenderer;
    NiRenderedTexturePtr m_texture;
    NiPointer<NiTextureEffect> m_effect;
    NiNodePtr m_caster;
    NiNodePtr m_affected;
    c_xni_color_property m_color;
    NiPointer<c_xni_property_recorder> m_recorder;
    NiIntrusiveOwnerNode<c_xni_shadow_object> m_link;
    const xni_services* m_services = nullptr;
    unsigned int m_refresh_every = 1;
    unsigned int m_calls = 0;
    bool m_drawn = false;
};
