// Planning a footballer's commands: from where he will stand at t, how long each command
// takes and what follows it (runs after dribbles, approaches before attacks).
#include "libs/match_engine/player/c_fb_player.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/player/c_fb_team.h"
#include "libs/match_engine/player/fb_team_match.h"

#include "libs/foundation/system/QNVResult.h"

#include <cmath>

namespace
{
float length_3d(const NiPoint3& v)
{
    // Height counts here. Walks, dribbles and attacks are measured this way, while the plain runs
    // in do_command use length_2d.
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float length_2d(const NiPoint3& v)
{
    // Ground distance, z left out, so a target at another height does not make a run longer.
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Unit vector from a to b, zero when they (nearly) coincide.
NiPoint3 unit_towards(const NiPoint3& a, const NiPoint3& b)
{
    const NiPoint3 d = b - a;
    const float length = length_3d(d);
    // Written as a negation so that a NaN length gives the zero vector too, and nothing is divided
    // by a length near zero.
    if (!(length > 1e-6f))
        return NiPoint3(0.0f, 0.0f, 0.0f);
    return d * (1.0f / length);
}

} // namespace

// The goal the side attacks at t: the second when it plays in direction 0, else the first.
static c_fb_goal* attacked_goal(c_fb_player& player, float t)
{
    // Null without a match, a field or a team; goal_area_speed_factor then gives 1 and
    // hold_inside_goal_line leaves the point alone.
    fb_team_match* match = player.get_match();
    c_fb_field* field = match ? match->get_field() : nullptr;
    if (!field || !player.get_team())
        return nullptr;
    return &field->goal(player.get_team()->get_play_direction_at(t) == 0 ? 1 : 0);
}

// Slows a fast player inside the penalty area he attacks. Below speed 50 the factor is 1; from 50
// to 100 it falls evenly to 0.65 and stays there. Speed 75 gives e = 0.5 and f = 1 - 0.35 * 0.5 =
// 0.825, and 0.825 * 0.9 = 0.7425 when he owns the ball at t.
float c_fb_player::goal_area_speed_factor(float t, const NiPoint3& pos)
{
    float f = 1.0f;
    const c_fb_goal* goal = attacked_goal(*this, t);
    // The speed at the command's time, not at this client's frame: commands that both clients
    // write (set pieces, stands) must come out alike.
    const float speed = get_speed_at(t);
    if (goal && goal->is_in_penalty_area(pos) && speed >= 50.0f)
    {
        const float e = (speed - 50.0f) * 0.02f;
        f = e > 1.0f ? 0.65f : 1.0f - 0.35f * e;
        // No null test on the match is needed here: a goal was found, and attacked_goal finds one
        // through the match.
        c_fb_ball* ball = get_match()->get_ball();
        if (ball && ball->get_owner_at(t) == m_id)
            f = f * 0.9f;
    }
    return f;
}

// Pulls a point beyond the attacked goal's line back to 0.6 in front of it: with the line at y =
// 50, 52 becomes 49.4, while 50 itself stays. The sign of line_y tells which way is beyond. The x
// value and the opposite end of the field are not touched.
NiPoint3 c_fb_player::hold_inside_goal_line(float t, NiPoint3 point)
{
    const c_fb_goal* goal = attacked_goal(*this, t);
    if (!goal)
        return point;
    const float g = goal->line_y;
    if (g > 0.0f && point.y > g)
        point.y = g - 0.6f;
    else if (g < 0.0f && point.y < g)
        point.y = g + 0.6f;
    return point;
}

int c_fb_player::issue_command(int id, float t, const NiPoint3& to, bool send)
{
    // For a time already passed: the facing the commands due before then left (as the position
    // the command starts from), whichever frame of this client plans it.
    fb_team_match* match = get_match();
    // The bound is the largest float below t, so a command starting exactly at t, which the new
    // one replaces, does not turn him first.
    if (match && !(t > match->current_time()))
        run_commands_due_by(std::nextafter(t, -1.0e30f));
    // The facing goes into arg and the approach distance is 0; attacks with a target and a
    // distance go through add_attack_command instead.
    return do_command(id, t, get_rotation_at(t), to, 0.0f, send);
}

// Turns one order into one or more records that follow each other, each starting where and when
// the one before it ends. What arg means depends on the command: a facing, the opponent's id for
// pcmdScissors, or the target's id for an attack. A refused send returns 0 with nothing written.
int c_fb_player::do_command(int id, float t, float arg, const NiPoint3& to, float approach, bool send)
{
    if (!is_initialized())
        return kFailure;
    if (refuses_send(send))
        return 0;
    // A keeper runs a limited set of commands; the others fail here before any record is written.
    if (is_keeper() && !fb_keeper_runs_command(id))
        return kFailure;
    // Planned from where the sent command will start.
    t += sent_command_delay(t, send);
    fb_team_match* match = get_match();
    const float now = match ? match->current_time() : t;
    // Read at the delayed t, so the path starts where he will be when the command begins, not
    // where he is now.
    const NiPoint3 pos = get_planned_position_at(now, t);
    // This speed, with the penalty area factor in it, times the walks and plain runs; the
    // approaches and the runs after dribbles ask for the speed at their own time.
    const float run_speed = get_run_speed_at(t, goal_area_speed_factor(t, pos));

    switch (id)
    {
        case pcmdIdle:
        case pcmdIdleFacing:
        case pcmdAwaitBall:
        case pcmdLeaveField:
        // The command has no natural end: 300 is just a long stay until another command takes
        // over. Both points are the target, so his planned position plays no part.
        case pcmdIdle2: return add_command(id, t, t + 300.0f, arg, to, to, send);
        case pcmdWalk:
            // Walking goes at half the running speed: 10 units at a run speed of 5 take 4, where a
            // run takes 2.
            return add_command(id, t, t + 2.0f * length_3d(to - pos) / run_speed, arg, pos, to, send);
        case pcmdRun:
        case pcmdTurnRun:
        case pcmdApproach:
        case pcmdMark:
        case pcmdRun2: return add_command(id, t, t + length_2d(to - pos) / run_speed, arg, pos, to, send);
        case pcmdPlace:
        case pcmdReceive:
        case pcmdJump:
        case pcmdJumpToward:
        // The length comes from the command, not from a distance, and both points of the record
        // are the target.
        case pcmdRunningJump: return add_command(id, t, t + command_duration(id), arg, to, to, send);
        case pcmdKickHigh:
        case pcmdKickCurl:
        case pcmdPass:
        case pcmdShot:
        case pcmdThrowIn:
        case pcmdHeader:
        case pcmdBicycleKick:
        case pcmdVolley:
        case pcmdHeader2:
        case pcmdFreeKick:
            return add_targeted_command(id, t, t + command_duration(id), arg, pos, to, get_kick_range(t, id),
                                        send);
        case pcmdFreeKickPass:
        case pcmdFreeKickPower:
            // Unlike the kicks above, the record starts from the given point instead of his
            // planned position.
            return add_targeted_command(id, t, t + command_duration(id), arg, to, to, get_kick_range(t, id),
                                        send);
        case pcmdShout:
        case pcmdShout2:
        case pcmdStealLeft:
        case pcmdStealRight: return add_command(id, t, t + command_duration(id), arg, pos, to, send);
        case pcmdSetPiece: return add_command(id, t, t + 300.0f, arg, to, to, send);
        case pcmdScissors:
        {
            // arg carries the opponent's id here. With no such player the order is logged and
            // dropped, and the caller still gets 0.
            c_fb_player* opponent = match ? match->get_player(static_cast<int>(arg)) : nullptr;
            if (!opponent)
            {
                error_msg("(%d) unknown targetid %d given\n", m_id, static_cast<int>(arg));
                return 0;
            }
            const float e1 = t + command_duration(id);
            // Read before the dribble is added at t: a run under way keeps its own goal, which the
            // run after the dribble takes up again.
            const NiPoint3 final_target = get_command_at(t) == pcmdRun ? get_command_target_at(t) : to;
            const float a = get_rotation_at(t);
            const float b = relative_direction_angle(a, pos, opponent->get_position_at(t));
            // Steps 45 degrees off his facing, to the side away from the opponent. Facing 90 with
            // the opponent at 100 gives 45; with him at 80 it gives 135. An opponent straight
            // ahead counts as the second case.
            const float side = b - a > 0.0f && b - a < 180.0f ? a - 45.0f : a + 45.0f;
            const NiPoint3 sidestep = hold_inside_goal_line(t, pos + direction_from_angle(side) * 2.2f);
            int result = add_command(id, t, e1, arg, pos, sidestep, send);
            // When he was not running, final_target is the given point itself, so the dribble
            // stands alone.
            if (result == 0 && !(final_target == to))
                result =
                    add_command(pcmdRun, e1, e1 + length_3d(final_target - sidestep) / get_run_speed_at(e1),
                                arg, sidestep, final_target, send);
            return result;
        }
        case pcmdZigZag:
        case pcmdSpin:
        {
            const float e1 = t + command_duration(id);
            // The dribble follows the target he already had at t; the point passed in is not used
            // for it.
            const NiPoint3 goal = get_target_position_at(t);
            const NiPoint3 point = hold_inside_goal_line(t, pos + unit_towards(pos, goal) * 2.0f);
            int result = add_command(id, t, e1, arg, pos, point, send);
            const float distance = length_3d(goal - pos);
            // The dribble covers 2 units and the run the rest: with the goal 10 away at speed 4,
            // the run lasts 8 / 4 = 2. At 2 or less its length would be zero or negative, so there
            // is none.
            if (result == 0 && distance > 2.0f)
                result = add_command(pcmdRun, e1, e1 + (distance - 2.0f) / get_run_speed_at(e1), arg, point,
                                     goal, send);
            return result;
        }
        case pcmdShoveInPassing:
        {
            const float e1 = t + command_duration(id);
            // Looked up before the shove is written, because the shove starts at the same t and
            // takes this command's place.
            const kf_base_t* k = m_kfv_cmd_state.get_keyframe_at(t);
            const int interrupted = k ? static_cast<const kf_cmd_t*>(k)->command : -1;
            // Where the interrupted command would have brought him by its end. After the shove the
            // same command is written again from there to this point, timed at his run speed.
            const NiPoint3 q = k ? get_planned_position_at(now, k->end) : pos;
            int result = add_command(id, t, e1, arg, pos, to, send);
            if (result == 0 && interrupted >= 0)
                result = add_command(interrupted, e1, e1 + length_3d(q - to) / get_run_speed_at(e1), arg, to,
                                     q, send);
            return result;
        }
        case pcmdShove:
        case pcmdElbow:
        case pcmdHeadButt:
        case pcmdPush:
        case pcmdShirtPull:
        case pcmdSliding:
        case pcmdSlidingMega:
        case pcmdRazorTackle:
        {
            const bool tackle = id == pcmdSliding || id == pcmdSlidingMega || id == pcmdRazorTackle;
            // With approach 2, a target 10 away gives r = 8. At a distance of 1.5, an elbow runs
            // all 1.5, while a tackle gets r = -0.5, so its time is negative and it starts at once
            // from pos.
            const float d = length_3d(to - pos);
            const NiPoint3 dir = unit_towards(pos, to);
            // An attack closer than the approach distance runs the whole way first; a tackle
            // then starts where it stands.
            const float r = tackle || d >= approach ? d - approach : d;
            const float time = r / get_run_speed_at(t);
            float e = t;
            NiPoint3 approach_point = pos;
            if (time > 0.0f)
            {
                e = t + time;
                approach_point = pos + dir * r;
                if (add_command(pcmdApproach, t, e, arg, pos, approach_point, send) != 0)
                    return kFailure;
            }
            // A shove, head butt or push ends on the target. pcmdSliding goes 0.5 past it and the
            // other tackles stop 0.6 short: from 2 units away they cover 2.5 and 1.4. An elbow or
            // shirt pull stays where the approach ended.
            NiPoint3 end_point = to;
            if (tackle)
                end_point = approach_point +
                            dir * (length_3d(to - approach_point) + (id == pcmdSliding ? 0.5f : -0.6f));
            else if (id == pcmdElbow || id == pcmdShirtPull)
                end_point = approach_point;
            if (add_command(id, e, e + command_duration(id), arg, approach_point, end_point, send) != 0)
                return kFailure;
            // Kept for planning the attack afresh; the records hold what the message carries.
            m_attack_approach = approach;
            return 0;
        }
        default: return 0; // written directly by their issuers
    }
}

int c_fb_player::add_attack_command(int id, float t, const NiPoint3& to, int target_id, float approach,
                                    bool send)
{
    // The same checks stand in do_command, but failing them here returns without the error message
    // below. Later failures are logged and the caller still gets 0.
    if (!is_initialized())
        return kFailure;
    if (refuses_send(send))
        return 0;
    if (is_keeper() && !fb_keeper_runs_command(id))
        return kFailure;
    // The target travels in the facing word of the approach and the attack, on both clients.
    if (do_command(id, t, static_cast<float>(target_id), to, approach, send) != 0)
        error_msg("(%d), Unable to add attack command %d on player %d at time: %5.2f\n", __LINE__, id,
                  target_id, static_cast<double>(t));
    return 0;
}

int c_fb_player::cut_action_at(float t)
{
    if (!is_initialized())
        return kFailure;
    // Three cases: a jump ends in getting up on the spot and then idling; an approach or mark
    // turns into a plain run to the same target, dropping its opponent; other commands go on
    // untouched.
    const int command = get_command_at(t);
    if (command == pcmdJump || command == 13 || command == pcmdJumpToward)
    {
        const c_fb_animation_table* animations = m_gfx_node ? m_gfx_node->get_animations() : nullptr;
        // Without a graphics node or its animations the rise takes no time and the idle command
        // starts at t itself.
        const float rise = animations ? animations->length_of("rise") : 0.0f;
        const NiPoint3 p = get_position_at(t);
        if (m_gfx_node)
        {
            // A move from p to p holds him in place while the animation plays.
            m_gfx_node->add_move(t, rise, p, p);
            m_gfx_node->add_animation(t, rise, 1.0f, m_gfx_node->get_animation_id("rise"));
        }
        return issue_command(pcmdIdle, t + rise, p, true);
    }
    if (command == pcmdApproach || command == pcmdMark)
        return issue_command(pcmdRun, t, get_target_position_at(t), true);
    return 0;
}

// Where he will stand at t. Up to now, the due commands are run and his real position is read; for
// a later t, the path is worked out from the record that will hold then, without running it.
NiPoint3 c_fb_player::get_planned_position_at(float now, float t)
{
    // What was due before then has run first, whichever frame of this client reads it; not
    // a command starting at t, which the one planned replaces.
    if (!(t > now))
        run_commands_due_by(std::nextafter(t, -1.0e30f));
    const kf_base_t* found = is_initialized() && t > now ? m_kfv_cmd_state.get_keyframe_at(t) : nullptr;
    // An executed record has already put its movement into his position, so that is read instead.
    if (!found || found->executed)
        return get_position_at(t);
    const kf_cmd_t& k = *static_cast<const kf_cmd_t*>(found);
    const NiPoint3 from = pcmd_point(k, PCMD_WORD_FROM);
    const NiPoint3 to = pcmd_point(k, PCMD_WORD_TO);
    const c_fb_animation_table* animations = m_gfx_node ? m_gfx_node->get_animations() : nullptr;
    const auto length_of = [&](const char* name) { return animations ? animations->length_of(name) : 0.0f; };
    kf_nipoint3_t path;
    path.start = k.start;
    path.start_point = from;
    switch (k.command)
    {
        case 2:
        case 3:
        case 4:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 28:
        case 29:
        case 37:
        case 38:
            // These go straight to their target in the time stored in the record.
            path.end = k.start + pcmd_float(k, PCMD_WORD_DURATION);
            path.end_point = to;
            break;
        case 25:
        case 27:
        {
            NiPoint3 flat = to - from;
            // Height is dropped before the direction is taken, so the step is one unit along the
            // ground towards the target, however far away it is.
            flat.z = 0.0f;
            path.end = k.start + length_of("shout");
            path.end_point = from + unit_towards(NiPoint3(0.0f, 0.0f, 0.0f), flat);
            break;
        }
        case 30:
        case 31:
        case 32:
        case 59:
        case 60:
            path.end = k.start + length_of("sliding");
            path.end_point = to;
            path.curve_a = -1.0f;
            path.curve_b = 1.0f;
            break;
        case 46:
        case 47:
        case 48:
        {
            fb_team_match* match = get_match();
            c_fb_ball* ball = match ? match->get_ball() : nullptr;
            path.end = k.start + length_of("free_kick");
            // The run ends at the ball as it lies when the command starts, not at the record's
            // target; without a ball he stays put.
            path.end_point = ball ? ball->get_position_at(k.start) : from;
            path.curve_a = -1.1f;
            path.curve_b = 1.1f;
            break;
        }
        // Other commands count as standing at their starting point for their whole length.
        default: return from;
    }
    // The path is a local key used for this one reading; no timeline changes.
    return path.get_position_at(t);
}
