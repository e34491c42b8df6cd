// What a player needs of the match's network side: whether the local user is set up and owns
// a player, and the sender of the player command sub-messages. Tests record what is sent.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

// One player command as it travels to the other client.
struct fb_player_command_message
{
    int command;
    int player_id;
    float start;
    float end;
    float facing;
    float value; // targeted commands only
    NiPoint3 from;
    NiPoint3 to;
};

// The value of a card record ("Cmd Cards"), which travels as a card message's stop byte: how
// the card plays when it falls due. The card's client judges the move's condition on the
// ball's holder when it writes the record, and the judgement travels with it, so that a
// holder record for an earlier time that reaches one client only after the card ran there
// cannot give the bonus on one client alone.
enum
{
    PCARD_PLAYED = 0, // the condition held (or the move has none): the bonus is given
    PCARD_STOP = 1,   // the card ends without playing
    PCARD_MISSED = 2, // played, its condition failed for its writer: no move, no bonus
    PCARD_DUEL = 3,   // a duel's card, written by both clients from its result (never sent):
                      // each judges the condition when it runs
};

// The play a card message's stop byte carries: any other value stops, as the byte always did.
inline int pcard_play_from_byte(int byte)
{
    return byte == PCARD_PLAYED || byte == PCARD_MISSED ? byte : PCARD_STOP;
}

// A card played on a player (-11), or the news of an opponent's card (-17, play unused).
struct fb_player_card_message
{
    float t;
    int card_id;
    int player_id;
    int target_id;
    int play; // the card record's value, which travels as the stop byte
};

// A team card command (coach, medic or substitution) as it travels to the other client.
struct fb_team_card_message
{
    int card_id;
    int team_index;
    int first_id;
    int second_id;
    float t;
    int first_squad_id; // -1 for an unknown player
    int second_squad_id;
    int quiet;
};

class fb_player_network
{
public:
    virtual ~fb_player_network() {}
    // An initialised local user: only then are sends of foreign players refused.
    virtual bool has_local_user() const = 0;
    virtual bool owns_player(int player_id) const = 0;
    // Plain command (-10; heights do not travel).
    virtual void send_command(const fb_player_command_message& message) = 0;
    // Targeted command (-15).
    virtual void send_targeted_command(const fb_player_command_message& message) = 0;
    virtual void send_card_command(const fb_player_card_message& message) = 0;
    virtual void send_info_command(const fb_player_card_message& message) = 0;
    // Team card command (-16; a medic card first sends its text).
    virtual void send_team_card_command(const fb_team_card_message& message) = 0;
};
