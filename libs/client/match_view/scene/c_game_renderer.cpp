/*
 * Draws one frame of the match in layers: sky, scene, ball and in-match GUI, and then shows it.
 * The scene layer goes through a render list, which starts with the camera's scene and is filled
 * further by the queued pre-render updaters before one pass draws it. The renderer borrows the
 * scene, camera and GUI passed to init and deletes none of them. init must succeed before a frame
 * can be drawn.
 */
#include "libs/client/match_view/scene/c_game_renderer.h"

#include "libs/client/engines/camera/c_xni_camera.h"
#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/client/engines/scene/c_pre_render_updater.h"
#include "libs/client/engines/scene/xni_render_pass.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/client/match_view/scene/c_game_scene.h"
#include "libs/engine/core/render/NiRenderer.h"

#include "libs/foundation/system/QNVResult.h"

#define GAME_RENDERER_SOURCE "Sources/Client/Application/game_renderer"

c_game_renderer::c_game_renderer()
{
    name = "c_game_renderer";
    set_uninitialized();
}

c_game_renderer::~c_game_renderer()
{
    m_render_list.age(0, 1);
}

// Everything is checked before anything is stored, so a failed init leaves the earlier pointers
// and state as they were. Scene, camera and GUI must already be initialised themselves.
int c_game_renderer::init(const xni_services* services, c_game_scene* scene, game_render_layer* gui,
                          c_game_camera* camera, NiRenderer* renderer)
{
    debug_msg("Init Game Renderer\n");
    if (!services)
    {
        error_msg(" %s(%d) : error : application ptr was not initiliazed\n", GAME_RENDERER_SOURCE, __LINE__);
        return kFailure;
    }
    if (!renderer)
    {
        error_msg(" %s(%d) : error : renderer ptr was not initiliazed\n", GAME_RENDERER_SOURCE, __LINE__);
        return kFailure;
    }
    if (!scene || !scene->is_initialized())
    {
        error_msg(" %s(%d) : error : scene ptr was not initiliazed\n", GAME_RENDERER_SOURCE, __LINE__);
        return kFailure;
    }
    if (!camera || !camera->is_initialized() || !gui || !gui->is_initialized())
    {
        error_msg(" %s(%d) : error : camera ptr was not initiliazed\n", GAME_RENDERER_SOURCE, __LINE__);
        return kFailure;
    }
    m_services = services;
    m_renderer = renderer;
    m_scene = scene;
    m_camera = camera;
    m_gui = gui;
    renderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
    state = 1;
    return 0;
}

// The sky's camera copies only the match camera's rotation, so the sky turns with the view but
// never comes nearer as the camera travels. Without a sky or its camera this layer is left out and
// the frame goes on.
void c_game_renderer::draw_sky(c_m3d_object* sky, NiCamera* main)
{
    NiCamera* sky_camera = sky ? sky->get_camera() : nullptr;
    if (!sky_camera || !main)
        return;
    // Turned as the match camera; where it stands and its scale stay.
    NiTransform place;
    place.m_Rotate = main->GetWorldRotate();
    place.m_Translate = sky_camera->GetWorldTranslate();
    place.m_fScale = sky_camera->GetWorldScale();
    // The place is in world terms and has to be converted to the camera's local transform; the
    // Update after it carries the change into the world transform before Render.
    sky_camera->SetLocalFromWorld(place);
    sky_camera->Update(-1.0f, false);
    if (xni_scene_app_of(m_services).is_active())
        sky_camera->Render();
}

// A frame that could not be drawn is not shown, and its error is returned.
int c_game_renderer::render(float time, c_m3d_object* sky, game_render_layer* ball)
{
    const int result = draw_frame(time, sky, ball);
    if (result == 0)
        present();
    return result;
}

void c_game_renderer::present()
{
    // The state is tested first because release sets m_camera to null.
    c_xni_camera* wrapper = is_initialized() ? m_camera->get_xni_camera() : nullptr;
    if (wrapper && wrapper->get_camera())
        wrapper->frame(c_xni_camera::FRAME_SHOW);
}

int c_game_renderer::draw_frame(float time, c_m3d_object* sky, game_render_layer* ball)
{
    if (!is_initialized())
        return kFailure;
    c_xni_camera* wrapper = m_camera->get_xni_camera();
    NiCamera* main = wrapper ? wrapper->get_camera() : nullptr;
    if (!main)
        return kFailure;
    wrapper->clear_viewport(NiRenderer::CLEAR_ZBUFFER);
    draw_sky(sky, main);
    wrapper->frame(c_xni_camera::FRAME_PLACE);

    m_render_list.age(0, 0);
    m_render_list.add(main->GetScene(), 0, 0.0f);
    // Must come before the pass: the updaters pose the footballers and append their meshes and
    // decals, which therefore follow the main scene in the list.
    xni_run_pre_render_updaters(time, main, &m_render_list);
    {
        xni_render_pass pass(main, m_services);
        for (unsigned int i = 0; i < m_render_list.size(); ++i)
            pass.draw(NiDynamicCast<NiAVObject>(m_render_list[i].object.operator->()));
        pass.end();
    }
    // Drawn before the depth buffer is cleared for the GUI, so the scene's depths are still there
    // for the ball.
    if (ball && ball->is_initialized())
        ball->draw(main);
    m_render_list.age(0, 0);
    // The in-match GUI lies over the whole scene: its screen polygons stand a few metres in
    // front of the camera, where a close goal, board or footballer would otherwise hide them.
    wrapper->clear_viewport(NiRenderer::CLEAR_ZBUFFER);
    m_gui->draw(main);
    return 0;
}

// Returns 1 when released and 0 when refused; force releases even without a successful init. The
// pointers are only dropped, as their objects belong to others.
int c_game_renderer::release(int force)
{
    debug_msg("Releasing game Renderer\n");
    if (!force && !is_initialized())
    {
        error_msg("Error: releasing game state\n");
        return 0;
    }
    m_render_list.age(0, 1);
    m_scene = nullptr;
    m_camera = nullptr;
    m_gui = nullptr;
    set_uninitialized();
    return 1;
}
