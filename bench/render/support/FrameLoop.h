// Times a run of frames on the steady clock: one untimed warm-up frame (buffers are made and
// filled on first use), then the frames asked for, stopping early once the time cap is passed.
// Window messages are dispatched between frames, as a game's loop does.
#pragma once

#include <functional>

struct FrameRun
{
    unsigned int m_uiFrames = 0;
    double m_dSeconds = 0.0;
    bool m_bCut = false; // stopped by the time cap

    double FramesPerSecond() const { return m_dSeconds > 0.0 ? m_uiFrames / m_dSeconds : 0.0; }
    double MillisecondsPerFrame() const { return m_uiFrames ? 1000.0 * m_dSeconds / m_uiFrames : 0.0; }
};

// kAfterWarmUp runs between the warm-up frame and the timed ones (e.g. to zero counters).
FrameRun RunFrames(unsigned int uiFrames, double dCapSeconds, const std::function<void()>& kFrame,
                   const std::function<void()>& kAfterWarmUp = {});
