#include "libs/match_engine/player/c_fb_team.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_team_cmd.h"

#include "libs/gamedata/club/c_account_data.h"

#include "libs/foundation/system/QNVResult.h"

#include <cmath>

namespace
{
const char* const k_source = "libs/match_engine/Fb_Team";

float distance_3d(const NiPoint3& a, const NiPoint3& b)
{
    const NiPoint3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
} // namespace

c_fb_team::c_fb_team()
    : club_class(0)
    , club_type(0)
    , m_match(nullptr)
    , m_sector(-1)
    , m_team_index(-1)
    , m_selected_player(0)
    , m_play_mode(1)
    , m_play_direction(0)
    , m_tactic(-1)
    , m_score(0)
    , m_state(0)
    , m_shootout_goals(0)
    , m_kit_variant(0)
    , m_substitutions_left(0)
    , m_substitute_bonus_pending(0)
    , m_last_refresh_time(-1.0f)
    , m_club(nullptr)
    , m_club_tactic(nullptr)
    , m_slots()
{
    name = "c_fb_team";
}

c_fb_team::~c_fb_team()
{
}

int c_fb_team::init(fb_team_match* match, int team_index, c_game_player_core* first_footballer)
{
    if (is_initialized())
        release();
    if (!match)
    {
        error_msg(" %s(%d) : error : unexpected NULL c_fb_match ptr\n", k_source, __LINE__);
        return 5002;
    }
    m_match = match;
    m_team_index = team_index;
    if (m_kfv_score.init(match->context(), 0, QNVString::Format("m_Score%d", team_index).c_str(),
                         KF_TYPE_STATE, 1) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize kfv_Score\n", k_source, __LINE__);
        return kFailure;
    }
    if (m_kfv_tactic.init(match->context(), 0, "m_TacticId", KF_TYPE_STATE, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize m_kfv_TacticId \n", k_source, __LINE__);
        return kFailure;
    }
    if (m_kfv_play_mode.init(match->context(), 0, "m_PlayMode", KF_TYPE_STATE, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize m_kfv_PlayMode \n", k_source, __LINE__);
        return kFailure;
    }
    if (m_kfv_play_direction.init(match->context(), 0, "m_PlayDirection", KF_TYPE_STATE, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize m_kfv_PlayDirection \n", k_source, __LINE__);
        return kFailure;
    }
    if (m_kfv_sector.init(match->context(), 0, "m_SectorId", KF_TYPE_STATE, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize kfv_SectorId\n", k_source, __LINE__);
        return kFailure;
    }
    if (m_kfv_selected.init(match->context(), 0, "m_SelectedGUID", KF_TYPE_STATE, 0) != 0 ||
        m_kfv_state.init(match->context(), 0, "m_State", KF_TYPE_STATE, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize kfv_Score\n", k_source, __LINE__);
        return kFailure;
    }
    if (m_kfv_cmd_card.init(match->context(), 0, "Cmd Team Cards", KF_TYPE_COMMAND, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize m_kfv_cmd_card \n", k_source, __LINE__);
        return kFailure;
    }
    if (m_kfv_intimidation.init(match->context(), 0, "m_intimidatie", KF_TYPE_STATE, 0) != 0)
    {
        error_msg(" %s(%d) : error : could not intialize m_intimidatie \n", k_source, __LINE__);
        return kFailure;
    }
    for (int k = 0; k < kSlots; ++k)
    {
        if (m_players[k].init(this, first_footballer ? first_footballer + k : nullptr) != 0)
        {
            error_msg(" %s(%d) : error : could not initialize player <%d>\n", k_source, __LINE__, k);
            return 5002;
        }
        m_slots[k] = &m_players[k];
    }
    state = 1;
    reset();
    return 0;
}

int c_fb_team::release()
{
    state = 0;
    for (int k = 0; k < kFieldSlots; ++k)
    {
        debug_msg("Releasing <%s>\n", m_players[k].name.c_str());
        m_players[k].release();
    }
    return 0;
}

fb_player_network* c_fb_team::get_network() const
{
    return is_initialized() && m_match ? m_match->network() : nullptr;
}

int c_fb_team::start(float t)
{
    if (!is_initialized())
        return kFailure;
    for (int k = 0; k < kSlots; ++k)
    {
        c_fb_player* player = m_slots[k];
        if (!player)
            continue;
        player->start(t);
        if (k >= kFieldSlots && player->get_gfx_node())
            player->get_gfx_node()->set_visible(false);
    }
    return 0;
}

int c_fb_team::stop()
{
    if (!is_initialized())
        return 0;
    for (c_fb_player*& player : m_slots)
    {
        if (player)
            player->stop();
        player = nullptr;
    }
    m_kfv_cmd_card.clear();
    return reset();
}

int c_fb_team::reset()
{
    if (!is_initialized())
        return 0;
    m_kfv_sector.clear();
    m_kfv_play_mode.clear();
    m_kfv_play_direction.clear();
    m_kfv_tactic.clear();
    m_kfv_score.clear();
    m_kfv_selected.clear();
    m_kfv_state.clear();
    m_kfv_intimidation.clear();
    m_shootout_goals = 0;
    m_last_refresh_time = -1.0f;
    const float d = m_match->get_period_duration();
    set_selected_player(0.0f, d, m_players[1].get_id());
    set_score(0.0f, d, 0);
    set_state(0.0f, d, TEAM_STATE_START);
    set_tactic(0.0f, d, 0);
    set_play_mode(0.0f, d, 1);
    for (int k = 0; k < kSlots; ++k)
    {
        m_slots[k] = &m_players[k];
        m_players[k].reset_at(0.0f);
        m_players[k].set_ai(k == 0 ? FB_AI_KEEPER : FB_AI_FIELD);
    }
    return 0;
}

void c_fb_team::refresh_caches(float t)
{
    m_sector = get_sector_at(t);
    m_tactic = get_tactic_at(t);
    m_score = get_score_at(t);
    m_play_mode = get_play_mode_at(t);
    m_play_direction = get_play_direction_at(t);
    m_last_refresh_time = t;
}

void c_fb_team::run_again_after_ball_joined(float t)
{
    for (int i = 0; i < kFieldSlots; ++i)
        if (m_slots[i])
            m_slots[i]->run_again_after_ball_joined(t);
}

int c_fb_team::update(float t)
{
    if (!is_initialized())
        return 0;
    const int old_sector = m_sector;
    refresh_caches(t);
    m_selected_player = get_selected_player_at(t);
    m_state = get_state_at(t);
    const bool handled = is_sector_handled(t) != 0;
    for (auto& card : m_coach_cards)
        if (card)
            card->update(t);
    for (auto& card : m_medic_cards)
        if (card)
            card->update(t);
    process_card_command(t);
    kf_base_t* state_record = m_kfv_state.get_keyframe_at(t);
    const bool pending = state_record && !state_record->executed;
    const bool local = m_match->local_user_team() == m_team_index;
    for (int i = 0; i < kFieldSlots; ++i)
    {
        c_fb_player* player = m_slots[i];
        if (!player)
            continue;
        if (local)
        {
            if (m_state == TEAM_STATE_FORMATION && !handled && m_sector != old_sector &&
                (i > 0 || m_sector == FB_SECTOR_KICK_OFF || m_sector == FB_SECTOR_KICK_OFF_OTHER))
                player->issue_command(pcmdRun, t + m_match->context().g_command_lead_time,
                                      get_formation_position(i, m_sector), true);
            else if (m_state == TEAM_STATE_SIDELINE && pending)
            {
                player->issue_command(pcmdRun, t, get_lineup_point(i), true);
                state_record->executed = 1;
            }
        }
        if (player->update(t) != 0)
            return 5002;
    }
    mark_sector_handled(t);
    return 0;
}

// Timelines.

int c_fb_team::add_state(c_game_var& timeline, float start, float duration, int value)
{
    if (!is_initialized())
        return 0;
    kf_state_t* record = new kf_state_t(value);
    record->start = start;
    record->end = start + duration;
    if (timeline.add_keyframe(record) != 0)
    {
        delete record;
        return kFailure;
    }
    return 0;
}

int c_fb_team::state_value_at(c_game_var& timeline, float t, int none_value)
{
    const kf_base_t* k = is_initialized() ? timeline.get_keyframe_at(t) : nullptr;
    return k ? static_cast<const kf_state_t*>(k)->value : none_value;
}

int c_fb_team::get_sector_at(float t)
{
    return state_value_at(m_kfv_sector, t, 0);
}

int c_fb_team::set_sector(float start, float duration, int sector, bool update_cache)
{
    if (update_cache && is_initialized())
        m_sector = sector;
    return add_state(m_kfv_sector, start, duration, sector);
}

void c_fb_team::cancel_sectors_after(float t)
{
    if (is_initialized())
        m_kfv_sector.delete_starting_after(t);
}

int c_fb_team::mark_sector_handled(float t)
{
    kf_base_t* k = is_initialized() ? m_kfv_sector.get_keyframe_at(t) : nullptr;
    if (k)
        k->executed = 1;
    return 0;
}

int c_fb_team::is_sector_handled(float t)
{
    const kf_base_t* k = is_initialized() ? m_kfv_sector.get_keyframe_at(t) : nullptr;
    return k ? k->executed : 0;
}

int c_fb_team::get_tactic_at(float t)
{
    return state_value_at(m_kfv_tactic, t, 0);
}

int c_fb_team::set_tactic(float start, float duration, int index)
{
    return add_state(m_kfv_tactic, start, duration, index);
}

int c_fb_team::get_score_at(float t)
{
    return state_value_at(m_kfv_score, t, 0);
}

int c_fb_team::set_score(float start, float duration, int goals)
{
    if (is_initialized())
        m_score = goals;
    return add_state(m_kfv_score, start, duration, goals);
}

int c_fb_team::get_play_mode_at(float t)
{
    return state_value_at(m_kfv_play_mode, t, 1);
}

int c_fb_team::set_play_mode(float start, float duration, int mode)
{
    return add_state(m_kfv_play_mode, start, duration, mode);
}

int c_fb_team::get_play_direction_at(float t)
{
    return state_value_at(m_kfv_play_direction, t, m_team_index);
}

int c_fb_team::set_play_direction(float start, float duration, int direction)
{
    return add_state(m_kfv_play_direction, start, duration, direction);
}

int c_fb_team::get_selected_player_at(float t)
{
    return state_value_at(m_kfv_selected, t, 0);
}

int c_fb_team::set_selected_player(float start, float duration, int player_id)
{
    return add_state(m_kfv_selected, start, duration, player_id);
}

int c_fb_team::get_state_at(float t)
{
    return state_value_at(m_kfv_state, t, 0);
}

int c_fb_team::set_state(float start, float duration, int value)
{
    return add_state(m_kfv_state, start, duration, value);
}

int c_fb_team::set_intimidation(float start, float duration)
{
    return add_state(m_kfv_intimidation, start, duration, 1);
}

bool c_fb_team::is_intimidated_at(float t)
{
    const kf_base_t* k = is_initialized() ? m_kfv_intimidation.get_keyframe_at(t) : nullptr;
    return k && k->start <= t && t < k->end && static_cast<const kf_state_t*>(k)->value != 0;
}

// Players.

c_fb_player* c_fb_team::get_player(int index)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : team wasn't initialized\n", k_source, __LINE__);
        return nullptr;
    }
    return index >= 0 && index < kFieldSlots ? m_slots[index] : nullptr;
}

c_fb_player* c_fb_team::get_reserve(int index)
{
    if (!is_initialized() || index < 0 || index >= kSlots - kFieldSlots)
        return nullptr;
    return m_slots[kFieldSlots + index];
}

int c_fb_team::find_player_index(int player_id)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : team wasn't initialized\n", k_source, __LINE__);
        return -1;
    }
    for (int i = 0; i < kFieldSlots; ++i)
        if (m_slots[i] && m_slots[i]->get_id() == player_id)
            return i;
    return -1;
}

c_fb_player* c_fb_team::get_player_by_id(int player_id)
{
    if (!is_initialized() || player_id < 0)
        return nullptr;
    for (c_fb_player& player : m_players)
        if (player.get_id() == player_id)
            return &player;
    return nullptr;
}

int c_fb_team::get_reserve_slot(int player_id)
{
    if (!is_initialized())
        return -1;
    for (int r = 0; r < kSlots - kFieldSlots; ++r)
    {
        const c_fb_player* player = m_slots[kFieldSlots + r];
        if (player && player->get_id() == player_id)
            return r;
    }
    return -1;
}

c_fb_player* c_fb_team::find_reserve(int player_id)
{
    const int r = get_reserve_slot(player_id);
    return r < 0 ? nullptr : m_slots[kFieldSlots + r];
}

int c_fb_team::remove_player(int player_id)
{
    const int i = find_player_index(player_id);
    if (i < 0)
        return 0;
    c_fb_player* player = m_slots[i];
    player->stop();
    if (player->get_gfx_node())
        player->get_gfx_node()->set_visible(false);
    m_slots[i] = nullptr;
    return 0;
}

c_fb_player* c_fb_team::find_nearest(float t, const NiPoint3& point, int flags, bool formation, int sector)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : team wasn't initialized\n", k_source, __LINE__);
        return nullptr;
    }
    const int first = flags & FB_NEAREST_WITH_KEEPER ? 0 : 1;
    const int passes = flags & FB_NEAREST_FOURTH   ? 4
                       : flags & FB_NEAREST_THIRD  ? 3
                       : flags & FB_NEAREST_SECOND ? 2
                                                   : 1;
    int found[4] = {-1, -1, -1, -1};
    for (int pass = 0; pass < passes; ++pass)
    {
        int best = -1;
        float best_distance = 0.0f;
        for (int i = first; i < kFieldSlots; ++i)
        {
            if (!m_slots[i] || i == found[0] || i == found[1] || i == found[2])
                continue;
            const NiPoint3 at = formation ? get_formation_position(i, sector) : m_slots[i]->get_position_at(t);
            const float distance = distance_3d(at, point);
            // Only a strictly nearer player replaces the best: the lower slot wins a tie.
            if (best < 0 || distance < best_distance)
            {
                best = i;
                best_distance = distance;
            }
        }
        if (best < 0)
            return nullptr;
        found[pass] = best;
    }
    return m_slots[found[passes - 1]];
}

c_fb_player* c_fb_team::find_nearest_player(float t, const NiPoint3& point, int flags)
{
    return find_nearest(t, point, flags, false, 0);
}

c_fb_player* c_fb_team::find_nearest_to_formation(const NiPoint3& point, int flags)
{
    return find_nearest(0.0f, point, flags, true, m_sector);
}

c_fb_player* c_fb_team::find_nearest_to_sector_formation(int sector, const NiPoint3& point, int flags)
{
    return find_nearest(0.0f, point, flags, true, sector);
}

NiPoint3 c_fb_team::get_formation_position(int player_index, int sector)
{
    c_fb_field* field = is_initialized() && m_match ? m_match->get_field() : nullptr;
    if (!field || player_index < 0 || player_index >= kFieldSlots)
        return NiPoint3(0.0f, 0.0f, 0.0f);
    return field->get_tactic_position(m_tactic, player_index, sector, m_play_direction, m_play_mode);
}

NiPoint3 c_fb_team::get_formation_position_now(int player_index)
{
    return get_formation_position(player_index, m_sector);
}

NiPoint3 c_fb_team::refresh_and_get_formation_position(float t, int player_index)
{
    if (is_initialized())
        refresh_caches(t);
    return get_formation_position_now(player_index);
}

NiPoint3 c_fb_team::get_lineup_point(int player_index)
{
    if (!is_initialized())
        return NiPoint3(0.0f, 0.0f, 0.0f);
    return NiPoint3(-36.0f, static_cast<float>((1 - 2 * m_team_index) * (11 - player_index)), 0.0f);
}

// Substitutions.

void c_fb_team::set_club(c_account_data* club, const c_tactic* tactic)
{
    m_club = club;
    m_club_tactic = tactic;
}

int c_fb_team::use_substitution()
{
    if (m_substitutions_left > 0)
        --m_substitutions_left;
    return m_substitutions_left;
}

bool c_fb_team::substitute(float t, int outgoing_id, int incoming_id)
{
    if (!is_initialized() || !m_match)
        return false;
    const int reserve = get_reserve_slot(incoming_id);
    if (reserve < 0)
    {
        error_msg("(%d) Changing player %d with unknown removed reserve\n", __LINE__, outgoing_id);
        return false;
    }
    const int slot = find_player_index(outgoing_id);
    if (slot < 0)
        return true;
    c_fb_player* outgoing = m_slots[slot];
    c_fb_player* incoming = m_slots[kFieldSlots + reserve];
    m_slots[slot] = incoming;
    m_slots[kFieldSlots + reserve] = nullptr;

    // The newcomer comes on where the outgoing player's commands due by then leave him, whichever
    // of the two this client's frame updates first.
    outgoing->run_commands_due_by(t);
    const NiPoint3 position = outgoing->get_position_at(t);
    c_fb_ball* ball = m_match->get_ball();
    if (ball && ball->get_owner_at(t) == outgoing_id)
        ball->add_command_set_player(t, incoming_id, true);
    outgoing->set_bonus_state(t, 0.5f, 0);
    outgoing->clear_condition(t, COND_ALL);

    // The club's line-up follows: the field place and the bench place swap their players.
    c_squad_player* record = incoming->get_squad();
    if (m_club)
    {
        c_squad_player* bench = m_club->lineup.player_at(kFieldSlots + reserve);
        c_squad_player* field = m_club->lineup.player_at(slot);
        m_club->lineup.place_player(slot, bench);
        m_club->lineup.place_player(kFieldSlots + reserve, field);
        if (bench)
            record = bench;
    }
    if (record)
        incoming->setup_properties_from_squad(record, m_club_tactic, 1.0f);
    // The shirt texture of the newcomer is chosen by the match application.
    if (incoming->get_gfx_node())
        incoming->get_gfx_node()->set_visible(true);

    incoming->issue_command(pcmdIdle, t, position, false);
    m_match->substituted(m_team_index, outgoing_id, incoming_id, t);

    if (m_substitute_bonus_pending)
    {
        m_substitute_bonus_pending = 0;
        const c_fb_card* card = m_match->get_card(20006);
        const float b = card ? card->bonus[FB_CARD_DURATION] : 0.0f;
        if (card && b > 0.0f)
        {
            incoming->set_bonus_state(t, b, card->power_level);
            if (card->side_effect >= 4 && card->side_effect <= 13)
                incoming->set_conditions(t, b, card->side_effect);
            for (int k = 0; k < PROP_COUNT; ++k)
                if (card->bonus[k] != 0.0f)
                    incoming->add_property_effect(t, k, b, card->bonus[k], card->bonus[k]);
        }
    }
    return true;
}

// Team card commands.

int c_fb_team::squad_id_of(int player_id)
{
    c_fb_player* player = m_match ? m_match->get_player(player_id) : nullptr;
    return player ? player->get_squad_id() : -1;
}

int c_fb_team::AddCardCommand(float t, int card_id, int team_index, int first_id, int second_id, bool quiet,
                              bool send)
{
    fb_player_network* network = get_network();
    if (!is_initialized() || !network)
        return kFailure;
    const kf_base_t* found = m_kfv_cmd_card.get_keyframe_at(t);
    if (found && found->start == t)
    {
        const kf_team_card_command held(*static_cast<const kf_cmd_t*>(found));
        if (held.card_id() == card_id && held.first_id() == first_id && held.team_index() == team_index &&
            held.second_id() == second_id && held.quiet() == quiet)
        {
            error_msg(" %s(%d) : error : AddCardCommand called twice with EXCACT same paramters!\n", k_source,
                      __LINE__);
            return 0;
        }
    }
    kf_cmd_t* record = kf_team_card_command::make(t, card_id, team_index, first_id, second_id, quiet);
    if (m_kfv_cmd_card.add_keyframe(record) != 0)
    {
        delete record;
        return kFailure;
    }
    if (send)
        network->send_team_card_command(fb_team_card_message{card_id, team_index, first_id, second_id, t,
                                                             squad_id_of(first_id), squad_id_of(second_id),
                                                             quiet ? 1 : 0});
    // Unless quiet, the match shows the card.
    if (!quiet && m_match)
        m_match->team_card_played(*this, card_id, first_id, second_id, t);
    return 0;
}

int c_fb_team::process_card_command(float t)
{
    // Every record of this side due by t that has not run runs, in start order, also one a later
    // record followed into the timeline before this client's next frame.
    for (int i = 0; i < m_kfv_cmd_card.count(); ++i)
    {
        kf_base_t* found = m_kfv_cmd_card.get(i);
        if (found->start > t)
            break;
        if (found->executed)
            continue;
        kf_cmd_t& record = *static_cast<kf_cmd_t*>(found);
        const kf_team_card_command command(record);
        if (command.team_index() != m_team_index || record.command != KF_TEAM_CARD_COMMAND)
            continue;
        record.executed = 1;
        if (command.card_id() == FB_CARD_SUBSTITUTION)
            substitute(record.start, command.first_id(), command.second_id());
        else
        {
            const bool own = m_match->local_user_team() == m_team_index;
            fb_apply_team_card_command(*this, record, own);
            m_match->apply_team_card(*this, record, own);
        }
        // What it ran may have written to the timeline: walk it again from the start.
        i = -1;
    }
    return 0;
}

int c_fb_team::restore_card_conditions_after(float t)
{
    if (!is_initialized() || !m_match)
        return kFailure;
    // A stop at t, entered here after a card due later had run (the stop found in the frame
    // the card fell due, or from a message that arrived after), cleared the card's conditions;
    // on a client that ran the card after the stop they hold.
    const bool own = m_match->local_user_team() == m_team_index;
    for (int i = 0; i < m_kfv_cmd_card.count(); ++i)
    {
        const kf_base_t* found = m_kfv_cmd_card.get(i);
        if (found->start <= t || !found->executed)
            continue;
        const kf_cmd_t& record = *static_cast<const kf_cmd_t*>(found);
        const kf_team_card_command command(record);
        if (command.team_index() == m_team_index && record.command == KF_TEAM_CARD_COMMAND &&
            command.card_id() != FB_CARD_SUBSTITUTION)
            fb_restore_team_card_conditions(*this, record, own);
    }
    return 0;
}

// The club's team cards.

namespace
{
CAppRCPtr<c_fb_team_card> make_team_card(fb_team_match* match, c_fb_team* team, int card_id, int uses)
{
    c_fb_card* card = match ? const_cast<c_fb_card*>(match->get_card(card_id)) : nullptr;
    if (!card)
        return CAppRCPtr<c_fb_team_card>();
    CAppRCPtr<c_fb_team_card> team_card(new c_fb_team_card(card));
    team_card->set_team(team);
    team_card->set_uses(uses);
    return team_card;
}
} // namespace

int c_fb_team::add_coach_card(int coach_number)
{
    m_coach_cards.push_back(coach_number > 0
                                ? make_team_card(m_match, this, FB_CARD_COACH_BASE + coach_number, 1)
                                : CAppRCPtr<c_fb_team_card>());
    int filled = 0;
    for (const auto& card : m_coach_cards)
        if (card)
            ++filled;
    return filled;
}

int c_fb_team::add_medic_card(int medic_number, int count)
{
    m_medic_cards.push_back(medic_number > 0
                                ? make_team_card(m_match, this, FB_CARD_MEDIC_BASE + medic_number, count)
                                : CAppRCPtr<c_fb_team_card>());
    return 0;
}

void c_fb_team::release_team_cards()
{
    m_coach_cards.clear();
    m_medic_cards.clear();
}

CAppRCPtr<c_fb_team_card> c_fb_team::find_team_card(int card_id) const
{
    for (const auto* list : {&m_coach_cards, &m_medic_cards})
        for (const auto& card : *list)
            if (card && card->get_card() && card->get_card()->id == card_id)
                return card;
    return CAppRCPtr<c_fb_team_card>();
}
