// Time on a POSIX host: the monotonic clock in nanoseconds, the local time of the C library.
#include "libs/foundation/platform/PlatformClock.h"

#include <time.h>

#include <ctime>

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

LocalTime LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    LocalTime time;
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    time.weekday = local.tm_wday;
    return time;
}
} // namespace KvPlatform
