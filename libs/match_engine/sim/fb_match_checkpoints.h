// The checkpoints of a match at which every machine holding it (both clients, a replay of the
// relay's recording) hashes its state to compare: each period end and the end of the match.
// A checkpoint's state is hashed once the clock is FB_CHECKPOINT_DELAY past it, so that what
// the other client decided up to it has arrived; a whistle that an earlier outcome, arriving
// late from the other client, took back (its state is gone) is no checkpoint.
#pragma once

#include <string>
#include <vector>

class c_fb_match;

const float FB_CHECKPOINT_DELAY = 1.0f;

struct fb_checkpoint
{
    // "period end", "end", "full time, extra time" or "full time, shoot-out" (an END_MATCH
    // that planned extra time or the shoot-out).
    std::string name;
    float time = 0.0f;
};

class fb_checkpoint_watch
{
public:
    // After a frame at match time `now`: the checkpoints settled by now, in time order.
    std::vector<fb_checkpoint> after_frame(c_fb_match& match, float now);
    // Forgets the match's checkpoints, for the next match.
    void clear();

private:
    float m_last_start = -1.0f;
    std::vector<fb_checkpoint> m_pending;
};
