// The keeper states: what each does when it begins and what it watches for while the keeper
// is free to act.
#include "libs/match_engine/ai/c_fb_keeper_ai.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/objects/fb_match_states.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/c_fb_team.h"

#include <cmath>

namespace
{
const float k_state_duration = 999.0f;
// The length given to standing alerts. It need not match a real wait, because free_time() lets a
// stance be replaced at once.
const float k_stand_duration = 300.0f;
const float k_arrived = 0.1f;

float length_3d(const NiPoint3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float length_2d(const NiPoint3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The point `distance` short of `to` on the way from `from`; `from` when they coincide.
NiPoint3 short_of(const NiPoint3& from, const NiPoint3& to, float distance)
{
    const NiPoint3 d = to - from;
    const float length = length_3d(d);
    if (!(length > 1e-6f))
        return from;
    // The distance is not limited to the way's length: 0.5 short on a way of 2 is a quarter back
    // from the end, but a larger distance than the way lands behind the start. enter_come_out
    // tests for that beforehand.
    return to - d * (distance / length);
}

// Commands a keeper stands or moves in, between which the watch rules choose.
bool is_standing_or_moving(int command)
{
    // Contains the moves of is_moving plus the two idles and the alert. A new moving command has
    // to go into both lists, or the watch rules will take it for an action and wait for its end.
    switch (command)
    {
        case pcmdIdle:
        case pcmdWalk:
        case pcmdRun:
        case pcmdTurnRun:
        case pcmdKeeperPosition:
        case pcmdKeeperAlert:
        case pcmdIdle2:
        case pcmdRun2: return true;
        default: return false;
    }
}

bool is_moving(int command)
{
    switch (command)
    {
        case pcmdWalk:
        case pcmdRun:
        case pcmdTurnRun:
        case pcmdKeeperPosition:
        case pcmdRun2: return true;
        default: return false;
    }
}

// A move's time: its length at keeper speed, or the state's duration (not below 0) when that
// is not positive or, where capped, longer than the duration.
float move_time(float distance, float speed, float duration, bool capped)
{
    // 10 units at speed 5 take 2 s; capped with a duration of 1.5 s they take 1.5 s. No distance
    // or no speed falls back to the duration, so a caller passing 0 can read a result of 0 as "no
    // move".
    const float t = speed > 0.0f ? distance / speed : 0.0f;
    if (!(t > 0.0f) || (capped && t > duration))
        return duration > 0.0f ? duration : 0.0f;
    return t;
}
} // namespace

// Geometry and the side.

const c_fb_goal* c_fb_keeper_ai::defended_goal_at(float t)
{
    c_fb_field* field = m_match ? m_match->get_field() : nullptr;
    c_fb_team* team = m_player ? m_player->get_team() : nullptr;
    // Chosen by the team's play direction at t, so ask again for another time instead of keeping
    // the pointer. Null without a field or a team, in which case goal_line_at answers 0.
    return field && team ? &field->goal(team->get_play_direction_at(t)) : nullptr;
}

float c_fb_keeper_ai::goal_line_at(float t)
{
    const c_fb_goal* goal = defended_goal_at(t);
    return goal ? goal->line_y : 0.0f;
}

NiPoint3 c_fb_keeper_ai::goal_target_at(float t)
{
    const float g = goal_line_at(t);
    const float offset = m_settings.goal_line_offset;
    // The offset pulls the point towards the middle of the pitch at either end: a line at 50 with
    // an offset of 2 gives 48, a line at -50 gives -48.
    return NiPoint3(0.0f, g > 0.0f ? g - offset : g + offset, 0.0f);
}

int c_fb_keeper_ai::by_side(const NiPoint3& point, float t, int first, int second)
{
    const float x = m_player->get_position_at(t).x;
    // His left and right swap with the end he defends. Callers pass the left command first: with
    // his goal at y = 50 and himself at x = 1, a point at x = 3 picks the left one; with the goal
    // at -50 it picks the right one. An equal x picks the second.
    const bool beyond = goal_line_at(t) > 0.0f ? point.x > x : point.x < x;
    return beyond ? first : second;
}

bool c_fb_keeper_ai::own_player(int player_id)
{
    c_fb_team* team = m_player ? m_player->get_team() : nullptr;
    // Negative ids are turned away before the lookup, so an owner value below 0 does not count as
    // one of his team.
    return team && player_id >= 0 && team->get_player_by_id(player_id) != nullptr;
}

bool c_fb_keeper_ai::team_mate_holds_ball(float t)
{
    c_fb_ball* ball = m_match->get_ball();
    const int owner = ball ? ball->get_owner_at(t) : FB_BALL_FREE;
    // His own id is ruled out first, because own_player() would accept the keeper himself.
    return owner != m_player->get_id() && own_player(owner);
}

float c_fb_keeper_ai::ball_distance_at(float t)
{
    c_fb_ball* ball = m_match->get_ball();
    // Without a ball the distance is made far larger than the usual look distance, so the rules
    // treat it as out of sight. Height is left out of the measure otherwise.
    if (!ball)
        return 10000.0f;
    return length_2d(ball->get_position_at(t) - m_player->get_position_at(t));
}

int c_fb_keeper_ai::match_state_at(float t)
{
    return m_match ? m_match->get_state_at(t) : MATCH_STATE_NONE;
}

bool c_fb_keeper_ai::shoot_out_at(float t)
{
    return m_match && m_match->get_period_kind_at(t) == MATCH_PERIOD_SHOOT_OUT;
}

void c_fb_keeper_ai::face_ball(float t)
{
    c_fb_ball* ball = m_match->get_ball();
    c_game_player_core* footballer = m_player->get_gfx_node();
    if (!ball || !footballer)
        return;
    // On screen only: the keeper's AI runs on his own client alone, at its frames.
    const float a = footballer->get_shown_rotation_at(t);
    const float e =
        c_fb_player::relative_direction_angle(a, m_player->get_position_at(t), ball->get_position_at(t));
    // Within one degree he is left alone, which avoids starting another turn in each frame. The
    // turn starts from the angle now shown, so it continues smoothly from one still running.
    if (std::fabs(a - e) > 1.0f)
        footballer->add_screen_turn(t, 0.1f, a, e);
}

int c_fb_keeper_ai::keeper_command(int id, float start, float end, float facing, const NiPoint3& from,
                                   const NiPoint3& to)
{
    // The alert faces the ball at its start as this client sees it now; the facing travels with
    // the command. Read when each client plays the command, the ball could differ: the other
    // side's commands that move it there may arrive after their start.
    c_fb_ball* ball = m_match ? m_match->get_ball() : nullptr;
    // This replaces the facing handed in, so what callers pass for an alert matters just when
    // there is no ball.
    if (id == pcmdKeeperAlert && ball)
        facing = c_fb_player::direction_angle(from, ball->get_position_at(start));
    return m_player->add_command(id, start, end, facing, from, to, true);
}

// When the keeper is free for a new command: now, or when his move or action ends. Stances last
// 300 s and give way at once.
float c_fb_keeper_ai::free_time(float t)
{
    switch (m_player->get_command_at(t))
    {
        // A missing command and the stances answer t. For a run ending at 12.4, asked at 12.0 and
        // not yet done, the answer is 12.4.
        case -1:
        case pcmdIdle:
        case pcmdIdleFacing:
        case pcmdAwaitBall:
        case pcmdKeeperAlert:
        case pcmdKeeperHoldBall:
        case pcmdIdle2: return t;
        default: return m_player->is_command_done_at(t) ? t : m_player->get_command_end_at(t);
    }
}

// Stands at his place now, or where his unfinished command ends.
void c_fb_keeper_ai::stand_still(float t)
{
    // His place is read at s, not at t: an unfinished move will have carried him on by then, and
    // standing at the old spot would pull him back.
    const float s = free_time(t);
    m_player->issue_command(pcmdIdle, s, m_player->get_position_at(s), true);
}

// Entry actions.

void c_fb_keeper_ai::enter_state(int value, float t, float end)
{
    // Entry actions send commands and often plan the next state at the time the command should
    // end. That record waits on the timeline until update() reaches it and runs its own entry.
    const float duration = end - t;
    switch (value)
    {
        case KEEPER_HOLD:
        {
            // He is made to stand after a goal, at a corner and with the ball off the field. In
            // other match states KEEPER_HOLD leaves the command he has alone.
            const int s = match_state_at(t);
            if (s == MATCH_STATE_GOAL || s == MATCH_STATE_CORNER || s == MATCH_STATE_OFF_FIELD)
                stand_still(t);
            return;
        }
        case KEEPER_TO_GOAL:
        {
            const NiPoint3 target = goal_target_at(t);
            const NiPoint3 pos = m_player->get_position_at(t);
            const NiPoint3 line_point(0.0f, goal_line_at(t), 0.0f);
            if (length_3d(pos - line_point) > k_arrived)
            {
                // The run and the alert after it are sent together and join without a gap. 10
                // units at speed 5 give a run from t to t + 2 and an alert from there on, starting
                // at the run's target.
                const float T = move_time(length_2d(target - pos), m_settings.keeper_speed, duration, false);
                keeper_command(pcmdKeeperPosition, t, t + T, m_player->get_rotation_at(t), pos, target);
                keeper_command(pcmdKeeperAlert, t + T, t + T + k_stand_duration, m_player->get_rotation_at(t),
                               target, target);
            }
            else
            {
                keeper_command(pcmdKeeperAlert, t, t + k_stand_duration, m_player->get_rotation_at(t), pos,
                               pos);
            }
            return;
        }
        case KEEPER_STANCE:
        {
            const NiPoint3 pos = m_player->get_position_at(t);
            keeper_command(pcmdKeeperAlert, t, t + k_stand_duration, m_player->get_rotation_at(t), pos, pos);
            return;
        }
        case KEEPER_POSITIONING: enter_positioning(t, end); return;
        case KEEPER_BACK_TO_GOAL: enter_back_to_goal(t, end); return;
        case KEEPER_COME_OUT:
        case KEEPER_COME_OUT_AGAIN: enter_come_out(t); return;
        case KEEPER_STEAL:
        {
            // The same test opens the step out, the dives and the catch: once a team mate has the
            // ball, going for it could take it off his own side. The positioning record is entered
            // by a later update.
            if (team_mate_holds_ball(t))
            {
                set_state(t, KEEPER_POSITIONING, k_state_duration);
                return;
            }
            c_fb_ball* ball = m_match->get_ball();
            const int owner = ball ? ball->get_owner_at(t) : FB_BALL_FREE;
            c_fb_player* shooter = m_match->get_player(m_shooter);
            // Aims where the shooter will be after the lead time of action 0, so the steal meets
            // him on the move. Without a shooter the point left by enter_come_out or
            // set_intercept_point is used.
            const NiPoint3 aim = shooter ? shooter->get_position_at(t + get_action_lead(0)) : m_intercept;
            // The side follows the end of the recorded path, not the aim point.
            const int id = by_side(m_ball_then, t, pcmdStealLeft, pcmdStealRight);
            m_player->add_attack_command(id, t, aim, owner, 0.0f, true);
            const float after = m_player->get_command_end_at(t);
            // The stance begins when the steal's command ends. An end that is not after t, as when
            // there is no such command, makes it begin at once.
            set_state(after > t ? after : t, KEEPER_STANCE, k_state_duration);
            return;
        }
        case KEEPER_STEP_OUT:
        {
            if (team_mate_holds_ball(t))
            {
                set_state(t, KEEPER_POSITIONING, k_state_duration);
                return;
            }
            const int id = by_side(m_intercept, t, pcmdStealLeft, pcmdStealRight);
            // Action 0 gives the duration, 3.5 s by default, and he heads for his goal as soon as
            // it is over.
            const float e = t + get_action_length(0);
            keeper_command(id, t, e, m_player->get_rotation_at(t), m_player->get_position_at(t), m_intercept);
            set_state(e, KEEPER_TO_GOAL, k_state_duration);
            return;
        }
        case KEEPER_CATCH: enter_catch(t); return;
        case KEEPER_DIVE:
        {
            if (team_mate_holds_ball(t))
            {
                set_state(t, KEEPER_POSITIONING, k_state_duration);
                return;
            }
            // The catch kind also picks the timing: 8 is a high dive timed by action 8, and other
            // kinds are low dives timed by action 9.
            const bool high = m_catch_kind == 8;
            const int id = high ? by_side(m_intercept, t, pcmdDiveHighLeft, pcmdDiveHighRight)
                                : by_side(m_intercept, t, pcmdDiveLowLeft, pcmdDiveLowRight);
            keeper_command(id, t, end, m_facing, m_player->get_position_at(t), m_intercept);
            // The next state begins after the action's length, while the dive command itself runs
            // to the end of the state's record.
            set_state(t + get_action_length(high ? 8 : 9), KEEPER_POSITIONING, k_state_duration);
            return;
        }
        case KEEPER_DIVE_SHORT:
        {
            if (team_mate_holds_ball(t))
            {
                set_state(t, KEEPER_POSITIONING, k_state_duration);
                return;
            }
            const bool high = m_catch_kind == 6;
            const int id = high ? by_side(m_intercept, t, pcmdDiveHighLeft, pcmdDiveHighRight)
                                : by_side(m_intercept, t, pcmdDiveLowLeft, pcmdDiveLowRight);
            // Here the command and the next state share one end. The high dive is kind 6, yet its
            // length still comes from action 8 or 9.
            const float e = t + get_action_length(high ? 8 : 9);
            keeper_command(id, t, e, m_facing, m_player->get_position_at(t), m_intercept);
            set_state(e, KEEPER_POSITIONING, k_state_duration);
            return;
        }
        case KEEPER_STAND: stand_still(t); return;
        case KEEPER_UNUSED_13:
        case KEEPER_UNUSED_15: debug_msg("state (%d) has not been implemented yet\n", value); return;
        case KEEPER_ON_GOAL_LINE:
        {
            const c_fb_goal* goal = defended_goal_at(t);
            if (!goal)
                return;
            const float y = goal->line_y;
            const NiPoint3 line_point(0.0f, y, 0.0f);
            const NiPoint3 centre((goal->left_x + goal->right_x) * 0.5f, y, 0.0f);
            const NiPoint3 h = (line_point - centre) * 0.5f;
            // When the posts lie evenly about x = 0, h is zero and no command is sent.
            if (length_3d(h) <= k_arrived)
                return;
            const float T = move_time(length_2d(h), m_settings.keeper_speed, duration, true);
            keeper_command(pcmdKeeperPosition, t, t + T, m_player->get_rotation_at(t),
                           (line_point + centre) * 0.5f,
                           NiPoint3(0.0f, y + m_settings.goal_line_offset, 0.0f));
            return;
        }
        case KEEPER_TO_TARGET:
        {
            const NiPoint3 pos = m_player->get_position_at(t);
            const float distance = length_3d(m_target - pos);
            if (distance > k_arrived)
            {
                // Shaving 0.15 s off lets him arrive a little early. 5 units at speed 5 become a
                // move of 0.85 s; 1 unit would leave 0.05 s, too short for a move, so he is placed
                // there instead.
                float T = move_time(distance, m_settings.keeper_speed, duration, true);
                if (T - 0.15f > 0.0f)
                    T -= 0.15f;
                if (T >= 0.15f)
                {
                    keeper_command(pcmdKeeperPosition, t, t + T, m_facing, pos, m_target);
                    return;
                }
            }
            // Reached when he is practically there or has too little time to run. It puts him on
            // the point with the stored facing.
            m_player->do_command(pcmdPlace, t, m_facing, m_target, 0.0f, true);
            return;
        }
        default: return;
    }
}

void c_fb_keeper_ai::enter_positioning(float t, float end)
{
    const float g = goal_line_at(t);
    // The direction runs from the middle of the goal line to the end of the recorded movement, not
    // to the ball's present place. m_ball_then therefore has to be current before this state is
    // entered.
    NiPoint3 v(m_ball_then.x, m_ball_then.y - g, m_ball_then.z);
    const float length = length_3d(v);
    // The nearer the ball, the closer he stays to his line. With the goal at y = 50, the ball at
    // (0, 40) and a look_move_out_alert of 20, the ratio is 0.5; a move distance of 3.25 then puts
    // him 1.625 out, at y = 48.375.
    float ratio = m_settings.look_move_out_alert > 0.0f ? length / m_settings.look_move_out_alert : 1.0f;
    if (ratio > 1.0f)
        ratio = 1.0f;
    // A ball exactly on the goal's middle has no direction. v then stays zero and the target is
    // the middle of the line.
    if (length > 1e-6f)
        v = v * (1.0f / length);
    const int s = match_state_at(t);
    if (s == MATCH_STATE_GOAL || s == MATCH_STATE_OFF_FIELD)
    {
        set_state(t, KEEPER_HOLD, k_state_duration);
        return;
    }
    const float disturbance = get_disturbance_at(t);
    float d = m_settings.move_distance_alert;
    // A running disturbance replaces the usual move distance but may not bring him too close to
    // the ball. With ratio 1, a distance of 20 and a reach of 4.5 the limit is 16.625, so a radius
    // of 7 is used as it is.
    if (disturbance >= 0.0f)
    {
        const float limit = ratio * m_settings.look_move_out_alert - 0.75f * get_reach(t);
        d = disturbance < limit ? disturbance : limit;
    }
    const NiPoint3 target(ratio * d * v.x, g + d * v.y, 0.0f);
    const NiPoint3 pos = m_player->get_position_at(t);
    if (shoot_out_at(t))
    {
        // In a shoot-out the move fills the whole state, faces its target and is not followed by
        // an alert.
        keeper_command(pcmdKeeperPosition, t, end, c_fb_player::direction_angle(pos, target), pos, target);
        return;
    }
    // The state may last long; the keeper arrives at his own speed unless the state ends sooner.
    const float T = move_time(length_2d(target - pos), m_settings.keeper_speed, 0.0f, false);
    const float e = T > 0.0f && t + T < end ? t + T : end;
    const float facing = m_player->get_rotation_at(t);
    if (!(T > 0.0f))
    {
        keeper_command(pcmdKeeperAlert, t, t + k_stand_duration, facing, pos, pos);
        return;
    }
    // If the state ends before T is up, the target stays the same and he covers the way in the
    // shorter time. The alert takes over at e from that target.
    keeper_command(pcmdKeeperPosition, t, e, facing, pos, target);
    keeper_command(pcmdKeeperAlert, e, e + k_stand_duration, facing, target, target);
}

void c_fb_keeper_ai::enter_back_to_goal(float t, float end)
{
    const NiPoint3 target = goal_target_at(t);
    const NiPoint3 pos = m_player->get_position_at(t);
    const float s = length_2d(target - pos);
    const float T = move_time(s, m_settings.keeper_speed, end - t, false);
    // Stored before the early return because watch_state compares his place with m_target to see
    // whether he has arrived.
    m_target = target;
    if (s < 1.0f)
    {
        set_state(t, KEEPER_TO_GOAL, k_state_duration);
        return;
    }
    // An unfinished command is allowed to end first, so the start and the place he runs from are
    // both taken at that later time. Free at 12.4 with 2 s to go, he is due at 14.4, when
    // KEEPER_TO_GOAL takes over.
    const float start = free_time(t);
    const NiPoint3 from = m_player->get_position_at(start);
    // From 2 units on he runs normally; between 1 and 2 the positioning move keeps his facing.
    // Below 1 unit the return above has already left it to KEEPER_TO_GOAL.
    keeper_command(s >= 2.0f ? pcmdRun : pcmdKeeperPosition, start, start + T, m_player->get_rotation_at(t),
                   from, target);
    set_state(start + T, KEEPER_TO_GOAL, k_state_duration);
}

void c_fb_keeper_ai::enter_come_out(float t)
{
    const NiPoint3 s = m_ball_now;
    const NiPoint3 e = m_ball_then;
    const float g = goal_line_at(t);
    // The recorded way must be covered in the time left until the movement ends, which gives its
    // speed: 10 units in 2 s make 5. A movement already over gives speed 0, and T below becomes 0.
    const float span = m_shot_end - t;
    const float travel = length_3d(e - s);
    const float speed = span > 0.0f ? travel / span : 0.0f;
    c_fb_player* shooter = m_shooter >= 0 ? m_match->get_player(m_shooter) : nullptr;
    NiPoint3 p = e;
    if (shooter && travel > 1e-6f)
    {
        // The meeting point is found as in can_reach. With the keeper 12 from the start and a
        // reach of 4.5, it lies 7.5 along the path. A loose ball has no shooter and is met at the
        // path's end.
        const float limit = length_3d(m_player->get_position_at(t) - s) - get_reach(0.0f);
        const float along = limit > 0.0f ? (limit < travel ? limit : travel) : 0.0f;
        p = s + (e - s) * (along / travel);
    }
    // A meeting point within 1 unit of the goal line is drawn back 1 unit towards the start of the
    // path, so that he does not wait until the ball is on the line. A shorter path falls back to
    // its start.
    if (std::fabs(p.y - g) <= 1.0f)
    {
        const float distance = length_3d(p - s);
        p = distance < 1.0f ? s : s + (p - s) * ((distance - 1.0f) / distance);
    }
    float T = speed > 0.0f ? length_3d(p - s) / speed : 0.0f;
    // T is when the movement reaches p: 7.5 units at speed 5 make 1.5 s. The shooter's own
    // position at that time is preferred to p, since his run may not follow the straight path.
    m_intercept = shooter ? shooter->get_position_at(t + T) : p;
    const float lead = get_action_lead(0);
    // The steal has to begin a lead time before the meeting. With T = 1.5 and a lead of 0.8 he has
    // 0.7 s to move first; with T no longer than the lead there is no time for a move.
    if (T > lead)
    {
        T -= lead;
        const NiPoint3 pos = m_player->get_position_at(t);
        const float reach = get_reach(t);
        // He goes as far as puts p just within reach. The test also keeps short_of() from giving a
        // point behind him.
        if (length_3d(p - pos) > reach)
            keeper_command(pcmdKeeperPosition, t, t + T, m_player->get_rotation_at(t), pos,
                           short_of(pos, p, reach));
    }
    set_state(t + T, KEEPER_STEAL, k_state_duration);
    // Enters the steal now, ahead of its start, so that its command is sent along with the move.
    // It also leaves m_current_state at KEEPER_STEAL, which react_to_attacker then keeps.
    update(t + T);
}

void c_fb_keeper_ai::enter_catch(float t)
{
    if (team_mate_holds_ball(t))
    {
        set_state(t, KEEPER_POSITIONING, k_state_duration);
        return;
    }
    const NiPoint3 pos = m_player->get_position_at(t);
    int id;
    // The catch kind doubles as the action index, so kind 4 takes its length from action 4. An
    // unknown kind returns before this is used.
    int action = m_catch_kind;
    NiPoint3 target = m_intercept;
    switch (m_catch_kind)
    {
        case 1: id = pcmdCatchHigh; break;
        case 2: id = pcmdCatchChest; break;
        case 3: id = pcmdCatchLow; break;
        case 4:
            id = by_side(m_intercept, t, pcmdDiveHighLeft, pcmdDiveHighRight);
            // A dive ends half a unit before the ball, leaving the rest of the way to his
            // stretched body; the catches in kinds 1 to 3 go right to the point.
            target = short_of(pos, m_intercept, 0.5f);
            break;
        case 5:
            id = by_side(m_intercept, t, pcmdDiveLowLeft, pcmdDiveLowRight);
            target = short_of(pos, m_intercept, 0.5f);
            break;
        default:
            error_msg("(%d) unknown catch state action (%d) given!", __LINE__, m_catch_kind);
            set_state(t, KEEPER_POSITIONING, k_state_duration);
            return;
    }
    const float e = t + get_action_length(action);
    keeper_command(id, t, e, m_facing, pos, target);
    // Planned whether or not he gets the ball: the watch rule for KEEPER_HAS_BALL checks the owner
    // and moves on if it is not him.
    set_state(e, KEEPER_HAS_BALL, k_state_duration);
}

// Watch rules.

void c_fb_keeper_ai::watch_state(int value, float t)
{
    const int s = match_state_at(t);
    const int command = m_player->get_command_at(t);
    const bool done = m_player->is_command_done_at(t);
    switch (value)
    {
        case KEEPER_HOLD:
            // He resumes when play is on and his command is a stance, a move or finished, so an
            // action still running is not cut off.
            if (s == MATCH_STATE_PLAY && !shoot_out_at(t) && (is_standing_or_moving(command) || done))
                set_state(t, KEEPER_BACK_TO_GOAL, k_state_duration);
            return;
        case KEEPER_TO_GOAL:
        {
            // Besides open play, corners, free kicks and throw-ins let him take up his position
            // before the ball is in play again.
            if ((s != MATCH_STATE_PLAY && s != MATCH_STATE_CORNER && s != MATCH_STATE_FREE_KICK &&
                 s != MATCH_STATE_THROW_IN) ||
                shoot_out_at(t))
                return;
            const float d = ball_distance_at(t);
            const bool near = d < m_settings.look_distance_alert;
            if (command == pcmdIdle || command == pcmdKeeperAlert || command == pcmdIdle2)
            {
                // Standing, he follows the ball with his body in each watched frame, also while it
                // is too far off to act on.
                face_ball(t);
                if (near)
                    set_state(t, KEEPER_POSITIONING, k_state_duration);
            }
            else if (is_moving(command))
            {
                if (near)
                    set_state(t, KEEPER_POSITIONING, k_state_duration);
                else
                    m_player->issue_command(pcmdIdle, t, m_player->get_position_at(t), true);
            }
            else if (done && near)
            {
                set_state(t, KEEPER_POSITIONING, k_state_duration);
            }
            return;
        }
        case KEEPER_HAS_BALL:
        {
            if (shoot_out_at(t))
                return;
            c_fb_ball* ball = m_match->get_ball();
            if (ball && ball->get_owner_at(t) == m_player->get_id())
                return;
            // With a team mate on the ball he goes home at once; otherwise he first finishes what
            // he is doing, unless he stands, moves or was just placed.
            if (team_mate_holds_ball(t))
                set_state(t, KEEPER_BACK_TO_GOAL, k_state_duration);
            else if (command == pcmdPlace || is_standing_or_moving(command) || done)
                set_state(t, KEEPER_POSITIONING, k_state_duration);
            return;
        }
        case KEEPER_POSITIONING: watch_ball(t); return;
        case KEEPER_BACK_TO_GOAL:
        {
            if (s != MATCH_STATE_PLAY || shoot_out_at(t))
                return;
            // m_target is the point enter_back_to_goal stored. If the ball is still far away,
            // nothing is done here and the KEEPER_TO_GOAL record planned by that entry takes over
            // in its time.
            const bool arrived = length_3d(m_player->get_position_at(t) - m_target) <= k_arrived;
            if ((arrived || done) && ball_distance_at(t) < m_settings.look_distance_alert)
                set_state(t, KEEPER_POSITIONING, k_state_duration);
            return;
        }
        // States without a case have no rule of their own and end by a planned record or by a
        // set_state() from elsewhere.
        default: return;
    }
}

void c_fb_keeper_ai::watch_ball(float t)
{
    if (shoot_out_at(t))
        return;
    const int s = match_state_at(t);
    if (s == MATCH_STATE_GOAL || s == MATCH_STATE_CORNER || s == MATCH_STATE_OFF_FIELD)
    {
        set_state(t, KEEPER_HOLD, k_state_duration);
        return;
    }
    if (s != MATCH_STATE_PLAY)
        return;
    c_fb_ball* ball = m_match->get_ball();
    if (!ball)
        return;
    // How long a steal needs to touch the ball. The rule looks this far ahead, because a ball that
    // is within reach now may be gone at contact.
    const float L = fb_animation_contact_time("k_steal_l");
    const int id = m_player->get_id();
    const int owner = ball->get_owner_at(t);
    // He has the ball or is about to get it, so no new plan may disturb that.
    if (owner == id || ball->get_owner_at(t + L) == id)
        return;
    const c_fb_goal* goal = defended_goal_at(t);
    NiPoint3 crossing;
    // A ball from an opponent or a loose one that is bound for the goal leaves the state as it is;
    // the rules below are for balls he can walk up to.
    if (goal && !own_player(owner) && will_enter_goal(*goal, crossing))
        return;
    const int command = m_player->get_command_at(t);
    const float d = ball_distance_at(t);
    if (!is_standing_or_moving(command))
    {
        // An action is left to finish. After it he goes back if the ball is far off, and otherwise
        // waits for his next stance or move.
        if (m_player->is_command_done_at(t) && d >= m_settings.look_distance_alert)
            set_state(t, KEEPER_BACK_TO_GOAL, k_state_duration);
        return;
    }
    face_ball(t);
    c_fb_player* attacker = owner >= 0 && !own_player(owner) ? m_match->get_player(owner) : nullptr;
    if (attacker)
    {
        const int run = attacker->get_command_at(t);
        if (run == pcmdWalk || run == pcmdRun || run == pcmdTurnRun)
        {
            // The match updates team 0 before team 1: a keeper of team 0 meets an attacker whose
            // run ended since the last frame before the attacker's own update stands him. That
            // run is over, as the reaction would refuse it (ending the watch alike), not an error.
            const float end = attacker->get_command_end_at(t);
            if (!(t < end))
                return;
            // 0 means the run was dealt with, or turned down, and the frame is over. 1 means he
            // stays on his way to the goal, so the ball is judged below.
            if (react_to_attacker(t, end, attacker->get_position_at(t), attacker->get_command_target_at(t), owner,
                                  true) == 0)
                return;
        }
    }
    const NiPoint3 b0 = ball->get_position_at(t);
    const NiPoint3 b1 = ball->get_position_at(t + L);
    // He comes out just for a slow, low ball that his side neither has nor had last. With a
    // contact time of 0.5 s, the limit of 3 units means a speed of 6, and the ball must be below
    // 0.5 in height.
    const bool leave = own_player(owner) || own_player(ball->get_last_owner_before(t)) ||
                       length_2d(b1 - b0) > 3.0f || b0.z >= 0.5f || !can_reach(t, t + L, b0, b1);
    if (leave)
    {
        if (d < m_settings.look_distance_alert)
        {
            const float step = m_match->last_clock_step();
            // A move command that no longer changes his place since the last clock step would have
            // him running on the spot, so an alert replaces it.
            if (is_moving(command) && m_player->get_position_at(t) == m_player->get_position_at(t - step))
            {
                const NiPoint3 pos = m_player->get_position_at(t);
                keeper_command(pcmdKeeperAlert, t, t + k_stand_duration, m_player->get_rotation_at(t), pos,
                               pos);
            }
        }
        else
        {
            set_state(t, KEEPER_BACK_TO_GOAL, k_state_duration);
        }
        return;
    }
    // The ball's next stretch is stored in the form of a shot, which is what enter_come_out reads.
    // A free ball gets shooter -1, so the meeting point is the end of this stretch and not a
    // player's position.
    record_shot(b0, b1, t, t + L, owner >= 0 ? owner : -1);
    set_state(t, KEEPER_COME_OUT, k_state_duration);
}
