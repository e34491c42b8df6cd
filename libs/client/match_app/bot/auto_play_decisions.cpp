// The bot's decisions: one small state machine per situation (a set piece, the ball held by the
// own side, free, or held by the other side), acting through clicks, key presses and player
// selection keys.
#include "libs/client/match_app/bot/auto_play_geometry.h"
#include "libs/client/match_app/bot/c_game_auto_play.h"
#include "libs/client/match_app/bot/game_auto_play_owner.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/match_engine/match/c_fb_match.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
const int kShotCommand = 9;
const int kLeft = 1, kRight = 2;

// One place to aim at. The depth does not move the point: it is 0 for targets at the goal line,
// and a value other than 0 makes shoot_at_goal use the right button.
struct shot_target
{
    NiPoint3 point;
    float depth;
};
} // namespace

// Tells whether the bot may use this player at the snapshot time. Null, a player not started, one
// without a team (index -1) and slot 0 are refused, so the callers can pass get_player results
// unchecked. allow_confused lifts the confused condition alone; stunned and KO still refuse.
bool c_game_auto_play::usable(const auto_play_snapshot& s, c_fb_player* p, bool allow_confused) const
{
    if (!p || !p->is_started())
        return false;
    c_fb_team* team = p->get_team();
    const int index = team ? team->find_player_index(p->get_id()) : -1;
    if (index < 1 || index > 10)
        return false;
    return (allow_confused || !p->has_condition_at(s.t, COND_CONFUSED)) && !p->has_condition_at(s.t, COND_STUNNED) &&
           !p->has_condition_at(s.t, COND_KO);
}

// Looks for a usable team mate other than the holder who has the assist circle. While there is
// one, shoot_chance works with a shorter range, and neither the long shot nor another assisted
// attack card is tried.
bool c_game_auto_play::has_assist_partner(const auto_play_snapshot& s)
{
    for (int i = 1; i <= 10; ++i)
    {
        c_fb_player* p = s.team->get_player(i);
        if (p && p != s.own_holder && usable(s, p) && m_owner->bot_assist_circle(*p))
            return true;
    }
    return false;
}

// Only the centre of the goal is tested, so a goal with just one post on screen does not count as
// in view.
bool c_game_auto_play::goal_in_view(const auto_play_snapshot& s)
{
    int x, y;
    return clickable(goal_centre(*s.other_goal), x, y);
}

// --- set pieces -------------------------------------------------------------------------------

void c_game_auto_play::handle_special_case(const auto_play_snapshot& s)
{
    // Situations 2, 4, 5 and 6 share one state machine, which tells them apart when it picks the
    // receiver: 4 and 5 are free kicks, 6 is a corner, and what is left is the keeper holding the
    // ball.
    switch (s.situation)
    {
    case 2:
    case 4:
    case 5:
    case 6: handle_throw_in(s); break;
    case 7: handle_penalty(s); break;
    default:
        if (m_switches.verbose)
            log("unknown special case: %d", s.situation);
    }
}

// Aims at the line halfway between the goals, up to 20 metres to either side of x = 0. The
// division by s.metres turns metres into field units: at 0.5 metres a unit, 20 metres are 40
// units. A point may not be clickable, hence up to four draws.
bool c_game_auto_play::goal_keeper_far_kick(const auto_play_snapshot& s)
{
    const float middle = (s.own_goal->line_y + s.other_goal->line_y) * 0.5f;
    for (int i = 0; i < 4; ++i)
        if (click_at(NiPoint3(random_range(-1.0f, 1.0f) * 20.0f / s.metres, middle, 0.0f), kLeft,
                     "goal_keeper_far_kick()"))
            return true;
    return false;
}

// Runs wait, throw, done. After 2 seconds in the done state it goes back to throw, so a throw that
// had no effect is tried again for as long as the situation lasts.
void c_game_auto_play::handle_throw_in(const auto_play_snapshot& s)
{
    // Losing the holder leads back to waiting from whatever state the machine was in, so the throw
    // state starts with a holder.
    if (!s.own_holder && m_state != STATE_THROW_IN_WAIT)
        set_state(STATE_THROW_IN_WAIT, true, AP_VALUE_NORMAL);
    switch (m_state)
    {
    case STATE_THROW_IN_WAIT:
        if (state_seconds() > 2.0f && s.own_holder)
            set_state(STATE_THROW_IN_THROW, true, AP_VALUE_NORMAL);
        return;
    case STATE_THROW_IN_THROW:
    {
        c_fb_player* receiver = nullptr;
        const char* reason = "keeper holding ball";
        if (s.situation == 4 || s.situation == 5)
        {
            reason = "free kick";
            // Within 25 metres of the goal the assist card is tried first, and a shot follows only
            // if no card was pressed and the goal is in view. Otherwise the free kick becomes a
            // pass.
            const float to_goal = distance_m(s.ball_at, goal_centre(*s.other_goal));
            // A card or a shot ends the turn as a pass does: the taker is not asked again at once.
            if ((to_goal < 25.0f &&
                 press_card(s, s.own_holder, CARDS_ASSISTED_ATTACK, "CARD: assist attack during free-kick")) ||
                (goal_in_view(s) && to_goal < 25.0f && shoot_at_goal(s)))
            {
                set_state(STATE_THROW_IN_DONE, true, AP_VALUE_NORMAL);
                return;
            }
            receiver = find_player_to_pass_to(s, s.ball_at, s.own_holder_index, false, 10.0f);
            if (!receiver)
                receiver = find_player_to_pass_to(s, s.ball_at, s.own_holder_index, true, 0.0f);
            // The state stays at throw here, so the search runs again on the next turn without the
            // 2 seconds of the done state.
            if (!receiver)
                return;
        }
        else if (s.situation == 6 && s.own_holder)
        {
            reason = "corner";
            // At a corner the receiver is the usable team mate closest to the goal, leaving out
            // those within 5 metres of the corner spot.
            const NiPoint3 aim = s.match->field().get_corner_spot(s.ball_at);
            float best = 0.0f;
            for (int i = 1; i <= 10; ++i)
            {
                c_fb_player* p = s.team->get_player(i);
                if (!usable(s, p) || p == s.own_holder)
                    continue;
                const NiPoint3 at = p->get_position_at(s.t);
                const float to_goal = distance_m(at, goal_centre(*s.other_goal));
                if (distance_m(at, aim) < 5.0f)
                    continue;
                if (!receiver || to_goal < best)
                {
                    receiver = p;
                    best = to_goal;
                }
            }
        }
        else
        {
            // The keeper kicks far in about half of the cases. If that draw fails, or no far point
            // could be clicked, he throws to a team mate.
            if (random01() < 0.5f && goal_keeper_far_kick(s))
            {
                set_state(STATE_THROW_IN_DONE, true, AP_VALUE_NORMAL);
                return;
            }
            // The first inner loop finds the smallest distance up to the limit, the second the
            // player it belongs to. With team mates at 18 and 22 metres, the limit of 15 leaves
            // best at 15 and matches nobody; the second round finds 18.
            for (float limit : {15.0f, 1.0e9f})
            {
                float best = limit;
                for (int i = 1; i <= 10 && !receiver; ++i)
                {
                    c_fb_player* p = s.team->get_player(i);
                    if (!usable(s, p) || p == s.own_holder)
                        continue;
                    const float d = distance_m(p->get_position_at(s.t), s.ball_at);
                    if (d <= best)
                        best = d;
                }
                for (int i = 1; i <= 10 && !receiver; ++i)
                {
                    c_fb_player* p = s.team->get_player(i);
                    // The exact comparison works because the same distance is calculated again
                    // from the same snapshot time.
                    if (usable(s, p) && p != s.own_holder && distance_m(p->get_position_at(s.t), s.ball_at) == best)
                        receiver = p;
                }
                if (receiver)
                    break;
            }
        }
        if (receiver)
            select_player(s.team->find_player_index(receiver->get_id()), reason);
        // This state is entered even if there was no receiver, so the next try comes after 2
        // seconds.
        set_state(STATE_THROW_IN_DONE, true, AP_VALUE_NORMAL);
        return;
    }
    case STATE_THROW_IN_DONE:
        if (state_seconds() > 2.0f)
            set_state(STATE_THROW_IN_THROW, true, AP_VALUE_NORMAL);
        return;
    default:
        log("handle_throw_in(): default");
        // A state left over from another situation ends up here and is replaced, after which the
        // machine runs as usual.
        set_state(STATE_THROW_IN_WAIT, true, AP_VALUE_NORMAL);
    }
}

// Built like handle_throw_in, but it waits for just 1 second with a holder before acting. A shot
// that found no target goes back to waiting, and one that was taken may be repeated after 2
// seconds.
void c_game_auto_play::handle_penalty(const auto_play_snapshot& s)
{
    if (!s.own_holder && m_state != STATE_PENALTY_WAIT)
        set_state(STATE_PENALTY_WAIT, true, AP_VALUE_NORMAL);
    switch (m_state)
    {
    case STATE_PENALTY_WAIT:
        if (state_seconds() > 1.0f && s.own_holder)
            set_state(STATE_PENALTY_SHOOT, true, AP_VALUE_NORMAL);
        return;
    case STATE_PENALTY_SHOOT:
        set_state(shoot_at_goal(s) ? STATE_PENALTY_DONE : STATE_PENALTY_WAIT, true, AP_VALUE_NORMAL);
        return;
    case STATE_PENALTY_DONE:
        if (state_seconds() > 2.0f)
            set_state(STATE_PENALTY_SHOOT, true, AP_VALUE_NORMAL);
        return;
    default:
        log("handle_penalty(): default");
        set_state(STATE_PENALTY_WAIT, true, AP_VALUE_NORMAL);
    }
}

// --- shots ------------------------------------------------------------------------------------

float c_game_auto_play::shoot_chance(const auto_play_snapshot& s, c_fb_player* holder, float* near_out,
                                     float* far_out, float* in_view_out, float* in_range_out)
{
    // The early returns leave the out values untouched, so a caller that prints them must set them
    // beforehand.
    if (!holder)
    {
        log("shoot_chance(NULL?!)");
        return 0.0f;
    }
    if (!holder->is_started())
    {
        log("shoot_chance(disabled?!)");
        return 0.0f;
    }
    float d = distance_m(s.ball_at, goal_centre(*s.other_goal));
    if (d < 0.001f)
        d = 0.001f;
    // The kick range is in field units and is converted here, because the distance it is compared
    // with is in metres.
    auto_play_shot_range range = auto_play_shot_distances(holder->get_kick_range(s.t, kShotCommand) * s.metres);
    float factor = 1.0f;
    if (has_assist_partner(s))
    {
        // With an assist partner both limits come from the near one: a near limit of 20 metres
        // becomes 15, and the far limit 15 * 1.5 = 22.5. The chance then drops to 0.8 of its
        // value.
        const float near = range.near_m;
        range.near_m = near * 0.75f;
        range.far_m = near * 0.75f * 1.5f;
        factor = 0.8f;
    }
    const float in_view = goal_in_view(s) ? 1.0f : 0.0f;
    const float in_range = auto_play_in_range(range, d);
    if (near_out)
        *near_out = range.near_m;
    if (far_out)
        *far_out = range.far_m;
    if (in_view_out)
        *in_view_out = in_view;
    if (in_range_out)
        *in_range_out = in_range;
    // A product, so a goal out of view gives 0 whatever the distance.
    return in_view * in_range * factor;
}

// Collects targets in order of preference, then clicks the first one that is clickable and not
// covered by a footballer. The gate decides whether the targets lie inside the frame or are sure
// misses. False means that nothing was clicked, and the callers choose another state.
bool c_game_auto_play::shoot_at_goal(const auto_play_snapshot& s)
{
    const c_fb_goal& g = *s.other_goal;
    // The posts are put in order of x, so w is positive for either goal and "m - ..." is the side
    // of the smaller x.
    const float a = g.left_x < g.right_x ? g.left_x : g.right_x;
    const float b = g.left_x < g.right_x ? g.right_x : g.left_x;
    const float m = (a + b) * 0.5f, w = b - a, h = g.height, line = g.line_y;
    // Toward the penalty spot: away from the goal line into the pitch.
    const float inward = line > 0.0f ? -1.0f : 1.0f;
    auto depth = [&] { return line + random_range(-0.25f, 0.25f) / s.metres; };
    std::vector<shot_target> targets;
    if (draw_gate(m_shot_gate, 2.0f))
    {
        for (int i = 0; i < 3; ++i)
        {
            // Two draws in five go near the post with the smaller x, two near the other, and one
            // anywhere between. With w = 10 the corner targets lie 3.5 to 4.8 from the middle,
            // inside the post at 5.
            const int pick = static_cast<int>(random01() * 5.0f);
            float x;
            if (pick <= 1)
                x = m - random_range(0.35f * w, 0.48f * w);
            else if (pick <= 3)
                x = m + random_range(0.35f * w, 0.48f * w);
            else
                x = m + random_range(-0.45f * w, 0.45f * w);
            const float y = depth();
            targets.push_back({NiPoint3(x, y, random_range(0.0f, 0.9f * h)), 0.0f});
        }
        const float front = line + inward * 1.5f / s.metres;
        // Fallbacks behind the three random targets, reached only when those are off screen or
        // covered. They take the goal to be centred on x = 0. The last two lie 1.5 metres in front
        // of the line and are clicked with the right button.
        const shot_target fixed[] = {
            {NiPoint3(0.0f, line, 0.0f), 0.0f},          {NiPoint3(0.0f, line, 0.9f * h), 0.0f},
            {NiPoint3(0.9f * a, line, 0.0f), 0.0f},      {NiPoint3(0.9f * b, line, 0.0f), 0.0f},
            {NiPoint3(0.9f * a, line, 0.9f * h), 0.0f},  {NiPoint3(0.9f * b, line, 0.9f * h), 0.0f},
            {NiPoint3(0.0f, front, 0.0f), 1.5f},         {NiPoint3(0.0f, front, 0.9f * h), 1.5f},
        };
        targets.insert(targets.end(), fixed, fixed + 8);
    }
    else
    {
        for (int i = 0; i < 10; ++i)
        {
            // The ways to miss: 0 goes wide, 1 over the bar on the side of the smaller x, 2 and 3
            // over the bar on the other side. With w = 10 a wide shot is 8 to 13 from the middle,
            // at least 3 beyond the post.
            const int pick = static_cast<int>(random01() * 4.0f);
            float x, z;
            if (pick == 0)
            {
                x = m - random_range(0.8f * w, 1.3f * w);
                z = random_range(0.0f, 0.9f * h);
            }
            else if (pick == 1)
            {
                x = m - random_range(0.35f * w, 0.48f * w);
                z = random_range(1.3f * h, 1.7f * h);
            }
            else
            {
                // Wide of the second post draws as wide of the first, then aims over the bar.
                if (pick == 2)
                {
                    // The results of these three calls are dropped on purpose; they just use up
                    // random numbers. Removing them would change the values drawn after them.
                    random_range(0.0f, 0.9f * h);
                    depth();
                    random_range(0.8f * w, 1.3f * w);
                }
                x = m + random_range(0.35f * w, 0.48f * w);
                z = random_range(1.3f * h, 1.7f * h);
            }
            targets.push_back({NiPoint3(x, depth(), z), 0.0f});
        }
    }
    // A target behind a footballer on screen is no shot: the click would point at him (a pass
    // to a team mate, a run at an opponent), so the next target is tried.
    for (const shot_target& target : targets)
    {
        int x, y;
        if (!clickable(target.point, x, y) || m_owner->bot_player_under(x, y))
            continue;
        // The card waits until a target has been found, so it is not used up when there is nothing
        // to shoot at. Its result does not matter, as the click follows either way.
        press_card(s, s.own_holder, CARDS_ENHANCE_SHOOTING, "CARD: enhance shooting");
        return click(target.point, x, y, target.depth != 0.0f ? kRight : kLeft, "shoot_at_goal()");
    }
    return false;
}

// --- passes and threats -----------------------------------------------------------------------

bool c_game_auto_play::intercept_imminent_while_running(const auto_play_snapshot& s, c_fb_player* runner)
{
    if (!runner)
    {
        log("intercept_imminent_while_running: false (NULL?!)");
        return false;
    }
    if (runner->get_team() != s.team)
    {
        log("intercept_imminent_while_running: false (wrong team?!)");
        return false;
    }
    // When the gate fails the bot overlooks the danger. m_threat then still holds what the
    // previous call found.
    if (!draw_gate(m_threat_gate, 3.0f))
        return false;
    const NiPoint3 goal = goal_centre(*s.other_goal);
    const NiPoint3 at = runner->get_position_at(s.t);
    const float runner_goal = distance_m(at, goal);
    const float runner_speed = runner->get_run_speed_at(s.t);
    m_threat = nullptr;
    for (int i = 1; i <= 10 && s.other && !m_threat; ++i)
    {
        c_fb_player* o = s.other->get_player(i);
        if (!usable(s, o))
            continue;
        const NiPoint3 p = o->get_position_at(s.t);
        const float d = distance_m(p, at);
        const float goal_d = distance_m(p, goal);
        // An opponent level with the runner or behind him must be within 4 metres and faster; one
        // nearer the goal needs only to be within 5 metres. For a runner 30 metres out, an
        // opponent at 32 and equally fast is no threat, while one at 27 and 4.5 metres away is.
        if ((goal_d >= runner_goal && d <= 4.0f && o->get_run_speed_at(s.t) > runner_speed) ||
            (goal_d < runner_goal && d <= 5.0f))
            m_threat = o;
    }
    if (m_switches.verbose)
        log(m_threat ? "intercept_imminent_while_running: true" : "intercept_imminent_while_running: false");
    return m_threat != nullptr;
}

bool c_game_auto_play::contra_threat_card(const auto_play_snapshot& s)
{
    return press_card(s, s.own_holder, CARDS_CONTRA_THREAT, "CARD: contra threat");
}

// Returns the best scored team mate of the first step that has a candidate, so a later step counts
// only when the stricter ones found nobody. The passer is left out by his slot. Null means that no
// other player is usable, not even a confused one.
c_fb_player* c_game_auto_play::find_player_to_pass_to(const auto_play_snapshot& s, const NiPoint3& from,
                                                      int passer_index, bool allow_far_from_goal,
                                                      float minimum_distance)
{
    const NiPoint3 goal = goal_centre(*s.other_goal);
    const float ball_goal = distance_m(s.ball_at, goal);
    // The steps relax, in order: the minimum distance, the side of the ball, the screen, the
    // confused players.
    for (int step = 0; step < 5; ++step)
    {
        // Each step keeps what the earlier ones gave up. Step 3, for example, has no minimum
        // distance, takes players behind the ball and accepts those off screen, but still refuses
        // confused ones.
        const float minimum = step >= 1 ? 0.0f : minimum_distance;
        const bool far_ok = allow_far_from_goal || step >= 2;
        const bool need_click = step < 3;
        const bool confused_ok = step >= 4;
        c_fb_player* best = nullptr;
        // Starts below zero so that a candidate scoring exactly 0 can still be chosen.
        float best_score = -1.0f;
        for (int i = 1; i <= 10; ++i)
        {
            c_fb_player* p = s.team->get_player(i);
            if (i == passer_index || !usable(s, p, confused_ok))
                continue;
            const NiPoint3 at = p->get_position_at(s.t);
            const float receiver_goal = distance_m(at, goal);
            const float dist = distance_m(at, from);
            int x, y;
            // The distance to the goal is compared with that of the ball, while the minimum
            // applies to the distance from the given starting point.
            if ((!far_ok && receiver_goal > ball_goal) || (need_click && !clickable(at, x, y)) || dist < minimum)
                continue;
            float score = auto_play_pass_score(dist, receiver_goal, ball_goal);
            // A receiver under threat counts for less unless he holds a card against it, key 0
            // meaning that he has none: a score of 0.8 becomes 0.24. The call also overwrites
            // m_threat, which afterwards need not concern the chosen player.
            if (intercept_imminent_while_running(s, p) && key_for_card(s, p, CARDS_CONTRA_THREAT) == 0)
                score *= 0.3f;
            if (m_switches.verbose)
                log("find_player_to_pass_to(): %d; distgoal %.2f (%.2f); distball %.2f", i, receiver_goal, ball_goal,
                    dist);
            if (score > best_score)
            {
                best = p;
                best_score = score;
            }
        }
        if (best)
            return best;
    }
    return nullptr;
}

// --- the ball held ----------------------------------------------------------------------------

bool c_game_auto_play::shoot_from_distance(const auto_play_snapshot& s)
{
    if (has_assist_partner(s))
        return false;
    // Moves the limit slowly by up to 5 metres, one full swing taking about 126 units of s.now. At
    // the top the limit is drawn from 25 to 30 metres, at the bottom from 15 to 20.
    const float w = 5.0f * NiSin(0.05f * s.now);
    if (distance_m(s.ball_at, goal_centre(*s.other_goal)) >= random_range(20.0f + w, 25.0f + w))
        return false;
    if (!press_card(s, s.own_holder, CARDS_SHOOT_FROM_DISTANCE, "CARD: shoot from distance"))
        return false;
    // No click follows the card; the machine goes straight to the wait after a shot.
    set_state(STATE_HAVE_BALL_SHOOT_WAIT, true, AP_VALUE_NORMAL);
    return true;
}

// Looks for a team mate well ahead of the holder, near the goal and at a workable distance. With
// the holder 30 metres out, one at 17 metres from the goal and 14 from the holder fits, and one at
// 20 does not. With the holder at 20 metres he must be closer than 15.
bool c_game_auto_play::suited_for_assisted_attack(const auto_play_snapshot& s)
{
    const NiPoint3 goal = goal_centre(*s.other_goal);
    const NiPoint3 at = s.own_holder->get_position_at(s.t);
    const float holder_goal = distance_m(at, goal);
    for (int i = 1; i <= 10; ++i)
    {
        c_fb_player* p = s.team->get_player(i);
        if (p == s.own_holder || !usable(s, p))
            continue;
        const NiPoint3 q = p->get_position_at(s.t);
        const float to_goal = distance_m(q, goal), to_holder = distance_m(q, at);
        if (to_goal < holder_goal - 5.0f && to_goal <= 18.0f && to_holder >= 7.0f && to_holder <= 28.0f)
            return true;
    }
    return false;
}

bool c_game_auto_play::assisted_attack_card(const auto_play_snapshot& s)
{
    // The card comes last in the chain, so it is pressed only when both conditions hold.
    return !has_assist_partner(s) && suited_for_assisted_attack(s) &&
           press_card(s, s.own_holder, CARDS_ASSISTED_ATTACK, "CARD: assisted attack");
}

// The states before think carry out a decision already taken and return. Think, and after a log
// line a state left over from another situation, go on to the new decision below the switch.
void c_game_auto_play::handle_have_ball(const auto_play_snapshot& s)
{
    switch (m_state)
    {
    case STATE_HAVE_BALL_PASS: have_ball_pass(s); return;
    case STATE_HAVE_BALL_PASS_WAIT:
    {
        // The state value holds the receiver's slot. After a pass aimed at an opponent it is -1,
        // which gives no receiver, so only the half second ends the wait.
        c_fb_player* receiver = m_state_value >= 1 && m_state_value <= 10 ? s.team->get_player(m_state_value) : nullptr;
        if ((receiver && s.holder_id == receiver->get_id()) || state_seconds() > 0.5f)
            set_state(STATE_HAVE_BALL_THINK, true, AP_VALUE_NORMAL);
        return;
    }
    case STATE_HAVE_BALL_RUN: have_ball_run(s); return;
    case STATE_HAVE_BALL_RUN_WAIT:
        // Both cards are tried on each turn of the run, before the time checks. The assisted
        // attack leaves the state as it is, so the run goes on.
        if (shoot_from_distance(s))
            return;
        if (assisted_attack_card(s))
            return;
        if (timer_seconds() > 0.7f)
            set_state(STATE_HAVE_BALL_THINK, true, AP_VALUE_NORMAL);
        else if (state_seconds() < 0.1f)
            return;
        else if (random01() < shoot_chance(s, s.own_holder))
            set_state(STATE_HAVE_BALL_SHOOT, true, AP_VALUE_NORMAL);
        else if (intercept_imminent_while_running(s, s.own_holder))
            set_state(contra_threat_card(s) ? STATE_HAVE_BALL_RUN : STATE_HAVE_BALL_THINK, true, AP_VALUE_NORMAL);
        else
            set_state(STATE_HAVE_BALL_RUN, false, AP_VALUE_NORMAL);
        return;
    case STATE_HAVE_BALL_SHOOT:
        if (shoot_at_goal(s))
            set_state(STATE_HAVE_BALL_SHOOT_WAIT, true, AP_VALUE_NO_SHOT);
        else
            set_state(STATE_HAVE_BALL_THINK, true, AP_VALUE_NORMAL);
        return;
    case STATE_HAVE_BALL_SHOOT_WAIT:
        if (state_seconds() > 0.3f)
            set_state(STATE_HAVE_BALL_THINK, true, AP_VALUE_NORMAL);
        return;
    case STATE_HAVE_BALL_THINK: break;
    default: log("handle_have_ball(): default"); break;
    }

    if (shoot_from_distance(s))
        return;
    float near = 0.0f, far = 0.0f, in_view = 0.0f, in_range = 0.0f;
    const float shot = m_state_value == AP_VALUE_NO_SHOT ? 0.0f
                                                         : shoot_chance(s, s.own_holder, &near, &far, &in_view, &in_range);
    const float d = distance_m(s.ball_at, goal_centre(*s.other_goal));
    const float pass = auto_play_pass_chance(d, m_state_value != AP_VALUE_NO_RUN);
    // Shot and pass use separate draws, this one being for the pass. With a shot chance of 0.3 and
    // a pass chance of 0.6, r = 0.5 rules out the shot, and p = 0.4 leads to the pass if no assist
    // card was pressed.
    const float p = random01();
    if (m_switches.verbose)
        log("%s: dist_ball_goal_meters %.2f; shot_speed %.2f, near %.2f, far %.2f, in_view %.2f; in_range %.2f; "
            "shootChance %.2f; runChance %.2f; passChance %.2f",
            state_name(m_state), d, s.ball_speed, near, far, in_view, in_range, shot, 1.0f - pass, pass);
    const float r = random01();
    // The order ranks the options: shot, assist card, pass, then a run if nobody threatens the
    // holder or a card counters it. A threatened holder without that card shoots if the chance is
    // above 0.01, and otherwise must pass.
    if (r < shot)
        set_state(STATE_HAVE_BALL_SHOOT, true, AP_VALUE_NORMAL);
    else if (assisted_attack_card(s))
        set_state(STATE_HAVE_BALL_RUN, true, AP_VALUE_NORMAL);
    else if (p < pass)
        set_state(STATE_HAVE_BALL_PASS, true, AP_VALUE_NORMAL);
    else if (!intercept_imminent_while_running(s, s.own_holder) || contra_threat_card(s))
        set_state(STATE_HAVE_BALL_RUN, true, AP_VALUE_NORMAL);
    else if (shot > 0.01f)
        set_state(STATE_HAVE_BALL_SHOOT, true, AP_VALUE_NORMAL);
    else
        set_state(STATE_HAVE_BALL_PASS, true, AP_VALUE_PASS_FORCED);
}

void c_game_auto_play::have_ball_pass(const auto_play_snapshot& s)
{
    if (draw_gate(m_pass_gate, 2.0f))
    {
        // A forced pass accepts team mates farther from the goal than the ball from the first step
        // on.
        c_fb_player* receiver = find_player_to_pass_to(s, s.ball_at, s.own_holder_index,
                                                       m_state_value == AP_VALUE_PASS_FORCED, 5.0f);
        if (!receiver)
        {
            // The value tells the next think that a pass has just failed, and it goes into the
            // pass chance there.
            set_state(STATE_HAVE_BALL_THINK, true, AP_VALUE_NO_RUN);
            return;
        }
        const int index = s.team->find_player_index(receiver->get_id());
        select_player(index, "pass to team member");
        // Keeps the slot as the state value, by which the wait state recognises that the receiver
        // has got the ball.
        set_state(STATE_HAVE_BALL_PASS_WAIT, true, index);
        return;
    }
    // Playing badly: the pass goes into an opponent's feet.
    const NiPoint3 goal = goal_centre(*s.other_goal);
    const float ball_goal = distance_m(s.ball_at, goal);
    c_fb_player* best = nullptr;
    float best_score = -1.0f;
    for (int i = 1; i <= 10 && s.other; ++i)
    {
        c_fb_player* o = s.other->get_player(i);
        if (!usable(s, o, true))
            continue;
        const NiPoint3 at = o->get_position_at(s.t);
        // Opponents are ranked by the same score as team mates, and confused ones are accepted
        // too. He must be on screen, because this pass is a click on his position and not a
        // selection key.
        const float score = auto_play_pass_score(distance_m(at, s.ball_at), distance_m(at, goal), ball_goal);
        int x, y;
        if (clickable(at, x, y) && score > best_score)
        {
            best = o;
            best_score = score;
        }
    }
    if (!best || !click_at(best->get_position_at(s.t), kRight, "find_invalid_player_to_shoot_at()"))
        set_state(STATE_HAVE_BALL_THINK, true, AP_VALUE_NO_RUN);
    else
        set_state(STATE_HAVE_BALL_PASS_WAIT, true, -1);
}

void c_game_auto_play::have_ball_run(const auto_play_snapshot& s)
{
    // The result is ignored, as the run goes on with or without the card.
    assisted_attack_card(s);
    NiPoint3 aim = goal_centre(*s.other_goal);
    for (int i = 1; i <= 10; ++i)
    {
        c_fb_player* p = s.team->get_player(i);
        if (p && p != s.own_holder && usable(s, p) && m_owner->bot_assist_circle(*p))
        {
            // The first partner with the assist circle replaces the goal as the aim, taken where
            // he will be 0.2 later.
            aim = p->get_position_at(s.t + 0.2f);
            break;
        }
    }
    const NiPoint3 at = s.own_holder->get_position_at(s.t);
    const float d = distance_m(at, aim);
    NiPoint3 step(0.0f, 0.0f, 0.0f);
    // Dividing by d makes the step 5 metres long whatever the distance. At 20 metres the factor is
    // 0.25, toward the aim; at 6 metres it is about -0.83, so the holder moves 5 metres away from
    // it. At distance 0 the step stays zero, which avoids a division by zero.
    if (d > 0.0f)
        step = (aim - at) * ((d < 8.0f ? -5.0f : 5.0f) / d);
    NiPoint3 point = at + step;
    point.z = 0.0f;
    if (click_at(point, kLeft, "run with ball"))
        set_state(STATE_HAVE_BALL_RUN_WAIT, true, AP_VALUE_NORMAL);
    else
        set_state(STATE_HAVE_BALL_THINK, true, AP_VALUE_NORMAL);
}

// --- the ball free or with the other side -------------------------------------------------------

c_fb_player* c_game_auto_play::find_interceptor(const auto_play_snapshot& s, const NiPoint3& from,
                                                const NiPoint3& to, float speed, gate& g, NiPoint3& point)
{
    // Holds a player together with the place and time at which he meets the ball, so that the
    // choice below needs no second calculation.
    struct candidate
    {
        c_fb_player* player;
        NiPoint3 point;
        float time;
    };
    std::vector<candidate> found;
    for (int i = 1; i <= 10; ++i)
    {
        c_fb_player* p = s.team->get_player(i);
        if (!usable(s, p))
            continue;
        const auto_play_intercept ip =
            auto_play_intercept_point(from, to, speed, p->get_position_at(s.t), p->get_run_speed_at(s.t));
        int x, y;
        // The run is ordered by a click on the meeting point, so a player whose point is off
        // screen is no candidate.
        if (ip.found && clickable(ip.point, x, y))
            found.push_back({p, ip.point, ip.time});
    }
    if (found.empty())
        return nullptr;
    size_t pick = 0;
    for (size_t i = 1; i < found.size(); ++i)
        if (found[i].time < found[pick].time)
            pick = i;
    // The earliest arrival wins, and the first one on a tie. When the gate fails a random
    // candidate is taken; the remainder keeps the index valid if the draw is exactly 1, as 3 % 3 =
    // 0.
    if (!draw_gate(g, 2.0f))
        pick = static_cast<size_t>(random01() * static_cast<float>(found.size())) % found.size();
    // Written only on success. With no candidate the caller's point keeps its old value.
    point = found[pick].point;
    return found[pick].player;
}

// Think picks an interceptor and a meeting point, run clicks on that point, and the wait state
// repeats the click after 0.1 seconds. Once the timer passes 0.4 seconds the choice is made anew,
// since the ball may have changed course.
void c_game_auto_play::handle_ball_free(const auto_play_snapshot& s)
{
    switch (m_state)
    {
    case STATE_BALL_FREE_RUN:
        // The click moves the selected player, so it is made only when the snapshot shows the
        // interceptor as selected. Otherwise the machine thinks again.
        if (s.selected && s.selected == m_interceptor && click_at(m_intercept_point, kLeft, "intercept_ball()"))
            set_state(STATE_BALL_FREE_RUN_WAIT, false, AP_VALUE_NORMAL);
        else
            set_state(STATE_BALL_FREE_THINK, true, AP_VALUE_NORMAL);
        return;
    case STATE_BALL_FREE_RUN_WAIT:
        if (timer_seconds() > 0.4f)
            set_state(STATE_BALL_FREE_THINK, true, AP_VALUE_NORMAL);
        else if (state_seconds() > 0.1f)
            set_state(STATE_BALL_FREE_RUN, false, AP_VALUE_NORMAL);
        return;
    case STATE_BALL_FREE_WAIT:
        if (state_seconds() > 0.2f)
            set_state(STATE_BALL_FREE_THINK, true, AP_VALUE_NORMAL);
        return;
    // The own side's pass is still on its way. The receiver gets 0.3 seconds before the ball is
    // treated as free.
    case STATE_HAVE_BALL_PASS_WAIT:
        if (state_seconds() > 0.3f)
            set_state(STATE_BALL_FREE_THINK, true, AP_VALUE_NORMAL);
        return;
    case STATE_BALL_FREE_THINK: break;
    default: log("handle_ball_free(): default"); break;
    }
    // The speed comes from the ball's place now and its place s.ahead later: 6 units in 0.5 make
    // 12. s.ahead must not be 0.
    const float speed = auto_play_ground_distance(s.ball_at, s.ball_ahead) / s.ahead;
    m_interceptor = find_interceptor(s, s.ball_at, s.ball_ahead, speed, m_interceptor_gate, m_intercept_point);
    if (!m_interceptor)
    {
        set_state(STATE_BALL_FREE_WAIT, true, AP_VALUE_NORMAL);
        return;
    }
    if (m_interceptor != s.selected)
        select_player(s.team->find_player_index(m_interceptor->get_id()), "select player near ball");
    press_card(s, m_interceptor, CARDS_ENHANCE_INTERCEPT, "CARD: enhance intercept");
    set_state(STATE_BALL_FREE_RUN, true, AP_VALUE_NORMAL);
}

// Presses at most two cards, one from each table, because the break ends the inner loop only. The
// player already chosen to go for the ball is left out.
void c_game_auto_play::additional_defence(const auto_play_snapshot& s, c_fb_player* chosen)
{
    const NiPoint3 own_goal = goal_centre(*s.own_goal);
    const float ball_goal = distance_m(s.ball_at, own_goal);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 1; i <= 10; ++i)
        {
            c_fb_player* p = s.team->get_player(i);
            if (p == chosen || !usable(s, p))
                continue;
            const NiPoint3 at = p->get_position_at(s.t);
            const float to_goal = distance_m(at, own_goal);
            // The helper must be more than 5 metres nearer the own goal than the ball and within
            // 30 metres of the ball. With the ball 40 metres out, a player at 33 fits and one at
            // 36 does not; one at 15 can get a card from the first table but not from the second.
            if (to_goal >= ball_goal - 5.0f || distance_m(at, s.ball_at) > 30.0f || (pass == 1 && to_goal < 20.0f))
                continue;
            const auto_play_cards table = pass == 0 ? CARDS_DEFENCE_FIRST : CARDS_DEFENCE_SECOND;
            const int key = key_for_card(s, p, table);
            if (key == 0)
                continue;
            select_player(i, "select additional defense");
            press_key(key, "CARD: additional defense");
            m_additional_defence_time = s.now;
            break;
        }
}

void c_game_auto_play::handle_other_have_ball(const auto_play_snapshot& s)
{
    // Writes one known case to the debug text, once per object. The target moves from x = 100 at
    // speed 1 and the player starts at (150, 10) with the same speed. They can meet at x = 126
    // after 26, since the player's way is sqrt(24 * 24 + 10 * 10) = 26.
    if (!m_self_test_done)
    {
        m_self_test_done = true;
        const NiPoint3 a(100.0f, 0.0f, 0.0f);
        const auto_play_intercept ip = auto_play_intercept_point(a, NiPoint3(200.0f, 0.0f, 0.0f), 1.0f,
                                                                 NiPoint3(150.0f, 10.0f, 0.0f), 1.0f);
        char text[160];
        std::snprintf(text, sizeof text,
                      "result: %d, intercept_point [%.2f,%.2f,%.2f], intercept_time %.2f, target arrives: %.2f\r\n",
                      ip.found ? 1 : 0, ip.point.x, ip.point.y, ip.point.z, ip.time, auto_play_ground_distance(a, ip.point));
        xni_debug_text(text);
    }
    const NiPoint3 holder_at = s.other_holder->get_position_at(s.t);
    switch (m_state)
    {
    case STATE_OTHER_HAVE_BALL_RUN:
    {
        if (s.selected && s.selected == m_interceptor && click_at(m_intercept_point, kLeft, "intercept_other_have_ball()"))
        {
            set_state(STATE_OTHER_HAVE_BALL_RUN_WAIT, false, AP_VALUE_NORMAL);
            return;
        }
        bool ran = false;
        if (s.selected)
        {
            const NiPoint3 at = s.selected->get_position_at(s.t);
            const float d = distance_m(at, holder_at);
            // Within 4 metres the aim moves from the holder toward the selected player, so his
            // step gets shorter as he closes in. At 2 metres the weight is 0.5 and the aim lies 1
            // metre ahead of him; from 4 metres on it is the holder himself.
            const float weight = d < 4.0f ? 1.0f - d / 4.0f : 0.0f;
            NiPoint3 aim = holder_at + (at - holder_at) * weight;
            aim.z = 0.0f;
            ran = click_at(aim, kLeft, "run_to_other_have_ball()");
        }
        // If neither click worked, the machine pauses in the wait state for 0.2 seconds before it
        // thinks again.
        set_state(ran ? STATE_OTHER_HAVE_BALL_RUN_WAIT : STATE_OTHER_HAVE_BALL_WAIT, !ran, AP_VALUE_NORMAL);
        return;
    }
    case STATE_OTHER_HAVE_BALL_RUN_WAIT:
        if (timer_seconds() > 0.4f)
            set_state(STATE_OTHER_HAVE_BALL_THINK, true, AP_VALUE_NORMAL);
        else if (state_seconds() > 0.1f)
            set_state(STATE_OTHER_HAVE_BALL_RUN, false, AP_VALUE_NORMAL);
        return;
    case STATE_OTHER_HAVE_BALL_WAIT:
        if (state_seconds() > 0.2f)
            set_state(STATE_OTHER_HAVE_BALL_THINK, true, AP_VALUE_NORMAL);
        return;
    case STATE_OTHER_HAVE_BALL_THINK: break;
    default: log("handle_other_have_ball(): default"); break;
    }

    const NiPoint3 own_goal = goal_centre(*s.own_goal);
    // Tried after more than 5 seconds without the ball and then at most once in 10. A negative
    // m_last_provoke means that it has not been tried yet.
    if (m_without_ball > 5.0f && (m_last_provoke < 0.0f || s.now - m_last_provoke > 10.0f))
        for (int i = 1; i <= 10; ++i)
        {
            c_fb_player* p = s.team->get_player(i);
            if (!usable(s, p))
                continue;
            const NiPoint3 at = p->get_position_at(s.t);
            // The player must be within 15 metres of the holder and at least 15 metres away from
            // the own goal.
            if (distance_m(at, holder_at) > 15.0f || distance_m(at, own_goal) < 15.0f)
                continue;
            const int key = key_for_card(s, p, CARDS_PROVOKE_FREE_KICK);
            if (key == 0)
                continue;
            m_last_provoke = s.now;
            select_player(i, "provoke free kick");
            press_key(key, "CARD: provoke free kick");
            break;
        }

    // The holder runs toward the own goal: meet him on the way.
    const float holder_speed = s.other_holder->get_run_speed_at(s.t);
    const float to_goal = distance_m(holder_at, own_goal);
    NiPoint3 path_end = own_goal;
    if (to_goal > 0.0f && holder_speed * s.ahead < to_goal)
        path_end = holder_at + (own_goal - holder_at) * (holder_speed * s.ahead * s.metres / to_goal);
    m_interceptor = find_interceptor(s, holder_at, path_end, holder_speed, m_interceptor_gate, m_intercept_point);
    const char* reason = "select interceptor";
    if (!m_interceptor)
    {
        reason = "select nearest";
        // With nobody able to cut the holder off, the nearest player runs to where the holder is
        // now. If that player is not usable no other is looked for, and the machine waits.
        m_interceptor = s.team->find_nearest_player(s.t, holder_at, 0);
        if (m_interceptor && !usable(s, m_interceptor))
            m_interceptor = nullptr;
        m_intercept_point = holder_at;
    }
    if (!m_interceptor)
    {
        set_state(STATE_OTHER_HAVE_BALL_WAIT, true, AP_VALUE_NORMAL);
        return;
    }
    additional_defence(s, m_interceptor);
    if (m_interceptor != s.selected)
        select_player(s.team->find_player_index(m_interceptor->get_id()), reason);
    press_card(s, m_interceptor, CARDS_ENHANCE_INTERCEPT, "CARD: enhance intercept");
    set_state(STATE_OTHER_HAVE_BALL_RUN, true, AP_VALUE_NORMAL);
}
