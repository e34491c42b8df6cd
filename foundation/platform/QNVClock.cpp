// Platform side of the millisecond clock.
#include "foundation/platform/QNVClock.h"

#include <windows.h>
#include <mmsystem.h>

// The unit depends on the source, counter ticks or milliseconds, so a stamp is meaningful only to
// QNVClockElapsedMs and not as a time by itself.
long long QNVClockNow()
{
    LARGE_INTEGER now;
    if (QueryPerformanceCounter(&now))
        return now.QuadPart;
    return static_cast<long long>(timeGetTime());
}

long long QNVClockElapsedMs(long long aStart)
{
    long long now = QNVClockNow();
    LARGE_INTEGER frequency;
    long long ticksPerSecond = 1000;  // a timeGetTime stamp is already in milliseconds
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart != 0)
        ticksPerSecond = frequency.QuadPart;
    return QNVClockTicksToMs(now - aStart, ticksPerSecond);
}

// Divides by ticks per millisecond and drops the fraction: 25000 ticks at 10000000 per second are
// 25000 / 10000 = 2.5, returned as 2. A frequency of zero or less gives 0 instead of a division by
// zero.
long long QNVClockTicksToMs(long long aTicks, long long aFrequency)
{
    if (aFrequency <= 0)
        return 0;
    return static_cast<long long>(static_cast<double>(aTicks) /
                                  (static_cast<double>(aFrequency) * 0.001));
}
