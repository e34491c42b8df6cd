/*
 * Gives the fixed payload size in bytes for a sub-message id. The sizes must equal what the
 * senders write, so a changed field means a change here too: a goal is a four-byte time and four
 * single bytes, 8 in all.
 */
#include "Sources/Client/Engines/Football/protocol/fb_protocol_ids.h"

int fb_sub_message_payload_size(int id)
{
    switch (id)
    {
        case MSG_PLAYER_COMMAND: return 30;
        case MSG_PLAYER_TARGETED_COMMAND: return 42;
        case MSG_PLAYER_CARD: return 9;
        case MSG_PLAYER_INFO: return 8;
        case MSG_TEAM_CARD: return 10;
        case MSG_BALL_OWNER: return 5;
        case MSG_GOAL: return 8;
        case MSG_OFF_FIELD:
        case MSG_CORNER:
        case MSG_GOAL_KICK:
        case MSG_KEEPER_HAS_BALL: return 17;
        case MSG_PLAY:
        case MSG_PENALTY:
        case MSG_PENALTY_SHOT_TAKEN:
        case MSG_END_GAME:
        case MSG_TURN_TEAM:
        case MSG_END_PERIOD: return 5;
        case MSG_CONFLICT_RESOLVED: return 38;
        case MSG_OFFENCE: return 18;
        case MSG_MATCH_STATUS: return 8;
        case MSG_MATCH_STATUS_REQUEST: return 4;
        case MSG_END_MATCH: return 6;
        case MSG_CLOCK_SYNC:
        case MSG_CLOCK_START:
        case MSG_CLOCK_START_ACK: return 8;
        // No listed id has size 0, so 0 marks an unknown id.
        default: return 0;
    }
}
