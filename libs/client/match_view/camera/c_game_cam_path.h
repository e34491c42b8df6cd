// The path cameras: c_game_cam_connecting (moves toward the points of its paths at a limited
// speed) and c_game_cam_static with its kinds, each smoothing toward its aim: kick-off
// (cycles through its paths), end of period (looks at the ball), goal and event (follow the
// ball from the pitch centre's side, their height capped), penalty (looks at the goal).
#pragma once

#include "libs/client/match_view/camera/c_game_cam_behaviour.h"

#include <vector>

class c_game_cam_path : public c_game_cam_behaviour
{
public:
    // The most points one path holds.
    static const int kMaxPathPoints = 10000;

    explicit c_game_cam_path(const char* class_name)
        : c_game_cam_behaviour(class_name)
    {
    }

    // Loads the settings; init marks the behaviour initialised whatever they gave.
    int init() override;
    int release(int force) override;
    // 10000 when the file cannot be loaded (or, for the static kinds, has no path).
    virtual int load_settings();
    // Moves the indices along the paths and aims at their points.
    virtual void follow_path(float t);

    float max_time_distance = 0.0f;
    float min_camera_distance = 2.5f;
    float position_speed_limit = 20.0f;
    float position_acceleration = 10.0f;
    float position_step = 0.0f;
    float target_speed_limit = 20.0f;
    float target_acceleration = 10.0f;
    float target_step = 0.0f;
    int position_index = 0;
    int target_index = 0;
    std::vector<NiPoint3> position_path;
    std::vector<NiPoint3> target_path;

protected:
    // Both paths need a point (the static kinds).
    virtual bool needs_paths() const { return false; }
    void reset_indices();
    // One path step: advances when the point is reached (within 0.5), then aims at it.
    static void follow(const std::vector<NiPoint3>& path, int& index, NiPoint3& point);
};

class c_game_cam_connecting : public c_game_cam_path
{
public:
    c_game_cam_connecting()
        : c_game_cam_path("c_game_cam_connecting")
    {
    }

    void enter() override;
    void update(float t) override;
    void follow_path(float t) override;
    // Moves position and target from the previous ones toward their aims by the speed limits.
    void move_toward(const NiPoint3& previous_position, const NiPoint3& previous_target);
};

class c_game_cam_static : public c_game_cam_path
{
public:
    explicit c_game_cam_static(const char* class_name)
        : c_game_cam_path(class_name)
    {
    }

    void enter() override;
    void update(float t) override;
    // Indices and steps anew, the paths followed and the camera placed at the clock time.
    void restart();

protected:
    bool needs_paths() const override { return true; }
    // The static enter: starts from the wrapper's position looking at the ball.
    void enter_static();
    // The end-period entry that goal and event share.
    void enter_looking_at_ball();
};

class c_game_cam_kick_off : public c_game_cam_static
{
public:
    c_game_cam_kick_off()
        : c_game_cam_static("c_game_cam_kick_off")
    {
    }
    void enter() override;
};

class c_game_cam_end_period : public c_game_cam_static
{
public:
    c_game_cam_end_period()
        : c_game_cam_static("c_game_cam_end_period")
    {
    }
    void enter() override { enter_looking_at_ball(); }
    void follow_path(float t) override;
};

// Goal and event: the ball followed from the side of the pitch centre.
class c_game_cam_ball_follow : public c_game_cam_static
{
public:
    c_game_cam_ball_follow(const char* class_name, float distance, float height_cap)
        : c_game_cam_static(class_name)
        , m_distance(distance)
        , m_height_cap(height_cap)
    {
    }
    void enter() override { enter_looking_at_ball(); }
    void follow_path(float t) override;

private:
    float m_distance;
    float m_height_cap;
};

class c_game_cam_goal : public c_game_cam_ball_follow
{
public:
    c_game_cam_goal()
        : c_game_cam_ball_follow("c_game_cam_goal", 25.0f, 12.5f)
    {
    }
};

class c_game_cam_event : public c_game_cam_ball_follow
{
public:
    c_game_cam_event()
        : c_game_cam_ball_follow("c_game_cam_event", 15.0f, 7.5f)
    {
    }
};

class c_game_cam_penalty : public c_game_cam_static
{
public:
    c_game_cam_penalty()
        : c_game_cam_static("c_game_cam_penalty")
    {
    }
    void enter() override;
    // Looks at the goal line the ball is nearer; stands off it by the first path position
    // (the wrapper's present position without one).
    void follow_path(float t) override;
};
