/*
 * Works as a stopwatch with one running slot: begin_frame, switch_to and end_frame charge the
 * ticks since m_started to the phase in m_running, then put the next one there. Nested parts
 * therefore take time away from the phase they interrupt and nothing is counted twice. Ticks
 * become seconds only when read.
 */
#include "libs/client/match_app/state/game_frame_phases.h"

#include "libs/foundation/platform/PlatformClock.h"

namespace
{
long long counter_ticks()
{
    long long ticks = 0;
    KvPlatform::PerformanceCounter(ticks);
    return ticks;
}
} // namespace

game_frame_phases::game_frame_phases()
    : m_source(counter_ticks)
    , m_ticks_per_second(KvPlatform::PerformanceFrequency())
{
    clear();
}

// Sums from the old source would be converted at the wrong rate, so they are dropped.
void game_frame_phases::set_tick_source(tick_source source, long long ticks_per_second)
{
    m_source = source;
    m_ticks_per_second = ticks_per_second;
    clear();
}

void game_frame_phases::close_running(long long now)
{
    // Frame begun in network at tick 100, switched to engine at 130, ended at 150: network gets
    // 30, engine 20. With no phase running only the start mark moves, which leaves out the time
    // between frames.
    if (m_running != GAME_PHASE_NONE)
        m_ticks[m_running] += now - m_started;
    m_started = now;
}

void game_frame_phases::begin_frame(game_frame_phase first)
{
    const long long now = m_source();
    close_running(now);
    m_running = first;
}

game_frame_phase game_frame_phases::switch_to(game_frame_phase phase)
{
    const game_frame_phase interrupted = m_running;
    // A nested part outside a frame gets GAME_PHASE_NONE back, and its destructor's switch to that
    // value does nothing here either.
    if (interrupted == GAME_PHASE_NONE || phase == GAME_PHASE_NONE)
        return interrupted;
    close_running(m_source());
    m_running = phase;
    return interrupted;
}

void game_frame_phases::end_frame()
{
    if (m_running == GAME_PHASE_NONE)
        return;
    close_running(m_source());
    m_running = GAME_PHASE_NONE;
    ++m_frames;
}

void game_frame_phases::clear()
{
    for (long long& ticks : m_ticks)
        ticks = 0;
    m_frames = 0;
    m_running = GAME_PHASE_NONE;
}

double game_frame_phases::seconds(game_frame_phase phase) const
{
    // GAME_PHASE_NONE is -1 and would index before the array.
    if (phase < 0 || phase >= GAME_PHASE_COUNT || m_ticks_per_second <= 0)
        return 0.0;
    return static_cast<double>(m_ticks[phase]) / static_cast<double>(m_ticks_per_second);
}

double game_frame_phases::total_seconds() const
{
    double total = 0.0;
    for (int phase = 0; phase < GAME_PHASE_COUNT; ++phase)
        total += seconds(static_cast<game_frame_phase>(phase));
    return total;
}

const char* game_frame_phase_name(game_frame_phase phase)
{
    switch (phase)
    {
    case GAME_PHASE_NETWORK:
        return "network";
    case GAME_PHASE_ENGINE:
        return "engine";
    case GAME_PHASE_PRESENTATION:
        return "presentation";
    case GAME_PHASE_GUI:
        return "GUI";
    case GAME_PHASE_PRESENT:
        return "present";
    default:
        return "";
    }
}
