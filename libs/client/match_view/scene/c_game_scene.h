// c_game_scene: the scene graph of a match, built once at start-up from "scene.ini": the
// scene root every match object hangs under, the sky (its own root and camera, drawn under
// everything), every stadium model (one shown), the sun, and the node the footballers' shadow
// scene hangs on, and the seven ground decals (0 the selected player, 1 the opponent, 2 the run
// destination, 3 the aim point, 4 the assist target), the ball and the 28 footballers with
// the timelines they show.
#pragma once

#include "libs/client/engines/lights/c_xni_directional_light.h"
#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/client/match_view/ball/c_game_ball.h"
#include "libs/client/match_view/players/c_game_player.h"
#include "libs/client/match_view/scene/c_game_renderer.h"
#include "libs/client/match_view/decals/c_game_ground_decal.h"
#include "libs/client/match_view/effects/assist_circle_cache.h"
#include "libs/client/match_view/scene/c_game_stadium_array.h"
#include "libs/client/match_view/scene/game_scene_settings.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/match_engine/player/c_fb_animation_table.h"
#include "libs/match_engine/player/c_game_player_core.h"

class fb_match_context;
struct xni_services;

// The ball's after-scene effects as a layer of the renderer.
class game_ball_layer : public game_render_layer
{
public:
    explicit game_ball_layer(c_game_ball* ball)
        : m_ball(ball)
    {
    }
    bool is_initialized() const override { return m_ball->is_initialized(); }
    void draw(NiCamera* camera) override { m_ball->render_effects(camera); }

private:
    c_game_ball* m_ball;
};

class c_game_scene : public c_xni_debug
{
public:
    c_game_scene();
    ~c_game_scene();
    c_game_scene(const c_game_scene&) = delete;
    c_game_scene& operator=(const c_game_scene&) = delete;

    // The application's services and the settings' graphic quality ("m3d_app.ini"
    // [Graphics] quality); 0 or 10000 (one error line; the parts made so far released as
    // the failing step says). A sky or stadium file that is missing or broken is logged and
    // left out: the match plays without it.
    int init(const xni_services* services, int graphic_quality);
    // Before init: whether the application draws through the Direct3D 8 renderer, whose
    // footballers draw both faces (off unless told).
    void set_direct3d8(bool on) { m_direct3d8 = on; }
    // Runs the ground decals' programs and places and queues every footballer.
    int update(float time);
    static const int kPlayers = 28;
    // The footballers' timelines for a match on this client: each initialised with the
    // context's next number and the animation table of our files; 0 or 10000.
    int init_footballers(fb_match_context& context);
    // The 28 timelines the match engine writes (14 of team 0, then 14 of team 1).
    c_game_player_core* get_footballers() { return m_footballers; }
    const c_fb_animation_table& get_animation_table() const { return m_animation_table; }
    // Footballer 0..27; none for another index.
    c_game_player* get_player(int index) { return index >= 0 && index < kPlayers ? &m_players[index] : nullptr; }
    // The footballer showing these timelines; none for timelines not the scene's.
    c_game_player* player_of(const c_game_player_core* core)
    {
        for (int i = 0; i < kPlayers; ++i)
            if (core == &m_footballers[i])
                return &m_players[i];
        return nullptr;
    }
    c_game_ball* get_ball() { return &m_ball; }
    fb_ball_view* get_ball_view() { return &m_ball_view; }
    game_render_layer* get_ball_layer() { return &m_ball_layer; }
    // The game state's frame-rate guard withdraws (or gives back) the projected shadows.
    void set_dynamic_shadows(bool allowed) { m_dynamic_shadows = allowed; }
    static const int kGroundDecals = 7;
    // Ground decal 0..6; none (logged) for another index or an uninitialised scene.
    c_game_ground_decal* get_gnd_decal(int index);
    // 1, or 0 when an uninitialised scene is released without force.
    int release(int force);

    c_m3d_object* get_scene_object() { return &m_scene; }
    c_m3d_object* get_sky_object() { return &m_sky; }
    c_m3d_object* get_player_node() { return &m_player_node; }
    // The assist circles' cache all footballers share (made with the footballers' node).
    AssistCircleCache* get_assist_circle_cache() const { return m_assist_circles; }
    c_game_stadium_array* get_stadium_array() { return &m_stadiums; }
    const game_scene_settings& get_settings() const { return m_settings; }
    // "scene.ini" [MESH] ACTIVE: the footballers' meshes given the shadow.
    int get_player_shadow_mesh_type() const;

private:
    int fail_released(int line, const char* text);
    void set_up_root_properties();
    int init_sun();
    int init_sky();
    // "white.bmp" of the pool, the rings' base; none when it cannot be loaded.
    NiTexture* assist_circle_texture();
    int init_players(int graphic_quality);

    const xni_services* m_services = nullptr;
    c_m3d_object m_scene;
    game_scene_settings m_settings;
    c_m3d_object m_sky;
    c_m3d_object m_sky_parent;
    c_game_stadium_array m_stadiums;
    c_m3d_object m_player_node;
    c_xni_directional_light m_sun;
    c_game_ground_decal m_decals[kGroundDecals];
    AssistCircleCachePtr m_assist_circles;
    c_game_ball m_ball;
    c_game_ball_view m_ball_view{&m_ball};
    game_ball_layer m_ball_layer{&m_ball};
    bool m_dynamic_shadows = true;
    unsigned int m_shadows_made = 0; // the footballers' projected shadows made (their refresh frames alternate)
    bool m_direct3d8 = false;
    c_game_player m_players[kPlayers];
    c_game_player_core m_footballers[kPlayers];
    c_fb_animation_table m_animation_table;
};
