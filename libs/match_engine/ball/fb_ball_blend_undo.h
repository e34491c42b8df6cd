// What a blend segment cut off the ball's trajectory, kept so that a cancel from before the
// blend can put it back: a client that ran the blend command before the cancel arrived then
// holds the trajectory of the client that never ran it.
#pragma once

#include "libs/match_engine/ball/kf_ball_records.h"
#include "libs/match_engine/timeline/c_game_var.h"
#include "libs/match_engine/timeline/kf_recycle.h"

#include <memory>
#include <vector>

class fb_ball_blend_undo
{
public:
    // Copies the segments a blend from t is about to clip or delete.
    void keep(const c_game_var& positions, float t);
    // The blend segment that was written after keep (none: the blend was refused).
    void written(kf_ball_nipoint3_base_t* blend);
    // A cancel from t: when the kept blend starts at t or later and is still on the
    // timeline, removes it and everything after it and puts back what it cut; true then.
    bool restore(c_game_var& positions, float t);
    void clear();

private:
    kf_hold<kf_ball_nipoint3_base_t> m_blend;
    std::vector<std::unique_ptr<kf_ball_nipoint3_base_t>> m_cut;
};
