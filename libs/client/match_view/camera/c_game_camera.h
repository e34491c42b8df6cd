// c_game_camera: the one in-match camera. It owns the engine camera wrapper that renders the
// match and a table of behaviours (ids 0..12; 0..9 used), each placing the camera and its
// look-at point every frame. The match switches behaviours by id as its state changes; the
// user may pick a selectable one as the user camera; cursor, HUD and free-action camera turn
// pixels into pitch points through it.
#pragma once

#include "libs/client/engines/camera/c_xni_camera.h"
#include "libs/client/match_view/camera/c_game_cam_behaviour.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/match_engine/match/fb_match_outside.h"

#include <functional>
#include <memory>

class NiNode;
class game_camera_owner;

class c_game_camera : public c_xni_debug
{
public:
    static const int kSlots = 13;

    c_game_camera();
    ~c_game_camera();
    c_game_camera(const c_game_camera&) = delete;
    c_game_camera& operator=(const c_game_camera&) = delete;

    int init(game_camera_owner* owner, NiNode* scene_root);
    int release(int force);

    int add_behaviours();
    // Takes ownership of the behaviour (also when refused).
    int add_behaviour(int behaviour_id, c_game_cam_behaviour* behaviour, bool selectable);

    int select_behaviour(int behaviour_id);
    int select_behaviour_with_points(int behaviour_id, const NiPoint3& position, const NiPoint3& direction,
                                     const NiPoint3& target);
    int select_behaviour_at(int behaviour_id, const NiPoint3& position, const NiPoint3& direction);
    int select_behaviour_looking(int behaviour_id, const NiPoint3& from, const NiPoint3& to);
    int select_next_user_behaviour();
    int select_user_behaviour();
    int set_user_behaviour(int behaviour_id);
    int resume_behaviour();
    int suspend_behaviour();
    int update(float t);
    void handle_input(int) {}

    c_xni_camera* get_xni_camera() { return is_initialized() ? &m_wrapper : nullptr; }
    game_camera_owner* get_owner() const { return m_owner; }
    int get_current_id() const { return m_current_id; }
    int get_user_id() const { return m_user_id; }
    c_game_cam_behaviour* get_behaviour(int behaviour_id) const;

    void set_pitch_bounds(float minimum_x, float minimum_y, float maximum_x, float maximum_y);
    NiPoint3 screen_to_pitch(int x, int y, bool clamp);
    NiPoint3 screen_to_direction(int x, int y);
    // 1 with the pixel, 0 when the point is not visible.
    int pitch_to_screen(const NiPoint3& point, int& x, int& y);

    float min_x = 0.0f;
    float max_x = 0.0f;
    float min_y = 0.0f;
    float max_y = 0.0f;

private:
    // The ray through the pixel: the engine camera's, else the wrapper's position and view.
    void ray(int x, int y, NiPoint3& origin, NiPoint3& direction);
    void set_up_frustum();
    void leave_current(c_game_cam_behaviour* next);
    int enter(int behaviour_id, c_game_cam_behaviour* previous);

    c_xni_camera m_wrapper;
    game_camera_owner* m_owner = nullptr;
    int m_current_id = 0;
    int m_user_id = 0;
    std::unique_ptr<c_game_cam_behaviour> m_behaviours[kSlots];
};

// The match's face of the game camera (fb_match_camera) over a c_game_camera. While held (a
// test's held view of one moment), the match's choices of behaviour wait: the last one is
// made when the hold ends.
class game_camera_match_link : public fb_match_camera
{
public:
    explicit game_camera_match_link(c_game_camera& camera)
        : m_camera(camera)
    {
    }

    void select_behaviour(int behaviour) override
    {
        choose([this, behaviour] { m_camera.select_behaviour(behaviour); });
    }
    void select_user_behaviour() override
    {
        choose([this] { m_camera.select_user_behaviour(); });
    }
    void set_user_behaviour(int behaviour) override
    {
        choose([this, behaviour] { m_camera.set_user_behaviour(behaviour); });
    }
    void select_behaviour_at(int behaviour, const NiPoint3& point, const NiPoint3& direction) override
    {
        choose([this, behaviour, point, direction] { m_camera.select_behaviour_at(behaviour, point, direction); });
    }
    void select_behaviour_looking(int behaviour, const NiPoint3& point, const NiPoint3& target) override
    {
        choose([this, behaviour, point, target] { m_camera.select_behaviour_looking(behaviour, point, target); });
    }
    void select_behaviour_with_points(int behaviour, const NiPoint3& point, const NiPoint3& direction,
                                      const NiPoint3& other) override
    {
        choose([this, behaviour, point, direction, other] {
            m_camera.select_behaviour_with_points(behaviour, point, direction, other);
        });
    }
    void set_pitch(float min_x, float min_y, float max_x, float max_y) override
    {
        m_camera.set_pitch_bounds(min_x, min_y, max_x, max_y);
    }
    bool is_initialized() const override { return m_camera.is_initialized(); }
    bool get_position(NiPoint3& position) const override;

    void hold(bool held);

private:
    void choose(std::function<void()> choice);

    c_game_camera& m_camera;
    bool m_held = false;
    std::function<void()> m_waiting;
};
