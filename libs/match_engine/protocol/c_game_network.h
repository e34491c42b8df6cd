// c_game_network: what the two clients of a match exchange while it runs. Senders pack
// sub-messages into up to five packages that flush() sends once per frame as messages of
// type -60; receive walks the other side's packages and applies each sub-message through
// the receiver with the send flag cleared. Results for the server go out as whole text
// messages; the clock start handshake and the clock samples keep both game clocks together.
#pragma once

#include "libs/match_engine/clock/c_clock_sample_link.h"
#include "libs/match_engine/clock/c_game_timer.h"
#include "libs/match_engine/player/fb_player_network.h"
#include "libs/match_engine/protocol/c_game_network_match_link.h"
#include "libs/match_engine/protocol/fb_protocol_ids.h"
#include "libs/match_engine/protocol/fb_protocol_receiver.h"
#include "libs/match_engine/protocol/fb_wire.h"

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_game_clock;
class c_game_opponent;
class c_network_message_list;
class fb_match_transport;

class c_game_network : public c_xni_debug, public fb_player_network, public c_clock_sample_link
{
public:
    enum link_state
    {
        LINK_DOWN = 0,
        LINK_UP = 1,
        LINK_ENDED = 2,
    };

    c_game_network();
    ~c_game_network();
    c_game_network(const c_game_network&) = delete;
    c_game_network& operator=(const c_game_network&) = delete;

    // 0, or 10000 without a receiver or opponent, or when the game's GUI is not ready. With the
    // game clock, a timer of its own runs on it at 20 a second.
    int init(fb_protocol_receiver* receiver, const c_game_opponent* opponent, bool gui_ready = true,
             c_game_clock* clock = nullptr);
    bool release(bool force);
    // Started flag 0, every package empty.
    void reset();
    // Stores the connection; the link is up.
    void bind(fb_match_transport* transport);
    int get_link_state() const { return m_link_state; }
    bool is_started() const { return m_started != 0; }
    // The next clock start or answer starts the clock again.
    void clear_started() { m_started = 0; }
    // The match's sends, forwarded to the senders below.
    fb_match_network* match_network() { return &m_match_link; }

    bool add_sub_message(int id, const void* payload, int size);
    void flush();
    // This frame's messages of the connection, in order.
    void receive(const c_network_message_list* messages);
    void receive_message(int type, const char* body, int length);
    void receive_package(const char* body, int length);
    // The payload size when the sub-message was applied, 0 when refused or its target is
    // missing (the walk then ends). available: the bytes from payload to the end of the body.
    int dispatch_sub_message(int id, const unsigned char* payload, int available);

    // fb_player_network
    bool has_local_user() const override;
    bool owns_player(int player_id) const override;
    void send_command(const fb_player_command_message& message) override;
    void send_targeted_command(const fb_player_command_message& message) override;
    void send_card_command(const fb_player_card_message& message) override;
    void send_info_command(const fb_player_card_message& message) override;
    void send_team_card_command(const fb_team_card_message& message) override;

    // c_clock_sample_link
    bool is_link_initialized() const override { return is_initialized(); }
    void send_clock_sample(float sequence, float game_time) override;

    bool send_player_command(const fb_player_command_message& message);
    bool send_player_targeted_command(const fb_player_command_message& message);
    bool send_cmd_card(float time, int card_id, int player_id, int target_id, int play);
    bool send_info(float time, int info_id, int player_id, int target_id);
    bool send_team_card(float time, int card_id, int team, int first_id, int second_id, bool stop);
    bool send_ball_owner(float time, int player_id);
    bool send_clock_start();
    bool send_clock_start_ack();
    bool send_goal(float time, int scorer_id, int team, int score, int other_score);
    bool send_play(float time);
    bool send_position_command(int id, float time, int team, const NiPoint3& position);
    bool send_off_field(float time, int team, const NiPoint3& position);
    bool send_corner(float time, int team, const NiPoint3& position);
    bool send_goal_kick(float time, int team, const NiPoint3& position);
    bool send_keeper_has_ball(float time, int team, const NiPoint3& position);
    bool send_offence(float time, int player_id, const NiPoint3& position, int offence_type);
    bool send_penalty_shot_taken(float time, int team);
    bool send_conflict_resolved(const fb_conflict_message& conflict);
    bool send_penalty(float time, int team);
    bool send_end_game(float time, int reason);
    bool send_turn_team(float time, int team);
    bool send_match_status(float time, const fb_match_status& status);
    bool send_form(int squad_player_id, int form);
    // send_form for a match player, by his squad id.
    bool send_player_form(int player_id, int form);

private:
    struct package
    {
        int fill;
        char* buffer;
    };

    bool can_send() const;
    // The one writer of the senders: the values packed by the sub-message's fields while the
    // network can send; false (and a log line) when they do not fit them.
    bool write_sub_message(int id, std::initializer_list<fb_wire_value> values);
    // Whether a card or info sub-message may be sent for the player: only for the local side's,
    // a refusal logged under the sender's name.
    bool may_send_card(int id, float time, int card_id, int player_id, int target_id) const;
    bool send_text(int type, const char* text);
    bool send_team_byte(int id, float time, int team);
    bool send_clock_handshake(int id);
    bool is_opponent_player(int player_id) const;
    int opponent_team() const;
    int receive_player_message(int id, const unsigned char* payload);
    int receive_team_card(const unsigned char* payload);
    int receive_match_message(int id, const unsigned char* payload);
    int receive_clock_message(int id, const unsigned char* payload);

    int m_started;
    fb_match_transport* m_transport;
    int m_link_state;
    fb_protocol_receiver* m_receiver;
    const c_game_opponent* m_opponent;
    CAppRCPtr<c_game_timer> m_timer; // "network_timer"; nothing reads it
    package m_packages[FB_PACKAGE_COUNT];
    int m_current;
    c_game_network_match_link m_match_link;
};
