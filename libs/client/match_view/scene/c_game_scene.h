// c_game_scene: the scene graph of a match, built once at start-up from "scene.ini": the
// scene root every match object hangs under, the sky (its own root and camera, drawn under
// everything), every stadium model (one shown), the sun, and the node the footballers' shadow
// scene hangs on, and the seven ground decals (0 the selected player, 1 the opponent, 2 the run
// destination, 3 the aim point, 4 the assist target). The footballers and the ball join it as
// they are built in their own classes.
#pragma once

#include "libs/client/engines/lights/c_xni_directional_light.h"
#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/client/match_view/decals/c_game_ground_decal.h"
#include "libs/client/match_view/effects/assist_circle_cache.h"
#include "libs/client/match_view/scene/c_game_stadium_array.h"
#include "libs/client/match_view/scene/game_scene_settings.h"
#include "libs/foundation/log/c_xni_debug.h"

struct xni_services;

class c_game_scene : public c_xni_debug
{
public:
    c_game_scene();
    ~c_game_scene();
    c_game_scene(const c_game_scene&) = delete;
    c_game_scene& operator=(const c_game_scene&) = delete;

    // The application's services and the settings' graphic quality ("m3d_app.ini"
    // [Graphics] quality); 0 or 10000 (one error line; the parts made so far released as
    // the failing step says).
    int init(const xni_services* services, int graphic_quality);
    // Runs the ground decals' programs.
    int update(float time);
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
};
