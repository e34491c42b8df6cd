// Card commands of a footballer: cards played on him and the news of the opponents' cards,
// both in his "Cmd Cards" timeline; and his overall rating.
#include "libs/match_engine/player/c_fb_player.h"

#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/player/fb_team_match.h"

#include "libs/foundation/system/QNVResult.h"

namespace
{
const char* const k_source = "libs/match_engine/Fb_Player";

// The card record starting exactly at t with that card, target and value, or none.
bool same_card_record(c_game_var& timeline, float t, int command, int card_id, int target_id, float value,
                      bool compare_value)
{
    const kf_base_t* found = timeline.get_keyframe_at(t);
    if (!found || found->start != t)
        return false;
    const kf_cmd_t& k = *static_cast<const kf_cmd_t*>(found);
    return k.command == command && k.args[PCMD_WORD_CARD_ID] == card_id &&
           k.args[PCMD_WORD_TARGET_ID] == target_id &&
           (!compare_value || pcmd_float(k, PCMD_WORD_VALUE) == value);
}
} // namespace

int c_fb_player::add_card_record(int command, float t, int card_id, int target_id, float value)
{
    kf_cmd_t* record = new kf_cmd_t(command);
    record->start = t;
    record->end = t + kCardRecordLength;
    // A record written after a later one (it came over the network late) ends where that one
    // starts, as it would had it come first: the later one is not pushed back.
    const int next = m_kfv_cmd_card.find_first_after(t);
    if (next >= 0 && m_kfv_cmd_card.get(next)->start < record->end)
        record->end = m_kfv_cmd_card.get(next)->start;
    record->args[PCMD_WORD_CARD_ID] = card_id;
    record->args[PCMD_WORD_TARGET_ID] = target_id;
    pcmd_set_float(*record, PCMD_WORD_VALUE, value);
    if (m_kfv_cmd_card.add_keyframe(record) != 0)
    {
        delete record;
        return kFailure;
    }
    return 0;
}

int c_fb_player::AddCardCommand(float t, int card_id, int target_id, int play, bool send)
{
    const bool stop = play == PCARD_STOP;
    if (!is_initialized())
        return kFailure;
    // Cards reach the other side's players too (duels decided here), so this only logs.
    if (refuses_send(send))
        error_msg("(%d): Sending an opponent (%d) card command %d, stop=%d\n", __LINE__, m_id, card_id,
                  stop ? 1 : 0);
    // Void within the opening of a state prepared here: its preparation deleted those written
    // before it, so one written or arriving after it goes too, on both clients alike.
    fb_team_match* match = get_match();
    if (match && match->voiding_state_start(t) >= 0.0f)
        return 0;
    const float value = static_cast<float>(play);
    if (same_card_record(m_kfv_cmd_card, t, pcmdCard, card_id, target_id, value, true))
    {
        error_msg(" %s(%d) : error : AddCardCommand called twice with EXCACT same paramters!\n", k_source,
                  __LINE__);
        return 0;
    }
    if (add_card_record(pcmdCard, t, card_id, target_id, value) != 0)
        return kFailure;
    if (!m_network)
        return kFailure;
    if (send)
        m_network->send_card_command(fb_player_card_message{t, card_id, m_id, target_id, play});
    if (card_id < 1000 && !stop && match)
        match->card_played(*this, card_id, t);
    return 0;
}

bool c_fb_player::awaits_card_command(float t, int card_id)
{
    const kf_base_t* found = is_initialized() ? m_kfv_cmd_card.get_keyframe_at(t) : nullptr;
    return found && found->start == t && !found->executed &&
           static_cast<const kf_cmd_t*>(found)->command == pcmdCard &&
           static_cast<const kf_cmd_t*>(found)->args[PCMD_WORD_CARD_ID] == card_id;
}

int c_fb_player::AddSendInfoCommand(float t, int info_id, int target_id, bool send)
{
    if (!is_initialized() || !m_network)
        return kFailure;
    // Void within the opening of a state prepared here, as a card record is.
    fb_team_match* match = get_match();
    if (match && match->voiding_state_start(t) >= 0.0f)
        return 0;
    if (same_card_record(m_kfv_cmd_card, t, pcmdInfo, info_id, target_id, 0.0f, false))
    {
        error_msg(" %s(%d) : error : AddSendInfoCommand called twice with EXCACT same paramters!\n", k_source,
                  __LINE__);
        return 0;
    }
    // The sender writes the news as the receiver does: a record on one client only would clip
    // the card records around it there alone.
    if (send)
        m_network->send_info_command(fb_player_card_message{t, info_id, m_id, target_id, 0});
    return add_card_record(pcmdInfo, t, info_id, target_id, 0.0f);
}

void c_fb_player::play_card_record(c_fb_player_card& card, c_fb_player* target, const kf_base_t& k, int play)
{
    m_effect_journal.begin_play(k.start, -1);
    if (target)
        card.play(k.start, target, play);
    else
        card.play_untargeted(k.start);
    m_effect_journal.end_play();
}

void c_fb_player::keep_for_undo(c_game_var& timeline)
{
    if (!m_writing_effects_again)
        m_effect_journal.keep(timeline);
}

void c_fb_player::begin_effect_write(const fb_effect_write& write)
{
    if (m_effect_depth++ == 0 && !m_writing_effects_again)
        m_effect_journal.note(write);
}

void c_fb_player::begin_state_entry(float t, int state)
{
    m_effect_journal.begin_play(t, state);
}

void c_fb_player::end_state_entry()
{
    m_effect_journal.end_play();
}

void c_fb_player::undo_plays_after(float t)
{
    // A card's record after t goes with the deletion; a state's entry, once another state holds
    // its start.
    fb_team_match* match = get_match();
    const auto gone = [match](float start, int state) { return state < 0 || !match || match->get_state_at(start) != state; };
    std::vector<fb_effect_write> again;
    if (!m_effect_journal.take_plays_after(t, gone, again))
        return;
    m_writing_effects_again = true;
    for (const fb_effect_write& write : again)
        write_effect_again(write);
    m_writing_effects_again = false;
}

void c_fb_player::write_effect_again(const fb_effect_write& w)
{
    switch (w.kind)
    {
        case EFFECT_BONUS: set_bonus_state(w.t, w.duration, w.which); break;
        case EFFECT_CONDITIONS: set_conditions(w.t, w.duration, w.which); break;
        case EFFECT_PROPERTY: add_property_effect(w.t, w.which, w.duration, w.from, w.to); break;
        case EFFECT_CLEAR_CONDITION: clear_condition(w.t, w.which); break;
        case EFFECT_MOVE_CONDITION: move_condition(w.from, w.t, w.t + w.duration, w.which); break;
        case EFFECT_TRIM: m_effect_journal.trim_kept(w.t); break;
        default: break;
    }
}

void c_fb_player::delete_card_records_after(float t)
{
    m_kfv_cmd_card.delete_from(t);
    // The record left last ends where it was written to end: a later one the deletion took had
    // cut it, on this client alone when the other never wrote that one.
    const int n = m_kfv_cmd_card.count();
    kf_base_t* last = n > 0 ? m_kfv_cmd_card.get(n - 1) : nullptr;
    if (last && last->end < last->start + kCardRecordLength)
        last->end = last->start + kCardRecordLength;
}

float c_fb_player::get_overall_rating()
{
    fb_team_match* match = get_match();
    const float t = match ? match->current_time() : 0.0f;
    return (get_stealth_at(t) + get_shoot_at(t) + get_speed_at(t) + get_defense_at(t) + get_attack_at(t) +
            m_start_stamina) /
           6.0f;
}
