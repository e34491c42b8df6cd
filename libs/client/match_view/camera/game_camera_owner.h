// game_camera_owner: what the match camera and its behaviours reach through their owner, the
// game state: the match (ball, field, sides, states), the game clock, where "Camera.ini" is
// read, the local user's selected player and aim, the free-target ground decal of the scene
// and the application's services (screen size, camera face, keys).
#pragma once

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/match_engine/objects/fb_data_source.h"

class c_fb_match;
class c_fb_player;
class c_game_clock;
struct xni_services;

// A ground decal of the match scene as the free-action camera drives it.
class game_camera_decal
{
public:
    virtual ~game_camera_decal() = default;
    virtual void set_texture(const char* file_name, unsigned int texture_flags) = 0;
    virtual void set_scale(float scale) = 0;
    virtual void set_position(const NiPoint3& position) = 0;
    virtual void hide() = 0;
};

class game_camera_owner
{
public:
    virtual ~game_camera_owner() = default;

    virtual c_fb_match* get_match() = 0;
    virtual c_game_clock* get_clock() = 0;
    // The resource pack and base folder the camera settings are read from.
    virtual fb_data_source get_data_source() = 0;
    // The local user's selected player at t; none without one.
    virtual c_fb_player* get_selected_player(float t) = 0;
    // The screen position of the user's input action (id 6: the aim); false without it.
    virtual bool get_action_position(int action_id, float& x, float& y) = 0;
    // Ground decal of the match scene by index; none without it.
    virtual game_camera_decal* get_ground_decal(int index) = 0;
    // The application's services; none: the stand-ins.
    virtual const xni_services* get_services() = 0;

    // The ball's position at t (the match's ball; the origin without a match).
    virtual NiPoint3 get_ball_position(float t);
    // The goal line of goal 0 or 1 (the match's field; 0 without a match).
    virtual float get_goal_line_y(int goal);
};
