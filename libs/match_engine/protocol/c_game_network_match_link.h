// The match's sends, forwarded to the in-match network's senders. A separate object because
// the match's interface returns nothing where the senders answer whether they packed.
#pragma once

#include "libs/match_engine/match/fb_match_outside.h"

class c_game_network;

class c_game_network_match_link : public fb_match_network
{
public:
    explicit c_game_network_match_link(c_game_network& network)
        : m_network(network)
    {
    }

    // The in-match network's own state.
    bool is_initialized() const override;
    void send_goal(float t, int team, int scorer_id, int score, int other_score) override;
    void send_off_field(float t, int team, const NiPoint3& position) override;
    void send_offence(float t, int player_id, const NiPoint3& position, int offence_type) override;
    void send_end_game(float t, int reason) override;
    // The end of the match comes from the server only; the client never sends it.
    void send_end_match(float t, int first, int second) override;
    void send_play(float t) override;
    void send_corner(float t, int team, const NiPoint3& position) override;
    void send_goal_kick(float t, int team, const NiPoint3& position) override;
    void send_keeper_has_ball(float t, int team, const NiPoint3& position) override;
    void send_penalty(float t, int team) override;
    void send_penalty_shot_taken(float t, int team) override;
    void send_turn_team(float t, int team) override;
    void send_ball_owner(float t, int player_id) override;
    // Ids that travel in one byte or 16 bits; -1 travels as all ones.
    void send_conflict_resolved(float t, int type, int card_id, int acting_id, int other_id,
                                const NiPoint3& point_a, const NiPoint3& point_b, int outcome,
                                uint32_t extra) override;
    void send_form(int player_id, int form) override;
    // The start carries the sender's real clock time, not the match time.
    void send_clock_start(float t, int value) override;
    // Entering the connecting state lets the next start or answer start the clock again.
    void clear_clock_start() override;

private:
    c_game_network& m_network;
};
