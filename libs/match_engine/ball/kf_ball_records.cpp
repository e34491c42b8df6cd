/*
 * Sets up the ball's trajectory segments and commands and evaluates segments at a given time.
 * Callers use position_at and velocity_at on any segment: a flight computes its curve, a held ball
 * asks its player, a blend interpolates and the base stays at its end point. Each derived
 * constructor replaces the size its base has set, and kind has to match the class, since segments
 * are copied by casting on it.
 */
#include "libs/match_engine/ball/kf_ball_records.h"

#include "libs/match_engine/ball/fb_ball_match.h"

namespace
{
const float kFitGap = 0.00001f;
const float kCommandSpan = 60.0f;
const NiPoint3 kZero(0.0f, 0.0f, 0.0f);
} // namespace

kf_ball_nipoint3_base_t::kf_ball_nipoint3_base_t()
    : start_point(kZero)
    , end_point(kZero)
    , start_velocity(kZero)
    , end_velocity(kZero)
{
    size = sizeof(kf_ball_nipoint3_base_t);
    type_id = KF_TYPE_BALL_POSITION;
}

int kf_ball_nipoint3_base_t::fit_start_to_end(const kf_base_t* other)
{
    if (!other)
        return 1;
    // The cast relies on other being a ball segment. Velocities stay as they were, so moving the
    // start of a flight shifts its whole curve.
    start_point = static_cast<const kf_ball_nipoint3_base_t*>(other)->end_point;
    start = other->end + kFitGap;
    return 0;
}

int kf_ball_nipoint3_base_t::fit_end_to_start(const kf_base_t* other)
{
    if (!other)
        return 1;
    end_point = static_cast<const kf_ball_nipoint3_base_t*>(other)->start_point;
    end = other->start - kFitGap;
    return 0;
}

NiPoint3 kf_ball_nipoint3_base_t::position_at(float) const
{
    return end_point;
}

NiPoint3 kf_ball_nipoint3_base_t::velocity_at(float) const
{
    return kZero;
}

kf_ball_nipoint3_t::kf_ball_nipoint3_t()
    : acceleration(kZero)
    , launcher_id(-1)
{
    size = sizeof(kf_ball_nipoint3_t);
    kind = KF_BALL_FLIGHT;
}

void kf_ball_nipoint3_t::set(float t0, float t1, const NiPoint3& p, const NiPoint3& v, const NiPoint3& a,
                             int launcher)
{
    start = t0;
    end = t1;
    start_point = p;
    start_velocity = v;
    acceleration = a;
    launcher_id = launcher;
    // Both calls read the fields set above, so those have to come first. From x 0 with velocity 10
    // and acceleration 2 over a time of 2, the end is 16 and the end velocity 6.
    end_point = position_at(t1);
    end_velocity = velocity_at(t1);
}

float kf_ball_nipoint3_t::tau_at(float t) const
{
    if (t < start)
        return 0.0f;
    // Times outside the segment are held to its ends. The current end counts, so a flight cut
    // short stops there, whatever end_point holds.
    return (t < end ? t : end) - start;
}

NiPoint3 kf_ball_nipoint3_t::position_at(float t) const
{
    const float tau = tau_at(t);
    const float half_square = 0.5f * tau * tau;
    return NiPoint3(start_point.x + start_velocity.x * tau - acceleration.x * half_square,
                    start_point.y + start_velocity.y * tau - acceleration.y * half_square,
                    start_point.z + start_velocity.z * tau - acceleration.z * half_square);
}

NiPoint3 kf_ball_nipoint3_t::velocity_at(float t) const
{
    const float tau = tau_at(t);
    return NiPoint3(start_velocity.x - acceleration.x * tau, start_velocity.y - acceleration.y * tau,
                    start_velocity.z - acceleration.z * tau);
}

kf_ball_from_player_nipoint3_t::kf_ball_from_player_nipoint3_t()
    : player(nullptr)
{
    size = sizeof(kf_ball_from_player_nipoint3_t);
    kind = KF_BALL_HELD;
}

NiPoint3 kf_ball_from_player_nipoint3_t::position_at(float t) const
{
    // Asked of the player on every call, so the stored start and end points play no part.
    return player ? player->ball_hold_position_at(t) : kZero;
}

NiPoint3 kf_ball_from_player_nipoint3_t::velocity_at(float) const
{
    return kZero;
}

kf_ball_blended_nipoint3_t::kf_ball_blended_nipoint3_t()
{
    size = sizeof(kf_ball_blended_nipoint3_t);
    kind = KF_BALL_BLEND;
}

NiPoint3 kf_ball_blended_nipoint3_t::position_at(float t) const
{
    float f = 0.0f;
    // A segment of zero length would divide by zero and gives its start point instead. From 2 to
    // 4, time 2.5 gives a quarter of the way.
    if (end != start)
    {
        if (t >= end)
            f = 1.0f;
        else if (t > start)
            f = (t - start) / (end - start);
    }
    return start_point + (end_point - start_point) * f;
}

kf_ball_cmd_base_t::kf_ball_cmd_base_t(int number)
    : command(number)
{
    size = sizeof(kf_ball_cmd_base_t);
    type_id = KF_TYPE_BALL_COMMAND;
}

void kf_ball_cmd_base_t::set_time(float t)
{
    start = t;
    end = t > -1.0f ? t + kCommandSpan : -1.0f;
}

float kf_ball_cmd_base_t::own_end() const
{
    // Counted from start because end may have been cut: a command from 10 that now ends at 12
    // still gives 70.
    return start > -1.0f ? start + kCommandSpan : -1.0f;
}

kf_ball_cmd_set_position_t::kf_ball_cmd_set_position_t()
    : kf_ball_cmd_base_t(FB_BALL_CMD_SET_POSITION)
    , position(kZero)
{
    size = sizeof(kf_ball_cmd_set_position_t);
}

kf_ball_cmd_launch_t::kf_ball_cmd_launch_t()
    : kf_ball_cmd_base_t(FB_BALL_CMD_LAUNCH)
    , start_position(kZero)
    , start_velocity(kZero)
    , effect(kZero)
    , launcher_id(-1)
    , command_start(-1.0f)
{
    size = sizeof(kf_ball_cmd_launch_t);
}

kf_ball_cmd_set_player_t::kf_ball_cmd_set_player_t()
    : kf_ball_cmd_base_t(FB_BALL_CMD_SET_PLAYER)
    , player_id(-1)
{
    size = sizeof(kf_ball_cmd_set_player_t);
}

// set_time leaves blend_end alone, and own_end returns it, so whoever writes the command has to
// set it separately.
kf_ball_cmd_set_blend_t::kf_ball_cmd_set_blend_t()
    : kf_ball_cmd_base_t(FB_BALL_CMD_BLEND)
    , from(kZero)
    , to(kZero)
    , blend_end(0.0f)
    , receiver_id(-1)
    , command_start(-1.0f)
{
    size = sizeof(kf_ball_cmd_set_blend_t);
}
