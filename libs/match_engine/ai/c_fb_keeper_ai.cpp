// The keeper AI's life cycle, settings, state timeline and what it reads of a shot.
#include "libs/match_engine/ai/c_fb_keeper_ai.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/ball/fb_ball_math.h"
#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/field/fb_ini_points.h"
#include "libs/match_engine/objects/fb_match_states.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/c_fb_team.h"

#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <cmath>
#include <cstdio>

namespace
{
const char* const k_section = "KeeperAI";
// Stands for "no planned end": a state set this long is meant to last until another record takes
// its place.
const float k_state_duration = 999.0f;

float length_3d(const NiPoint3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace

fb_keeper_settings::fb_keeper_settings()
{
    // The scalar settings have their defaults in the class; the arrays get theirs here. An action
    // missing from the ini file so keeps a lead of 0.8 s and a length of 3.5 s.
    for (int i = 0; i < k_keeper_actions; ++i)
    {
        lead[i] = 0.8f;
        length[i] = 3.5f;
    }
}

void fb_keeper_settings::apply(const QNVIniFile& ini)
{
    // The present value is handed in as the fallback for each read, so applying a file that lacks
    // a key leaves what was set before.
    move_distance_alert = ini.ReadFloat(k_section, "move_distance_alert", move_distance_alert);
    look_distance_alert = ini.ReadFloat(k_section, "look_distance_alert", look_distance_alert);
    keeper_steal_range = ini.ReadFloat(k_section, "keeper_steal_range", keeper_steal_range);
    keeper_out_range = ini.ReadFloat(k_section, "keeper_out_range", keeper_out_range);
    keeper_speed = ini.ReadFloat(k_section, "keeper_speed", keeper_speed);
    look_move_out_alert = ini.ReadFloat(k_section, "look_move_out_alert", look_move_out_alert);
    goal_line_offset = ini.ReadFloat(k_section, "goal_line_offset", goal_line_offset);
    for (int i = 0; i < k_keeper_actions; ++i)
    {
        char key[32];
        std::snprintf(key, sizeof key, "duration_action_%d", i);
        // The pair's x is the lead and its y the length, for keys duration_action_0 to
        // duration_action_9.
        const fb_point2 pair = read_ini_point2(ini, k_section, key, fb_point2{lead[i], length[i]});
        lead[i] = pair.x;
        length[i] = pair.y;
    }
}

c_fb_keeper_ai::c_fb_keeper_ai(const fb_data_source& source)
    : c_fb_player_ai_base(FB_AI_KEEPER)
    , m_source(source)
    , m_current_state(0)
    , m_intercept(0.0f, 0.0f, 0.0f)
    , m_ball_now(0.0f, 0.0f, 0.0f)
    , m_ball_then(0.0f, 0.0f, 0.0f)
    , m_shooter(-1)
    , m_catch_kind(9)
    , m_shot_start(0.0f)
    , m_shot_end(0.0f)
    , m_target(0.0f, 0.0f, 0.0f)
    , m_facing(0.0f)
{
    name = "c_fb_keeper_ai";
    // An interval from -1 to -1 covers no match time from 0 on, so get_disturbance_at answers -1
    // until disturb() has been called.
    m_disturbance.start = -1.0f;
    m_disturbance.end = -1.0f;
    m_disturbance.value_start = 0.0f;
    m_disturbance.value_end = 0.0f;
}

int c_fb_keeper_ai::init()
{
    // m_match has to be set before this call, as the timeline is set up with the match's context.
    // A failure here ends the initialisation, because the state machine has nowhere to keep its
    // states without it.
    if (m_kfv_state.init(m_match->context(), 0, "c_fb_keeper_ai::m_kfv_state", KF_TYPE_STATE, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize m_kfv_state\n", __FILE__, __LINE__);
        return kFailure;
    }
    // A failed load is logged but not fatal: m_settings still holds its defaults and the keeper
    // can play with them.
    if (load_settings() != 0)
        error_msg(" %s(%d) : error : could not intialize members fron inifile\n", __FILE__, __LINE__);
    state = 1;
    return 0;
}

int c_fb_keeper_ai::release()
{
    m_kfv_state.set_uninitialized();
    set_uninitialized();
    return 0;
}

int c_fb_keeper_ai::load_settings()
{
    const QNVString path = QNVString(fb_data_folder()) + "FieldDb.ini";
    QNVIniFile ini;
    if (!ini.Load(path, m_source.pack, m_source.base_folder))
    {
        error_msg("%s(%d) : error : could not load inifile <%s>\n", __FILE__, __LINE__, path.c_str());
        return kFailure;
    }
    m_settings.apply(ini);
    return 0;
}

int c_fb_keeper_ai::start_ai(float t)
{
    // The timeline starts in KEEPER_HOLD, although m_current_state is set to 0 below. The first
    // update() that finds the record copies its value over.
    set_state(t, KEEPER_HOLD, k_state_duration);
    m_current_state = 0;
    m_catch_kind = 9;
    m_shooter = -1;
    return 0;
}

int c_fb_keeper_ai::stop_ai()
{
    m_kfv_state.clear();
    return 0;
}

int c_fb_keeper_ai::set_state(float t, int value, float duration)
{
    // The new record covers t to t + duration, and its entry action waits for an update() that
    // finds it. The timeline takes ownership when it accepts the record; a refused one is deleted
    // here.
    kf_state_t* record = new kf_state_t(value);
    record->start = t;
    record->end = t + duration;
    if (m_kfv_state.add_keyframe(record) != 0)
    {
        delete record;
        return kFailure;
    }
    return 0;
}

int c_fb_keeper_ai::get_state_at(float t)
{
    const kf_base_t* k = m_kfv_state.get_keyframe_at(t);
    // A time without a record gives 0, the same number as KEEPER_TO_GOAL.
    return k ? static_cast<const kf_state_t*>(k)->value : 0;
}

int c_fb_keeper_ai::reset_after(float t)
{
    // Deleting comes first, or the stance added next would be removed with the old plan.
    m_kfv_state.delete_from(t);
    set_state(t, KEEPER_STANCE, 1.0f);
    // Only the keeper's own client runs this: what both clients hold stays.
    if (m_player)
        m_player->delete_own_commands_after(t);
    return 0;
}

float c_fb_keeper_ai::get_action_lead(int i) const
{
    // An index outside 0 to 9 gives 0 instead of reading past the array; get_action_length does
    // the same.
    return i >= 0 && i < k_keeper_actions ? m_settings.lead[i] : 0.0f;
}

float c_fb_keeper_ai::get_action_length(int i) const
{
    return i >= 0 && i < k_keeper_actions ? m_settings.length[i] : 0.0f;
}

float c_fb_keeper_ai::get_reach(float t)
{
    if (!m_player)
        return 0.1f;
    // Defence 0 gives half the steal range and 100 or more gives all of it. With a range of 6 and
    // a defence of 50, p is 0.5 and the reach is 6 * 1.5 * 0.5 = 4.5.
    float p = m_player->get_defense_at(t) * 0.01f;
    if (p > 1.0f)
        p = 1.0f;
    float k = 1.0f;
    // Card 55 is looked for first, so holding both cards gives 1.5 and the factors do not
    // multiply. At defence 100 and range 6 the reach becomes 9 with card 55 and 7.5 with card 54.
    if (m_player->find_card(55))
        k = 1.5f;
    else if (m_player->find_card(54))
        k = 1.25f;
    return k * m_settings.keeper_steal_range * (p + 1.0f) * 0.5f;
}

int c_fb_keeper_ai::disturb(float t, float duration, float radius)
{
    // There is room for one disturbance, so a new call replaces one still running. The radius
    // shrinks to three quarters over its duration.
    m_disturbance.start = t;
    m_disturbance.end = t + duration;
    m_disturbance.value_start = radius;
    m_disturbance.value_end = 0.75f * radius;
    return 0;
}

float c_fb_keeper_ai::get_disturbance_at(float t) const
{
    const kf_float_t& d = m_disturbance;
    // -1 means no disturbance, which lets callers tell it from a radius of 0. After disturb(10, 4,
    // 8) the value at 12 is halfway from 8 to 6, so 7. A duration of zero yields the start radius
    // without dividing by it.
    if (!(t >= d.start && t <= d.end))
        return -1.0f;
    const float f = d.end > d.start ? (t - d.start) / (d.end - d.start) : 0.0f;
    return d.value_start + (d.value_end - d.value_start) * f;
}

bool c_fb_keeper_ai::will_enter_goal(const c_fb_goal& goal, NiPoint3& crossing)
{
    if (!(m_ball_time > 0.0f))
        return false;
    const NiPoint3 from = m_ball_from;
    const fb_ball_settings& settings = m_match->context().ball_config;
    // The flight is judged by where the ball would come to rest: if that lies beyond the goal
    // line, the share of the flat way up to the line gives a distance, the distance a time, and
    // the time the crossing point with its height.
    const NiPoint3 rest = predict_rest_position(settings, from, m_ball_velocity, m_ball_extra);
    const float y = goal.line_y;
    // The line has to be reached from the pitch side.
    if ((from.y - y) * (rest.y - y) > 0.0f || from.y == rest.y)
        return false;
    const float f = (y - from.y) / (rest.y - from.y);
    const NiPoint3 flat(rest.x - from.x, rest.y - from.y, 0.0f);
    const float distance = length_3d(flat) * f;
    const float time = time_to_reach_distance(settings, from, m_ball_velocity, distance, m_ball_extra);
    // A negative time says the distance is not covered. On this and the earlier returns crossing
    // stays as the caller left it.
    if (time < 0.0f)
        return false;
    // crossing is written even when the result is false because the ball passes wide or over. A
    // point exactly on a post's x does not count as inside, while exactly on the ground or at the
    // goal's height does.
    crossing = predict_position_after(settings, from, m_ball_velocity, time, m_ball_extra);
    return crossing.x > goal.left_x && crossing.x < goal.right_x && crossing.z >= 0.0f &&
           crossing.z <= goal.height;
}

bool c_fb_keeper_ai::can_reach(float t, float, const NiPoint3& from, const NiPoint3& to)
{
    if (!m_player)
        return false;
    const float reach = get_reach(t);
    const NiPoint3 line = to - from;
    const float line_length = length_3d(line);
    // How far along the path the ball or runner comes before the keeper's reach is used up. With
    // the keeper 12 from the start and a reach of 4.5, p lies 7.5 along the path, or at its end if
    // the path is shorter. A limit of 0 or less leaves p at the start.
    const float limit = length_3d(m_player->get_position_at(t) - from) - reach;
    NiPoint3 p = from;
    if (limit > 0.0f && line_length > 1e-6f)
        p = from + line * ((limit < line_length ? limit : line_length) / line_length);
    // Measured from the middle of the goal line, not from the keeper, so that he is not drawn too
    // far from his goal.
    const NiPoint3 q(p.x, p.y - goal_line_at(t), p.z);
    const float distance = length_3d(q);
    const float disturbance = get_disturbance_at(t);
    if (disturbance > 0.0f)
    {
        // While he is disturbed, the radius takes the place of keeper_out_range. With a reach of
        // 4.5 and a radius of 3, a point 7 from the goal is accepted (4.5 + 2.5) and one 8 away is
        // not (4.5 + 3).
        const float extra = distance - reach;
        return distance <= reach + (disturbance < extra ? disturbance : extra);
    }
    return reach + m_settings.keeper_out_range >= distance;
}

void c_fb_keeper_ai::record_shot(const NiPoint3& now, const NiPoint3& then, float start, float end,
                                 int shooter)
{
    // These five fields describe one movement and are written together. It may be a kick, an
    // attacker's run or a slow ball; enter_positioning and enter_come_out read it later, and
    // react_to_attacker compares against it.
    m_ball_now = now;
    m_ball_then = then;
    m_shot_start = start;
    m_shot_end = end;
    m_shooter = shooter;
}

int c_fb_keeper_ai::on_opponent_kick(int, float t, float end, const NiPoint3& from, const NiPoint3& to,
                                     int player_id)
{
    // Both clients see the kick, but the one whose user controls this side is the one that goes
    // on.
    if (!is_initialized() || !m_player || !m_match || !m_player->get_team() ||
        m_match->local_user_team() != m_player->get_team()->get_index())
        return 0;
    if (m_match->get_state_at(t) == MATCH_STATE_PLAY)
    {
        // In play a kick is just noted and no new state is planned here. The current state is
        // refreshed from the timeline unless an action of his is still under way.
        record_shot(from, to, t, end, player_id);
        if (!m_player->is_in_action_at(t))
            m_current_state = get_state_at(t);
        return 0;
    }
    set_state(t, KEEPER_HOLD, k_state_duration);
    return 0;
}

int c_fb_keeper_ai::react_to_attacker(float t, float end, const NiPoint3& from, const NiPoint3& to,
                                      int attacker_id, bool run)
{
    c_fb_ball* ball = m_match ? m_match->get_ball() : nullptr;
    const int owner = ball ? ball->get_owner_at(t) : FB_BALL_FREE;
    c_fb_player* attacker = m_match ? m_match->get_player(attacker_id) : nullptr;
    // The reaction needs an opponent who owns the ball now and a run that has not ended. Otherwise
    // it is logged and 0 returned, which also ends the caller's watch for this frame.
    if (!attacker || own_player(attacker_id) || owner != attacker_id || t >= end)
    {
        error_msg("(%d) error: no player(%d) and ball owner (%d) detected that validates this reaction or "
                  "start_time (%5.2f) > end_time (%5.2f)\n",
                  __LINE__, attacker_id, owner, static_cast<double>(t), static_cast<double>(end));
        return 0;
    }
    if (m_match->get_state_at(t) != MATCH_STATE_PLAY)
    {
        set_state(t, KEEPER_HOLD, k_state_duration);
        return 0;
    }
    // The same run seen again in the next frame: only where he runs from has changed.
    const bool seen = m_shooter == attacker_id && m_ball_then == to && m_shot_end == end;
    // Must follow the comparison above, since it overwrites the fields that were compared.
    record_shot(from, to, t, end, attacker_id);
    int next = KEEPER_TO_GOAL;
    // What counts is how near the run's target is to his goal line, not where the attacker is now.
    // Runs ending farther off leave him heading for his goal.
    if (std::fabs(to.y - goal_line_at(t)) < m_settings.look_distance_alert)
    {
        switch (m_current_state)
        {
            case KEEPER_TO_GOAL:
            case KEEPER_POSITIONING:
            case KEEPER_COME_OUT:
                next = can_reach(t, end, from, to) ? KEEPER_COME_OUT : KEEPER_POSITIONING;
                break;
            // A steal or step out that has begun is kept, so a fresh look at the run cannot call
            // it off.
            case KEEPER_STEAL:
            case KEEPER_STEP_OUT: next = m_current_state; break;
            default: next = KEEPER_POSITIONING; break;
        }
    }
    // 1 tells watch_ball that nothing was planned and that it should go on to judge the ball
    // itself.
    if (m_current_state == KEEPER_TO_GOAL && next == KEEPER_TO_GOAL)
        return 1;
    // Planned already: a new plan would send the same commands again in every frame.
    if (seen && next == m_current_state)
        return 0;
    // The old plan is cleared from t on before the new state goes in, and that state lasts as long
    // as the attacker's run.
    m_kfv_state.delete_from(t);
    set_state(t, next, end - t);
    // Runs the entry action within this frame. The record starts exactly at t, so update() uses t
    // itself and adds no command lead.
    if (run)
        update(t);
    return 0;
}

int c_fb_keeper_ai::update(float t)
{
    if (!is_initialized() || !m_player || !m_match)
        return 0;
    kf_base_t* found = m_kfv_state.get_keyframe_at(t);
    if (!found)
    {
        error_msg("(%d), error unknown key frame for %s\n", __LINE__, m_kfv_state.get_name().c_str());
        set_state(t, KEEPER_HOLD, k_state_duration);
        return 0;
    }
    kf_state_t& record = *static_cast<kf_state_t*>(found);
    m_current_state = record.value;
    // A fresh record spends this call on its entry action; the watch rule gets its turn at a later
    // update.
    if (!record.executed)
    {
        // Marked first: the entry action may write over the record.
        record.executed = 1;
        // One planned for a time this frame has passed enters now: the commands its entry sends
        // start the command lead after the frame, as every command this client sends does.
        const float now = t + m_match->context().g_command_lead_time;
        // With a lead of 0.1 s, a record from 9.98 to 12 found at t = 10 enters at 10.1. If the
        // lead would carry it past the record's end, the planned start is kept.
        const float start = record.start < t && now < record.end ? now : record.start;
        const float end = record.end;
        enter_state(m_current_state, start, end);
        return 0;
    }
    if (m_match && m_match->keeper_watches_at(t))
    {
        // During an action such as a dive no rule is asked, so the state stays until he is free or
        // a planned record takes over.
        if (!m_player->is_in_action_at(t))
            watch_state(m_current_state, t);
        return 0;
    }
    // When the keeper is not to watch, his plan is dropped for a stance. The two states excluded
    // here keep that from being repeated frame after frame.
    if (record.value != KEEPER_HOLD && record.value != KEEPER_STANCE)
        reset_after(t);
    return 0;
}
