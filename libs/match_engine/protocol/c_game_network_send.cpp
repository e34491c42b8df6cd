// The senders: each hands its values to the one writer, which packs them by the sub-message's
// row of the table (fb_protocol_ids.h) while the network is initialised and the link is up;
// some send the text for the server that goes with it.
#include "libs/match_engine/protocol/c_game_network.h"

#include "libs/match_engine/protocol/fb_match_transport.h"
#include "libs/match_engine/protocol/fb_wire.h"

#include <cstdio>
#include <cstring>

namespace
{
const int kMedicFirst = 10000;
const int kMedicLast = 19999;
// Room for the largest payload of the table.
const int kPayloadCapacity = 64;
} // namespace

bool c_game_network::can_send() const
{
    return is_initialized() && m_link_state == LINK_UP;
}

bool c_game_network::write_sub_message(int id, std::initializer_list<fb_wire_value> values)
{
    if (!can_send())
        return false;
    const fb_sub_message_row* row = fb_sub_message_row_of(id);
    unsigned char payload[kPayloadCapacity];
    const int size = row ? fb_write_fields(payload, kPayloadCapacity, row->fields, values) : -1;
    if (size < 0)
    {
        error_msg("(%d) sub-message %d: the values do not fit its fields\n", __LINE__, id);
        return false;
    }
    return add_sub_message(id, payload, size);
}

bool c_game_network::may_send_card(int id, float time, int card_id, int player_id, int target_id) const
{
    if (!can_send())
        return false;
    if (owns_player(player_id))
        return true;
    error_msg("[* T%d - <FAILED> NOT Sending %s message card id %d, GUID %d, target GUID %d, time %5.2f.\n",
              m_receiver->local_team(), fb_sub_message_row_of(id)->sender, card_id, player_id, target_id,
              static_cast<double>(time));
    return false;
}

bool c_game_network::send_text(int type, const char* text)
{
    if (!can_send() || !m_transport)
        return false;
    return m_transport->send(type, text, static_cast<int>(std::strlen(text)));
}

void c_game_network::send_command(const fb_player_command_message& message)
{
    send_player_command(message);
}

void c_game_network::send_targeted_command(const fb_player_command_message& message)
{
    send_player_targeted_command(message);
}

void c_game_network::send_card_command(const fb_player_card_message& message)
{
    send_cmd_card(message.t, message.card_id, message.player_id, message.target_id, message.play);
}

void c_game_network::send_info_command(const fb_player_card_message& message)
{
    send_info(message.t, message.card_id, message.player_id, message.target_id);
}

// The squad numbers do not travel: the receiver finds the players by their ids. The quiet
// flag travels as the stop byte.
void c_game_network::send_team_card_command(const fb_team_card_message& message)
{
    send_team_card(message.t, message.card_id, message.team_index, message.first_id, message.second_id,
                   message.quiet != 0);
}

bool c_game_network::send_player_command(const fb_player_command_message& message)
{
    if (!can_send() || !owns_player(message.player_id))
        return false;
    return write_sub_message(MSG_PLAYER_COMMAND,
                             {message.from.x, message.from.y, message.to.x, message.to.y, message.start,
                              message.end, message.facing, message.command, message.player_id});
}

bool c_game_network::send_player_targeted_command(const fb_player_command_message& message)
{
    if (!can_send() || !owns_player(message.player_id))
        return false;
    return write_sub_message(MSG_PLAYER_TARGETED_COMMAND,
                             {message.from, message.to, message.start, message.end, message.facing,
                              message.value, message.command, message.player_id});
}

bool c_game_network::send_cmd_card(float time, int card_id, int player_id, int target_id, int play)
{
    return may_send_card(MSG_PLAYER_CARD, time, card_id, player_id, target_id) &&
           write_sub_message(MSG_PLAYER_CARD, {time, card_id, player_id, target_id, play});
}

bool c_game_network::send_info(float time, int info_id, int player_id, int target_id)
{
    return may_send_card(MSG_PLAYER_INFO, time, info_id, player_id, target_id) &&
           write_sub_message(MSG_PLAYER_INFO, {time, info_id, player_id, target_id});
}

bool c_game_network::send_team_card(float time, int card_id, int team, int first_id, int second_id, bool stop)
{
    if (!can_send())
        return false;
    if (card_id >= kMedicFirst && card_id <= kMedicLast)
    {
        char text[32];
        std::snprintf(text, sizeof text, "boost=%d", card_id - kMedicFirst);
        send_text(MSG_TEXT_BOOST, text);
    }
    return write_sub_message(MSG_TEAM_CARD, {time, card_id, team, first_id, second_id, stop ? 1 : 0});
}

void c_game_network::send_clock_sample(float sequence, float game_time)
{
    write_sub_message(MSG_CLOCK_SYNC, {sequence, game_time});
}

bool c_game_network::send_ball_owner(float time, int player_id)
{
    return send_team_byte(MSG_BALL_OWNER, time, player_id);
}

bool c_game_network::send_clock_handshake(int id)
{
    if (!can_send())
        return false;
    return write_sub_message(id, {m_receiver->real_clock_time(), 0u});
}

bool c_game_network::send_clock_start()
{
    return send_clock_handshake(MSG_CLOCK_START);
}

bool c_game_network::send_clock_start_ack()
{
    return send_clock_handshake(MSG_CLOCK_START_ACK);
}

bool c_game_network::send_goal(float time, int scorer_id, int team, int score, int other_score)
{
    if (!write_sub_message(MSG_GOAL, {time, scorer_id, team, score, other_score}))
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "id=%d;team=%d;", m_receiver->squad_player_id(scorer_id), team + 1);
    send_text(MSG_TEXT_GOAL, text);
    return true;
}

bool c_game_network::send_play(float time)
{
    return send_team_byte(MSG_PLAY, time, 0);
}

bool c_game_network::send_position_command(int id, float time, int team, const NiPoint3& position)
{
    return write_sub_message(id, {time, position, team});
}

bool c_game_network::send_off_field(float time, int team, const NiPoint3& position)
{
    return send_position_command(MSG_OFF_FIELD, time, team, position);
}

bool c_game_network::send_corner(float time, int team, const NiPoint3& position)
{
    return send_position_command(MSG_CORNER, time, team, position);
}

bool c_game_network::send_goal_kick(float time, int team, const NiPoint3& position)
{
    return send_position_command(MSG_GOAL_KICK, time, team, position);
}

bool c_game_network::send_keeper_has_ball(float time, int team, const NiPoint3& position)
{
    return send_position_command(MSG_KEEPER_HAS_BALL, time, team, position);
}

bool c_game_network::send_offence(float time, int player_id, const NiPoint3& position, int offence_type)
{
    if (!write_sub_message(MSG_OFFENCE, {position, time, player_id, offence_type}))
        return false;
    if (offence_type != 0)
    {
        char text[64];
        std::snprintf(text, sizeof text, "id=%d;color=%d;", m_receiver->squad_player_id(player_id),
                      offence_type - 1);
        send_text(MSG_TEXT_OFFENCE, text);
    }
    return true;
}

// Sub-messages of a time and one byte: -12, -22, -26, -27, -30, -31.
bool c_game_network::send_team_byte(int id, float time, int value)
{
    return write_sub_message(id, {time, value});
}

bool c_game_network::send_penalty_shot_taken(float time, int team)
{
    return send_team_byte(MSG_PENALTY_SHOT_TAKEN, time, team);
}

bool c_game_network::send_penalty(float time, int team)
{
    return send_team_byte(MSG_PENALTY, time, team);
}

bool c_game_network::send_conflict_resolved(const fb_conflict_message& conflict)
{
    return write_sub_message(MSG_CONFLICT_RESOLVED,
                             {conflict.point_a, conflict.point_b, conflict.time, conflict.extra,
                              conflict.card_id, conflict.acting_player_id, conflict.other_player_id,
                              conflict.conflict_type, conflict.outcome});
}

bool c_game_network::send_end_game(float time, int reason)
{
    if (!send_team_byte(MSG_END_GAME, time, reason))
        return false;
    char text[64] = "";
    if (reason == 0 || reason == 2)
        std::snprintf(text, sizeof text, "reason=0;");
    else if (reason == 1)
        std::snprintf(text, sizeof text, "reason=1;");
    else if (reason == 3)
        std::snprintf(text, sizeof text, "reason=2;t1score=%d;t2score=%d;", m_receiver->shootout_goals(0),
                      m_receiver->shootout_goals(1));
    send_text(MSG_TEXT_END_GAME, text);
    return true;
}

bool c_game_network::send_turn_team(float time, int team)
{
    return send_team_byte(MSG_TURN_TEAM, time, team);
}

bool c_game_network::send_match_status(float time, const fb_match_status& status)
{
    return write_sub_message(MSG_MATCH_STATUS,
                             {time, status.state, status.score0, status.score1, status.ball_owner});
}

bool c_game_network::send_form(int squad_player_id, int form)
{
    char text[64];
    std::snprintf(text, sizeof text, "id=%d;vorm=%d;", squad_player_id, form);
    return send_text(MSG_TEXT_FORM, text);
}

bool c_game_network::send_player_form(int player_id, int form)
{
    if (!is_initialized())
        return false;
    return send_form(m_receiver->squad_player_id(player_id), form);
}
