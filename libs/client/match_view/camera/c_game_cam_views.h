// Cameras that follow no path: the supporter view (a spectator on a rail beside the pitch
// following the ball, the user camera in open play) and the enter-field camera (drifts away
// from a fixed point while the players walk on).
#pragma once

#include "libs/client/match_view/camera/c_game_cam_behaviour.h"

class c_game_cam_supporter_view : public c_game_cam_behaviour
{
public:
    c_game_cam_supporter_view()
        : c_game_cam_behaviour("c_game_cam_supporter_view")
    {
    }

    // 5002 when the settings cannot be loaded.
    int init() override;
    void enter() override;
    void update(float t) override { aim(t); }
    int load_settings();

    NiPoint3 sideline = NiPoint3(45.0f, 0.0f, 35.0f);
    float max_range_y = 35.0f;
    float speed_y = 2.0f;
    float turn_speed = 30.0f;
    float zoom_max_view_distance = 70.0f;
    float zoom_speed = 2.0f;
    float zoom_distance = 0.0f;

private:
    void aim(float t);
};

class c_game_cam_enter_field : public c_game_cam_behaviour
{
public:
    c_game_cam_enter_field()
        : c_game_cam_behaviour("c_game_cam_enter_field")
    {
        target = NiPoint3(-35.0f, 0.0f, 1.0f);
    }

    int init() override;
    void enter() override;
    void update(float t) override;
    int load_settings();

    NiPoint3 velocity = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 look_offset = NiPoint3(5.0f, 0.0f, 0.8f);
    NiPoint3 acceleration = NiPoint3(1.0f, 0.0f, 0.8f);
    NiPoint3 speed = NiPoint3(1.0f, 0.0f, 0.0f);
    float min_distance = 1.0f;
    float max_distance = 70.0f;
};
