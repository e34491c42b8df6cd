/*
 * Calls a frame function in a timed loop, emptying the thread's message queue before each call.
 */
#include "bench/render/support/FrameLoop.h"

#include <windows.h>

#include <chrono>

namespace
{
void DispatchMessages()
{
    MSG kMessage;
    while (PeekMessageA(&kMessage, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&kMessage);
        DispatchMessageA(&kMessage);
    }
}
} // namespace

FrameRun RunFrames(unsigned int uiFrames, double dCapSeconds, const std::function<void()>& kFrame,
                   const std::function<void()>& kAfterWarmUp)
{
    DispatchMessages();
    kFrame();
    if (kAfterWarmUp)
        kAfterWarmUp();

    FrameRun kRun;
    // Taken after kAfterWarmUp, so that its cost stays out of the timing.
    const auto kStart = std::chrono::steady_clock::now();
    while (kRun.m_uiFrames < uiFrames)
    {
        DispatchMessages();
        kFrame();
        ++kRun.m_uiFrames;
        kRun.m_dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        // Tested after the frame, so one frame is timed even with a tiny cap. Passing the cap on
        // the last frame asked for is not a cut run.
        if (kRun.m_dSeconds > dCapSeconds && kRun.m_uiFrames < uiFrames)
        {
            kRun.m_bCut = true;
            break;
        }
    }
    return kRun;
}
