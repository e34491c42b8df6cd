#include "tools/matchsim/MatchSimUser.h"

#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/player/c_fb_player_card.h"
#include "libs/match_engine/player/c_fb_team_card.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/c_fb_team.h"

#include <cmath>

namespace
{
// The input actions the match may press for the user: the action button and the pass keys.
const int k_action_key = 7;
const int k_first_pass_key = 24;
const int k_last_pass_key = 35;

// How far beside the posts a shot may be aimed, in goal widths.
const float k_shot_wide = 0.4f;

// How often a pass in open play goes into the space ahead of its receiver, in percent.
const int k_pass_ahead_percent = 25;

// A defender on the ball this close to his own goal line, with a man of the other side this near,
// clears it (in percent of his decisions).
const float k_clear_zone = 25.0f;
const float k_clear_pressure = 4.0f;
const int k_clear_percent = 50;
// Closer to his goal line than this, beside the posts, a clearance may go behind.
const float k_behind_zone = 8.0f;

// A defender goes in with a tackle card when the man on the ball is within the card's reach and
// this near (metres), in percent of his decisions.
const float k_tackle_distance = 2.0f;
const int k_tackle_percent = 50;
// The cards a defender plays on the other side's man on the ball.
const int k_target_ball_owner = 2;

// Seconds between two decisions of a person at the keyboard, in tenths.
const int k_think_min = 3;
const int k_think_spread = 4;

float flat_distance(const NiPoint3& a, const NiPoint3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Commands during which a click still reaches the player.
bool is_free_command(int id)
{
    return (id >= pcmdIdle && id <= pcmdPlace) || id == pcmdAwaitBall || id == pcmdSetPiece ||
           id == pcmdKeeperAlert;
}

bool is_open_play(c_fb_match& match, float t)
{
    const int state = match.get_state_at(t);
    return match.get_period_kind() != MATCH_PERIOD_SHOOT_OUT && state != MATCH_STATE_CORNER &&
           state != MATCH_STATE_FREE_KICK && state != MATCH_STATE_GOAL_KICK &&
           state != MATCH_STATE_KEEPER_HAS_BALL && state != MATCH_STATE_PENALTY_TAKE_SHOT;
}
} // namespace

matchsim_user::matchsim_user(int team, uint32_t seed)
    : m_team(team)
    , m_random(seed)
{
}

void matchsim_user::set_action(int on)
{
    m_action = on;
    m_mode = on ? 1 : 0;
}

bool matchsim_user::has_input_action(int id) const
{
    return m_enabled && (id == k_action_key || (id >= k_first_pass_key && id <= k_last_pass_key));
}

bool matchsim_user::trigger_input_action(int id, int)
{
    if (!has_input_action(id))
        return false;
    m_forced_action = id;
    return true;
}

c_fb_team* matchsim_user::team()
{
    return m_match ? m_match->get_team(m_team) : nullptr;
}

c_fb_player* matchsim_user::team_slot(int index)
{
    c_fb_team* side = team();
    return side && index >= 0 && index < c_fb_team::kFieldSlots ? side->get_player(index) : nullptr;
}

void matchsim_user::select(float t, c_fb_player* player, float from)
{
    c_fb_team* side = team();
    if (!side || !player)
        return;
    const float start = from < 0.0f ? t : from;
    if (side->get_selected_player_at(start) != player->get_id())
        side->set_selected_player(start, m_match->get_period_duration(), player->get_id());
}

float matchsim_user::command_time(float t)
{
    float lead = m_match->context().g_command_lead_time;
    if (t + lead < m_last_command_time)
        lead = m_last_command_lead;
    m_last_command_time = t + lead;
    m_last_command_lead = lead;
    return t + lead;
}

bool matchsim_user::busy(float t, c_fb_player& player)
{
    const float lead = m_match->context().g_command_lead_time;
    if (is_free_command(player.get_command_at(t)))
    {
        const float ahead = t + lead;
        return !is_free_command(player.get_command_at(ahead)) && !player.is_command_done_at(ahead);
    }
    return !player.is_command_done_at(t);
}

NiPoint3 matchsim_user::attacked_goal_point(float t, float height, float wide)
{
    c_fb_team* side = team();
    c_fb_goal& goal = m_match->get_field()->goal(side && side->get_play_direction_at(t) == 1 ? 0 : 1);
    const float width = goal.right_x - goal.left_x;
    // Between the posts, a little inside them, or up to `wide` of the goal's width beside them.
    const float spread = 0.7f + 2.0f * wide;
    const float x = goal.left_x +
                    width * (0.15f - wide + spread * 0.01f * static_cast<float>(m_random.next_below(100)));
    const float z =
        height + (goal.height - 0.3f - height) * 0.01f * static_cast<float>(m_random.next_below(100));
    return NiPoint3(x, goal.line_y, z < 0.35f ? 0.35f : z);
}

float matchsim_user::distance_to_attacked_goal(float t, const NiPoint3& p)
{
    c_fb_team* side = team();
    const c_fb_goal& goal = m_match->get_field()->goal(side && side->get_play_direction_at(t) == 1 ? 0 : 1);
    return flat_distance(p, NiPoint3(0.0f, goal.line_y, 0.0f));
}

c_fb_player* matchsim_user::keep_selection(float t, c_fb_player* holder)
{
    c_fb_team* side = team();
    const NiPoint3 ball = m_match->ball().get_position_at(t);
    c_fb_player* selected = side->get_player_by_id(side->get_selected_player_at(t));
    if (!selected || !selected->is_started() || selected->has_condition_at(t, COND_STUNNED) ||
        selected->has_condition_at(t, COND_KO))
        selected = side->find_nearest_player(t, ball, 0);
    if (holder && holder->get_team() == side)
        selected = holder;
    else if (selected && side->find_player_index(selected->get_id()) == 0)
        selected = side->find_nearest_player(t, ball, 0);
    select(t, selected);
    return selected;
}

c_fb_player* matchsim_user::pick_receiver(float t, c_fb_player& passer, bool forward)
{
    const NiPoint3 from = passer.get_position_at(t);
    const float own = distance_to_attacked_goal(t, from);
    c_fb_player* candidates[c_fb_team::kFieldSlots];
    int count = 0;
    for (int i = 1; i < c_fb_team::kFieldSlots; ++i)
    {
        c_fb_player* p = team_slot(i);
        if (!p || p == &passer || !p->is_started() || p->has_condition_at(t, COND_STUNNED) ||
            p->has_condition_at(t, COND_KO))
            continue;
        const NiPoint3 at = p->get_position_at(t);
        const float d = flat_distance(at, from);
        if (d < 6.0f || d > 32.0f)
            continue;
        if (forward && distance_to_attacked_goal(t, at) > own + 4.0f)
            continue;
        candidates[count++] = p;
    }
    return count > 0 ? candidates[m_random.next_below(count)] : nullptr;
}

void matchsim_user::pass(float t, c_fb_player& passer, c_fb_player& receiver)
{
    const float T = command_time(t);
    NiPoint3 to = receiver.get_position_at(t);
    const int state = m_match->get_state_at(t);
    if (state == MATCH_STATE_PLAY && m_mode != 2 && chance(k_pass_ahead_percent))
    {
        // Into the space ahead of him, up the field towards the goal line he attacks and out
        // towards his wing: a through ball, which may run on over a line.
        const NiPoint3 goal = attacked_goal_point(t, 0.0f, 0.0f);
        const float lead = 4.0f + 0.1f * static_cast<float>(m_random.next_below(61));
        const float wide = 0.1f * static_cast<float>(m_random.next_below(141) - 20);
        to = NiPoint3(to.x + (to.x < 0.0f ? -wide : wide), to.y + (goal.y > to.y ? lead : -lead), 0.0f);
    }
    if (m_mode == 2)
        passer.issue_command(pcmdThrowIn, T, to, true);
    else if (is_open_play(*m_match, t) && passer.get_command_at(t) != pcmdSetPiece)
        passer.add_attack_command(pcmdPass, T, to, receiver.get_id(), 0.0f, true);
    else
        passer.add_attack_command(pcmdFreeKickPass, T, m_match->ball().get_position_at(t), receiver.get_id(),
                                  0.0f, true);
    receiver.do_command(pcmdAwaitBall, T, c_fb_player::direction_angle(to, passer.get_position_at(t)), to,
                        0.0f, true);
    select(t, &receiver, t + 0.5f);
    if (state == MATCH_STATE_PLAY)
        ++m_counts.passes;
    else
        ++m_counts.set_pieces;
}

void matchsim_user::shoot(float t, c_fb_player& shooter)
{
    // A person's aim: some shots go wide of the posts.
    const NiPoint3 target = attacked_goal_point(t, 0.35f, k_shot_wide);
    const float T = command_time(t);
    if (is_open_play(*m_match, t) && shooter.get_command_at(t) != pcmdSetPiece)
        shooter.issue_command(pcmdShot, T, target, true);
    else
        shooter.add_targeted_command(pcmdFreeKick, T, T + shooter.command_duration(pcmdFreeKick),
                                     shooter.get_rotation_at(t), m_match->ball().get_position_at(T), target,
                                     shooter.get_kick_range(t, pcmdFreeKick), true);
    ++m_counts.shots;
}

bool matchsim_user::play_move_card(float t, c_fb_player& player, bool attacking)
{
    if (m_match->get_state_at(t) != MATCH_STATE_PLAY)
        return false;
    return play_card_of(t, player, attacking ? player.get_attack_moves() : player.get_defense_moves());
}

bool matchsim_user::play_keeper_card(float t, c_fb_player& holder)
{
    c_fb_player* keeper = team_slot(0);
    if (!keeper || !keeper->is_started())
        return false;
    // Before the other side's shot: at its corner, free kick or penalty, or when its man on
    // the ball comes near the goal.
    const int state = m_match->get_state_at(t);
    const bool restart = state == MATCH_STATE_CORNER || state == MATCH_STATE_FREE_KICK ||
                         state == MATCH_STATE_PENALTY_TAKE_SHOT;
    c_fb_team* side = team();
    const c_fb_goal& goal = m_match->get_field()->goal(side->get_play_direction_at(t) == 1 ? 1 : 0);
    const bool near = flat_distance(holder.get_position_at(t), NiPoint3(0.0f, goal.line_y, 0.0f)) < 30.0f;
    if (!(restart || (state == MATCH_STATE_PLAY && near)))
        return false;
    return play_card_of(t, *keeper, keeper->get_defense_moves());
}

bool matchsim_user::tackle(float t, c_fb_player& selected, c_fb_player& holder)
{
    // Never on the keeper: the cards leave him alone.
    c_fb_team* others = holder.get_team();
    if (m_match->get_state_at(t) != MATCH_STATE_PLAY || !others ||
        others->find_player_index(holder.get_id()) == 0)
        return false;
    const float d = flat_distance(selected.get_position_at(t), holder.get_position_at(t));
    if (d > k_tackle_distance)
        return false;
    const auto& cards = selected.get_defense_moves();
    std::vector<c_fb_player_card*> within;
    for (const auto& card : cards)
    {
        const c_fb_card* def = card ? card->get_card().get() : nullptr;
        if (def && card->get_state() == PLAYER_CARD_IDLE && def->type == FB_CARD_TYPE_ATTACK &&
            def->target == k_target_ball_owner && d < def->action_radius && d > def->minimum_action_radius)
            within.push_back(card.get());
    }
    if (within.empty() || !chance(k_tackle_percent))
        return false;
    c_fb_player_card& card =
        *within[static_cast<std::size_t>(m_random.next_below(static_cast<int>(within.size())))];
    if (!may_play_card(t, selected, cards) || !play_chosen_card(t, card))
        return false;
    ++m_counts.tackle_cards;
    return true;
}

bool matchsim_user::play_card_of(float t, c_fb_player& player,
                                 const std::vector<CAppRCPtr<c_fb_player_card>>& cards)
{
    if (cards.empty() || !may_play_card(t, player, cards))
        return false;
    const auto& card = cards[static_cast<std::size_t>(m_random.next_below(static_cast<int>(cards.size())))];
    return card && play_chosen_card(t, *card);
}

bool matchsim_user::may_play_card(float t, c_fb_player& player,
                                  const std::vector<CAppRCPtr<c_fb_player_card>>& cards)
{
    if (player.get_conflict_state_at(t) == 1 || player.is_in_action_at(t))
        return false;
    // A card of a kind already armed or running waits, as its slot does.
    for (const auto& other : cards)
        if (other && (other->get_state() == PLAYER_CARD_ARMED || other->get_state() == PLAYER_CARD_ACTIVE))
            return false;
    return true;
}

bool matchsim_user::play_chosen_card(float t, c_fb_player_card& card)
{
    if (!card.get_card() || card.get_state() != PLAYER_CARD_IDLE)
        return false;
    if (m_match->get_period_elapsed_at(t) < card.get_card()->use_delay)
        return false;
    card.in_use = true;
    if (card.activate(t, false) != 0)
        return false;
    ++m_counts.move_cards;
    return true;
}

bool matchsim_user::play_team_card(float t, const std::vector<CAppRCPtr<c_fb_team_card>>& cards,
                                   c_fb_player* target)
{
    for (const auto& card : cards)
        if (card && card->get_card() && card->get_state() == TEAM_CARD_READY && card->get_uses() > 0 &&
            m_match->get_period_elapsed_at(t) >= card->get_card()->use_delay)
        {
            if (card->activate(t, target, nullptr) != 0)
                return false;
            card->consume(1);
            return true;
        }
    return false;
}

void matchsim_user::play_team_cards(float t, c_fb_player* selected)
{
    c_fb_team* side = team();
    const int state = m_match->get_state_at(t);
    // The medic card on the steered player, in open play.
    if (m_medic_after >= 0.0f && t >= m_medic_after && state == MATCH_STATE_PLAY && selected &&
        play_team_card(t, side->get_medic_cards(), selected))
    {
        ++m_counts.medic_cards;
        m_medic_after = -1.0f;
    }
    // A coach card for the side, in open play.
    if (m_coach_after >= 0.0f && t >= m_coach_after && state == MATCH_STATE_PLAY &&
        play_team_card(t, side->get_coach_cards(), nullptr))
    {
        ++m_counts.coach_cards;
        m_coach_after =
            t + m_match->get_period_duration() * 0.01f * static_cast<float>(20 + m_random.next_below(40));
    }
    // A substitution for a tired field player, at a kick-off or while the other side restarts.
    if (m_substitute_after >= 0.0f && t >= m_substitute_after && side->get_substitutions_left() > 0 &&
        selected)
    {
        const bool own = m_match->event_team == m_team;
        const bool allowed = state == MATCH_STATE_KICK_OFF_SECOND_HALF ||
                             state == MATCH_STATE_KICK_OFF_AFTER_GOAL ||
                             (!own && (state == MATCH_STATE_CORNER || state == MATCH_STATE_FREE_KICK ||
                                       state == MATCH_STATE_GOAL_KICK || state == MATCH_STATE_THROW_IN ||
                                       state == MATCH_STATE_KEEPER_HAS_BALL));
        const int slot = side->find_player_index(selected->get_id());
        if (!allowed || slot < 1)
            return;
        for (int r = 0; r < c_fb_team::kSlots - c_fb_team::kFieldSlots; ++r)
        {
            c_fb_player* reserve = side->get_reserve(r);
            if (!reserve)
                continue;
            side->AddCardCommand(t + m_match->context().g_command_lead_time, FB_CARD_SUBSTITUTION, m_team,
                                 selected->get_id(), reserve->get_id(), false, true);
            side->use_substitution();
            ++m_counts.substitutions;
            m_substitute_after = -1.0f;
            break;
        }
    }
}

void matchsim_user::with_ball(float t, c_fb_player& holder)
{
    const NiPoint3 at = holder.get_position_at(t);
    const float distance = distance_to_attacked_goal(t, at);
    const bool keeper = team()->find_player_index(holder.get_id()) == 0;
    const float range = holder.get_kick_range(t, pcmdShot);
    if (!keeper && distance < range && distance < 32.0f && chance(distance < 20.0f ? 55 : 25))
    {
        shoot(t, holder);
        return;
    }
    if (!keeper && clear(t, holder))
        return;
    if (!keeper && chance(6) && play_move_card(t, holder, true))
        return;
    if (keeper || chance(distance < 25.0f ? 30 : 45))
    {
        if (c_fb_player* receiver = pick_receiver(t, holder, !keeper && chance(70)))
        {
            pass(t, holder, *receiver);
            return;
        }
    }
    if (keeper)
        return;
    // A run of five metres towards the goal, a little to either side.
    const NiPoint3 goal = attacked_goal_point(t, 0.0f, 0.0f);
    NiPoint3 way(goal.x - at.x, goal.y - at.y, 0.0f);
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    if (length < 1.0f)
        return;
    const float side_step = 0.1f * static_cast<float>(m_random.next_below(41) - 20);
    NiPoint3 to(at.x + way.x / length * 5.0f + side_step, at.y + way.y / length * 5.0f, 0.0f);
    c_fb_field& field = *m_match->get_field();
    to.x = std::fmax(field.min_x + 1.0f, std::fmin(field.max_x - 1.0f, to.x));
    holder.issue_command(pcmdRun, command_time(t), to, true);
    ++m_counts.runs;
}

bool matchsim_user::clear(float t, c_fb_player& holder)
{
    c_fb_team* side = team();
    c_fb_team* others = m_match->get_opponent_team(side->get_index());
    const NiPoint3 at = holder.get_position_at(t);
    const c_fb_goal& own = m_match->get_field()->goal(side->get_play_direction_at(t) == 1 ? 1 : 0);
    const float from_line = std::fabs(at.y - own.line_y);
    if (!others || from_line > k_clear_zone)
        return false;
    c_fb_player* near = others->find_nearest_player(t, at, 0);
    if (!near || flat_distance(near->get_position_at(t), at) > k_clear_pressure || !chance(k_clear_percent))
        return false;
    // Away from the goal, out over the nearer side line; beside the posts close to his own goal
    // line he may put it behind instead.
    c_fb_field& field = *m_match->get_field();
    const float outward = at.x < 0.0f ? -1.0f : 1.0f;
    const float up = own.line_y < 0.0f ? 1.0f : -1.0f;
    const float half_goal = 0.5f * (own.right_x - own.left_x);
    NiPoint3 to;
    if (from_line < k_behind_zone && std::fabs(at.x) > half_goal + 2.0f && chance(50))
        to = NiPoint3(at.x + outward * (2.0f + 0.1f * static_cast<float>(m_random.next_below(60))),
                      own.line_y - up * 3.0f, 0.0f);
    else
        to = NiPoint3(outward * (field.max_x + 3.0f),
                      at.y + up * (10.0f + 0.1f * static_cast<float>(m_random.next_below(200))), 0.0f);
    holder.issue_command(pcmdShot, command_time(t), to, true);
    ++m_counts.clearances;
    return true;
}

void matchsim_user::defend(float t, c_fb_player& selected, c_fb_player& holder)
{
    if (tackle(t, selected, holder))
        return;
    if (chance(8) && play_move_card(t, selected, false))
        return;
    // Towards where the holder will be a moment later.
    const NiPoint3 to = holder.get_position_at(t + 0.3f);
    if (flat_distance(to, selected.get_position_at(t)) < 0.3f)
        return;
    selected.issue_command(pcmdRun, command_time(t), NiPoint3(to.x, to.y, 0.0f), true);
    ++m_counts.runs;
}

void matchsim_user::chase_loose_ball(float t, c_fb_player& selected)
{
    const NiPoint3 ball = m_match->ball().get_position_at(t + 0.5f);
    c_fb_field& field = *m_match->get_field();
    if (ball.x < field.min_x || ball.x > field.max_x || ball.y < field.min_y || ball.y > field.max_y ||
        flat_distance(ball, selected.get_position_at(t)) < 0.5f)
        return;
    selected.issue_command(pcmdRun, command_time(t), NiPoint3(ball.x, ball.y, 0.0f), true);
    ++m_counts.runs;
}

void matchsim_user::set_piece(float t, c_fb_player& taker, c_fb_player* receiver)
{
    const int state = m_match->get_state_at(t);
    const float restart = m_match->state_timeline().get_keyframe_at(t)
                              ? m_match->state_timeline().get_keyframe_at(t)->start
                              : -1.0f;
    // Once per restart and taker: when the ball's holder was learnt late, the player who
    // now holds it takes the restart.
    if (restart == m_restart_kicked && taker.get_id() == m_restart_kicker)
        return;
    m_restart_kicked = restart;
    m_restart_kicker = taker.get_id();
    const bool near_goal = distance_to_attacked_goal(t, taker.get_position_at(t)) < 28.0f;
    if (state == MATCH_STATE_FREE_KICK && near_goal && chance(50))
    {
        shoot(t, taker);
        return;
    }
    if (!receiver)
        receiver = pick_receiver(t, taker, false);
    if (!receiver)
        receiver = team()->find_nearest_player(t, taker.get_position_at(t), FB_NEAREST_SECOND);
    if (receiver && receiver != &taker)
        pass(t, taker, *receiver);
}

void matchsim_user::penalty(float t, c_fb_player& taker)
{
    const kf_base_t* restart = m_match->state_timeline().get_keyframe_at(t);
    if (restart && restart->start == m_restart_kicked)
        return;
    m_restart_kicked = restart ? restart->start : -1.0f;
    shoot(t, taker);
}

void matchsim_user::update(float t)
{
    c_fb_team* side = team();
    if (!m_enabled || !side || !m_action || m_mode == 0 || m_mode == 8)
        return;
    if (m_medic_after < 0.0f && m_substitute_after < 0.0f && m_counts.medic_cards == 0 &&
        m_counts.substitutions == 0)
    {
        // A person plays the medic card and substitutes some time into the match.
        const float period = m_match->get_period_duration();
        m_medic_after = t + period * 0.01f * static_cast<float>(10 + m_random.next_below(60));
        m_substitute_after = t + period * 0.01f * static_cast<float>(20 + m_random.next_below(60));
        m_coach_after = t + period * 0.01f * static_cast<float>(5 + m_random.next_below(40));
    }
    const int owner_id = m_match->ball().get_owner_at(t);
    c_fb_player* owner = m_match->get_player(owner_id);
    c_fb_player* selected = keep_selection(t, owner);
    play_team_cards(t, selected);
    if (!selected)
        return;
    const bool own_ball = owner && owner->get_team() == side;

    // A key the match pressed for the user when a set piece's time ran out.
    if (m_forced_action >= 0)
    {
        const int key = m_forced_action;
        m_forced_action = -1;
        // The key plays the restart's taker, who holds the ball, whoever the user had selected.
        if (own_ball && !busy(t, *owner))
        {
            if (m_mode == 7)
                penalty(t, *owner);
            else if (key >= k_first_pass_key)
                set_piece(t, *owner, team_slot(key - k_first_pass_key < 10 ? key - k_first_pass_key : 10));
            else
                set_piece(t, *owner, nullptr);
            m_next_decision = t + 0.5f;
            return;
        }
    }
    if (t < m_next_decision || busy(t, *selected))
        return;
    m_next_decision = t + 0.1f * static_cast<float>(k_think_min + m_random.next_below(k_think_spread));

    // The keeper's card, before the other side shoots.
    if (owner && !own_ball && chance(15) && play_keeper_card(t, *owner))
        return;
    switch (m_mode)
    {
        case 1:
            if (m_match->get_state_at(t) != MATCH_STATE_PLAY)
                return;
            if (own_ball)
                with_ball(t, *selected);
            else if (owner)
                defend(t, *selected, *owner);
            else
                chase_loose_ball(t, *selected);
            return;
        case 2:
        case 5:
        case 6:
            // A person takes a moment to look before a set piece.
            if (own_ball && selected == owner && chance(60))
                set_piece(t, *selected, nullptr);
            return;
        case 7:
            if (own_ball && selected == owner && chance(50))
                penalty(t, *selected);
            return;
        default: return;
    }
}
