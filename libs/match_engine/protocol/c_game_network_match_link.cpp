/*
 * Passes the match's send calls on to the c_game_network it was built with, keeping no state
 * beyond that reference. The senders' answers are dropped here, so the match does not learn when a
 * sub-message could not be packed. Arguments go through unchanged except where the two sides
 * differ in order, form or number.
 */
#include "libs/match_engine/protocol/c_game_network_match_link.h"

#include "libs/match_engine/protocol/c_game_network.h"

bool c_game_network_match_link::is_initialized() const
{
    return m_network.is_initialized();
}

// Team and scorer change places between the two signatures; both are ints, so the compiler would
// accept the wrong order.
void c_game_network_match_link::send_goal(float t, int team, int scorer_id, int score, int other_score)
{
    m_network.send_goal(t, scorer_id, team, score, other_score);
}

void c_game_network_match_link::send_off_field(float t, int team, const NiPoint3& position)
{
    m_network.send_off_field(t, team, position);
}

void c_game_network_match_link::send_offence(float t, int player_id, const NiPoint3& position,
                                             int offence_type)
{
    m_network.send_offence(t, player_id, position, offence_type);
}

void c_game_network_match_link::send_end_game(float t, int reason)
{
    m_network.send_end_game(t, reason);
}

void c_game_network_match_link::send_end_match(float, int, int)
{
}

void c_game_network_match_link::send_play(float t)
{
    m_network.send_play(t);
}

void c_game_network_match_link::send_corner(float t, int team, const NiPoint3& position)
{
    m_network.send_corner(t, team, position);
}

void c_game_network_match_link::send_goal_kick(float t, int team, const NiPoint3& position)
{
    m_network.send_goal_kick(t, team, position);
}

void c_game_network_match_link::send_keeper_has_ball(float t, int team, const NiPoint3& position)
{
    m_network.send_keeper_has_ball(t, team, position);
}

void c_game_network_match_link::send_penalty(float t, int team)
{
    m_network.send_penalty(t, team);
}

void c_game_network_match_link::send_penalty_shot_taken(float t, int team)
{
    m_network.send_penalty_shot_taken(t, team);
}

void c_game_network_match_link::send_turn_team(float t, int team)
{
    m_network.send_turn_team(t, team);
}

void c_game_network_match_link::send_ball_owner(float t, int player_id)
{
    m_network.send_ball_owner(t, player_id);
}

void c_game_network_match_link::send_conflict_resolved(float t, int type, int card_id, int acting_id,
                                                       int other_id, const NiPoint3& point_a,
                                                       const NiPoint3& point_b, int outcome, uint32_t extra)
{
    // An id of -1 is stored here as it is. On the other client a missing player reads as 255 and a
    // missing card as 65535, which its receiver turns back into -1.
    fb_conflict_message conflict{};
    conflict.point_a = point_a;
    conflict.point_b = point_b;
    conflict.time = t;
    conflict.extra = extra;
    conflict.card_id = card_id;
    conflict.acting_player_id = acting_id;
    conflict.other_player_id = other_id;
    conflict.conflict_type = type;
    conflict.outcome = outcome;
    m_network.send_conflict_resolved(conflict);
}

void c_game_network_match_link::send_form(int player_id, int form)
{
    // The id is a match player's, so it goes to send_player_form(); send_form() expects a squad id
    // instead.
    m_network.send_player_form(player_id, form);
}

void c_game_network_match_link::send_clock_start(float, int)
{
    // Time and value are dropped, as the handshake's sender takes no arguments.
    m_network.send_clock_start();
}

void c_game_network_match_link::clear_clock_start()
{
    // Clears just the started flag and leaves packed sub-messages in place, unlike reset().
    m_network.clear_started();
}
