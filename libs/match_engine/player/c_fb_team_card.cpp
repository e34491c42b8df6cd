/*
 * Runs a side's team cards from request to effect. A request moves the card from ready to
 * requested and puts a command on the team's timeline; when that command falls due, the functions
 * at the end find or build a card for it and apply bonuses, penalties and attacks to the players.
 * Progress from 0 to 100 then measures the run, and update makes the card ready again once it is
 * full. Conditions can also be written a second time from the same command, without starting a new
 * run.
 */
#include "libs/match_engine/player/c_fb_team_card.h"

#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/c_fb_team.h"
#include "libs/match_engine/player/fb_team_match.h"
#include "libs/match_engine/player/kf_team_cmd.h"

#include "libs/foundation/system/QNVResult.h"

namespace
{
const char* const k_source = "libs/match_engine/Fb_TeamCard";

// own_targets and apply branch on these ids; a card with another id, substitution aside, reaches
// the whole field side when no player is named.
const int k_coach_last_slots = 20003;
const int k_coach_intimidation = 20004;
const int k_coach_substitute_bonus = 20006;
} // namespace

c_fb_team_card::c_fb_team_card(c_fb_card* card)
    : m_in_use(false)
    , m_card(card)
    , m_team(nullptr)
    , m_target(nullptr)
    , m_state(TEAM_CARD_READY)
    , m_uses(0)
    , m_reports_form(true)
{
    name = "c_fb_team_card";
}

int c_fb_team_card::set_initialized()
{
    state = 1;
    return 0;
}

int c_fb_team_card::on_idle(float, int)
{
    return 0;
}

// Binding starts the card afresh and clears its uses, so a count has to be set after this call.
void c_fb_team_card::set_team(c_fb_team* team)
{
    m_team = team;
    m_in_use = false;
    m_state = TEAM_CARD_READY;
    m_uses = 0;
    set_initialized();
}

// The count stops at zero: with 2 uses left, consuming 3 gives -1, which is stored and returned as
// 0.
int c_fb_team_card::consume(int n)
{
    const int left = static_cast<short>(m_uses) - static_cast<short>(n);
    m_uses = left < 0 ? 0 : left;
    return m_uses;
}

bool c_fb_team_card::ready_to_act() const
{
    return is_initialized() && m_card && m_team;
}

int c_fb_team_card::activate(float t, c_fb_player* first, c_fb_player* second)
{
    // update passes over a card without this flag, so one started through use alone does not get
    // it from here.
    m_in_use = true;
    return use(t, first, second);
}

int c_fb_team_card::use(float t, c_fb_player* first, c_fb_player* second)
{
    // A second request is refused until the card is ready again, so one run cannot send two
    // commands.
    if (!ready_to_act() || m_state != TEAM_CARD_READY)
        return kFailure;
    m_state = TEAM_CARD_REQUESTED;
    m_target = first;
    // Scheduled a lead ahead, as every local command, so that it reaches the other client
    // before it falls due there.
    m_team->AddCardCommand(t + m_team->get_match()->context().g_command_lead_time, m_card->id,
                           m_team->get_index(), first ? first->get_id() : -1, second ? second->get_id() : -1,
                           false, true);
    return 0;
}

int c_fb_team_card::update(float t)
{
    if (!m_in_use || !m_team || !m_card)
        return 0;
    fb_team_match* match = m_team->get_match();
    if (!match)
        return kFailure;
    // Kept before the transitions below, so that on_idle can compare the old state with the new
    // one.
    const int previous = m_state;
    const float a = m_card->duration_active;
    if (fb_is_card_play_state(match->get_state_at(t)))
    {
        // The run starts only while progress still reads 0; a requested card with other progress
        // waits here for apply.
        if (m_state == TEAM_CARD_REQUESTED && m_progress.at(t) == 0)
        {
            m_state = TEAM_CARD_RUNNING;
            m_progress.set(t, t + a, 0.0f, 100.0f);
        }
        else if ((m_state == 2 || m_state == TEAM_CARD_RUNNING) && m_progress.at(t) >= 100)
        {
            m_state = TEAM_CARD_READY;
        }
        on_idle(t, previous);
    }
    else if (m_state == TEAM_CARD_REQUESTED || m_state == 2)
    {
        m_state = TEAM_CARD_RUNNING;
        m_progress.set(t, t + a, 0.0f, 100.0f);
    }
    return 0;
}

void c_fb_team_card::bonus_and_malus(float t, c_fb_player& player)
{
    const int id = m_card->id;
    const bool raises_form = id >= FB_CARD_MEDIC_BASE + 1 && id <= FB_CARD_MEDIC_BASE + 5;
    // Negative means that no raise was reported, which keeps a raise of 0 distinct and still
    // passed on to the match.
    float raised = -1.0f;
    fb_apply_card_bonus(*m_card, player, t, raises_form, &raised);
    fb_team_match* match = m_team->get_match();
    if (raised >= 0.0f && m_reports_form && match)
        match->form_lifted(player.get_id(), static_cast<int>(raised));
    // The penalty follows the bonus: applied at 100 with a duration of 10, it starts at 110.
    fb_apply_card_malus(*m_card, player, t + m_card->bonus[FB_CARD_DURATION], true);
}

// Fills out and returns the count. The array needs room for all field slots, 11 entries; empty
// slots are skipped, so the count may be lower. A named player is the sole target, whatever the
// card id.
int c_fb_team_card::own_targets(c_fb_player* player, c_fb_player** out)
{
    const int id = m_card->id;
    int n = 0;
    if (player)
        out[n++] = player;
    else if (id == k_coach_last_slots)
    {
        // The two occupied field slots with the highest numbers.
        for (int slot = c_fb_team::kFieldSlots - 1; slot >= 0 && n < 2; --slot)
            if (c_fb_player* p = m_team->get_player(slot))
                out[n++] = p;
    }
    else if (id != k_coach_substitute_bonus && id != FB_CARD_SUBSTITUTION)
    {
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
            if (c_fb_player* p = m_team->get_player(slot))
                out[n++] = p;
    }
    return n;
}

int c_fb_team_card::apply(float t, c_fb_player* player)
{
    if (!ready_to_act())
    {
        error_msg(" %s(%d) : error : team card not ready\n", k_source, __LINE__);
        return kFailure;
    }
    const int id = m_card->id;
    // These two effects belong to the side as a whole, so naming a player turns them off.
    if (!player && id == k_coach_substitute_bonus)
        m_team->set_substitute_bonus_pending(true);
    else if (!player && id == k_coach_intimidation)
        m_team->set_intimidation(t, m_card->bonus[FB_CARD_DURATION]);
    c_fb_player* targets[c_fb_team::kFieldSlots];
    const int n = own_targets(player, targets);
    for (int i = 0; i < n; ++i)
        bonus_and_malus(t, *targets[i]);
    // Replaces the progress that update may have begun with the active duration; from here the
    // ready duration decides when the card can be used again.
    m_progress.set(t, t + m_card->duration_ready, 0.0f, 100.0f);
    m_state = TEAM_CARD_RUNNING;
    return 0;
}

// Writes conditions only: progress, state, intimidation and the pending substitute bonus stay
// untouched, so a repeat does not restart the card. Opponents may be null, which leaves the other
// side out.
int c_fb_team_card::restore_conditions(float t, c_fb_player* player, c_fb_team* opponents)
{
    if (!ready_to_act())
        return kFailure;
    if (opponents)
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
            if (c_fb_player* p = opponents->get_player(slot))
                fb_apply_card_conditions(*m_card, *p, t, true);
    c_fb_player* targets[c_fb_team::kFieldSlots];
    const int n = own_targets(player, targets);
    for (int i = 0; i < n; ++i)
        fb_apply_card_conditions(*m_card, *targets[i], t, false);
    return 0;
}

int c_fb_team_card::apply_attack(float t, c_fb_team* team)
{
    if (!ready_to_act() || !team)
        return kFailure;
    for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
        if (c_fb_player* p = team->get_player(slot))
            fb_apply_card_attack(*m_card, *p, t);
    m_progress.set(t, t + m_card->duration_ready, 0.0f, 100.0f);
    m_state = TEAM_CARD_RUNNING;
    return 0;
}

namespace
{
// The card a due command plays: the side's own on the client that controls it (none when
// quiet), else a temporary one made from the match's card of that id.
CAppRCPtr<c_fb_team_card> card_of_command(c_fb_team& team, const kf_team_card_command& command, bool own)
{
    fb_team_match* match = team.get_match();
    if (!match || command.card_id() == FB_CARD_SUBSTITUTION)
        return CAppRCPtr<c_fb_team_card>();
    if (own)
        return command.quiet() ? CAppRCPtr<c_fb_team_card>() : team.find_team_card(command.card_id());
    c_fb_card* definition = const_cast<c_fb_card*>(match->get_card(command.card_id()));
    if (!definition)
        return CAppRCPtr<c_fb_team_card>();
    CAppRCPtr<c_fb_team_card> card(new c_fb_team_card(definition));
    // Needed before the card is applied, since ready_to_act fails without a team.
    card->set_team(&team);
    card->set_stand_in();
    return card;
}

c_fb_team* opponents_of(c_fb_team& team)
{
    return team.get_match()->get_team(team.get_index() == 0 ? 1 : 0);
}
} // namespace

int fb_apply_team_card_command(c_fb_team& team, const kf_cmd_t& record, bool own)
{
    const kf_team_card_command command(record);
    CAppRCPtr<c_fb_team_card> card = card_of_command(team, command, own);
    if (!card)
        return 0;
    fb_team_match* match = team.get_match();
    // A negative id stands for no player, as use writes it, and selects the effect on the whole
    // side.
    c_fb_player* first = command.first_id() >= 0 ? match->get_player(command.first_id()) : nullptr;
    if (card->get_card()->type == 9 && !first)
        card->apply_attack(record.start, opponents_of(team));
    // Effects are timed from the start in the record, not from the moment of processing, so a
    // command handled late keeps its times. After an attack this also serves the own side and sets
    // the same progress again.
    return card->apply(record.start, first);
}

int fb_restore_team_card_conditions(c_fb_team& team, const kf_cmd_t& record, bool own)
{
    const kf_team_card_command command(record);
    CAppRCPtr<c_fb_team_card> card = card_of_command(team, command, own);
    if (!card)
        return 0;
    c_fb_player* first = command.first_id() >= 0 ? team.get_match()->get_player(command.first_id()) : nullptr;
    // Must match the test in fb_apply_team_card_command, or the conditions restored would reach
    // other players than the card did.
    const bool attacks = card->get_card()->type == 9 && !first;
    return card->restore_conditions(record.start, first, attacks ? opponents_of(team) : nullptr);
}
