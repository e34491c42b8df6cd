// What the in-match network needs of the match, its teams, ball, clock and screen: the
// receipt actions of the sub-messages (always applied with the send flag cleared), the
// lookups behind the senders' texts and the clock start. Every action answers false when
// its target is missing (player, team, match, ball or clock not there or not initialised),
// which ends the walk of that package. The match implements it; tests record the calls.
#pragma once

#include "libs/match_engine/player/fb_player_network.h"

#include "libs/engine/core/math/NiPoint3.h"

#include <cstdint>

// A duel's result as it travels.
struct fb_conflict_message
{
    NiPoint3 point_a;
    NiPoint3 point_b;
    float time;
    uint32_t extra; // the record's extra word, bit for bit
    int card_id;
    int acting_player_id;
    int other_player_id;
    int conflict_type;
    int outcome;
};

// The match at a time, as answered to a status request.
struct fb_match_status
{
    int state;
    int score0;
    int score1;
    int ball_owner; // 255 for none
};

class fb_protocol_receiver
{
public:
    virtual ~fb_protocol_receiver() {}

    // Lookups.
    virtual int local_team() const = 0;                   // the local user's team, -1 without a user
    virtual int player_team(int player_id) const = 0;     // 0 or 1, -1 when no player has the id
    virtual int squad_player_id(int player_id) const = 0; // the owned card's id, else player_id
    virtual int shootout_goals(int team) const = 0;
    virtual int substitutions_left(int team) const = 0;
    virtual bool match_status_at(float time, fb_match_status& status) const = 0;
    virtual float real_clock_time() const = 0;

    // Receipt actions.
    virtual bool add_player_command(const fb_player_command_message& message) = 0;
    virtual bool add_targeted_command(const fb_player_command_message& message) = 0;
    // play: a card record's value (PCARD_PLAYED, PCARD_STOP or PCARD_MISSED).
    virtual bool add_player_card(float time, int card_id, int player_id, int target_id, int play) = 0;
    virtual bool add_player_info(float time, int info_id, int player_id, int target_id) = 0;
    virtual bool add_team_card(float time, int card_id, int team, int first_id, int second_id, bool stop) = 0;
    virtual bool set_ball_owner(float time, int player_id) = 0;
    virtual bool select_player(float time, int team, int player_id) = 0;
    virtual bool add_goal(float time, int team, int scorer_id, int score, int other_score) = 0;
    // -21, -23, -24 and -25: off field, corner, goal kick, keeper has the ball.
    virtual bool add_position_command(int id, float time, int team, const NiPoint3& position) = 0;
    virtual bool add_play(float time) = 0;
    virtual bool add_penalty(float time, int team) = 0;
    virtual bool add_penalty_shot_taken(float time, int team) = 0;
    virtual bool add_conflict_resolved(const fb_conflict_message& conflict) = 0;
    virtual bool add_offence(float time, int player_id, const NiPoint3& position, int offence_type) = 0;
    virtual bool add_end_game(float time, int reason) = 0;
    virtual bool set_turn_team(float time, int team) = 0;
    virtual bool add_end_match(float time, int first, int second) = 0;
    virtual bool add_end_period(float time) = 0;

    // The clock: samples of the other side, and the start of both clocks and the match
    // script at 0 (the clock's synchronising flag set).
    virtual bool set_remote_time(float sequence, float clock_value) = 0;
    virtual bool start_clock_and_script() = 0;

    // The GUI's message window.
    virtual void show_message(const char* text) = 0;
};
