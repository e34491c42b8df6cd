// game_frame_stats: the frame rate of a match in open play, for the debug log when the match is
// left. Each frame of the game state hands in the real time, the match clock, whether the match
// was in open play and the frame phases' running sums; a frame counts when it and the one before
// were in play: its real duration, the match clock's advance and each phase's part of it.
// The summary: frames per second (mean, and the 1 % low: the rate of the frame at the slowest
// hundredth), each phase's share of the frame and the match clock's seconds per real second.
#pragma once

#include "libs/client/match_app/state/game_frame_phases.h"

#include <string>
#include <vector>

class game_frame_stats
{
public:
    void frame(double real_seconds, float match_time, bool in_play, const game_frame_phases& phases);
    void clear();

    int frames() const { return static_cast<int>(m_durations.size()); }
    double real_seconds() const { return m_real; }
    double mean_fps() const;
    double low_fps() const;
    // The phase's share of the counted frames' real time, 0..1.
    double share(game_frame_phase phase) const;
    // The match clock's seconds per real second over the counted frames.
    double clock_rate() const;
    // One line: "match frames in play: 1200 in 40.0 s, 30.0 fps mean, 21.3 fps 1 % low, ...".
    std::string summary() const;

private:
    bool m_last_in_play = false;
    double m_last_real = 0.0;
    float m_last_match = 0.0f;
    double m_last_phase[GAME_PHASE_COUNT] = {};
    std::vector<float> m_durations;
    double m_real = 0.0;
    double m_match = 0.0;
    double m_phase[GAME_PHASE_COUNT] = {};
};
