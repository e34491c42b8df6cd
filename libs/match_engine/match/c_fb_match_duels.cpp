// Duels around the ball: who picks up a free ball, who wins a tackle or a card's action, and
// whether it was a foul. One client decides and draws; its decisions reach both clients as
// conflict records, which each applies once when they fall due.
#include "libs/match_engine/match/c_fb_match.h"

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

namespace
{
const float kFar = 1.0e9f;
const float kAutoStealApproach = 0.6f;
const float kTackleCap = 0.47f;
const float kOffenceCap = 0.5f;
// Effects kept for a command of the acting player that arrives late; a relay delay reaches no
// further.
const std::size_t kEffectsReadKept = 8;

bool in_range(int v, int low, int high)
{
    return v >= low && v <= high;
}

bool is_kick_command(int c)
{
    return in_range(c, 6, 10) || in_range(c, 18, 20) || c == 46 || c == 47;
}

// Kicks whose ball contact has not come yet early in the command.
bool is_early_kick_command(int c)
{
    return c == 6 || c == 7 || c == 9 || c == 10 || in_range(c, 18, 20) || c == 22 || c == 23 || c == 46 ||
           c == 47;
}

// A holder busy with the ball this way cannot be tackled.
bool is_playing_ball(int c)
{
    return in_range(c, 6, 10) || c == 12 || c == 13 || in_range(c, 17, 20) || c == 23 || c == 46 || c == 47;
}

bool is_dribble(int c)
{
    return in_range(c, pcmdScissors, pcmdSpin);
}

bool is_group_card(int id)
{
    return id == 1 || id == 66 || id == 69 || id == 84;
}

bool is_snitch_card(int id)
{
    return id == 11 || id == 12;
}

bool is_team_card(int id)
{
    return in_range(id, 41, 50) || id == 81;
}

float distance_between(const NiPoint3& a, const NiPoint3& b)
{
    const NiPoint3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float ground_distance(const NiPoint3& a, const NiPoint3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The weight of a difference on the chance curve, held below the cap.
float curve(float d, float cap)
{
    const float p = (7.0f * std::fabs(d) + 0.15f * d * d + 0.5f) * 0.00125f;
    return p < cap ? p : cap;
}

int player_id(const c_fb_player* p)
{
    return p ? p->get_id() : -1;
}

// The player an action is aimed at: the opponent concerned travels in the facing word of a
// scissors dribble and of the attacks, so both clients know him; other actions keep him in
// the target word.
int target_id_of(const kf_cmd_t& k)
{
    if (k.command == pcmdScissors || in_range(k.command, pcmdShoveInPassing, pcmdShirtPull))
        return static_cast<int>(pcmd_float(k, PCMD_WORD_FACING));
    return k.args[PCMD_WORD_TARGET_ID];
}

// The player's command record at t, or none.
const kf_cmd_t* command_record_at(c_fb_player& p, float t)
{
    return static_cast<const kf_cmd_t*>(p.command_timeline().get_keyframe_at(t));
}
} // namespace

bool c_fb_match::decides_duels(float t)
{
    if (!is_initialized())
        return false;
    const int owner = m_ball.get_owner_at(t);
    if (owner >= 0 && get_player(owner))
        return is_local_team_player(owner);
    const int last = m_ball.get_last_owner_before(t);
    if (last >= 0 && get_player(last))
        return is_local_team_player(last);
    return local_controls_team0();
}

int c_fb_match::duel_chance(float d)
{
    const float p = curve(d, kTackleCap);
    const float chance = d >= 0.0f ? (p + 0.5f) * 100.0f : 100.0f - (p + 0.5f) * 100.0f;
    return static_cast<int>(chance);
}

bool c_fb_match::duel_draw(float a, float b)
{
    if (a < 0.0f)
        a = 0.0f;
    if (b < 0.0f)
        b = 0.0f;
    return m_random.next_below(100) < duel_chance(a - b);
}

float c_fb_match::tackle_base(int card_id)
{
    switch (card_id)
    {
        case 2:
        case 3:
        case 9:
        case 10: return 50.0f;
        case 4:
        case 6:
        case 8:
        case 60:
        case 62:
        case 63:
        case 64:
        case 67: return 35.0f;
        case 5:
        case 7:
        case 59:
        case FB_CARD_AUTO_STEAL: return 20.0f;
        case 58: return 15.0f;
        case 57:
        case 83: return 10.0f;
        default: return 0.0f;
    }
}

bool c_fb_match::is_vorm_card_type(int type)
{
    return in_range(type, 2, 10) || type == 36 || in_range(type, 57, 60) || type == 62;
}

int c_fb_match::squad_player_id(int id)
{
    c_fb_player* p = get_player(id);
    const int squad = p ? p->get_player_card_id() : -1;
    return squad > 0 ? squad : id;
}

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

void c_fb_match::decide_offence(float t, const c_fb_card& card, const NiPoint3& position,
                                c_fb_player& offender, c_fb_player& other)
{
    if (card.type != FB_CARD_TYPE_ATTACK)
        return;
    // How often the other's side has played this card in the match.
    c_fb_team* others = other.get_team();
    const float e = m_setup.statistics && others
                        ? static_cast<float>(m_setup.statistics->get_card_plays(card.id, others->get_index()))
                        : 0.0f;
    float h = 0.0f;
    bool never = false;
    switch (card.id)
    {
        case 1: h = 20.0f - 5.0f * e; break;
        case 2:
        case 4:
        case 5:
        case 7: h = 30.0f; break;
        case 3: h = 40.0f; break;
        case 6:
        case 8:
        case 60:
        case 63:
        case 64:
        case 67:
        case 84: h = 20.0f; break;
        case 9:
        case 62: h = 10.0f; break;
        case 10: h = 35.0f; break;
        case 11: h = 20.0f - 7.5f * e; break;
        case 12: h = 30.0f - 7.5f * e; break;
        case 19: h = 7.0f; break;
        case 20: h = 5.0f; break;
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 61:
        case 66:
        case 69:
        case 85: never = true; break;
        default: break;
    }
    if (never)
        return;
    const float o = other.get_stealth_at(t) + h - offender.get_stealth_at(t);
    const float q = curve(o, kOffenceCap);
    const float foul_chance = o >= 0.0f ? (0.4f * q + 0.5f) * 40.0f : 40.0f - (0.4f * q + 0.5f) * 40.0f;
    if (static_cast<float>(m_random.next_below(100)) <= foul_chance)
    {
        const float diff = other.get_stealth_at(t) - offender.get_stealth_at(t);
        const float r = curve(diff, kOffenceCap);
        const float card_chance = diff > 0.0f ? 60.0f - (0.4f * r + 0.5f) * 60.0f : (0.4f * r + 0.5f) * 60.0f;
        int offence = 0;
        if (static_cast<float>(m_random.next_below(100)) <= card_chance && card.side_effect == COND_KO)
        {
            if (offender.get_offence_count() > 0)
                offence = 2;
            else
                offence = card_chance <= static_cast<float>(m_random.next_below(100)) ? 1 : 2;
        }
        add_command_offence(t, offender.get_id(), position, offence, true);
    }
    else if (h < 0.0f && static_cast<float>(m_random.next_below(10)) < e)
    {
        add_command_offence(t, other.get_id(), position, 0, true);
    }
}

bool c_fb_match::card_duel(float t, c_fb_player& kicker, int team, c_fb_player*& interceptor)
{
    interceptor = nullptr;
    const int command = kicker.get_command_at(t);
    if (in_range(command, pcmdHeader, pcmdVolley))
        return false;
    c_fb_team* side = get_team(team);
    if (!side)
        return false;
    const NiPoint3 from = kicker.get_position_at(t);
    for (int slot = 1; slot < c_fb_team::kFieldSlots; ++slot)
    {
        c_fb_player* p = side->get_player(slot);
        c_fb_player_card* card = p ? p->get_active_card() : nullptr;
        if (!card || !card->get_card() || card->get_card()->id != 63)
            continue;
        const float dist = distance_between(p->get_position_at(t), from);
        if (duel_draw(p->get_defense_at(t) + (1.0f - dist / 3.0f) * 20.0f, kicker.get_attack_at(t)))
        {
            interceptor = p;
            return true;
        }
    }
    return false;
}

// Ball contact.

bool c_fb_match::can_take_ball(float t, c_fb_player* p, float distance)
{
    if (!p || !(distance < match_reach))
        return false;
    if (p->has_condition_at(t, COND_STUNNED) || p->has_condition_at(t, COND_KO))
        return false;
    const int command = p->get_command_at(t);
    return command != pcmdApproach && command != pcmdMark && !p->is_in_action_at(t) &&
           p->get_conflict_state_at(t) == 0;
}

void c_fb_match::try_automatic_steal(float t, c_fb_player* m, c_fb_player* k, float dm)
{
    if (!m || !k || get_state_at(t) != MATCH_STATE_PLAY)
        return;
    if (m->is_in_action_at(t) || k->is_in_action_at(t))
        return;
    if (m->has_condition_at(t, COND_STUNNED) || m->has_condition_at(t, COND_KO))
        return;
    if (m->get_conflict_state_at(t) != 0 || k->get_conflict_state_at(t) != 0 || !(dm < match_reach))
        return;
    const int command = m->get_command_at(t);
    if (command == pcmdApproach || command == pcmdMark)
        return;
    if (k->get_attack_at(t) - m->get_defense_at(t) > 50.0f)
        return;
    c_fb_team* mt = m->get_team();
    c_fb_team* kt = k->get_team();
    if ((mt && mt->get_player(0) == m) || (kt && kt->get_player(0) == k))
        return;
    // Sent, so it starts the command lead after this frame and reaches the other client
    // before it falls due there; until then the steal already written stands.
    const float start = t + context().g_command_lead_time;
    if (start > t && m->get_command_at(start) == pcmdShoveInPassing)
        return;
    const c_fb_card* steal = get_card(FB_CARD_AUTO_STEAL);
    m->add_attack_command(pcmdShoveInPassing, start, m_ball.get_position_at(start), k->get_id(),
                          steal ? steal->effect_radius : kAutoStealApproach, true);
}

bool c_fb_match::kick_in_early_phase(float t, c_fb_player* kicker)
{
    const int command = kicker->get_command_at(t);
    if (command == pcmdPass)
    {
        const NiPoint3 from = kicker->get_kick_from();
        const NiPoint3 velocity = kicker->get_kick_velocity();
        const NiPoint3 spin = kicker->get_kick_spin();
        const float length = ground_distance(from, kicker->get_command_target_at(t));
        const float flight = time_to_reach_distance(context().ball_config, from, velocity, length, spin);
        const bool near_kick = t < kicker->get_kick_time() + 0.3f * flight &&
                               distance_between(m_ball.get_position_at(t), from) < 0.3f * length;
        if (!near_kick)
            return false;
    }
    else if (!is_early_kick_command(command))
    {
        return false;
    }
    return t < kicker->get_command_end_at(t) - 0.5f * fb_command_contact_time(command);
}

void c_fb_match::detect_ball_contact(float t)
{
    if (!is_initialized())
        return;
    const int u = local_user_team();
    if (u != 0 && u != 1)
        return;
    c_fb_team& mine = m_teams[u];
    c_fb_team& theirs = m_teams[1 - u];
    float owner_start = t;
    float owner_end = t;
    const int owner = m_ball.get_owner_span_at(t, owner_start, owner_end);
    const int last = m_ball.get_last_owner_before(t);
    const NiPoint3 ball = m_ball.get_position_at(t);
    c_fb_player* m = mine.find_nearest_player(t, ball, FB_NEAREST_WITH_KEEPER);
    c_fb_player* k = theirs.find_nearest_player(t, ball, FB_NEAREST_WITH_KEEPER);
    const float dm = m ? distance_between(m->get_position_at(t), ball) : kFar;
    const float dk = k ? distance_between(k->get_position_at(t), ball) : kFar;
    if (owner == FB_BALL_KICKED && t < owner_end)
        return;
    if (owner >= 0)
    {
        // Held by the other side: this side's nearest player may try to take it.
        if (theirs.get_player_by_id(owner))
            try_automatic_steal(t, m, k, dm);
        return;
    }
    if (last >= 0 && theirs.get_player_by_id(last))
        return;
    if (last < 0 && u == 1)
        return;
    const int kicker_id = m_ball.get_last_kicker_before(t);
    if (c_fb_player* kicker = kicker_id >= 0 ? get_player(kicker_id) : nullptr)
        if (kick_in_early_phase(t, kicker))
            return;
    // A tie goes to the other side; the farther player is never tried.
    if (dm >= dk)
    {
        if (can_take_ball(t, k, dk))
            m_ball.add_command_set_player(t, k->get_id(), true);
    }
    else if (can_take_ball(t, m, dm))
    {
        m_ball.add_command_set_player(t, m->get_id(), true);
    }
}

// Resolution of the players' actions.

c_fb_player* c_fb_match::find_target(c_fb_player& player, int target_id)
{
    c_fb_team* own = player.get_team();
    if (!own || target_id < 0)
        return nullptr;
    c_fb_team* other = get_opponent_team(own->get_index());
    c_fb_player* target = other ? other->get_player_by_id(target_id) : nullptr;
    return target ? target : own->get_player_by_id(target_id);
}

void c_fb_match::resolve_conflicts(float t)
{
    if (!is_initialized() || !decides_duels(t))
        return;
    for (c_fb_team& team : m_teams)
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
        {
            c_fb_player* p = team.get_player(slot);
            if (!p || !p->is_in_action_at(t) || p->get_conflict_state_at(t) != 0)
                continue;
            c_fb_player_card* active = p->get_active_card();
            // A player who played a card ends it and ends the resolution of this frame.
            if (resolve_player(t, *p) && active)
            {
                active->finish();
                return;
            }
        }
}

bool c_fb_match::resolve_player(float t, c_fb_player& p)
{
    const kf_cmd_t* record = command_record_at(p, t);
    if (!record)
        return false;
    const int command = record->command;
    c_fb_player_card* active = p.get_active_card();
    const c_fb_card* card = active ? active->get_card().get() : nullptr;
    int card_id = card ? card->id : -1;
    c_fb_player* target = find_target(p, target_id_of(*record));
    if (target && target->get_conflict_state_at(t) != 0)
        return false;
    const NiPoint3 at = p.get_position_at(t);
    const float to_target = target ? distance_between(at, target->get_position_at(t)) : kFar;
    float reach = match_reach;
    float distance = to_target;
    if (is_kick_command(command))
    {
        // Only in the frame in which his kick left the foot.
        if (m_ball.get_last_kicker_before(t) != p.get_id() ||
            m_ball.get_last_kicker_before(t - get_last_step()) == p.get_id())
            return false;
        distance = 0.0f;
    }
    else if (is_dribble(command) || in_range(command, pcmdShove, pcmdShirtPull))
    {
        reach = card ? 1.0f : match_reach;
    }
    else if (command == pcmdJumpToward)
    {
        if (!card || !target || t < record->start + fb_command_contact_time(command) ||
            to_target > card->effect_radius)
            return false;
        reach = card->effect_radius;
    }
    else if (command == pcmdShout2)
    {
        distance = 0.0f;
    }
    else if (command == pcmdShoveInPassing)
    {
        reach = card ? card->effect_radius : match_reach;
        card_id = FB_CARD_AUTO_STEAL;
        card = get_card(card_id);
    }
    else if (command == pcmdStealLeft || command == pcmdStealRight)
    {
        card_id = FB_CARD_KEEPER_STEAL;
        card = get_card(card_id);
        distance = 0.0f;
    }
    else
    {
        return false;
    }
    if (distance > reach)
        return false;
    const NiPoint3 none(0.0f, 0.0f, 0.0f);
    if (is_kick_command(command))
    {
        resolve_kick(t, p, command);
    }
    else if (is_dribble(command))
    {
        if (card && target)
            add_command_conflict_resolved(t, FB_CONFLICT_CARD, card_id, p.get_id(), target->get_id(), at,
                                          none, 1, 0, true);
    }
    else if (command == pcmdJumpToward)
    {
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, card_id, p.get_id(), target->get_id(), at, none, 0,
                                      0, true);
        decide_offence(t, *card, at, *target, p);
    }
    else if (command == pcmdShout2)
    {
        if (card)
            resolve_group_card(t, p, *card);
    }
    else if (in_range(command, pcmdShoveInPassing, pcmdShirtPull))
    {
        if (target && m_ball.get_owner_at(t) == target->get_id())
            resolve_tackle(t, p, *target, command, card_id, card);
    }
    else
    {
        resolve_keeper_steal(t, p, target, card);
    }
    return true;
}

void c_fb_match::resolve_kick(float t, c_fb_player& p, int command)
{
    c_fb_team* own = p.get_team();
    c_fb_team* other = own ? get_opponent_team(own->get_index()) : nullptr;
    c_fb_player* keeper = other ? other->get_player(0) : nullptr;
    if (!keeper || m_ball.get_last_kicker_before(t) != p.get_id())
        return;
    NiPoint3 point(0.0f, 0.0f, 0.0f);
    NiPoint3 deflection(0.0f, 0.0f, 0.0f);
    float time = t;
    int card_id = -1;
    const int outcome = resolve_shot_on_keeper(t, p, *keeper, point, time, deflection, card_id, command);
    if (outcome < FB_KEEPER_CAUGHT || outcome > FB_KEEPER_DEFLECTED)
        return;
    freeze_field_players(t, time - t);
    uint32_t extra;
    std::memcpy(&extra, &time, sizeof extra);
    // A catch carries where this client has the keeper: a command of his from before the
    // decision may reach the other client only after it played the catch.
    const NiPoint3 second = outcome == FB_KEEPER_CAUGHT ? keeper->get_position_at(t) : deflection;
    add_command_conflict_resolved(t, FB_CONFLICT_SHOT_ON_KEEPER, card_id, p.get_id(), keeper->get_id(), point,
                                  second, outcome, extra, true);
}

void c_fb_match::resolve_group_card(float t, c_fb_player& p, const c_fb_card& card)
{
    const NiPoint3 at = p.get_position_at(t);
    c_fb_team* own = p.get_team();
    c_fb_team* other = own ? get_opponent_team(own->get_index()) : nullptr;
    if (!other)
        return;
    if (is_group_card(card.id))
    {
        float ids[3] = {-1.0f, -1.0f, -1.0f};
        const int flags[3] = {0, FB_NEAREST_SECOND, FB_NEAREST_THIRD};
        for (int i = 0; i < 3; ++i)
        {
            c_fb_player* near = other->find_nearest_player(t, at, flags[i]);
            if (near && distance_between(near->get_position_at(t), at) <= card.effect_radius)
                ids[i] = static_cast<float>(near->get_id());
        }
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, card.id, p.get_id(), -1,
                                      NiPoint3(ids[0], ids[1], ids[2]), NiPoint3(-1.0f, -1.0f, -1.0f), 0, 0,
                                      true);
    }
    else if (is_snitch_card(card.id))
    {
        c_fb_player* near = other->find_nearest_player(t, at, 0);
        if (!near || distance_between(near->get_position_at(t), at) > card.effect_radius)
            return;
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, card.id, p.get_id(), near->get_id(), at,
                                      NiPoint3(0.0f, 0.0f, 0.0f), 0, 0, true);
        decide_offence(t, card, at, *near, p);
    }
    else if (is_team_card(card.id))
    {
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, card.id, p.get_id(), -1, at,
                                      NiPoint3(0.0f, 0.0f, 0.0f), 0, 0, true);
    }
}

void c_fb_match::resolve_tackle(float t, c_fb_player& p, c_fb_player& target, int command, int card_id,
                                const c_fb_card* card)
{
    const int holding = target.get_command_at(t);
    if (is_playing_ball(holding) || (command == pcmdShoveInPassing && is_dribble(holding)))
        return;
    // An attack without a card has nothing to apply.
    if (!card && command != pcmdShoveInPassing)
        return;
    const NiPoint3 at = p.get_position_at(t);
    const NiPoint3 none(0.0f, 0.0f, 0.0f);
    const float d = p.get_defense_at(t) + tackle_base(card_id) - target.get_attack_at(t);
    if (m_random.next_below(100) < duel_chance(d))
    {
        const int outcome = card ? (card->conquer_ball ? 1 : 0) : 1;
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, card_id, p.get_id(), target.get_id(), at, none,
                                      outcome, 0, true);
        if (!card || in_range(card_id, 57, 59))
            return;
        if (card_id == 19 || card_id == 20)
            decide_offence(t, *card, at, target, p);
        else
            decide_offence(t, *card, at, p, target);
    }
    else if (command == pcmdShoveInPassing)
    {
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, card_id, p.get_id(), target.get_id(), at, none, 0,
                                      0, true);
    }
}

void c_fb_match::resolve_keeper_steal(float t, c_fb_player& p, c_fb_player* target, const c_fb_card* card)
{
    const int command = p.get_command_at(t);
    const float w = p.get_command_start_at(t) + fb_command_contact_time(command);
    uint32_t extra;
    std::memcpy(&extra, &w, sizeof extra);
    const NiPoint3 none(0.0f, 0.0f, 0.0f);
    if (!target || m_ball.get_owner_at(t) != target->get_id())
    {
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, FB_CARD_KEEPER_STEAL, p.get_id(), -1, none, none,
                                      1, extra, true);
        return;
    }
    const int holding = target->get_command_at(t);
    if (holding == 7 || holding == 9 || holding == 10 || in_range(holding, 12, 20) ||
        in_range(holding, 28, 36))
        return;
    if (!card || !card->conquer_ball)
        return;
    NiPoint3 ball = m_ball.get_position_at(w);
    ball.z = 0.0f;
    const NiPoint3 held = target->get_position_at(w);
    if (distance_between(ball, held) < 1.0f)
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, FB_CARD_KEEPER_STEAL, p.get_id(), target->get_id(),
                                      held, none, 1, extra, true);
}
