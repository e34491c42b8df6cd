// c_game_renderer: draws one match frame in a fixed order: the depth cleared (colours stay),
// the sky through its own camera turned as the match camera, the scene and whatever the
// pre-render updaters add to the draw list in one pass, the ball's after-scene effects, the
// in-match GUI, and the frame presented.
#pragma once

#include "libs/client/engines/scene/timed_entry_list.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_game_camera;
class c_game_scene;
class c_m3d_object;
class NiCamera;
class NiRenderer;
struct xni_services;

// Something the renderer draws after the scene with the match camera: the in-match GUI, the
// ball's effects.
class game_render_layer
{
public:
    virtual ~game_render_layer() = default;
    virtual bool is_initialized() const = 0;
    virtual void draw(NiCamera* camera) = 0;
};

class c_game_renderer : public c_xni_debug
{
public:
    c_game_renderer();
    ~c_game_renderer();
    c_game_renderer(const c_game_renderer&) = delete;
    c_game_renderer& operator=(const c_game_renderer&) = delete;

    // Services, renderer, an initialised scene, camera and GUI; 0 or 10000.
    int init(const xni_services* services, c_game_scene* scene, game_render_layer* gui, c_game_camera* camera,
             NiRenderer* renderer);
    // 0, or 10000 without drawing when not initialised. The sky object and ball may be none.
    int render(float time, c_m3d_object* sky, game_render_layer* ball);
    // render in two steps, for a caller that times the present apart: the frame drawn, then shown.
    int draw_frame(float time, c_m3d_object* sky, game_render_layer* ball);
    void present();
    int release(int force);

    const timed_entry_list& get_render_list() const { return m_render_list; }

private:
    void draw_sky(c_m3d_object* sky, NiCamera* main);

    const xni_services* m_services = nullptr;
    NiRenderer* m_renderer = nullptr;
    c_game_scene* m_scene = nullptr;
    c_game_camera* m_camera = nullptr;
    game_render_layer* m_gui = nullptr;
    timed_entry_list m_render_list;
};
