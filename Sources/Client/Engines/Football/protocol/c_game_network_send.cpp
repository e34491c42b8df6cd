// The senders: each packs its row of the sub-message table (and the text for the server
// that goes with it) while the network is initialised and the link is up.
#include "Sources/Client/Engines/Football/protocol/c_game_network.h"

#include "Sources/Client/Engines/Football/protocol/fb_match_transport.h"
#include "Sources/Client/Engines/Football/protocol/fb_wire.h"

#include <cstdio>
#include <cstring>

namespace
{
// Team cards with ids in this range, both ends included, also send a boost text in send_team_card.
const int kMedicFirst = 10000;
const int kMedicLast = 19999;
} // namespace

// Both conditions are needed: an initialised network may still have no link. A sender that fails
// this test returns without queueing anything.
bool c_game_network::can_send() const
{
    return is_initialized() && m_link_state == LINK_UP;
}

bool c_game_network::send_text(int type, const char* text)
{
    // The transport is a separate pointer and is tested here, so texts can fail where sub-messages
    // still go out.
    if (!can_send() || !m_transport)
        return false;
    // The length leaves out the terminating zero; text must not be null.
    return m_transport->send(type, text, static_cast<int>(std::strlen(text)));
}

// The void forms taking a message structure drop the result of the sender they call, so their
// caller does not learn of a refusal.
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
    send_cmd_card(message.t, message.card_id, message.player_id, message.target_id, message.stop != 0);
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
    // Only commands of players this client owns leave it; a foreign player is refused without a
    // log line, unlike in the card senders.
    if (!can_send() || !owns_player(message.player_id))
        return false;
    // Seven floats and two bytes make 30. The heights of both points are not sent; the targeted
    // form sends them. The size must agree with fb_sub_message_payload_size, and the writer does
    // not check the buffer's end.
    unsigned char payload[30];
    fb_wire_writer out(payload);
    out.put_float(message.from.x);
    out.put_float(message.from.y);
    out.put_float(message.to.x);
    out.put_float(message.to.y);
    out.put_float(message.start);
    out.put_float(message.end);
    out.put_float(message.facing);
    out.put_byte(message.command);
    out.put_byte(message.player_id);
    return add_sub_message(MSG_PLAYER_COMMAND, payload, out.size());
}

bool c_game_network::send_player_targeted_command(const fb_player_command_message& message)
{
    if (!can_send() || !owns_player(message.player_id))
        return false;
    // Two points of 12 bytes, four floats and two bytes: 42.
    unsigned char payload[42];
    fb_wire_writer out(payload);
    out.put_point(message.from);
    out.put_point(message.to);
    out.put_float(message.start);
    out.put_float(message.end);
    out.put_float(message.facing);
    out.put_float(message.value);
    out.put_byte(message.command);
    out.put_byte(message.player_id);
    return add_sub_message(MSG_PLAYER_TARGETED_COMMAND, payload, out.size());
}

bool c_game_network::send_cmd_card(float time, int card_id, int player_id, int target_id, bool stop)
{
    // Tested before ownership, so a link that is down fails silently and only a foreign player is
    // logged.
    if (!can_send())
        return false;
    if (!owns_player(player_id))
    {
        error_msg(
            "[* T%d - <FAILED> NOT Sending send_cmd_card message card id %d, GUID %d, target GUID %d, time %5.2f.\n",
            m_receiver->local_team(), card_id, player_id, target_id, static_cast<double>(time));
        return false;
    }
    unsigned char payload[9];
    fb_wire_writer out(payload);
    out.put_float(time);
    // Two bytes carry the id, so only its low 16 bits travel.
    out.put_u16(card_id);
    out.put_byte(player_id);
    out.put_byte(target_id);
    out.put_byte(stop ? 1 : 0);
    return add_sub_message(MSG_PLAYER_CARD, payload, out.size());
}

bool c_game_network::send_info(float time, int info_id, int player_id, int target_id)
{
    if (!can_send())
        return false;
    if (!owns_player(player_id))
    {
        error_msg(
            "[* T%d - <FAILED> NOT Sending send_cmd_card message card id %d, GUID %d, target GUID %d, time %5.2f.\n",
            m_receiver->local_team(), info_id, player_id, target_id, static_cast<double>(time));
        return false;
    }
    // One byte less than the card payload, as an info has no stop flag.
    unsigned char payload[8];
    fb_wire_writer out(payload);
    out.put_float(time);
    out.put_u16(info_id);
    out.put_byte(player_id);
    out.put_byte(target_id);
    return add_sub_message(MSG_PLAYER_INFO, payload, out.size());
}

// Works for a team, so no player's ownership is tested here; the team index travels in the payload
// beside both player ids.
bool c_game_network::send_team_card(float time, int card_id, int team, int first_id, int second_id, bool stop)
{
    if (!can_send())
        return false;
    // Card 10025 sends "boost=25". The text goes out before the sub-message and its result is
    // ignored, so neither depends on the other's success.
    if (card_id >= kMedicFirst && card_id <= kMedicLast)
    {
        char text[32];
        std::snprintf(text, sizeof text, "boost=%d", card_id - kMedicFirst);
        send_text(MSG_TEXT_BOOST, text);
    }
    unsigned char payload[10];
    fb_wire_writer out(payload);
    out.put_float(time);
    out.put_u16(card_id);
    out.put_byte(team);
    out.put_byte(first_id);
    out.put_byte(second_id);
    out.put_byte(stop ? 1 : 0);
    return add_sub_message(MSG_TEAM_CARD, payload, out.size());
}

// Both numbers travel as floats, so a sequence stays exact only as far as a float holds whole
// numbers, up to 16777216.
void c_game_network::send_clock_sample(float sequence, float game_time)
{
    if (!can_send())
        return;
    unsigned char payload[8];
    fb_wire_writer out(payload);
    out.put_float(sequence);
    out.put_float(game_time);
    add_sub_message(MSG_CLOCK_SYNC, payload, out.size());
}

bool c_game_network::send_ball_owner(float time, int player_id)
{
    return send_team_byte(MSG_BALL_OWNER, time, player_id);
}

// Start and acknowledgement share this payload and differ only in the id. The time is the receiver
// object's real clock, not a match time passed in.
bool c_game_network::send_clock_handshake(int id)
{
    if (!can_send())
        return false;
    unsigned char payload[8];
    fb_wire_writer out(payload);
    out.put_float(m_receiver->real_clock_time());
    // Four zero bytes fill the payload to the eight that the size table gives for both handshake
    // ids.
    out.put_u32(0);
    return add_sub_message(id, payload, out.size());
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
    if (!can_send())
        return false;
    unsigned char payload[8];
    fb_wire_writer out(payload);
    out.put_float(time);
    out.put_byte(scorer_id);
    out.put_byte(team);
    out.put_byte(score);
    out.put_byte(other_score);
    // The text follows only a queued sub-message, so the server is not told of a goal that was not
    // passed on.
    if (!add_sub_message(MSG_GOAL, payload, out.size()))
        return false;
    char text[64];
    // The text names the scorer by squad player id, not by the match id in the payload, and counts
    // teams from one: team 0 becomes "team=1".
    std::snprintf(text, sizeof text, "id=%d;team=%d;", m_receiver->squad_player_id(scorer_id), team + 1);
    send_text(MSG_TEXT_GOAL, text);
    // A failed text is not reported; the result speaks for the sub-message alone.
    return true;
}

bool c_game_network::send_play(float time)
{
    // No value is needed here; the 0 only fills the byte of the shared five-byte layout.
    return send_team_byte(MSG_PLAY, time, 0);
}

// Shared by the four ball restarts and keeper messages below, which differ only in id: a time, a
// point and a team byte, 17 bytes.
bool c_game_network::send_position_command(int id, float time, int team, const NiPoint3& position)
{
    if (!can_send())
        return false;
    unsigned char payload[17];
    fb_wire_writer out(payload);
    out.put_float(time);
    out.put_point(position);
    out.put_byte(team);
    return add_sub_message(id, payload, out.size());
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
    if (!can_send())
        return false;
    unsigned char payload[18];
    fb_wire_writer out(payload);
    // Here the point comes before the time, the reverse of send_position_command; a reader must
    // take the fields in this same order.
    out.put_point(position);
    out.put_float(time);
    out.put_byte(player_id);
    out.put_byte(offence_type);
    if (!add_sub_message(MSG_OFFENCE, payload, out.size()))
        return false;
    // Type 0 sends no text. The others are shifted down by one, so type 1 becomes "color=0" and
    // type 2 "color=1".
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
    if (!can_send())
        return false;
    // Four bytes of time and one of value; put_byte keeps only the low eight bits, so the value
    // should lie within 0..255.
    unsigned char payload[5];
    fb_wire_writer out(payload);
    out.put_float(time);
    out.put_byte(value);
    return add_sub_message(id, payload, out.size());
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
    if (!can_send())
        return false;
    // Two points, a float, a 32-bit word, a 16-bit id and four bytes: 24 + 4 + 4 + 2 + 4 = 38.
    unsigned char payload[38];
    fb_wire_writer out(payload);
    out.put_point(conflict.point_a);
    out.put_point(conflict.point_b);
    out.put_float(conflict.time);
    out.put_u32(conflict.extra);
    out.put_u16(conflict.card_id);
    out.put_byte(conflict.acting_player_id);
    out.put_byte(conflict.other_player_id);
    out.put_byte(conflict.conflict_type);
    out.put_byte(conflict.outcome);
    return add_sub_message(MSG_CONFLICT_RESOLVED, payload, out.size());
}

// The sub-message carries the reason as given, while the text uses its own numbering: 0 and 2
// become 0, 1 stays 1, and 3 becomes 2 with the shootout goals of both teams added.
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
    if (!can_send())
        return false;
    // A float and four single bytes, so each score and the ball owner must fit in one byte.
    unsigned char payload[8];
    fb_wire_writer out(payload);
    out.put_float(time);
    out.put_byte(status.state);
    out.put_byte(status.score0);
    out.put_byte(status.score1);
    out.put_byte(status.ball_owner);
    return add_sub_message(MSG_MATCH_STATUS, payload, out.size());
}

// Form travels only as text, with no sub-message; send_text makes the link test. The id is already
// a squad player id, unlike in send_player_form.
bool c_game_network::send_form(int squad_player_id, int form)
{
    char text[64];
    std::snprintf(text, sizeof text, "id=%d;vorm=%d;", squad_player_id, form);
    return send_text(MSG_TEXT_FORM, text);
}

bool c_game_network::send_player_form(int player_id, int form)
{
    // Tested before the receiver is asked for the squad id; the link itself is tested later, in
    // send_text.
    if (!is_initialized())
        return false;
    return send_form(m_receiver->squad_player_id(player_id), form);
}
