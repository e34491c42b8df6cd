// c_game_player: one footballer as the match shows it: the skinned model under a root of its
// own in the application's scene, its meshes by level of detail, its key-frame animations, a
// ground shadow (a decal, or a projected shadow near the camera) and the bonus decal. Where
// it stands, which way it faces and what it plays come from its timelines
// (c_game_player_core), which the match engine writes; the footballer only reads them at the
// frame's time and draws. Each frame it places its model and queues a pre-render updater
// that places its assist circle, culls it, picks its shadow by distance, plays its animation,
// adds its meshes and decals to the draw list, and keeps the bonus particle ring.
#pragma once

#include "libs/client/engines/anim/c_game_animation_manager.h"
#include "libs/client/engines/lights/c_xni_env_map.h"
#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/client/engines/shadows/c_xni_shadow_object.h"
#include "libs/client/match_view/decals/c_game_ground_decal.h"
#include "libs/client/match_view/effects/assist_circle_cache.h"
#include "libs/client/match_view/effects/player_particles.h"
#include "libs/client/match_view/mesh/c_game_mesh.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_fb_animation_table;
class c_game_player_core;
class c_xni_texture;
class NiCamera;
class timed_entry_list;
struct xni_services;

// What the footballer takes from the application.
struct game_player_settings
{
    const xni_services* services = nullptr;
    int graphic_quality = 0; // 0..3 ("m3d_app.ini" [Graphics] quality)
    bool direct3d8 = false;  // the Direct3D 8 renderer: both faces drawn through a stencil property of its own
    // Whether the game state still allows projected shadows (its frame-rate guard); none:
    // always.
    const bool* dynamic_shadows_allowed = nullptr;
    // The footballers whose projected shadows the owner has made so far, counted on by each
    // new one to alternate their refresh frames; none: every shadow refreshes in the first.
    unsigned int* shadows_made = nullptr;
};

class c_game_player : public c_xni_debug
{
public:
    static const int kMaxMeshes = 10;
    static const int kBonusLevels = 5;

    c_game_player();
    ~c_game_player();
    c_game_player(const c_game_player&) = delete;
    c_game_player& operator=(const c_game_player&) = delete;

    void set_settings(const game_player_settings& settings) { m_settings = settings; }
    // Loads the model and builds everything the footballer shows; the stadium object (may be
    // none) receives the projected shadow. 0 or 10000.
    int init(const char* model_path, c_m3d_object* stadium, int shadows_on, int shadow_detail, int lighting_on);
    // 1, or 0 when refused (not initialised, without force).
    int release(int force);

    // The timelines this footballer shows (not owned); none shows nothing.
    void set_core(c_game_player_core* core) { m_core = core; }
    c_game_player_core* get_core() const { return m_core; }
    // The table the match engine plans with: every loaded animation's name and length, in id
    // order; 0 or 10000.
    int fill_animation_table(c_fb_animation_table& table) const;
    // The animation manager's record of the animation the timeline plays at t, or none.
    game_animation_info_t* get_animation_info_at(float t);

    int set_position(const NiPoint3& position);
    NiPoint3 get_position() const;
    // Turns the model to the facing angle in degrees (90 looks along +y).
    void set_facing(float angle);
    int set_mesh_type(int type);
    int get_mesh_type() const { return m_mesh_type; }
    int set_mesh_texture(int mesh_type, c_xni_texture* texture, int texture_flags);
    int set_texture(c_xni_texture* texture, int texture_flags);
    // The shirt "Data\\Game\\Graphics\\Shirts\\<name>" from the texture pool on the shown
    // meshes (a plain file name only); a missing or refused picture is logged. 0.
    int set_skin(const char* name);

    // Once per frame: shown or hidden as the timelines say, placed, turned, and the
    // pre-render updater queued. 0, or 10000 when not initialised.
    int update(float t);
    int show();
    int hide();
    bool is_shown() const { return m_shown; }

    int set_bonus_level(int level);
    int show_bonus(int on);
    int place_bonus(float t, const NiPoint3& position);
    int get_bonus_level() const { return m_bonus_level; }
    int get_bonus_change_count() const { return m_bonus_changes; }

    // The pre-render work of one frame (the updater calls it).
    void pre_render(float t, NiCamera* camera, timed_entry_list* draw_list);
    // Starts the animation the timeline plays at t, stops the finished one, poses the model,
    // places shadow and bonus decal and adds meshes and decals to the draw list.
    int render_update(float t, timed_entry_list* draw_list);

    int set_shadow_type(int type);
    int get_shadow_type() const { return m_shadow_type; }
    const float* get_bound() const { return m_bound; }
    const float* get_previous_bound() const { return m_previous_bound; }
    bool is_in_view() const { return m_in_view; }
    int get_mesh_count() const { return m_mesh_count; }
    c_game_mesh* get_mesh(int index) { return index >= 0 && index < m_mesh_count ? &m_meshes[index] : nullptr; }
    c_m3d_object* get_model() { return &m_model; }
    // The circles' cache all footballers share (the scene's).
    void set_assist_circle_cache(AssistCircleCache* cache) { m_circle_cache = cache; }
    // The circle under the footballer between the radii: both at most 0 drop it; one within
    // 0.2 of both radii is kept; else the cache's (without a cache, none). 0.
    int set_assist_circle(float inner, float outer);
    AssistCircle* get_assist_circle() const { return m_assist_circle; }
    // The bonus particle ring while a bonus is shown (and while it stops after), or none.
    PlayerParticles* get_particles() const { return m_particles; }
    c_game_animation_manager& get_animations() { return m_animations; }
    c_game_ground_decal& get_shadow_decal() { return m_shadow_decal; }
    c_game_ground_decal& get_bonus_decal() { return m_bonus_decal; }
    c_xni_env_map& get_env_map() { return m_env_map; }
    NiNode* get_hip_node() const { return m_hip_node; }
    NiNode* get_head_node() const { return m_head_node; }
    NiNode* get_ball_node() const { return m_ball_node; }

private:
    int fail_released(int line, const char* text);
    int init_meshes();
    int find_bones();
    void set_materials(int lighting_on);
    void replace_stencils();
    int init_shadow(int type, NiNode* stadium_node, int detail);
    int init_bonus();
    int init_dynamic_shadow();
    int render_dynamic_shadow(float t);
    void update_shadow(float t);
    void pick_detail_by_distance(NiCamera* camera);
    void update_particles(float t, timed_entry_list* draw_list);
    void drop_effects();
    void set_bound(const NiPoint3& centre, float radius);
    bool dynamic_shadows_allowed() const;
    c_xni_texture* graphics_texture(const char* file_name) const;

    game_player_settings m_settings;
    c_game_player_core* m_core = nullptr; // not owned
    float m_bound[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_previous_bound[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    NiPoint3 m_bound_offset{0.0f, 0.0f, 0.0f};
    c_m3d_object m_root;
    c_m3d_object m_model;
    int m_shadow_type = 0;
    c_game_ground_decal m_shadow_decal;
    c_game_ground_decal m_bonus_decal;
    int m_bonus_level = 0;
    c_xni_shadow_object m_dynamic_shadow;
    int m_shadow_detail = 6;
    unsigned int m_shadow_phase = 0; // which frames redraw the projected shadow's silhouette
    NiPoint3 m_light_direction{1.0f, 1.0f, 1.25f};
    NiNode* m_shadow_receiver = nullptr; // the shadow decal's node
    c_xni_env_map m_env_map;
    int m_mesh_count = 0;
    c_game_mesh* m_meshes = nullptr;
    int m_mesh_type = 0;
    c_game_animation_manager m_animations;
    NiNode* m_hip_node = nullptr;
    NiNode* m_head_node = nullptr;
    NiNode* m_ball_node = nullptr;
    int m_bonus_changes = -1;
    bool m_in_view = false;
    bool m_shown = true;
    NiPointer<NiProperty> m_stencil;
    NiPointer<AssistCircleCache> m_circle_cache;
    NiPointer<AssistCircle> m_assist_circle;
    NiPointer<PlayerParticles> m_particles;
    int m_particles_seen = -1; // the bonus change count the ring was made for
};
