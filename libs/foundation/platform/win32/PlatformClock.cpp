// Windows side of the time face: the performance counter and the multimedia timer.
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
} // namespace KvPlatform
