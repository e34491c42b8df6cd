/*
 * Spots the frames in which a match has come to an end-of-period or end-of-match state, and
 * reports each such moment only after a delay, if its state record still stands. New moments wait
 * in m_pending, oldest first. clear() must run between matches, or a start remembered from the
 * last one could hide an equal one.
 */
#include "libs/match_engine/sim/fb_match_checkpoints.h"

#include "libs/match_engine/match/c_fb_match.h"

namespace
{
bool is_checkpoint_state(int state)
{
    return state == MATCH_STATE_END_PERIOD || state == MATCH_STATE_END_MATCH;
}
} // namespace

void fb_checkpoint_watch::clear()
{
    m_last_start = -1.0f;
    m_pending.clear();
}

std::vector<fb_checkpoint> fb_checkpoint_watch::after_frame(c_fb_match& match, float now)
{
    std::vector<fb_checkpoint> settled;
    const int state = match.get_current_state();
    const kf_base_t* record = match.state_timeline().get_keyframe_at(now);
    // A state lasts many frames; its record's start tells whether it is already queued.
    if (is_checkpoint_state(state) && record && record->start != m_last_start)
    {
        m_last_start = record->start;
        m_pending.push_back({state == MATCH_STATE_END_MATCH ? "end" : "period end", record->start});
    }
    // A whistle at 2700.0 settles in the first frame at 2701.0 or later.
    while (!m_pending.empty() && now >= m_pending.front().time + FB_CHECKPOINT_DELAY)
    {
        fb_checkpoint c = m_pending.front();
        m_pending.erase(m_pending.begin());
        const kf_base_t* still = match.state_timeline().get_keyframe_at(c.time);
        if (!still || still->start != c.time ||
            !is_checkpoint_state(static_cast<const kf_state_t*>(still)->value))
            continue;
        if (c.name == "end")
        {
            // END_MATCH has made its plans by now: extra time, the shoot-out or the end.
            const int kind = match.get_period_kind();
            if (kind == MATCH_PERIOD_EXTRA_TIME)
                c.name = "full time, extra time";
            else if (kind == MATCH_PERIOD_SHOOT_OUT)
                c.name = "full time, shoot-out";
        }
        settled.push_back(c);
    }
    return settled;
}
