#include "libs/match_engine/protocol/fb_protocol_ids.h"

#include "libs/match_engine/protocol/fb_wire.h"

namespace
{
const fb_sub_message_row k_rows[] = {
    {MSG_PLAYER_COMMAND, "fffffffbb", "send_player_command"},
    {MSG_PLAYER_TARGETED_COMMAND, "ppffffbb", "send_player_targeted_command"},
    {MSG_PLAYER_CARD, "fwbbb", "send_cmd_card"},
    {MSG_PLAYER_INFO, "fwbb", "send_info"},
    {MSG_TEAM_CARD, "fwbbbb", "send_team_card"},
    {MSG_BALL_OWNER, "fb", "send_ball_owner"},
    {MSG_GOAL, "fbbbb", "send_goal"},
    {MSG_OFF_FIELD, "fpb", "send_off_field"},
    {MSG_PLAY, "fb", "send_play"},
    {MSG_CORNER, "fpb", "send_corner"},
    {MSG_GOAL_KICK, "fpb", "send_goal_kick"},
    {MSG_KEEPER_HAS_BALL, "fpb", "send_keeper_has_ball"},
    {MSG_PENALTY, "fb", "send_penalty"},
    {MSG_PENALTY_SHOT_TAKEN, "fb", "send_penalty_shot_taken"},
    {MSG_CONFLICT_RESOLVED, "ppfuwbbbb", "send_conflict_resolved"},
    {MSG_OFFENCE, "pfbb", "send_offence"},
    {MSG_END_GAME, "fb", "send_end_game"},
    {MSG_TURN_TEAM, "fb", "send_turn_team"},
    {MSG_MATCH_STATUS, "fbbbb", "send_match_status"},
    {MSG_MATCH_STATUS_REQUEST, "f", nullptr},
    {MSG_END_MATCH, "fbb", nullptr},
    {MSG_END_PERIOD, "fb", nullptr},
    {MSG_CLOCK_SYNC, "ff", "send_clock_sample"},
    {MSG_CLOCK_START, "fu", "send_clock_start"},
    {MSG_CLOCK_START_ACK, "fu", "send_clock_start_ack"},
};
} // namespace

const fb_sub_message_row* fb_sub_message_row_of(int id)
{
    for (const fb_sub_message_row& row : k_rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

int fb_sub_message_payload_size(int id)
{
    const fb_sub_message_row* row = fb_sub_message_row_of(id);
    return row ? fb_wire_fields_size(row->fields) : 0;
}
