// The match side of the in-match network: what the other client sends is applied to this
// client's match, its sides, ball and clock with the send flag cleared. The counterpart of
// c_game_network_match_link, which carries this match's sends out.
#pragma once

#include "libs/match_engine/protocol/fb_protocol_receiver.h"

#include <string>

class c_fb_match;
class c_fb_player;
class c_fb_team;
class c_game_clock;

class c_game_network_match_receiver : public fb_protocol_receiver
{
public:
    // Neither is owned; both outlive the receiver.
    c_game_network_match_receiver(c_fb_match& match, c_game_clock& clock)
        : m_match(match)
        , m_clock(clock)
    {
    }

    // The last text for the GUI's message window.
    const std::string& last_message() const { return m_last_message; }

    int local_team() const override;
    int player_team(int player_id) const override;
    int squad_player_id(int player_id) const override;
    int shootout_goals(int team) const override;
    int substitutions_left(int team) const override;
    bool match_status_at(float time, fb_match_status& status) const override;
    float real_clock_time() const override;

    bool add_player_command(const fb_player_command_message& message) override;
    bool add_targeted_command(const fb_player_command_message& message) override;
    bool add_player_card(float time, int card_id, int player_id, int target_id, int play) override;
    bool add_player_info(float time, int info_id, int player_id, int target_id) override;
    bool add_team_card(float time, int card_id, int team, int first_id, int second_id, bool stop) override;
    bool set_ball_owner(float time, int player_id) override;
    bool select_player(float time, int team, int player_id) override;
    bool add_goal(float time, int team, int scorer_id, int score, int other_score) override;
    bool add_position_command(int id, float time, int team, const NiPoint3& position) override;
    bool add_play(float time) override;
    bool add_penalty(float time, int team) override;
    bool add_penalty_shot_taken(float time, int team) override;
    // Ids of all ones (-1 as they travel) stand for none.
    bool add_conflict_resolved(const fb_conflict_message& conflict) override;
    bool add_offence(float time, int player_id, const NiPoint3& position, int offence_type) override;
    bool add_end_game(float time, int reason) override;
    bool set_turn_team(float time, int team) override;
    bool add_end_match(float time, int first, int second) override;
    bool add_end_period(float time) override;
    bool set_remote_time(float sequence, float clock_value) override;
    bool start_clock_and_script() override;
    void show_message(const char* text) override;

private:
    bool match_ready() const;
    c_fb_team* team(int index) const;
    c_fb_player* player(int player_id) const;

    c_fb_match& m_match;
    c_game_clock& m_clock;
    std::string m_last_message;
};
