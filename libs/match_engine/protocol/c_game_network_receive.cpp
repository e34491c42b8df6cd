// The receiving side: this frame's messages of the connection, the walk of a package and
// the receipt action of every sub-message. Commands for players and substitutions are
// applied only to the other client's own side; team indexes other than 0 and 1 and
// payloads that run past their package end the walk.
#include "libs/match_engine/protocol/c_game_network.h"

#include "libs/match_engine/protocol/fb_wire.h"

#include "libs/network/c_network_message.h"
#include "libs/network/c_network_message_list.h"

#include <cstdio>
#include <string>

namespace
{
const int kSubstitutionCard = 20007;
const int kLastOffenceType = 2;
const int kLastEndGameReason = 3;

bool is_team_index(int team)
{
    return team == 0 || team == 1;
}

int clamp_byte(int value, int last)
{
    return value > last ? last : value;
}
} // namespace

void c_game_network::receive(const c_network_message_list* messages)
{
    if (!messages)
        return;
    for (int i = 0; i < messages->count(); ++i)
    {
        const c_network_message* message = messages->get(i);
        if (message)
            receive_message(message->type, message->body, message->length);
    }
}

void c_game_network::receive_message(int type, const char* body, int length)
{
    if (!body || length < 0)
        length = 0;
    switch (type)
    {
        case MSG_OTHER_SIDE_LEFT: m_link_state = LINK_ENDED; return;
        case MSG_CLOSED:
        case MSG_LOST: m_link_state = LINK_DOWN; return;
        case MSG_CONNECTED:
        {
            int code = 0;
            if (length >= 4)
                code = fb_wire_reader(reinterpret_cast<const unsigned char*>(body)).u32();
            if (code != 0)
            {
                char text[48];
                std::snprintf(text, sizeof text, "Could not connect (%d)", code);
                if (is_initialized())
                    m_receiver->show_message(text);
            }
            else
            {
                if (is_initialized())
                    m_receiver->show_message("Connected...");
                m_link_state = LINK_UP;
            }
            send_clock_start();
            return;
        }
        case MSG_PACKAGE: receive_package(body, length); return;
        case MSG_TEXT:
            if (length > 0 && is_initialized())
            {
                const std::string text(body, static_cast<std::size_t>(length));
                std::string shown(text.size() + 3, '\0');
                std::snprintf(&shown[0], shown.size(), "[%s]", text.c_str());
                m_receiver->show_message(shown.c_str());
            }
            return;
        default:
            if (length > 0 && type == static_cast<signed char>(type) && fb_sub_message_payload_size(type) > 0)
                dispatch_sub_message(type, reinterpret_cast<const unsigned char*>(body), length);
            return;
    }
}

void c_game_network::receive_package(const char* body, int length)
{
    if (!is_initialized() || !body || length <= 0)
        return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(body);
    int at = 0;
    while (at < length)
    {
        const int id = static_cast<signed char>(bytes[at]);
        const int used = dispatch_sub_message(id, bytes + at + 1, length - at - 1);
        if (used <= 0)
        {
            error_msg("(%d) Unable to handle event as type might not match!\n", __LINE__);
            return;
        }
        at += 1 + used;
    }
}

int c_game_network::dispatch_sub_message(int id, const unsigned char* payload, int available)
{
    if (!is_initialized())
        return 0;
    if (id == MSG_LOST || id == MSG_CLOSED || id == MSG_CONNECTED)
    {
        error_msg("(%d) Unable to handle NETWORK message %d from packed message\n", __LINE__, id);
        return 0;
    }
    if (id == MSG_TEXT)
    {
        error_msg("(%d) Unable to retrieve text from packed message, send text message separate\n", __LINE__);
        return 0;
    }
    const int size = fb_sub_message_payload_size(id);
    if (size <= 0)
        return 0;
    if (size > available)
    {
        error_msg("(%d) sub-message %d needs %d bytes, %d left in the package\n", __LINE__, id, size,
                  available);
        return 0;
    }
    int used = 0;
    switch (id)
    {
        case MSG_PLAYER_COMMAND:
        case MSG_PLAYER_TARGETED_COMMAND:
        case MSG_PLAYER_CARD:
        case MSG_PLAYER_INFO: used = receive_player_message(id, payload); break;
        case MSG_TEAM_CARD: used = receive_team_card(payload); break;
        case MSG_CLOCK_SYNC:
        case MSG_CLOCK_START:
        case MSG_CLOCK_START_ACK: used = receive_clock_message(id, payload); break;
        default: used = receive_match_message(id, payload); break;
    }
    return used > 0 ? size : 0;
}

int c_game_network::receive_player_message(int id, const unsigned char* payload)
{
    fb_wire_reader in(payload);
    if (id == MSG_PLAYER_COMMAND)
    {
        fb_player_command_message message{};
        message.from.x = in.read_float();
        message.from.y = in.read_float();
        message.to.x = in.read_float();
        message.to.y = in.read_float();
        message.start = in.read_float();
        message.end = in.read_float();
        message.facing = in.read_float();
        message.command = in.byte();
        message.player_id = in.byte();
        return is_opponent_player(message.player_id) && m_receiver->add_player_command(message);
    }
    if (id == MSG_PLAYER_TARGETED_COMMAND)
    {
        fb_player_command_message message{};
        message.from = in.point();
        message.to = in.point();
        message.start = in.read_float();
        message.end = in.read_float();
        message.facing = in.read_float();
        message.value = in.read_float();
        message.command = in.byte();
        message.player_id = in.byte();
        return is_opponent_player(message.player_id) && m_receiver->add_targeted_command(message);
    }
    const float time = in.read_float();
    const int card_id = in.u16();
    const int player_id = in.byte();
    const int target_id = in.byte();
    if (!is_opponent_player(player_id))
        return 0;
    if (id == MSG_PLAYER_CARD)
        return m_receiver->add_player_card(time, card_id, player_id, target_id, pcard_play_from_byte(in.byte()));
    return m_receiver->add_player_info(time, card_id, player_id, target_id);
}

int c_game_network::receive_team_card(const unsigned char* payload)
{
    fb_wire_reader in(payload);
    const float time = in.read_float();
    const int card_id = in.u16();
    const int team = in.byte();
    const int first_id = in.byte();
    const int second_id = in.byte();
    const bool stop = in.byte() != 0;
    if (!is_team_index(team))
        return 0;
    if (card_id == kSubstitutionCard)
    {
        // Only the other side substitutes its own players, as often as its coach cards allow.
        if (team != opponent_team() || m_receiver->player_team(first_id) != team ||
            m_receiver->player_team(second_id) != team)
            return 0;
        if (!stop && m_receiver->substitutions_left(team) <= 0)
            return 0;
    }
    return m_receiver->add_team_card(time, card_id, team, first_id, second_id, stop);
}

int c_game_network::receive_clock_message(int id, const unsigned char* payload)
{
    fb_wire_reader in(payload);
    if (id == MSG_CLOCK_SYNC)
    {
        const float sequence = in.read_float();
        return m_receiver->set_remote_time(sequence, in.read_float());
    }
    if (m_started)
        return 1;
    if (!m_receiver->start_clock_and_script())
        return 0;
    m_started = 1;
    if (id == MSG_CLOCK_START)
        send_clock_start_ack();
    return 1;
}

int c_game_network::receive_match_message(int id, const unsigned char* payload)
{
    fb_wire_reader in(payload);
    switch (id)
    {
        case MSG_BALL_OWNER:
        {
            const float time = in.read_float();
            const int player_id = in.byte();
            if (!m_receiver->set_ball_owner(time, player_id))
                return 0;
            const int team = m_receiver->player_team(player_id);
            if (team >= 0 && team == m_receiver->local_team())
                return m_receiver->select_player(time, team, player_id);
            return 1;
        }
        case MSG_GOAL:
        {
            const float time = in.read_float();
            const int scorer_id = in.byte();
            const int team = in.byte();
            const int score = in.byte();
            const int other_score = in.byte();
            return is_team_index(team) && m_receiver->add_goal(time, team, scorer_id, score, other_score);
        }
        case MSG_OFF_FIELD:
        case MSG_CORNER:
        case MSG_GOAL_KICK:
        case MSG_KEEPER_HAS_BALL:
        {
            const float time = in.read_float();
            const NiPoint3 position = in.point();
            const int team = in.byte();
            return is_team_index(team) && m_receiver->add_position_command(id, time, team, position);
        }
        case MSG_PLAY: return m_receiver->add_play(in.read_float());
        case MSG_PENALTY:
        case MSG_PENALTY_SHOT_TAKEN:
        case MSG_TURN_TEAM:
        {
            const float time = in.read_float();
            const int team = in.byte();
            if (!is_team_index(team))
                return 0;
            if (id == MSG_PENALTY)
                return m_receiver->add_penalty(time, team);
            if (id == MSG_PENALTY_SHOT_TAKEN)
                return m_receiver->add_penalty_shot_taken(time, team);
            return m_receiver->set_turn_team(time, team);
        }
        case MSG_CONFLICT_RESOLVED:
        {
            fb_conflict_message conflict{};
            conflict.point_a = in.point();
            conflict.point_b = in.point();
            conflict.time = in.read_float();
            conflict.extra = in.u32();
            conflict.card_id = in.u16();
            conflict.acting_player_id = in.byte();
            conflict.other_player_id = in.byte();
            conflict.conflict_type = in.byte();
            conflict.outcome = in.byte();
            return m_receiver->add_conflict_resolved(conflict);
        }
        case MSG_OFFENCE:
        {
            const NiPoint3 position = in.point();
            const float time = in.read_float();
            const int player_id = in.byte();
            const int type = clamp_byte(in.byte(), kLastOffenceType);
            return m_receiver->add_offence(time, player_id, position, type);
        }
        case MSG_END_GAME:
        {
            const float time = in.read_float();
            return m_receiver->add_end_game(time, clamp_byte(in.byte(), kLastEndGameReason));
        }
        case MSG_MATCH_STATUS: return 1;
        case MSG_MATCH_STATUS_REQUEST:
        {
            const float time = in.read_float();
            fb_match_status status{};
            if (!m_receiver->match_status_at(time, status))
                return 0;
            send_match_status(time, status);
            return 1;
        }
        case MSG_END_MATCH:
        {
            const float time = in.read_float();
            const int first = in.byte();
            return m_receiver->add_end_match(time, first, in.byte());
        }
        case MSG_END_PERIOD: return m_receiver->add_end_period(in.read_float());
        default: return 0;
    }
}
