// c_game_ball: the match ball on screen: a textured, environment-mapped sphere that rolls
// along the positions the match engine's ball gives it each frame (turning about the
// horizontal axis across its movement, spinning down slowly in the air and fast on the
// ground), a dark shadow decal on the pitch under it, and the spark trail the special-move
// cards ask for, laid along its path by a seeded spawner and drawn after the scene.
#pragma once

#include "libs/client/engines/geometry/c_xni_sphere.h"
#include "libs/client/engines/lights/c_xni_env_map.h"
#include "libs/client/engines/properties/c_xni_alpha.h"
#include "libs/client/engines/properties/c_xni_color_property.h"
#include "libs/client/engines/properties/c_xni_material.h"
#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/client/match_view/decals/c_game_ground_decal.h"
#include "libs/client/match_view/effects/ball_particle_spawner.h"
#include "libs/engine/anim/particles/NiSimpleParticleSystem.h"
#include "libs/match_engine/ball/fb_ball_match.h"

class c_xni_texture;
class NiCamera;

class c_game_ball : public c_m3d_object
{
public:
    c_game_ball();
    ~c_game_ball();

    // Under the parent object (none: the application's scene); 0 or 10000.
    int init(c_m3d_object* parent, float radius, const NiPoint3& start, int lighting_on);
    // 1, or 0 when refused (not initialised, without force).
    int release(int force);

    // One placement: the centre kept at least a radius above the ground, rolled by the
    // movement since the last placement, the alpha on the material; 0 or 10000.
    int set_position(const NiPoint3& position, float alpha);
    // A picture of the graphics folder; 0, or 10000 (uninitialised or missing picture).
    int set_texture(const char* file_name);
    // The special-move cards' spark trail (switched on for three seconds).
    void request_trail(bool on) { m_trail_requested = on; }
    bool trail_requested() const { return m_trail_requested; }
    static constexpr float kTrailSeconds = 3.0f;
    // Once per frame after the scene is drawn: the trail switched by the request on the
    // engine clock, its sparks laid up to the ball and drawn at once; 0, or 10000 when not
    // initialised or without camera.
    int render_effects(NiCamera* camera);
    // While held (a test's held picture), the sparks stand as they are: neither laid, aged nor
    // switched, only drawn.
    void hold_effects(bool held) { m_effects_held = held; }
    NiSimpleParticleSystem* get_trail() const { return m_trail; }
    BallParticleSpawner* get_trail_spawner() const { return m_spawner; }

    float get_roll_angle() const { return m_roll_angle; }
    float get_angle_step() const { return m_angle_step; }
    const NiPoint3& get_roll_axis() const { return m_roll_axis; }
    float get_minimum_height() const { return m_minimum_height; }
    c_game_ground_decal& get_shadow_decal() { return m_shadow; }
    c_xni_material& get_material() { return m_material; }
    c_xni_sphere& get_sphere() { return m_sphere; }
    c_xni_texture* get_texture() const { return m_texture; }

private:
    int fail_released(int line, const char* text);

    c_xni_env_map m_env_map;
    c_game_ground_decal m_shadow;
    c_xni_sphere m_sphere;
    c_xni_material m_material;
    c_xni_color_property m_colours;
    c_xni_alpha m_alpha;
    c_xni_texture* m_texture = nullptr; // the pool's
    NiPoint3 m_roll_axis{1.0f, 0.0f, 0.0f};
    float m_minimum_height = 0.11f;
    float m_roll_angle = 0.0f;
    float m_angle_step = 0.0f;
    c_m3d_object* m_parent = nullptr; // not owned
    NiPointer<NiSimpleParticleSystem> m_trail;
    NiPointer<BallParticleSpawner> m_spawner;
    bool m_effects_held = false;
    bool m_trail_requested = false;
    float m_trail_started = -1.0f; // the engine-clock time the trail started (none before)
};

// What the match engine's ball moves: the ball on screen, placed at full alpha.
class c_game_ball_view : public fb_ball_view
{
public:
    explicit c_game_ball_view(c_game_ball* ball)
        : m_ball(ball)
    {
    }
    void set_visible(bool visible) override;
    void set_decal_visible(bool visible) override;
    void set_position(const NiPoint3& position) override;
    void set_texture(const char* file_name) override;
    void request_trail(bool on) override
    {
        if (m_ball)
            m_ball->request_trail(on);
    }

private:
    c_game_ball* m_ball;
};
