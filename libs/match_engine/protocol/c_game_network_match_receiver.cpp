#include "libs/match_engine/protocol/c_game_network_match_receiver.h"

#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/protocol/fb_protocol_ids.h"

#include <algorithm>
#include <vector>

namespace
{
const int kNoCard = 0xFFFF;
const int kNoPlayer = 0xFF;
const int kNoOwner = 255;

int travelled_id(int value, int none)
{
    return value == none ? -1 : value;
}

NiPoint3 on_ground(const NiPoint3& p)
{
    return NiPoint3(p.x, p.y, 0.0f);
}

// Commands a received write deletes although its sender wrote them after it, put back once it
// is written. Two cases, which may come together: the command arrives after a state beginning
// within it was prepared here (on the sender that preparation came later, kept its own commands
// and cut this one at the state's start): what this client wrote from the state's start on
// (from cut); not the travelling ones, which arrived before it, so its sender wrote them before
// it and its write deleted them there (a stand after a step, replaced by a later stand before
// the state was known). Or it starts with a state that deletes the commands after it, prepared
// here yet or not (the sender wrote it in that preparation, and put back its travelling
// commands from after the opening afterwards): those travelling commands (from travelled_from).
class commands_kept_through_write
{
public:
    commands_kept_through_write(c_fb_match& match, c_fb_player& player, float written_start, float cut,
                                float travelled_from)
        : m_player(player)
    {
        // Run again once put back: the written command, which starts before them, moves the
        // player from its own start when it runs, over what they wrote.
        if (cut >= 0.0f)
        {
            // Not the stand a frame of this client wrote where the command the written one cuts
            // used to end (a long frame saw it end before the cutting command arrived): on the
            // sender that command never ended there, the written one deleted it first.
            const kf_base_t* cutting = player.command_timeline().get_keyframe_at(written_start);
            const float uncut_end =
                cutting && cutting->start < written_start && written_start < cutting->end ? cutting->end : -1.0f;
            m_kept = player.commands_to_run_again_from(
                cut,
                [cut, uncut_end](const kf_cmd_t& k)
                {
                    const bool stand_at_uncut_end =
                        k.command == pcmdIdle && k.user == 0 && k.start == uncut_end && k.start > cut;
                    return k.user != PCMD_USER_TRAVELLED && !stand_at_uncut_end;
                });
            // A stand kept here was written after the command the received one cut, facing as
            // that one left the player; so was a throw-in's place, which keeps his facing.
            for (kf_cmd_t& k : m_kept)
                if (k.command == pcmdIdle ||
                    (k.command == pcmdPlace && match.get_state_at(k.start) == MATCH_STATE_THROW_IN))
                    k.user = PCMD_USER_REFACE;
        }
        if (travelled_from >= 0.0f)
        {
            for (const kf_cmd_t& k : player.commands_to_run_again_from(
                     travelled_from, [](const kf_cmd_t& k) { return k.user == PCMD_USER_TRAVELLED; }))
                m_kept.push_back(k);
            std::stable_sort(m_kept.begin(), m_kept.end(),
                             [](const kf_cmd_t& a, const kf_cmd_t& b) { return a.start < b.start; });
        }
    }
    commands_kept_through_write(const commands_kept_through_write&) = delete;
    commands_kept_through_write& operator=(const commands_kept_through_write&) = delete;
    ~commands_kept_through_write()
    {
        for (const kf_cmd_t& k : m_kept)
        {
            // A run to a restart's place this client planned from where the player was then:
            // planned again from where the written command leaves him, as its sender planned it.
            if (k.command == pcmdRun && k.user == 0)
                m_player.issue_command(pcmdRun, k.start, pcmd_point(k, PCMD_WORD_TO), false);
            else
                m_player.put_back_command(k);
        }
    }

private:
    c_fb_player& m_player;
    std::vector<kf_cmd_t> m_kept;
};

// Whether the command is a run cutting an approach or a marking run at its start: what a
// state's preparation writes for the player there (he ends it at his target). Its sender may
// have written it in the preparation of a state at that start not yet written here.
bool cuts_approach(c_fb_player& player, int command, float start)
{
    const int cut = player.get_command_at(start);
    return command == pcmdRun && (cut == pcmdApproach || cut == pcmdMark);
}

// Writes a received player command. One starting within an effect on the player is refused,
// as the effect deleted it on its sender, unless a stop not yet prepared here begins before the
// effect: the sender's preparation deleted the effect first (a failed steal's fall written for
// after the whistle, a run to the sideline sent after it). One for the opening of a state prepared here is
// void, as the sender's preparation deleted it (the command it cut still ends there); one from
// before a state prepared here is cut at its start.
template <typename Write>
void write_received(c_fb_match& match, c_fb_player& player, int command, float start, Write write)
{
    const float effect = player.effect_start_at(start);
    if (effect >= 0.0f && !match.stop_to_prepare_before(effect))
        return;
    const float voided_by = match.voiding_state_start(start);
    if (voided_by >= 0.0f)
    {
        player.end_command_cut_by_void(start, voided_by);
        return;
    }
    const float cut = match.prepared_cut_after(start);
    const bool with_state = match.cutting_state_starts_at(start);
    if (cut < 0.0f && !with_state && cuts_approach(player, command, start))
        match.note_travelling_deleted_by(player, start);
    {
        const commands_kept_through_write kept(match, player, start, cut,
                                               with_state ? start + PCMD_VOID_OPENING : -1.0f);
        write(player);
        player.mark_received_command(start);
    }
    // Read once the kept commands are back: a join at a state's start (a kick-off's taker on his
    // spot) takes the place that state's command gives him, not the written command's.
    match.ball().reread_joins_of(player.get_id(), start, player.get_command_end_at(start));
    // The ball moves with the player holding it: what the others read of it since ran here
    // without his command, and runs again as after a join told late.
    const float now = match.current_time();
    if (start < now && match.ball().held_by_within(player.get_id(), start, now))
        match.run_again_after_ball_joined(start);
    match.move_effects_read_after(player, start);
}
} // namespace

bool c_game_network_match_receiver::match_ready() const
{
    return m_match.is_initialized() && m_match.is_running();
}

c_fb_team* c_game_network_match_receiver::team(int index) const
{
    return m_match.is_initialized() ? m_match.get_team(index) : nullptr;
}

c_fb_player* c_game_network_match_receiver::player(int player_id) const
{
    return match_ready() ? m_match.get_player(player_id) : nullptr;
}

int c_game_network_match_receiver::local_team() const
{
    return m_match.local_user_team();
}

int c_game_network_match_receiver::player_team(int player_id) const
{
    for (int i = 0; i < 2; ++i)
        if (c_fb_team* side = team(i))
            if (side->get_player_by_id(player_id))
                return i;
    return -1;
}

int c_game_network_match_receiver::squad_player_id(int player_id) const
{
    return m_match.is_initialized() ? m_match.squad_player_id(player_id) : player_id;
}

int c_game_network_match_receiver::shootout_goals(int index) const
{
    c_fb_team* side = team(index);
    return side ? side->get_shootout_goals() : 0;
}

int c_game_network_match_receiver::substitutions_left(int index) const
{
    c_fb_team* side = team(index);
    return side ? side->get_substitutions_left() : 0;
}

bool c_game_network_match_receiver::match_status_at(float time, fb_match_status& status) const
{
    if (!match_ready())
        return false;
    status.state = m_match.get_state_at(time);
    status.score0 = team(0)->get_score_at(time);
    status.score1 = team(1)->get_score_at(time);
    const int owner = m_match.ball().get_owner_at(time);
    status.ball_owner = owner >= 0 ? owner : kNoOwner;
    return true;
}

float c_game_network_match_receiver::real_clock_time() const
{
    return m_clock.current_real_time();
}

bool c_game_network_match_receiver::add_player_command(const fb_player_command_message& m)
{
    c_fb_player* p = player(m.player_id);
    if (!p)
        return false;
    write_received(m_match, *p, m.command, m.start,
                   [&](c_fb_player& player) {
                       player.add_command(m.command, m.start, m.end, m.facing, on_ground(m.from),
                                          on_ground(m.to), false);
                   });
    return true;
}

bool c_game_network_match_receiver::add_targeted_command(const fb_player_command_message& m)
{
    c_fb_player* p = player(m.player_id);
    if (!p)
        return false;
    write_received(
        m_match, *p, m.command, m.start,
        [&](c_fb_player& player)
        { player.add_targeted_command(m.command, m.start, m.end, m.facing, m.from, m.to, m.value, false); });
    return true;
}

bool c_game_network_match_receiver::add_player_card(float time, int card_id, int player_id, int target_id,
                                                    int play)
{
    c_fb_player* p = player(player_id);
    if (!p)
        return false;
    p->AddCardCommand(time, card_id, travelled_id(target_id, kNoPlayer), play, false);
    return true;
}

bool c_game_network_match_receiver::add_player_info(float time, int info_id, int player_id, int target_id)
{
    c_fb_player* p = player(player_id);
    if (!p)
        return false;
    p->AddSendInfoCommand(time, info_id, travelled_id(target_id, kNoPlayer), false);
    return true;
}

bool c_game_network_match_receiver::add_team_card(float time, int card_id, int index, int first_id,
                                                  int second_id, bool stop)
{
    c_fb_team* side = match_ready() ? team(index) : nullptr;
    if (!side)
        return false;
    // No player (-1) travels as 255: the record must read as the sender's.
    side->AddCardCommand(time, card_id, index, travelled_id(first_id, kNoPlayer),
                         travelled_id(second_id, kNoPlayer), stop, false);
    return true;
}

bool c_game_network_match_receiver::set_ball_owner(float time, int travelled_owner)
{
    if (!match_ready() || !m_match.ball().is_initialized())
        return false;
    // A free ball travels as the byte of its -1.
    const int player_id = travelled_id(travelled_owner, kNoOwner);
    // The ball made free at an instant where a holder was placed here already (a shoot-out's
    // next taker, placed by the shooter's client) came before the placement on its sender:
    // the release is over within that instant, as there.
    if (player_id == FB_BALL_FREE && m_match.ball().places_holder_at(time))
        return true;
    // The deciding client wrote the owner once every player's commands due by its time had
    // run there (its frame runs them before the duels), with what they write to the ball
    // before it: the holder's receive's blend, or another player's receive still on its way
    // to the ball. They run here first too, in the frame's order: written after the owner, a
    // blend would delete it.
    for (int index = 0; index < 2; ++index)
        if (c_fb_team* side = team(index))
            for (int k = 0; k < c_fb_team::kFieldSlots; ++k)
                if (c_fb_player* each = side->get_player(k))
                    each->run_commands_due_by(time);
    // So had the ball's own commands due by then (a kick's launch at that very instant): the
    // owner written at the start of one not yet run here would take its place unrun.
    m_match.ball().handle_commands(time);
    m_match.ball().set_owner(time, player_id, false);
    return true;
}

bool c_game_network_match_receiver::select_player(float time, int index, int player_id)
{
    c_fb_team* side = match_ready() ? team(index) : nullptr;
    if (!side)
        return false;
    side->set_selected_player(time, m_match.get_period_duration(), player_id);
    return true;
}

bool c_game_network_match_receiver::add_goal(float time, int index, int scorer_id, int score, int other_score)
{
    if (!match_ready())
        return false;
    m_match.add_command_goal(time, index, scorer_id, score, other_score, false);
    return true;
}

bool c_game_network_match_receiver::add_position_command(int id, float time, int index,
                                                         const NiPoint3& position)
{
    if (!match_ready())
        return false;
    switch (id)
    {
        case MSG_OFF_FIELD: m_match.add_command_off_field(time, index, position, false); return true;
        case MSG_CORNER: m_match.add_command_corner(time, index, position, false); return true;
        case MSG_GOAL_KICK: m_match.add_command_goal_kick(time, index, position, false); return true;
        case MSG_KEEPER_HAS_BALL:
            m_match.add_command_keeper_has_ball(time, index, position, false);
            return true;
        default: return false;
    }
}

bool c_game_network_match_receiver::add_play(float time)
{
    if (!match_ready())
        return false;
    m_match.add_command_play(time, false);
    return true;
}

bool c_game_network_match_receiver::add_penalty(float time, int index)
{
    if (!match_ready())
        return false;
    m_match.add_command_penalty(time, index, false);
    return true;
}

bool c_game_network_match_receiver::add_penalty_shot_taken(float time, int index)
{
    if (!match_ready())
        return false;
    m_match.add_command_penalty_shot_taken(time, index, false);
    return true;
}

bool c_game_network_match_receiver::add_conflict_resolved(const fb_conflict_message& c)
{
    if (!match_ready())
        return false;
    // A record already held is refused (and logged) by the match; the package goes on.
    m_match.add_command_conflict_resolved(c.time, c.conflict_type, travelled_id(c.card_id, kNoCard),
                                          travelled_id(c.acting_player_id, kNoPlayer),
                                          travelled_id(c.other_player_id, kNoPlayer), c.point_a, c.point_b,
                                          c.outcome, c.extra, false);
    // Due already: applied now, at its own start, before what its sender sent after it.
    if (!(c.time > m_match.current_time()))
        m_match.apply_conflict_result(m_match.current_time());
    return true;
}

bool c_game_network_match_receiver::add_offence(float time, int player_id, const NiPoint3& position,
                                                int offence_type)
{
    if (!match_ready())
        return false;
    m_match.add_command_offence(time, player_id, position, offence_type, false);
    return true;
}

bool c_game_network_match_receiver::add_end_game(float time, int reason)
{
    if (!match_ready())
        return false;
    m_match.add_command_end_game(time, reason, false);
    return true;
}

bool c_game_network_match_receiver::set_turn_team(float time, int index)
{
    if (!match_ready())
        return false;
    m_match.set_turn_team(time, index, false);
    return true;
}

bool c_game_network_match_receiver::add_end_match(float time, int first, int second)
{
    if (!match_ready())
        return false;
    m_match.add_command_end_match(time, first, second, false);
    return true;
}

bool c_game_network_match_receiver::add_end_period(float time)
{
    if (!match_ready())
        return false;
    m_match.add_command_end_period(time);
    return true;
}

bool c_game_network_match_receiver::set_remote_time(float sequence, float clock_value)
{
    if (!m_clock.is_initialized())
        return false;
    m_clock.set_remote_time(sequence, clock_value);
    return true;
}

bool c_game_network_match_receiver::start_clock_and_script()
{
    if (!m_clock.is_initialized() || !match_ready())
        return false;
    m_clock.restart(0.0f);
    m_clock.set_synchronising(true);
    m_match.start_script(0.0f);
    return true;
}

void c_game_network_match_receiver::show_message(const char* text)
{
    m_last_message = text ? text : "";
}
