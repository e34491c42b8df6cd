// c_xni_wnd_camera: renders one scene node through its own camera into an off-screen
// texture of 2^level x 2^level pixels and shows that texture in a screen decal, which sits
// in the main camera's decal layer while the window camera is shown. Every window camera
// is on one global list, which the application walks before it gives up its renderer.
#pragma once

#include "libs/client/engines/camera/c_xni_camera.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/texture/NiRenderedTexture.h"
#include "libs/foundation/system/NiIntrusiveList.h"

class NiNode;

class c_xni_wnd_camera : public c_xni_debug
{
public:
    static const unsigned int MIN_DETAIL_LEVEL = 4;

    c_xni_wnd_camera();
    ~c_xni_wnd_camera();
    c_xni_wnd_camera(const c_xni_wnd_camera&) = delete;
    c_xni_wnd_camera& operator=(const c_xni_wnd_camera&) = delete;

    // The application's services: its camera face (none: the stand-in); the inner camera
    // gets them too.
    void set_services(const xni_services* services);

    // 0, or 10000 (and not initialised) without a scene or renderer, or when the
    // off-screen texture or the decal cannot be made.
    int create(int x, int y, int width, int height, NiNode* scene, NiRenderer* renderer, unsigned int detail,
               unsigned char alpha, unsigned char show);
    // Draws the scene into the texture at the time (the scene is updated by its owner).
    int render(float time);
    // Releases the inner camera and adopts the given one.
    int set_camera(NiCamera* camera);
    int set_shown(int shown);
    int release(int force);

    // The application's shut-down: the renderer reference is dropped early.
    void drop_renderer() { m_spRenderer = nullptr; }

    c_xni_camera& get_camera() { return m_camera; }
    c_xni_decal& get_decal() { return m_decal; }
    NiRenderer* get_renderer() const { return m_spRenderer; }
    NiRenderedTexture* get_texture() const { return m_texture; }
    bool is_shown() const { return m_shown != 0; }
    void set_background_color(const NiColor& color) { m_background = color; }

    // Every window camera alive, newest last.
    static NiIntrusiveList& get_list();
    static c_xni_wnd_camera* from_link(NiIntrusiveNode* node);

private:
    NiIntrusiveOwnerNode<c_xni_wnd_camera> m_link;
    c_xni_camera m_camera;
    NiPointer<NiRenderer> m_spRenderer;
    NiPointer<NiRenderedTexture> m_texture;
    NiPointer<NiNode> m_scene;
    c_xni_decal m_decal;
    NiColor m_background;
    int m_shown;
    const xni_services* m_services = nullptr;
};
