// The result of a duel around the ball as both clients hold it: who acted with which card
// against whom, the kind of conflict, its outcome and the points and time the outcome needs.
// The deciding client writes and sends it; each client applies it once when it falls due.
#pragma once

#include "libs/match_engine/timeline/kf_records.h"

#include "libs/engine/core/math/NiPoint3.h"

#include <cstdint>

const int MATCH_CMD_CONFLICT_RESOLVED = 16;

// Conflict types.
enum
{
    FB_CONFLICT_CARD = 1,
    FB_CONFLICT_SHOT_ON_KEEPER = 2,
};

// Outcomes of a shot on the keeper.
enum
{
    FB_KEEPER_NO_CONFLICT = 0,
    FB_KEEPER_CAUGHT = 1,
    FB_KEEPER_MISSED = 2,
    FB_KEEPER_DEFLECTED = 3,
};

// How long a conflict record stays valid.
const float FB_CONFLICT_RECORD_LENGTH = 0.1f;

class kf_cr_cmd_t : public kf_interval_t
{
public:
    kf_cr_cmd_t();

    // The extra word read as a time.
    float extra_time() const;
    void set_extra_time(float seconds);

    int command;
    int other_player_id; // -1 none
    int card_id;         // -1 none
    int acting_player_id;
    int conflict_type;
    int outcome;
    uint32_t extra; // a time in seconds, stored bit for bit
    NiPoint3 point_a;
    NiPoint3 point_b;
};
