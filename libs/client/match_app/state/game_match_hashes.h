// The match's state hashes in the debug log: at each checkpoint (period ends and the end, as
// they settle: fb_match_checkpoints.h) the line "match hash at <time>: <hash> (<name>)", the
// time to three decimals and the hash as sixteen hexadecimal digits (fb_match_state_hash.h),
// so that both clients' logs and a replay of the relay's recording (matchsim --replay) can be
// compared.
#pragma once

#include "libs/match_engine/sim/fb_match_checkpoints.h"

class c_fb_match;

class game_match_hashes
{
public:
    // After the match's frame at match time t; a clock that went back began a new match.
    void frame(c_fb_match& match, float t);

private:
    fb_checkpoint_watch m_watch;
    float m_last = -1.0f;
};
