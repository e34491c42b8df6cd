// Records of the ball's timelines: trajectory segments ("ball_position") and ball commands
// ("ball_command").
#pragma once

#include "libs/match_engine/timeline/kf_records.h"

#include "libs/engine/core/math/NiPoint3.h"

class fb_ball_holder;

// Segment kinds, in the record's kind field.
enum
{
    KF_BALL_HELD = 100,
    KF_BALL_FLIGHT = 200,
    KF_BALL_BLEND = 300,
};

class kf_ball_nipoint3_base_t : public kf_base_t
{
public:
    kf_ball_nipoint3_base_t();
    // Start point := other's end point, start just after other's end.
    int fit_start_to_end(const kf_base_t* other) override;
    // End point := other's start point, end just before other's start.
    int fit_end_to_start(const kf_base_t* other) override;
    virtual NiPoint3 position_at(float t) const;
    virtual NiPoint3 velocity_at(float t) const;

    NiPoint3 start_point;
    NiPoint3 end_point;
    NiPoint3 start_velocity;
    NiPoint3 end_velocity;
};

// Flight under constant acceleration: P + V tau - 0.5 A tau^2, velocity V - A tau.
class kf_ball_nipoint3_t : public kf_ball_nipoint3_base_t
{
public:
    kf_ball_nipoint3_t();
    // Sets start, end, start values and the end values the model gives at the end.
    void set(float t0, float t1, const NiPoint3& p, const NiPoint3& v, const NiPoint3& a, int launcher);
    NiPoint3 position_at(float t) const override;
    NiPoint3 velocity_at(float t) const override;
    float tau_at(float t) const;

    NiPoint3 acceleration;
    int launcher_id; // -1 none
};

// The ball at a player's feet (or hands); at rest without a player.
class kf_ball_from_player_nipoint3_t : public kf_ball_nipoint3_base_t
{
public:
    kf_ball_from_player_nipoint3_t();
    NiPoint3 position_at(float t) const override;
    NiPoint3 velocity_at(float t) const override;

    const fb_ball_holder* player; // not owned
};

// Linear from the start point to the end point over [start, end].
class kf_ball_blended_nipoint3_t : public kf_ball_nipoint3_base_t
{
public:
    kf_ball_blended_nipoint3_t();
    NiPoint3 position_at(float t) const override;
};

// Ball command numbers.
enum
{
    FB_BALL_CMD_NONE = 0,
    FB_BALL_CMD_SET_POSITION = 1,
    FB_BALL_CMD_LAUNCH = 2,
    FB_BALL_CMD_SET_PLAYER = 3,
    FB_BALL_CMD_BLEND = 4,
};

class kf_ball_cmd_base_t : public kf_interval_t
{
public:
    explicit kf_ball_cmd_base_t(int number);
    // Start t, end t + 60 (-1 for t = -1 and below).
    void set_time(float t);
    // The end it was written with, before a later command cut it short.
    virtual float own_end() const;
    int command;
};

class kf_ball_cmd_set_position_t : public kf_ball_cmd_base_t
{
public:
    kf_ball_cmd_set_position_t();
    NiPoint3 position;
};

class kf_ball_cmd_launch_t : public kf_ball_cmd_base_t
{
public:
    kf_ball_cmd_launch_t();
    NiPoint3 start_position;
    NiPoint3 start_velocity;
    NiPoint3 effect;
    int launcher_id;
    // The start of the launcher's command that wrote it ahead (a kick's), -1 for none: the
    // launch goes unrun with that command.
    float command_start;
};

class kf_ball_cmd_set_player_t : public kf_ball_cmd_base_t
{
public:
    kf_ball_cmd_set_player_t();
    int player_id;
};

class kf_ball_cmd_set_blend_t : public kf_ball_cmd_base_t
{
public:
    kf_ball_cmd_set_blend_t();
    NiPoint3 from;
    NiPoint3 to;
    // When the ball reaches to. Kept apart from the record's end, which a later command
    // written before this one runs cuts short: the blend must not depend on that order.
    float blend_end;
    // The player whose command (by its start) wrote it, for a blend into a receiver's feet;
    // -1 for others.
    int receiver_id;
    float command_start;
    float own_end() const override { return blend_end; }
};
