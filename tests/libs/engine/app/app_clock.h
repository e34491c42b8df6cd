// A hand-driven clock for the framework's timing.
#pragma once

#include "libs/engine/app/NiAppClock.h"

class ManualAppClock
{
public:
    ManualAppClock() { NiAppClock::SetSource(&Now); }
    ~ManualAppClock() { NiAppClock::SetSource(nullptr); }
    void Set(float fSeconds) { ms_fNow = fSeconds; }
    void Advance(float fSeconds) { ms_fNow += fSeconds; }

private:
    static float Now() { return ms_fNow; }
    // Static because the clock source is a plain function. The value outlives the object, so a
    // later clock starts from the last time set.
    static inline float ms_fNow = 0.0f;
};
