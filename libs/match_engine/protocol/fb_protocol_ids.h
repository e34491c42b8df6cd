// The in-match protocol's message types: the package message, the sub-messages it carries
// (a signed id byte and a fixed little-endian payload each) and the whole text messages.
#pragma once

enum fb_protocol_message
{
    // Sub-messages.
    MSG_PLAYER_COMMAND = -10,
    MSG_PLAYER_CARD = -11,
    MSG_BALL_OWNER = -12,
    MSG_PLAYER_TARGETED_COMMAND = -15,
    MSG_TEAM_CARD = -16,
    MSG_PLAYER_INFO = -17,
    MSG_GOAL = -20,
    MSG_OFF_FIELD = -21,
    MSG_PLAY = -22,
    MSG_CORNER = -23,
    MSG_GOAL_KICK = -24,
    MSG_KEEPER_HAS_BALL = -25,
    MSG_PENALTY = -26,
    MSG_PENALTY_SHOT_TAKEN = -27,
    MSG_CONFLICT_RESOLVED = -28,
    MSG_OFFENCE = -29,
    MSG_END_GAME = -30,
    MSG_TURN_TEAM = -31,
    MSG_MATCH_STATUS = -32,
    MSG_MATCH_STATUS_REQUEST = -33,
    MSG_END_MATCH = -34,
    MSG_END_PERIOD = -35,
    MSG_CLOCK_SYNC = -61,
    MSG_CLOCK_START = -63,
    MSG_CLOCK_START_ACK = -64,

    // Whole messages.
    MSG_PACKAGE = -60,
    MSG_TEXT = -62,
    MSG_OTHER_SIDE_LEFT = 520,
    MSG_TEXT_GOAL = 600,
    MSG_TEXT_OFFENCE = 601,
    MSG_TEXT_END_GAME = 602,
    MSG_TEXT_FORM = 603,
    MSG_TEXT_BOOST = 604,

    // Connection events of the message client.
    MSG_CONNECTED = -100,
    MSG_CLOSED = -101,
    MSG_LOST = -102,
};

// A sub-message's row of the table: its payload's fields in order (the letters of
// fb_wire_fields_size) and the sender that writes it, none for one this client only receives.
struct fb_sub_message_row
{
    int id;
    const char* fields;
    const char* sender;
};

// The row of a sub-message id, none for an id that is not a sub-message.
const fb_sub_message_row* fb_sub_message_row_of(int id);
// The fixed payload size of a sub-message id (its fields' widths), 0 for an id that is not a
// sub-message.
int fb_sub_message_payload_size(int id);

// A package body holds at most this many bytes; a frame sends at most this many packages.
const int FB_PACKAGE_MAX_BODY = 32765;
const int FB_PACKAGE_COUNT = 5;
