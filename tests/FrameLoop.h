// Drives code that works in frames (network clients, servers, models) in tests.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Calls aFrame every aStepMs until aDone holds or aTimeoutMs passes; whether it held.
inline bool run_frames(const std::function<void()>& aFrame, const std::function<bool()>& aDone, int aTimeoutMs,
                       int aStepMs = 5)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(aTimeoutMs);
    for (;;)
    {
        aFrame();
        if (aDone())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(aStepMs));
    }
}
