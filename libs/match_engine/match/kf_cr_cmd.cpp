/*
 * Fills a conflict record with neutral defaults, -1 for players and card, and keeps a time in its
 * extra word.
 */
#include "libs/match_engine/match/kf_cr_cmd.h"

#include <cstring>

kf_cr_cmd_t::kf_cr_cmd_t()
    : command(MATCH_CMD_CONFLICT_RESOLVED)
    , other_player_id(-1)
    , card_id(-1)
    , acting_player_id(-1)
    , conflict_type(0)
    , outcome(0)
    , extra(0)
    , point_a(0.0f, 0.0f, 0.0f)
    , point_b(0.0f, 0.0f, 0.0f)
{
    size = sizeof(kf_cr_cmd_t);
    type_id = KF_TYPE_CONFLICT;
}

float kf_cr_cmd_t::extra_time() const
{
    float seconds;
    // Copies the bits without converting: 1.0f is held as 0x3F800000, not as 1.
    std::memcpy(&seconds, &extra, sizeof seconds);
    return seconds;
}

void kf_cr_cmd_t::set_extra_time(float seconds)
{
    std::memcpy(&extra, &seconds, sizeof extra);
}
