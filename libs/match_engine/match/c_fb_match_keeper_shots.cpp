// A shot on the keeper: whether he saves it, where the ball meets him or ends his dive, and
// what both clients play from the decision's record.
#include "libs/match_engine/match/c_fb_match.h"

#include "libs/match_engine/ai/c_fb_keeper_ai.h"
#include "libs/match_engine/ball/fb_ball_math.h"
#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/player/c_fb_player_card.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/fb_keeper_ai.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Upper bound of p in keeper_save_chance. With it the result stays between 22 and 52, however far
// apart the two strengths are.
const float kSaveCap = 0.5f;

// Height is ignored: z does not enter the length, so a high ball and a rolling one at the same
// spot are equally far.
float ground_length(const NiPoint3& d)
{
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The horizontal unit vector from a toward b, and the horizontal distance; (0, 0) when the
// points are as good as the same.
NiPoint3 ground_direction(const NiPoint3& a, const NiPoint3& b, float& distance)
{
    const NiPoint3 d(b.x - a.x, b.y - a.y, 0.0f);
    // The distance is written even when the direction comes back as zero, so callers can test it
    // or use it alone, as keeper_save_draw does.
    distance = ground_length(d);
    return distance > 1e-6f ? d * (1.0f / distance) : NiPoint3(0.0f, 0.0f, 0.0f);
}

float distance_3d_between(const NiPoint3& a, const NiPoint3& b)
{
    const NiPoint3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The sign of goal_y tells which end is meant, so "beyond" is larger y at the positive end and
// smaller y at the negative one. A goal_y of 0 has no beyond and gives false.
bool beyond_goal_line(const NiPoint3& p, float goal_y)
{
    return (p.y > goal_y && goal_y > 0.0f) || (p.y < goal_y && goal_y < 0.0f);
}

// A point past the goal line moves back along the line from `from` through it, to 0.5 m
// before that line's crossing of the goal line.
NiPoint3 before_goal_line(const NiPoint3& from, const NiPoint3& p, float goal_y)
{
    // Equal y values would divide by zero below, so such a point is returned as it came.
    if (!beyond_goal_line(p, goal_y) || p.y == from.y)
        return p;
    // The share of the way at which the goal line is crossed: from y 40 to y 60 with the line at
    // 50, f is 0.5. The 0.5 m is then taken back along the shot's ground direction, not straight
    // out from the line, and the height stays that of p.
    const float f = (goal_y - from.y) / (p.y - from.y);
    const NiPoint3 crossing = from + (p - from) * f;
    float length;
    const NiPoint3 u = ground_direction(from, p, length);
    return NiPoint3(crossing.x - 0.5f * u.x, crossing.y - 0.5f * u.y, p.z);
}

// Like ground_direction but with height. A vector of almost no length becomes (0, 0, 0), so
// callers never divide by zero, but they may get a direction without length.
NiPoint3 unit_3d(const NiPoint3& v)
{
    const float length = distance_3d_between(NiPoint3(0.0f, 0.0f, 0.0f), v);
    return length > 1e-6f ? v * (1.0f / length) : NiPoint3(0.0f, 0.0f, 0.0f);
}

// A point behind the keeper (seen from the centre line) is held 0.2 m in front of him.
void hold_in_front(NiPoint3& a, const NiPoint3& keeper)
{
    // The sign of a.y picks the end of the field. A point at y 0 or already in front of the keeper
    // is left alone, and x and z are never touched.
    if (a.y > 0.0f && a.y > keeper.y)
        a.y = keeper.y - 0.2f;
    else if (a.y < 0.0f && a.y < keeper.y)
        a.y = keeper.y + 0.2f;
}

// Catch kinds near enough to take the ball at the body, by its height.
int near_catch_kind(float z)
{
    // A ball at 1.0 m gives 2. Above 2.5 m the result equals kCatchOverBar, which
    // keeper_catch_outcome turns into a dive without a catch.
    return z <= 0.7f ? 3 : z <= 1.6f ? 2 : z <= 2.5f ? 1 : 11;
}

const int kCatchOverBar = 11;
} // namespace

// The result is the number a draw must exceed for a save, so a lower value means more saves. diff
// is the keeper's defence less the shot's strength. At diff 0 it is 37, at diff 20 it is 29, at
// diff -20 it is 45.
int c_fb_match::keeper_save_chance(float diff)
{
    // The size of diff counts here and its sign only below. For diff 20 this is (140 + 60 + 0.5) *
    // 0.00125 = 0.2506; the cap takes hold at a difference of about 33.
    const float p0 = (7.0f * std::fabs(diff) + 0.15f * diff * diff + 0.5f) * 0.00125f;
    const float p = p0 < kSaveCap ? p0 : kSaveCap;
    const float ch = diff <= 0.0f ? (0.4f * p + 0.5f) * 75.0f : 75.0f - (0.4f * p + 0.5f) * 75.0f;
    return static_cast<int>(ch);
}

// Takes one number from m_random per call, so calling it once more or once less shifts the draws
// that come after it.
bool c_fb_match::keeper_save_draw(float t, c_fb_player& keeper, c_fb_player& shooter, int command)
{
    float dist;
    ground_direction(keeper.get_position_at(t), shooter.get_position_at(t), dist);
    dist -= m_field.penalty_spot;
    // Only the distance past the penalty spot's weakens a shot, and the clamp keeps the factor
    // below from falling under a third.
    dist = dist < 0.0f ? 0.0f : dist > 40.0f ? 40.0f : dist;
    // The mean of three abilities, scaled by distance: about 1 up to the penalty distance, 0.667
    // at 20 m beyond it and 0.333 from 40 m on.
    float strength = (shooter.get_accuracy_at(t) + shooter.get_shoot_at(t) + shooter.get_attack_at(t)) /
                     3.0f * ((1.0f - 0.025f * dist) * 0.66666f + 0.33333f);
    if (command == pcmdThrowIn)
        strength *= 0.6666f;
    const float diff = keeper.get_defense_at(t) - strength;
    // With a diff of 20 the threshold is 29, so a draw of 30 or more is a save.
    return m_random.next_below(100) > keeper_save_chance(diff);
}

// Finds where the ball, on its predicted flight, comes to the keeper. It picks a ground point on
// the shot's line, asks when the ball gets there, and then takes the predicted position at that
// time, height included. time is on the match clock, not counted from the kick.
void c_fb_match::plan_keeper_intercept(c_fb_player& shooter, c_fb_player& keeper, int goal, NiPoint3& point,
                                       float& time)
{
    const float k = shooter.get_kick_time();
    const NiPoint3 p0 = shooter.get_kick_from();
    const NiPoint3 v = shooter.get_kick_velocity();
    const NiPoint3 e = shooter.get_kick_spin();
    const fb_ball_settings& settings = context().ball_config;
    const float g = m_field.goal(goal).line_y;
    const NiPoint3 keeper_at = keeper.get_position_at(k);
    float h;
    const NiPoint3 u = ground_direction(p0, predict_rest_position(settings, p0, v, e), h);
    if (h < 0.25f)
        h *= 0.5f;
    const float l = distance_3d_between(p0, keeper_at);
    // The shorter of the ball's whole run and the gap to the keeper: a shot that would come to
    // rest before him is met where it can still be reached.
    const float reach = h < l ? h : l;
    NiPoint3 q(p0.x + reach * u.x, p0.y + reach * u.y, 0.0f);
    // The same rule as in hold_in_front. The goal line is applied after it, so the line has the
    // last word when the keeper himself stands behind it.
    if (q.y > 0.0f && q.y > keeper_at.y)
        q.y = keeper_at.y - 0.2f;
    else if (q.y < 0.0f && q.y < keeper_at.y)
        q.y = keeper_at.y + 0.2f;
    q = before_goal_line(p0, q, g);
    float d;
    ground_direction(p0, q, d);
    // Aims 0.1 m short of the point. A negative answer is taken as 0, as the meeting would
    // otherwise lie before the kick.
    float flight = time_to_reach_distance(settings, p0, v, d - 0.1f, e);
    if (flight < 0.0f)
        flight = 0.0f;
    point = predict_position_after(settings, p0, v, flight, e);
    time = k + flight;
}

// Finds where a beaten keeper's dive ends: on the shot's line, 0.9 m before the ball's rest or the
// goal line's stop. A run of 0.9 m or less is used whole, which keeps the distance from turning
// negative.
void c_fb_match::plan_keeper_miss(c_fb_player& shooter, c_fb_player& keeper, int goal, NiPoint3& point,
                                  float& time)
{
    const float k = shooter.get_kick_time();
    const NiPoint3 p0 = shooter.get_kick_from();
    const NiPoint3 v = shooter.get_kick_velocity();
    const NiPoint3 e = shooter.get_kick_spin();
    const fb_ball_settings& settings = context().ball_config;
    const c_fb_goal& target = m_field.goal(goal);
    const NiPoint3 rest = before_goal_line(p0, predict_rest_position(settings, p0, v, e), target.line_y);
    float f;
    ground_direction(p0, rest, f);
    float flight = time_to_reach_distance(settings, p0, v, f > 0.9f ? f - 0.9f : f, e);
    if (flight < 0.0f)
        flight = 0.0f;
    NiPoint3 m = predict_position_after(settings, p0, v, flight, e);
    time = k + flight;
    const int state = get_state_at(k);
    if ((state >= MATCH_STATE_PENALTY_TAKE_SHOT && state <= MATCH_STATE_PENALTY_SHOW_ACTION) ||
        (state == MATCH_STATE_PENALTY_INTRO && m_current_state == MATCH_STATE_PLAY))
    {
        // In a penalty the keeper dives to the side the shot does not take.
        const float keeper_x = keeper.get_position_at(k).x;
        // "Beyond" is read in mirrored x at the two ends, so the same m_turn_team means the same
        // side as seen from either goal. The point is mirrored about x 0, not about the keeper.
        const bool beyond = target.line_y > 0.0f ? m.x > keeper_x : m.x < keeper_x;
        if ((m_turn_team == 1 && !beyond) || (m_turn_team == 0 && beyond))
            m.x = -m.x;
    }
    // A point outside a post goes 1 m inside it: with posts at -4 and 4, an x of 5 becomes 3.
    // Points between the posts stay.
    if (m.x < target.left_x)
        m.x = target.left_x + 1.0f;
    else if (m.x > target.right_x)
        m.x = target.right_x - 1.0f;
    point = m;
}

// Decides the shot and fills the values the outcome methods below play from; the draws are made
// here, as those methods draw nothing. The order is the rule: the reach tests, then card 65, then
// card 70, then the penalty side, then the draw. card_id is written only for card 70 and
// deflection only for card 65, and point and time may be filled even when the answer is no
// conflict.
int c_fb_match::resolve_shot_on_keeper(float t, c_fb_player& shooter, c_fb_player& keeper, NiPoint3& point,
                                       float& time, NiPoint3& deflection, int& card_id, int command)
{
    fb_player_ai* ai = keeper.get_ai();
    fb_keeper_ai* keeper_ai = ai ? ai->as_keeper() : nullptr;
    c_fb_team* team = keeper.get_team();
    if (!keeper_ai || !team)
        return FB_KEEPER_NO_CONFLICT;
    const int goal_index = team->get_play_direction_at(t) != 0 ? 1 : 0;
    const c_fb_goal& goal = m_field.goal(goal_index);
    const float g = goal.line_y;
    if (std::fabs(shooter.get_last_kick_target().y - g) > keeper_ai->get_look_distance_alert())
        return FB_KEEPER_NO_CONFLICT;
    ai->set_incoming_ball(shooter.get_kick_time(), shooter.get_kick_from(), shooter.get_kick_velocity(),
                          NiPoint3(0.0f, 0.0f, 0.0f));
    NiPoint3 crossing(0.0f, 0.0f, 0.0f);
    if (!keeper_ai->will_enter_goal(goal, crossing))
        return FB_KEEPER_NO_CONFLICT;
    c_fb_player_card* active = keeper.get_active_card();
    const c_fb_card* card = active ? active->get_card().get() : nullptr;
    const int active_id = card ? card->id : -1;
    // The id is -1 without a card, so card cannot be null inside this branch.
    if (active_id == 65)
    {
        // A deflection away from the goal, a random way between the ball's way back and out.
        plan_keeper_intercept(shooter, keeper, goal_index, point, time);
        const NiPoint3 d1 = unit_3d(m_ball.get_position_at(t) - point);
        const NiPoint3 d2 = unit_3d(point - NiPoint3(0.0f, g, 0.0f));
        // A tenth from 0 to 0.9: at 0 the ball goes straight back the way it came, and at 0.9
        // nearly straight out from the middle of the goal.
        const float w = 0.1f * static_cast<float>(m_random.next_below(10));
        // A blend of two unit vectors is shorter than 1 unless they agree, so it is made a unit
        // again before it is scaled by n.
        const NiPoint3 m = unit_3d(d1 * (1.0f - w) + d2 * w);
        int range = std::abs(static_cast<int>(card->action_radius - card->minimum_action_radius));
        if (range == 0)
            range = 3;
        const float n =
            std::trunc(static_cast<float>(m_random.next_below(range)) + card->minimum_action_radius);
        // A minimum radius of 5 and an action radius of 12 give a range of 7, so the ball lands 5
        // to 11 m away.
        deflection = point + m * n;
        deflection.z = 0.0f;
        return FB_KEEPER_DEFLECTED;
    }
    // Out of open play, a catch counts only while the period's clock has time for it. The
    // shoot-out has no period clock: its kicks end with their own state, so a catch counts
    // there; else no keeper would ever hold a shoot-out penalty and the shoot-out not end.
    const auto catch_counts = [&]() {
        return m_current_state == MATCH_STATE_PLAY || m_period_kind == MATCH_PERIOD_SHOOT_OUT ||
               is_running_between(t, time + 1.0f);
    };
    if (active_id == 70)
    {
        // The plan must come before catch_counts, which reads time by reference and would
        // otherwise test a value not yet filled.
        plan_keeper_intercept(shooter, keeper, goal_index, point, time);
        if (!catch_counts())
            return FB_KEEPER_NO_CONFLICT;
        // This card needs no draw and is asked before the penalty side, so it also holds a shot to
        // the side he would have left open.
        card_id = 70;
        return FB_KEEPER_CAUGHT;
    }
    bool wrong_side = false;
    const int state = get_state_at(t);
    if (state >= MATCH_STATE_PENALTY_INTRO && state <= MATCH_STATE_PENALTY_SHOW_ACTION)
    {
        const float keeper_x = keeper.get_position_at(t).x;
        const bool beyond = g > 0.0f ? crossing.x > keeper_x : crossing.x < keeper_x;
        wrong_side = (beyond && m_turn_team == 0) || (!beyond && m_turn_team == 1);
    }
    // A wrong side is settled first, so in that case no number is drawn.
    if (!wrong_side && keeper_save_draw(t, keeper, shooter, command))
    {
        plan_keeper_intercept(shooter, keeper, goal_index, point, time);
        if (!catch_counts())
            return FB_KEEPER_NO_CONFLICT;
        return FB_KEEPER_CAUGHT;
    }
    plan_keeper_miss(shooter, keeper, goal_index, point, time);
    return FB_KEEPER_MISSED;
}

// The outcomes, played on both clients from the record.

void c_fb_match::turn_receives_again_after(float t)
{
    const float now = current_time();
    const auto received_since = [&](c_fb_player& p)
    {
        c_game_var& commands = p.command_timeline();
        // The index is raised to 0 when t lies before the first command, so the walk starts at a
        // valid entry.
        for (int n = std::max(commands.find_index_at(t), 0); n < commands.count(); ++n)
        {
            const kf_cmd_t* k = static_cast<const kf_cmd_t*>(commands.get(n));
            // Only a receive that has already run can have turned to the old flight. One still to
            // come will read the ball as it is then.
            if (k->start > t && !(k->start > now) && k->executed && k->command == pcmdReceive)
                return true;
        }
        return false;
    };
    bool ball_ran = false;
    for (c_fb_team& team : m_teams)
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
        {
            c_fb_player* p = team.get_player(slot);
            if (!p || !received_since(*p))
                continue;
            // The ball's commands run once, and only when some player needs it, but before the
            // first of them turns, so that he turns to the new path.
            if (!ball_ran)
                m_ball.handle_commands(t);
            ball_ran = true;
            p->run_again_after_ball_joined(t);
        }
}

// Plays a catch in steps on one timeline: he moves to n until b, catches from b to b + lead while
// the ball blends into his hands, and then owns it. a is where ball and keeper meet, tau when, and
// k where he stands.
void c_fb_match::keeper_catch_outcome(float t, c_fb_player& shooter, c_fb_player& keeper, NiPoint3 a,
                                      float tau, const NiPoint3& k)
{
    fb_keeper_ai* ai = keeper_ai_of(&keeper);
    if (!ai)
        return;
    if (ai->is_running())
        ai->reset_after(t);
    float d;
    // Distance and direction come from the point as recorded, before hold_in_front moves it.
    const NiPoint3 u = ground_direction(k, a, d);
    hold_in_front(a, k);
    // The fallback keeps the division by speed below away from zero.
    float speed = ai->get_keeper_speed();
    if (!(speed > 0.0f))
        speed = 2.5f;
    NiPoint3 n = k;
    int kind;
    if (d <= 0.9f)
    {
        // Within reach he only sidesteps: he takes the ball's x and keeps his own y.
        kind = near_catch_kind(a.z);
        n.x = a.x;
    }
    else if (d < 1.5f && (d - 0.9f) / (0.25f * speed) < tau - t)
    {
        // He has time to step up until 0.9 m are left. At d 1.3 and speed 2.5 that takes 0.4 /
        // 0.625 = 0.64 s, which must be less than the time to tau. Otherwise he stays at k and the
        // kind is one of the far ones.
        kind = near_catch_kind(a.z);
        n = k + u * (d - 0.9f);
    }
    else
        kind = a.z <= 1.5f ? 5 : a.z <= 2.5f ? 4 : kCatchOverBar;
    n.z = 0.0f;
    const float lead = ai->get_action_lead(kind);
    // The action should end at tau, but never starts before t. With tau 10 and lead 0.6 it starts
    // at 9.4; told at 9.8 it starts at once and ends at 10.4.
    const float b = tau - lead > t ? tau - lead : t;
    ai->set_intercept_point(a);
    ai->set_stored_facing(c_fb_player::direction_angle(a, shooter.get_position_at(t)));
    ai->set_catch_kind(kind);
    ai->set_target_point(n);
    if (b > t)
        ai->set_state(t, KEEPER_TO_TARGET, b - t);
    if (kind == kCatchOverBar)
    {
        // Out of reach above him: he only dives, and the ball flies on.
        ai->set_state(b, KEEPER_DIVE, lead);
        return;
    }
    ai->set_state(b, KEEPER_CATCH, lead);
    // Nobody takes the ball before his hands hold it, also when that is after the flight.
    m_ball.keep_from_players(b, lead);
    if (!cut_by_prepared_state(t, b))
    {
        m_ball.blend_from_current(b, b + lead, a);
        // A receive that ran here after the blend's start, the catch told late, turned to the
        // ball on its flight: it turns again to the ball on its way into his hands.
        turn_receives_again_after(b);
    }
    // Asked again for the later time: a cut found only there leaves the blend in place and drops
    // the ownership.
    if (!cut_by_prepared_state(t, b + lead))
        m_ball.set_owner(b + lead, keeper.get_id(), false);
    if (c_fb_team* team = keeper.get_team())
        add_command_keeper_has_ball(
            b + lead, team->get_index(),
            m_field.goal(team->get_play_direction_at(t) != 0 ? 1 : 0).half_penalty_spot, false);
}

// Moves only the keeper. The ball gets no command here and keeps its flight, so the dive is for
// show.
void c_fb_match::keeper_dive_outcome(float t, c_fb_player&, c_fb_player& keeper, NiPoint3 a, float tau)
{
    fb_keeper_ai* ai = keeper_ai_of(&keeper);
    if (!ai)
        return;
    if (ai->is_running())
        ai->reset_after(t);
    const int kind = a.z > 1.5f ? 8 : 9;
    const float lead = ai->get_action_lead(kind);
    ai->set_intercept_point(a);
    ai->set_catch_kind(kind);
    // Timed so that the dive ends at tau, or begun at t when less than lead is left.
    ai->set_state(tau - lead > t ? tau - lead : t, KEEPER_DIVE, lead);
}

// The keeper pushes the ball away: he waits where he stands, dives short, holds the ball for the
// one instant b + lead, and launches it from a toward the deflection point.
void c_fb_match::keeper_deflect_outcome(float t, c_fb_player& shooter, c_fb_player& keeper, NiPoint3 a,
                                        float tau, const NiPoint3& deflection)
{
    fb_keeper_ai* ai = keeper_ai_of(&keeper);
    if (!ai)
        return;
    if (ai->is_running())
        ai->reset_after(t);
    const NiPoint3 k = keeper.get_position_at(t);
    hold_in_front(a, k);
    int kind = 6;
    if (!(a.z > 1.5f))
    {
        // A ball at 1.5 m or lower is met near the ground, whatever its predicted height.
        kind = 7;
        a.z = 0.1f;
    }
    const float lead = ai->get_action_lead(kind);
    const float b = tau - lead > t ? tau - lead : t;
    ai->set_intercept_point(a);
    ai->set_stored_facing(c_fb_player::direction_angle(a, shooter.get_position_at(t)));
    ai->set_catch_kind(kind);
    ai->set_target_point(NiPoint3(k.x, k.y, 0.0f));
    if (b > t)
        ai->set_state(t, KEEPER_TO_TARGET, b - t);
    ai->set_state(b, KEEPER_DIVE_SHORT, lead);
    // The shoot ability as a share from 0 to 1. The value passed to the launch runs from 8 to 15
    // with it, so an ability of 50 gives 11.5.
    float g = keeper.get_shoot_at(t) * 0.01f;
    g = g < 0.0f ? 0.0f : g > 1.0f ? 1.0f : g;
    const NiPoint3 v = compute_launch_velocity(
        context().ball_config, a, NiPoint3(deflection.x, deflection.y, 0.0f), 1.0f, 8.0f + 7.0f * g, true);
    m_ball.keep_from_players(b, lead);
    if (!cut_by_prepared_state(t, b))
        m_ball.blend_from_current(b, b + lead, a);
    // Without the moment of contact there is neither ownership nor launch, though the blend above
    // may already be written.
    if (cut_by_prepared_state(t, b + lead))
        return;
    // Both commands carry the same time, so their order counts: first his hands, then the launch.
    m_ball.set_owner(b + lead, keeper.get_id(), false);
    m_ball.add_command_launch_from(b + lead, keeper.get_id(), a, v, 0.0f, NiPoint3(0.0f, 0.0f, 0.0f),
                                   FB_BALL_SOUND_HEADER, false);
}
