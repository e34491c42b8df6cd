// The conflict records of the duels: written by the client that decided a duel, applied by
// both clients once they fall due (the ball's new owner, falls, pushes and the card's effects
// on players and sides), and what a late command of the acting player changes of them.
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/match/fb_match_card_kinds.h"

#include "libs/match_engine/ai/c_fb_keeper_ai.h"
#include "libs/match_engine/ball/fb_ball_math.h"
#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/player/c_fb_player_card.h"
#include "libs/match_engine/player/c_game_player_core.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/fb_keeper_ai.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/stats/c_game_statistics.h"

#include "libs/foundation/system/QNVResult.h"

#include <cmath>
#include <cstring>

using fb_match_card_kinds::in_range;
using fb_match_card_kinds::is_group_card;
using fb_match_card_kinds::is_snitch_card;
using fb_match_card_kinds::is_team_card;

namespace
{
// Effects kept for a command of the acting player that arrives late; a relay delay reaches no
// further.
const std::size_t kEffectsReadKept = 8;

int player_id(const c_fb_player* p)
{
    return p ? p->get_id() : -1;
}
} // namespace

// Records.

int c_fb_match::add_command_conflict_resolved(float t, int type, int card_id, int acting_id, int other_id,
                                              const NiPoint3& point_a, const NiPoint3& point_b, int outcome,
                                              uint32_t extra, bool send)
{
    if (!is_initialized())
        return kFailure;
    const kf_base_t* valid = m_kfv_conflict.get_keyframe_at(t);
    if (valid && valid->start >= t)
    {
        const kf_cr_cmd_t* same = static_cast<const kf_cr_cmd_t*>(valid);
        if (same->card_id == card_id && same->other_player_id == other_id)
        {
            error_msg("(%d) conflict command already given.\n", __LINE__);
            return kFailure;
        }
        // Two results at one instant (a shot on the keeper and the keeper's steal): the one held
        // is applied before this one takes its place, as the other client applies each on arrival.
        if (valid->start == t && !valid->executed)
            apply_conflict_result(t);
    }
    if (fb_match_network* net = send_to(send))
        net->send_conflict_resolved(t, type, card_id, acting_id, other_id, point_a, point_b, outcome, extra);
    kf_cr_cmd_t* k = new kf_cr_cmd_t();
    k->start = t;
    k->end = t + FB_CONFLICT_RECORD_LENGTH;
    k->conflict_type = type;
    k->card_id = card_id;
    k->acting_player_id = acting_id;
    k->other_player_id = other_id;
    k->point_a = point_a;
    k->point_b = point_b;
    k->outcome = outcome;
    k->extra = extra;
    if (m_kfv_conflict.add_keyframe(k) != 0)
    {
        error_msg("(%d) could not add the conflict command at %5.2f\n", __LINE__, static_cast<double>(t));
        delete k;
        return kFailure;
    }
    return 0;
}

int c_fb_match::apply_conflict_result(float t)
{
    if (!is_initialized())
        return kFailure;
    // Every due record runs once, in time order, at its own start, so that both clients apply
    // it at the same match time whatever their frames.
    for (int i = 0; i < m_kfv_conflict.count(); ++i)
    {
        kf_cr_cmd_t* k = static_cast<kf_cr_cmd_t*>(m_kfv_conflict.get(i));
        if (k->start > t)
            break;
        if (k->executed || k->command != MATCH_CMD_CONFLICT_RESOLVED)
            continue;
        k->executed = 1;
        const kf_cr_cmd_t copy = *k;
        // The ball's commands due before it run first (a kick's launch): a record that arrived
        // late must not be applied ahead of them.
        m_ball.handle_commands(copy.start);
        apply_conflict(copy.start, copy);
    }
    return 0;
}

void c_fb_match::apply_conflict(float s, const kf_cr_cmd_t& k)
{
    c_fb_player* acting = get_player(k.acting_player_id);
    c_fb_player* other = k.other_player_id >= 0 ? get_player(k.other_player_id) : nullptr;
    const c_fb_card* card = k.card_id >= 0 ? get_card(k.card_id) : nullptr;
    if (acting)
    {
        const float from = acting->get_command_start_at(s);
        const float to = acting->get_command_end_at(s);
        if (to > from && k.card_id != 63)
            acting->add_conflict_state(from, to - from, 1);
    }
    switch (k.conflict_type)
    {
        case FB_CONFLICT_CARD: apply_card_conflict(s, k, acting, other, card); break;
        case FB_CONFLICT_SHOT_ON_KEEPER: apply_shot_conflict(s, k, acting, other); break;
        default: error_msg("(%d) Unknown conflict type %d given\n", __LINE__, k.conflict_type); break;
    }
}

void c_fb_match::fall_place(c_fb_player& acting, float s, float fall, NiPoint3& at, float& facing)
{
    c_game_player_core* body = acting.get_gfx_node();
    at = body ? body->get_position_on_course_at(s, fall) : acting.get_position_at(fall);
    facing = body ? body->get_rotation_on_course_at(s, fall) : acting.get_rotation_at(fall);
}

void c_fb_match::note_effect_read(const effect_read& effect)
{
    m_effects_read.push_back(effect);
    if (m_effects_read.size() > kEffectsReadKept)
        m_effects_read.erase(m_effects_read.begin());
}

void c_fb_match::move_effects_read_after(c_fb_player& player, float start)
{
    // The client that decided the duel read a command its sender had already replaced by one
    // for an earlier time, still travelling; the sender's client read that one: both end with it.
    for (auto e = m_effects_read.begin(); e != m_effects_read.end();)
    {
        if (e->acting_id != player.get_id() || start > e->t)
        {
            ++e;
            continue;
        }
        player.run_commands_due_by(e->t);
        bool moved = true;
        if (e->push == 0.0f)
        {
            // A fall from where his command at the duel ends.
            const float fall = player.get_command_own_end_at(e->t);
            if (fall != e->start)
            {
                fall_place(player, e->t, fall, e->from, e->facing);
                moved = player.move_effect(e->start, fall, fall + e->length, e->facing, e->from, e->from,
                                           COND_STUNNED);
                e->start = fall;
                e->end = fall + e->length;
            }
        }
        else
        {
            // A knock-out's push along his facing.
            const NiPoint3 to = e->from + player.get_facing_vector_at(e->t) * e->push;
            c_fb_player* target = get_player(e->target_id);
            if (!(to == e->to))
                moved = target && target->move_effect(e->start, e->start, e->end, e->facing, e->from, to, COND_NONE);
            e->to = to;
        }
        if (moved)
            ++e;
        else
            e = m_effects_read.erase(e);
    }
}

void c_fb_match::apply_card_conflict(float s, const kf_cr_cmd_t& k, c_fb_player* acting, c_fb_player* other,
                                     const c_fb_card* card)
{
    const int id = k.card_id;
    const bool success = k.outcome == 1;
    if (is_group_card(id))
    {
        if (card)
            for (const NiPoint3* ids : {&k.point_a, &k.point_b})
                for (float each : {ids->x, ids->y, ids->z})
                    if (c_fb_player* p = each >= 0.0f ? get_player(static_cast<int>(each)) : nullptr)
                        apply_card_to_player(s, *card, acting, *p);
    }
    else if (is_snitch_card(id))
    {
        if (!other)
            error_msg("(%d) Unable to apply CARD_SNITCH\n", __LINE__);
        else if (card)
            apply_card_to_player(s, *card, acting, *other);
    }
    else if (is_team_card(id))
    {
        if (card && acting && acting->get_team())
        {
            const int position_class = card->target == 3   ? 1
                                       : card->target == 4 ? 2
                                       : card->target == 5 ? 3
                                                           : -1;
            apply_card_to_team(s, *card, acting, *acting->get_team(), position_class);
        }
    }
    else if (id == 60 || id == FB_CARD_AUTO_STEAL)
    {
        if (acting && success)
        {
            if (other && card)
                apply_card_to_player(s, *card, acting, *other);
            acting->AddCardCommand(s, id, player_id(other), PCARD_DUEL, false);
            m_ball.set_owner(s, acting->get_id(), false);
        }
        else if (acting && card)
        {
            acting->run_commands_due_by(s);
            // Where his command at s leaves him by its own course: a later one still travelling
            // may have cut it here and not yet on the other client.
            const float fall = acting->get_command_own_end_at(s);
            const float d = card->attack[FB_CARD_DURATION];
            NiPoint3 at;
            float facing = 0.0f;
            fall_place(*acting, s, fall, at, facing);
            acting->add_effect_command(pcmdStunned, fall, fall + d, facing, at, at);
            acting->set_conditions(fall, d, COND_STUNNED);
            note_effect_read(
                {acting->get_id(), acting->get_id(), s, fall, fall + d, facing, at, at, 0.0f, d});
        }
    }
    else if (id == 63)
    {
        if (acting)
        {
            acting->issue_command(pcmdHeader2, s, k.point_b, false);
            if (c_fb_player_card* held = acting->find_card(id))
                held->activate(s, true);
        }
    }
    else if (id == FB_CARD_KEEPER_STEAL)
    {
        // The keeper reaches the ball at its contact time.
        const float w = k.extra_time() > s ? k.extra_time() : s;
        c_fb_team* team = acting ? acting->get_team() : nullptr;
        if (team && success)
        {
            const c_fb_goal& goal = m_field.goal(team->get_play_direction_at(s) != 0 ? 1 : 0);
            add_command_keeper_has_ball(w, team->get_index(), goal.half_penalty_spot, false);
            if (!cut_by_prepared_state(s, w))
                m_ball.set_owner(w, acting->get_id(), false);
        }
        set_keeper_state(acting, s, success ? KEEPER_HAS_BALL : KEEPER_POSITIONING, 999.0f);
    }
    else if (acting)
    {
        if (other && card)
            apply_card_to_player(s, *card, acting, *other);
        acting->AddCardCommand(s, id, player_id(other), PCARD_DUEL, false);
        if (success)
            m_ball.set_owner(s, acting->get_id(), false);
    }
    if (acting)
        acting->end_active_card(id);
}

void c_fb_match::apply_shot_conflict(float s, const kf_cr_cmd_t& k, c_fb_player* shooter, c_fb_player* keeper)
{
    if (!shooter || !keeper)
        return;
    if (m_setup.statistics && keeper->get_team())
        m_setup.statistics->add_goal_attempt(keeper->get_team()->get_index());
    const float tau = k.extra_time();
    // The ball is nobody's on its way into the keeper's hands, on both clients alike (also when
    // he meets it at the foot).
    if (k.outcome == FB_KEEPER_CAUGHT || k.outcome == FB_KEEPER_DEFLECTED)
    {
        const float kicked = m_ball.get_launch_time_before(shooter->get_id(), s);
        if (kicked >= 0.0f && tau >= kicked)
            m_ball.keep_from_players(kicked, tau - kicked);
    }
    switch (k.outcome)
    {
        case FB_KEEPER_CAUGHT: keeper_catch_outcome(s, *shooter, *keeper, k.point_a, tau, k.point_b); break;
        case FB_KEEPER_MISSED: keeper_dive_outcome(s, *shooter, *keeper, k.point_a, tau); break;
        case FB_KEEPER_DEFLECTED:
            keeper_deflect_outcome(s, *shooter, *keeper, k.point_a, tau, k.point_b);
            break;
        default: break;
    }
}

// Card effects.

void c_fb_match::apply_card_to_player(float t, const c_fb_card& card, c_fb_player* acting,
                                      c_fb_player& target)
{
    const float d = card.attack[FB_CARD_DURATION];
    const int k = card.side_effect;
    const int n = card.id;
    target.run_commands_due_by(t);
    target.process_card_commands(t);
    // The acting player's facing is read below: as his commands due by then left it, whether or
    // not this client's frame ran them yet.
    if (acting && acting != &target)
        acting->run_commands_due_by(t);
    const NiPoint3 at = target.get_position_at(t);
    const float facing = target.get_rotation_at(t);
    float effect = d;
    // Where the effect leaves the target: a stagger moves him, the rest keep him in place.
    NiPoint3 left_at = at;
    // A short run of half a second along the target's facing, from t; its length.
    auto stagger = [&]()
    {
        left_at = at + target.get_facing_vector_at(t) * 1.5f;
        target.add_effect_command(pcmdRun, t, t + 0.5f, facing, at, left_at);
        return 0.5f;
    };
    auto pulled = [&]()
    {
        const float length = target.command_duration(pcmdIsPulled);
        target.add_effect_command(pcmdIsPulled, t, t + length, facing, at, at);
        return length;
    };
    if (k < COND_CONFUSED || k > COND_BOOST_MANDEKKER)
    {
        if (in_range(n, 57, 59) || n == 83)
            stagger();
    }
    else if (k == COND_STUNNED)
    {
        float before = 0.0f;
        if (in_range(n, 4, 6))
            before = pulled();
        else if (!(in_range(n, 13, 18) || n == 61 || n == 85))
            before = stagger();
        float resist = 0.01f * target.get_stun_resist_at(t);
        resist = resist < 0.25f ? 0.25f : resist > 1.0f ? 1.0f : resist;
        const float fall = t + before;
        const float up = fall + d * (1.0f - resist);
        // A fall after the start of a stop prepared here since t: the client that prepared the
        // stop after this duel deleted it with the stop's cancel.
        if (!cut_by_prepared_state(t, fall))
            target.add_effect_command(pcmdStunned, fall, up, facing, left_at, left_at);
        effect = up - t;
    }
    else if (k == COND_KO)
    {
        // A command that ended before t moves him no more, whether or not the stand after it is
        // written here yet (each client writes it when its frame finds the command ended).
        const int running = target.get_command_end_at(t) > t ? target.get_command_at(t) : -1;
        float before = 0.0f;
        if (n == 5 || n == 6)
            before = pulled();
        const NiPoint3 from = target.get_position_at(t + before);
        NiPoint3 to = from;
        const bool pushed =
            acting && (in_range(running, pcmdWalk, pcmdTurnRun) || running == pcmdApproach || running == pcmdMark);
        const float push = n == 3 ? 2.5f : 2.0f;
        if (pushed)
            to = to + acting->get_facing_vector_at(t) * push;
        const float length = target.command_duration(pcmdJump) + before;
        target.add_effect_command(pcmdJump, t + before, t + length, facing, from, to);
        if (pushed)
            note_effect_read({acting->get_id(), target.get_id(), t, t + before, t + length, facing, from, to,
                              push, length - before});
    }
    else
    {
        target.set_bonus_state(t, 0.0f, card.power_level);
    }
    if (k > COND_NONE && k < COND_COUNT)
        target.set_conditions(t, effect, k);
    const float factor = in_range(n, 81, 85) ? card_factor : 1.0f;
    for (int p = 0; p < PROP_COUNT; ++p)
    {
        const float change = card.attack[p] * factor;
        if (change == 0.0f)
            continue;
        if (p == PROP_VORM && is_vorm_card_type(n))
        {
            target.add_base_property(PROP_VORM, change);
            // One client reports the new form, so that the server hears it once.
            if (local_controls_team0() && m_setup.network)
                m_setup.network->send_form(target.get_id(),
                                           static_cast<int>(target.get_base_property(PROP_VORM)));
            continue;
        }
        if (effect > 0.0f)
            target.add_property_effect(t, p, effect, change, change);
    }
}

void c_fb_match::apply_card_to_team(float t, const c_fb_card& card, c_fb_player* acting, c_fb_team& team,
                                    int position_class)
{
    for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
    {
        c_fb_player* p = team.get_player(slot);
        if (p && (position_class < 0 || p->get_position_code() == position_class))
            apply_card_to_player(t, card, acting, *p);
    }
}

void c_fb_match::freeze_field_players(float t, float duration)
{
    for (c_fb_team& team : m_teams)
        for (int slot = 1; slot < c_fb_team::kFieldSlots; ++slot)
            if (c_fb_player* p = team.get_player(slot))
                if (p->get_conflict_state_at(t) == 0)
                    p->add_conflict_state(t, duration, 2);
}
