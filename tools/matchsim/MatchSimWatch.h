// Follows one headless match (a client's or a replay's): hashes its checkpoints (period ends
// and the end, fb_match_checkpoints.h) as they settle, and after the last whistle plays on
// until that state has run out, to see that nothing changed the match. Also describes the
// match at its end (score, events).
#pragma once

#include "tools/matchsim/MatchSim.h"

#include "libs/match_engine/sim/fb_match_checkpoints.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class c_fb_match;
class c_game_clock;

// How often, in match seconds, the events settled so far are noted.
const float k_matchsim_event_interval = 0.5f;

class matchsim_watch
{
public:
    matchsim_watch(c_fb_match& match, const c_game_clock& clock, bool dump)
        : m_match(match)
        , m_clock(clock)
        , m_dump(dump)
    {
    }

    void after_frame(matchsim_view& view);
    // The view's score, last state, game time and every event noted up to the match time now.
    void describe_end(float now, matchsim_view& view);
    bool ended() const { return m_ended; }
    const std::string& end_fault() const { return m_fault; }

private:
    void fault(const std::string& text);
    void begin_after_end(float start);
    void check_after_end(matchsim_view& view);
    // Adds the events before the match time that are not noted yet.
    void note_events(float before);

    c_fb_match& m_match;
    const c_game_clock& m_clock;
    bool m_dump;
    fb_checkpoint_watch m_checkpoints;
    float m_end_time = -1.0f;
    float m_after_end = 0.0f;
    int m_final_score[2] = {0, 0};
    bool m_ended = false;
    bool m_extra_time_played = false;
    std::string m_fault;
    float m_next_events = 0.0f;
    std::vector<std::pair<float, std::string>> m_events;
    std::set<std::pair<float, std::string>> m_seen;
};

// Hashes the match's state at the checkpoint's time (with its dump when asked).
void matchsim_take_hash(matchsim_checkpoint& c, c_fb_match& match, bool dump);
// The match's events before t still on its timelines (states, ball holders, play), as (time, text).
std::vector<std::pair<float, std::string>> matchsim_events_before(c_fb_match& match, float t);
std::string matchsim_format_time(float t);
