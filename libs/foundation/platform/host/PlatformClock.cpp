// Time on a POSIX host: the monotonic clock in nanoseconds.
#include "libs/foundation/platform/PlatformClock.h"

#include <time.h>

namespace KvPlatform
{
bool PerformanceCounter(long long& aTicks)
{
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    aTicks = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return true;
}

long long PerformanceFrequency()
{
    return 1000000000LL;
}

unsigned int MillisecondTimer()
{
    long long ticks = 0;
    PerformanceCounter(ticks);
    return static_cast<unsigned int>(ticks / 1000000LL);
}
} // namespace KvPlatform
