// The record of a footballer's animation timeline: which animation plays over [start, end).
#pragma once

#include "libs/match_engine/timeline/kf_records.h"

class kf_animation_t : public kf_interval_t
{
public:
    kf_animation_t(int animation_id = -1, float rate = 1.0f);
    int animation_id; // index in the animation table
    float rate;       // written 1.0; playback does not read it
    // The base's user word is the started flag: 0 when written, 1 once playback began.
};
