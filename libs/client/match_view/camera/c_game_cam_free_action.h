// c_game_cam_free_action: the camera of a set piece the local side takes (corner, free
// kick, goal kick, throw-in, keeper with the ball). It stands behind the selected player and
// turns, within an angle limit, toward the pitch point the user aims at; a pulsing ground
// decal marks the aimed point.
#pragma once

#include "libs/client/match_view/camera/c_game_cam_behaviour.h"

class game_camera_decal;

// The settings of one kind of set piece.
struct game_cam_free_kind
{
    float height = 2.5f;
    float distance = 8.0f;
    float max_angle = 30.0f;
    float max_radius = 40.0f;
    float min_radius = 3.0f;
    float turn_speed = 1.0f;
    float position_damping = 0.04f;
    float target_damping = 0.04f;
    NiPoint3 direction = NiPoint3(0.0f, 0.0f, 0.0f);
};

// Where the aim puts the camera: X the player, M the aimed ground point.
struct game_cam_free_aim
{
    NiPoint3 position;
    NiPoint3 target;
    NiPoint3 decal; // the aimed point, moved out to the min radius when inside it
};

// Position, target and decal point of an aim from X at M, the heading and the limits in
// degrees.
game_cam_free_aim game_cam_free_action_aim(const NiPoint3& player, const NiPoint3& aimed, float heading,
                                           float max_angle, float min_radius, float max_radius, float distance,
                                           float height);

class c_game_cam_free_action : public c_game_cam_behaviour
{
public:
    enum
    {
        KIND_FREE_KICK = 0,
        KIND_GOAL_KICK = 1,
        KIND_CORNER_KICK = 2,
        KIND_THROW = 3
    };
    // The decal of the scene it marks the aim with, its texture and the aim's input action.
    static const int kDecalIndex = 3;
    static const int kAimAction = 6;

    c_game_cam_free_action()
        : c_game_cam_behaviour("c_game_cam_free_action")
    {
    }

    // 5002 when the settings cannot be loaded, 10000 without the scene's decal.
    int init() override;
    int release(int force) override;
    void enter() override;
    void update(float t) override;
    int leave() override;
    int load_settings();
    // Picks the kind and places the camera behind the selected player at t.
    void setup(float t);

    float height = 0.0f;
    float distance = 0.0f;
    float max_radius = 0.0f;
    float min_radius = 0.0f;
    float initial_position_damping = 0.0f;
    float initial_target_damping = 0.0f;
    float heading = 0.0f;
    float max_angle = 0.0f;
    game_camera_decal* decal = nullptr;
    game_cam_free_kind kinds[4];
    float pulse_phase = 0.0f;

private:
    void take_kind(int kind);
};
