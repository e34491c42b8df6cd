// Duels around the ball: who picks up a free ball, who wins a tackle or a card's action, and
// whether it was a foul. One client decides and draws; its decisions reach both clients as
// conflict records (c_fb_match_conflicts.cpp), which each applies once when they fall due.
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
// Stands in for the distance to a player who isn't there; it exceeds any reach, so the range tests
// fail without a separate null check.
const float kFar = 1.0e9f;
const float kAutoStealApproach = 0.6f;
// Holds duel_chance between about 3 and 97, so neither side is ever certain to win a tackle.
const float kTackleCap = 0.47f;
const float kOffenceCap = 0.5f;

// resolve_player judges these commands as shots on the keeper. The set differs from the
// early-phase one below, which leaves out 8 and adds 22 and 23, so a new kick command has to be
// considered for both.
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

float distance_between(const NiPoint3& a, const NiPoint3& b)
{
    const NiPoint3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Height is left out, because kick_in_early_phase uses this as the length of a pass along the
// pitch.
float ground_distance(const NiPoint3& a, const NiPoint3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The weight of a difference on the chance curve, held below the cap.
float curve(float d, float cap)
{
    // The sign of d is lost here, so callers mirror the result for negative differences. For d =
    // 20 the sum is 140 + 60 + 0.5 = 200.5, which gives 0.25; the tackle cap of 0.47 is reached
    // near d = 32.
    const float p = (7.0f * std::fabs(d) + 0.15f * d * d + 0.5f) * 0.00125f;
    return p < cap ? p : cap;
}

// The player an action is aimed at: the opponent concerned travels in the facing word of a
// scissors dribble and of the attacks, so both clients know him; other actions keep him in
// the target word.
int target_id_of(const kf_cmd_t& k)
{
    // The id was stored as a float in this word and must be read as one before the cast; taking
    // the raw word would yield the float's bit pattern instead of an id.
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

// Authority follows the ball: the client of the owner's team decides, then that of the last owner
// while the ball is loose, and team 0's client if nobody has held it yet. Both clients ask the
// same question of the ball's timeline, so changing the order of these tests on one side only
// would leave two judges or none.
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

// Turns a strength difference into a percentage, mirrored around 50. A difference of 20 gives
// (0.2506 + 0.5) * 100, cut to 75; a difference of -20 gives 100 - 75.06, cut to 24; equal
// strengths give 50.
int c_fb_match::duel_chance(float d)
{
    const float p = curve(d, kTackleCap);
    const float chance = d >= 0.0f ? (p + 0.5f) * 100.0f : 100.0f - (p + 0.5f) * 100.0f;
    return static_cast<int>(chance);
}

// Negative strengths count as zero before the difference is taken, so a large distance penalty in
// card_duel cannot push a weak player's odds down without limit. resolve_tackle calls duel_chance
// directly and has no such floor.
bool c_fb_match::duel_draw(float a, float b)
{
    if (a < 0.0f)
        a = 0.0f;
    if (b < 0.0f)
        b = 0.0f;
    return m_random.next_below(100) < duel_chance(a - b);
}

// The bonus a card adds to the tackler's defence in resolve_tackle. An id without an entry,
// including -1 for no card, adds nothing.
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

// Takes a card id. For these cards apply_card_to_player writes a PROP_VORM change into the base
// property, where it does not run out, instead of adding a timed effect.
bool c_fb_match::is_vorm_card_type(int type)
{
    return in_range(type, 2, 10) || type == 36 || in_range(type, 57, 60) || type == 62;
}

// Falls back to the id passed in when the player is unknown or his card id is not positive, so the
// caller gets its own id back instead of an error.
int c_fb_match::squad_player_id(int id)
{
    c_fb_player* p = get_player(id);
    const int squad = p ? p->get_player_card_id() : -1;
    return squad > 0 ? squad : id;
}

// Draws whether the action was a foul and how grave it is, then sends the result. The roles are
// not fixed: for some cards the callers pass the target as offender and the acting player as
// other, so the stealth comparison and the play count below follow the parameters, not who played
// the card.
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
    // A handicap added to the other player's stealth: the higher it is, the likelier the foul. It
    // can drop below zero only for cards 1, 11 and 12, whose value shrinks with each play counted
    // in e; card 1 reaches -5 at five plays.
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
    // Leaves before any draw, so these cards do not advance the random sequence.
    if (never)
        return;
    const float o = other.get_stealth_at(t) + h - offender.get_stealth_at(t);
    // With equal stealth and h = 30, q is about 0.43 and the foul chance (0.173 + 0.5) * 40, about
    // 26.9. At o = 0 it is about 20, and the cap keeps it between 12 and 28.
    const float q = curve(o, kOffenceCap);
    const float foul_chance = o >= 0.0f ? (0.4f * q + 0.5f) * 40.0f : 40.0f - (0.4f * q + 0.5f) * 40.0f;
    if (static_cast<float>(m_random.next_below(100)) <= foul_chance)
    {
        // The gravity depends on stealth alone, without the card's handicap. The chance is about
        // 30 for equal players, falls to 18 when the other has far more stealth and rises to 42
        // when the offender has.
        const float diff = other.get_stealth_at(t) - offender.get_stealth_at(t);
        const float r = curve(diff, kOffenceCap);
        const float card_chance = diff > 0.0f ? 60.0f - (0.4f * r + 0.5f) * 60.0f : (0.4f * r + 0.5f) * 60.0f;
        int offence = 0;
        // The draw stands before the side effect test, so it is consumed for every foul, whatever
        // the card. Only a knock-out card can raise the offence above 0.
        if (static_cast<float>(m_random.next_below(100)) <= card_chance && card.side_effect == COND_KO)
        {
            // An offender with an earlier offence goes straight to 2. Otherwise one more draw
            // decides, and a higher card_chance makes 2 more likely than 1.
            if (offender.get_offence_count() > 0)
                offence = 2;
            else
                offence = card_chance <= static_cast<float>(m_random.next_below(100)) ? 1 : 2;
        }
        add_command_offence(t, offender.get_id(), position, offence, true);
    }
    else if (h < 0.0f && static_cast<float>(m_random.next_below(10)) < e)
    {
        // The reverse case: once repeated plays have made h negative, the offence may be charged
        // to the other player, more often the larger e is.
        add_command_offence(t, other.get_id(), position, 0, true);
    }
}

// Looks for a field player of the given team with card 63 active who beats the kicker. Candidates
// are tried in slot order with a draw each, and the first winner is returned; on false,
// interceptor is null.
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
        // Closeness is worth up to 20 points: 20 at the kicker's position, 10 at 1.5 units, none
        // at 3, and a penalty beyond that. No distance excludes a player outright.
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
    // Written as a negated comparison so that a distance that is not a number is refused too.
    if (!p || !(distance < match_reach))
        return false;
    if (p->has_condition_at(t, COND_STUNNED) || p->has_condition_at(t, COND_KO))
        return false;
    const int command = p->get_command_at(t);
    // The conflict state matters here: resolve_kick sets it on the field players while a shot
    // travels, which keeps them from picking the ball up before it reaches the keeper.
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
    // A holder whose attack exceeds the defender's defence by more than 50 is not challenged at
    // all; 90 against 40 still is.
    if (k->get_attack_at(t) - m->get_defense_at(t) > 50.0f)
        return;
    c_fb_team* mt = m->get_team();
    c_fb_team* kt = k->get_team();
    // Slot 0 is the keeper's; neither keeper takes part in automatic steals.
    if ((mt && mt->get_player(0) == m) || (kt && kt->get_player(0) == k))
        return;
    // Sent, so it starts the command lead after this frame and reaches the other client
    // before it falls due there; until then the steal already written stands.
    const float start = t + context().g_command_lead_time;
    // A steal sent in an earlier frame may already cover the start time; without this check every
    // frame of the lead would write another one.
    if (start > t && m->get_command_at(start) == pcmdShoveInPassing)
        return;
    const c_fb_card* steal = get_card(FB_CARD_AUTO_STEAL);
    // Only starts the attack. Who wins is drawn later in resolve_tackle, which also requires that
    // the player named here holds the ball at that moment.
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
        // A pass counts as just kicked only while both limits hold. For a length of 10 and a
        // flight of 1 second, that is the first 0.3 seconds with the ball less than 3 units from
        // the kick point.
        const bool near_kick = t < kicker->get_kick_time() + 0.3f * flight &&
                               distance_between(m_ball.get_position_at(t), from) < 0.3f * length;
        if (!near_kick)
            return false;
    }
    else if (!is_early_kick_command(command))
    {
        return false;
    }
    // Applies to passes as well. With a contact time of 0.4 and a command ending at 12.0, the
    // early phase is over at 11.8.
    return t < kicker->get_command_end_at(t) - 0.5f * fb_command_contact_time(command);
}

// Runs on both clients, but at most one of them writes the pickup: the side that last owned the
// ball, or team 0's client when nobody has. That client may also hand the ball to an opponent who
// stands nearer.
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
    // While the kicked span lasts, nobody may take the ball, however near he stands.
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
    // Keeps the kicker, or someone right beside him, from picking the ball up again as it leaves
    // the foot.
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
    // Opponents are searched first, then the player's own side, so a team-mate can be a target
    // too. A negative id or a player without a team gives null.
    c_fb_team* own = player.get_team();
    if (!own || target_id < 0)
        return nullptr;
    c_fb_team* other = get_opponent_team(own->get_index());
    c_fb_player* target = other ? other->get_player_by_id(target_id) : nullptr;
    return target ? target : own->get_player_by_id(target_id);
}

// Goes through both teams, keepers included, on the deciding client only. Players in a conflict
// state are skipped; apply_conflict sets that state for the span of the acting player's command,
// which keeps a settled action from being judged again.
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

// Works in two passes over the command: the first sets how far the action reaches and from which
// distance it is measured, the second hands it to its resolver. True means the action got past the
// reach test, not that a record was written; the caller finishes the active card either way.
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
        // A shot needs no target nearby, so zero lets it through the reach test below.
        distance = 0.0f;
    }
    else if (is_dribble(command) || in_range(command, pcmdShove, pcmdShirtPull))
    {
        reach = card ? 1.0f : match_reach;
    }
    else if (command == pcmdJumpToward)
    {
        // Before the contact time this returns false, leaving the card active so that a later
        // frame can try again.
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
        // The reach must be read before the next lines replace the player's own card with the
        // automatic steal's.
        reach = card ? card->effect_radius : match_reach;
        card_id = FB_CARD_AUTO_STEAL;
        card = get_card(card_id);
    }
    else if (command == pcmdStealLeft || command == pcmdStealRight)
    {
        card_id = FB_CARD_KEEPER_STEAL;
        card = get_card(card_id);
        // The keeper's distance is not tested here; resolve_keeper_steal compares ball and holder
        // at the contact time instead.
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
        // A dribble in reach succeeds without a draw: outcome 1 makes the dribbler the ball's
        // owner when the record is applied.
        if (card && target)
            add_command_conflict_resolved(t, FB_CONFLICT_CARD, card_id, p.get_id(), target->get_id(), at,
                                          none, 1, 0, true);
    }
    else if (command == pcmdJumpToward)
    {
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, card_id, p.get_id(), target->get_id(), at, none, 0,
                                      0, true);
        // The roles are swapped: the target is judged as the offender against the jumping player.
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
    // Holds the field players out of duels and pickups until the shot arrives. Those already in a
    // conflict state keep the one they have.
    freeze_field_players(t, time - t);
    // The time's bits are copied unchanged into the integer field, and the applying side reads
    // them back with extra_time(). A plain conversion would turn 12.75 into 12.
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
        // The ids travel in the coordinates of the record's first point; -1 marks an empty place,
        // and apply_card_conflict skips negative values. With two opponents in range the point
        // holds two ids and -1.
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
        // Only the nearest opponent counts. If he is out of range, no record is written, though
        // the card is still spent.
        c_fb_player* near = other->find_nearest_player(t, at, 0);
        if (!near || distance_between(near->get_position_at(t), at) > card.effect_radius)
            return;
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, card.id, p.get_id(), near->get_id(), at,
                                      NiPoint3(0.0f, 0.0f, 0.0f), 0, 0, true);
        decide_offence(t, card, at, *near, p);
    }
    else if (is_team_card(card.id))
    {
        // No target is named: each client picks the affected players itself from the card's target
        // value when it applies the record.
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
    // A defence of 40 with card 60 (35) against an attack of 55 gives 20, a 75 percent chance;
    // without the card's bonus it would be -15.
    const float d = p.get_defense_at(t) + tackle_base(card_id) - target.get_attack_at(t);
    if (m_random.next_below(100) < duel_chance(d))
    {
        // A won tackle still applies the card's effect when the card does not conquer the ball;
        // only outcome 1 moves the ownership.
        const int outcome = card ? (card->conquer_ball ? 1 : 0) : 1;
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, card_id, p.get_id(), target.get_id(), at, none,
                                      outcome, 0, true);
        if (!card || in_range(card_id, 57, 59))
            return;
        // For cards 19 and 20 the tackled player is the one judged for the foul.
        if (card_id == 19 || card_id == 20)
            decide_offence(t, *card, at, target, p);
        else
            decide_offence(t, *card, at, p, target);
    }
    else if (command == pcmdShoveInPassing)
    {
        // Only the steal in passing records a failure, because outcome 0 has a consequence there:
        // the applying side makes the tackler fall. Other lost tackles leave no record.
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, card_id, p.get_id(), target.get_id(), at, none, 0,
                                      0, true);
    }
}

void c_fb_match::resolve_keeper_steal(float t, c_fb_player& p, c_fb_player* target, const c_fb_card* card)
{
    const int command = p.get_command_at(t);
    // The moment the keeper's hands reach the ball. It travels in the record, so that the applying
    // side sets the ownership then and not at the decision.
    const float w = p.get_command_start_at(t) + fb_command_contact_time(command);
    uint32_t extra;
    std::memcpy(&extra, &w, sizeof extra);
    const NiPoint3 none(0.0f, 0.0f, 0.0f);
    // Nobody the keeper aimed at holds the ball, so he gets it without a contest and the record
    // names no other player.
    if (!target || m_ball.get_owner_at(t) != target->get_id())
    {
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, FB_CARD_KEEPER_STEAL, p.get_id(), -1, none, none,
                                      1, extra, true);
        return;
    }
    const int holding = target->get_command_at(t);
    // While the holder is busy with one of these commands the steal comes to nothing, and no
    // record is written.
    if (holding == 7 || holding == 9 || holding == 10 || in_range(holding, 12, 20) ||
        in_range(holding, 28, 36))
        return;
    if (!card || !card->conquer_ball)
        return;
    NiPoint3 ball = m_ball.get_position_at(w);
    // The ball's height is dropped so that a bouncing ball does not count as farther from the
    // holder.
    ball.z = 0.0f;
    const NiPoint3 held = target->get_position_at(w);
    // The steal works only if the ball will be within 1 unit of the holder at the contact time; a
    // ball played farther ahead escapes it.
    if (distance_between(ball, held) < 1.0f)
        add_command_conflict_resolved(t, FB_CONFLICT_CARD, FB_CARD_KEEPER_STEAL, p.get_id(), target->get_id(),
                                      held, none, 1, extra, true);
}
