// Windows side of the time face: the performance counter, the multimedia timer and the
// local time.
#include "libs/foundation/platform/PlatformClock.h"

#include <windows.h>
#include <mmsystem.h>

namespace KvPlatform
{
bool PerformanceCounter(long long& aTicks)
{
    LARGE_INTEGER now;
    if (!QueryPerformanceCounter(&now))
        return false;
    aTicks = now.QuadPart;
    return true;
}

long long PerformanceFrequency()
{
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency))
        return 0;
    return frequency.QuadPart;
}

unsigned int MillisecondTimer()
{
    return static_cast<unsigned int>(timeGetTime());
}

LocalTime LocalTimeNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    LocalTime time;
    time.year = now.wYear;
    time.month = now.wMonth;
    time.day = now.wDay;
    time.hour = now.wHour;
    time.minute = now.wMinute;
    time.second = now.wSecond;
    time.weekday = now.wDayOfWeek;
    return time;
}
} // namespace KvPlatform
