// One due command of a footballer as the action machines work on it: the command's words and
// the writers every case is built from (turns, moves, eased moves and animations on the
// footballer's timelines, the ball's start point and launches, the left/right choice).
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class c_fb_ball;
class c_fb_player;
class c_fb_team;
class c_game_player_core;
class fb_team_match;
class kf_cmd_t;

class fb_action
{
public:
    fb_action(c_fb_player& player, kf_cmd_t& k);

    c_fb_player& player;
    kf_cmd_t& k;
    c_game_player_core* node; // none: nothing is shown or moved
    fb_team_match* match;     // none for a player without side
    c_fb_ball* ball;          // none without match or ball
    float s;                  // start
    float duration;           // the duration word
    float a;                  // the facing the command is read with
    NiPoint3 from;
    NiPoint3 to;

    // Footballer timelines; each does nothing without a footballer.
    void turn(float start, float d, float from_angle, float to_angle) const;
    void move(float start, float d, const NiPoint3& p, const NiPoint3& q) const;
    void glide(float start, float d, float acceleration, const NiPoint3& p, const NiPoint3& q) const;
    // 10000 and nothing written for a name the footballer does not know.
    int play(float start, float d, const char* name) const;
    // Plays the name over its length from s, then `after` for 300 s; answers the length.
    float play_then(const char* name, const char* after) const;
    // An animation's length (0 when unknown) and its ball contact time.
    float len(const char* name) const;
    static float ct(const char* name);

    // The heading from `from` to the point, near the facing a.
    float heading_to(const NiPoint3& point) const;
    // Whether the right-hand variant of an animation suits a movement towards the point.
    bool right_side(const NiPoint3& point) const;
    const char* sided(const NiPoint3& point, const char* right, const char* left) const
    {
        return right_side(point) ? right : left;
    }

    // The facing word as a player id (receivers, opponents).
    int facing_id() const;
    // The footballer's facing at s.
    float facing_at_start() const;
    // Replaces a by the footballer's facing at s (commands whose facing word holds an id).
    void face_as_standing() { a = facing_at_start(); }
    NiPoint3 ball_position_at(float t) const;
    // Launches the ball at the kick time. Not when a state prepared here begins between the
    // command's start and the kick: its preparation deleted the ball's commands after its start
    // on a client that ran the command before it (a ball held while kicked is still written).
    void launch_ball(float kick_time, const NiPoint3& start, const NiPoint3& velocity, float hold,
                     const NiPoint3& curl, int sound) const;
    float ball_radius() const;
    // `at` moved r metres along the angle, at the ball's height on the ground.
    NiPoint3 ball_start(const NiPoint3& at, float r, float angle) const;
    // The kick solver's velocity from the start point to the target.
    NiPoint3 launch_velocity(const NiPoint3& start, const NiPoint3& target, float height, bool aim) const;
    // Seconds the launched ball needs to cover the plane distance from start to the point; -1
    // when it stops short.
    float travel_time(const NiPoint3& start, const NiPoint3& velocity, const NiPoint3& point,
                      const NiPoint3& curl) const;

    c_fb_team* team() const;
    // The player of this side with that id, never this player; none when absent.
    c_fb_player* team_mate(int player_id) const;
    void done() const;
};

// Plane distance and the unit vector of the plane part of a difference.
float fb_plane_distance(const NiPoint3& p, const NiPoint3& q);
NiPoint3 fb_plane_unit(const NiPoint3& v);
float fb_distance(const NiPoint3& p, const NiPoint3& q);
