// The millisecond clock over the platform face.
#include "libs/foundation/platform/QNVClock.h"

#include "libs/foundation/platform/PlatformClock.h"

// Stamps are raw counter ticks, or milliseconds from the fallback timer, so a stamp means
// something only as a difference, which the elapsed function scales by the matching frequency.
long long QNVClockNow()
{
    long long now = 0;
    if (KvPlatform::PerformanceCounter(now))
        return now;
    return static_cast<long long>(KvPlatform::MillisecondTimer());
}

long long QNVClockElapsedMs(long long aStart)
{
    long long now = QNVClockNow();
    long long ticksPerSecond = KvPlatform::PerformanceFrequency();
    if (ticksPerSecond == 0)
        ticksPerSecond = 1000; // a multimedia timer stamp is already in milliseconds
    return QNVClockTicksToMs(now - aStart, ticksPerSecond);
}

long long QNVClockTicksToMs(long long aTicks, long long aFrequency)
{
    if (aFrequency <= 0)
        return 0;
    // 25,000 ticks at 10,000,000 per second: 25,000 / 10,000 = 2.5, and the cast leaves 2.
    return static_cast<long long>(static_cast<double>(aTicks) / (static_cast<double>(aFrequency) * 0.001));
}
