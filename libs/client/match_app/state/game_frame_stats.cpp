/*
 * Turns running readings into per-frame differences: frame compares each call with the one before
 * and adds to the totals from which the other methods derive their figures. The phases' sums are
 * expected to run on between calls, not to restart each frame.
 */
#include "libs/client/match_app/state/game_frame_stats.h"

#include <algorithm>
#include <cstdio>

void game_frame_stats::frame(double real_seconds, float match_time, bool in_play, const game_frame_phases& phases)
{
    double phase_now[GAME_PHASE_COUNT];
    for (int p = 0; p < GAME_PHASE_COUNT; ++p)
        phase_now[p] = phases.seconds(static_cast<game_frame_phase>(p));
    const double duration = real_seconds - m_last_real;
    // A match clock that went back starts another match, so that step is not counted.
    if (in_play && m_last_in_play && duration > 0.0 && match_time >= m_last_match)
    {
        m_durations.push_back(static_cast<float>(duration));
        m_real += duration;
        m_match += static_cast<double>(match_time - m_last_match);
        // If the phases were cleared since the last frame, their sums have dropped; the difference
        // then counts as 0, not as negative time.
        for (int p = 0; p < GAME_PHASE_COUNT; ++p)
            m_phase[p] += std::max(0.0, phase_now[p] - m_last_phase[p]);
    }
    // Kept for uncounted frames too, so a break is not charged to the first frame back in play.
    m_last_in_play = in_play;
    m_last_real = real_seconds;
    m_last_match = match_time;
    std::copy(phase_now, phase_now + GAME_PHASE_COUNT, m_last_phase);
}

void game_frame_stats::clear()
{
    *this = game_frame_stats();
}

double game_frame_stats::mean_fps() const
{
    return m_real > 0.0 ? static_cast<double>(m_durations.size()) / m_real : 0.0;
}

double game_frame_stats::low_fps() const
{
    if (m_durations.empty())
        return 0.0;
    std::vector<float> sorted(m_durations);
    // Up to 100 frames this is the slowest one; with 101 it is index 99, the second slowest. The
    // partial sort works on a copy, so m_durations keeps its order.
    const size_t at = sorted.size() - 1 - (sorted.size() - 1) / 100;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
    return sorted[at] > 0.0f ? 1.0 / static_cast<double>(sorted[at]) : 0.0;
}

double game_frame_stats::share(game_frame_phase phase) const
{
    if (phase < 0 || phase >= GAME_PHASE_COUNT || m_real <= 0.0)
        return 0.0;
    return m_phase[phase] / m_real;
}

double game_frame_stats::clock_rate() const
{
    return m_real > 0.0 ? m_match / m_real : 0.0;
}

std::string game_frame_stats::summary() const
{
    char line[400];
    int n = std::snprintf(line, sizeof line, "match frames in play: %d in %.1f s, %.1f fps mean, %.1f fps 1 %% low",
                          frames(), m_real, mean_fps(), low_fps());
    // snprintf returns the length it wanted, so n can pass the buffer's end; the check stops
    // before the remaining size would wrap round.
    for (int p = 0; p < GAME_PHASE_COUNT && n > 0 && n < static_cast<int>(sizeof line); ++p)
    {
        const game_frame_phase phase = static_cast<game_frame_phase>(p);
        n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), ", %s %.1f %%",
                           game_frame_phase_name(phase), 100.0 * share(phase));
    }
    if (n > 0 && n < static_cast<int>(sizeof line))
        std::snprintf(line + n, sizeof line - static_cast<size_t>(n), ", match clock %.3f s a second",
                      clock_rate());
    return line;
}
