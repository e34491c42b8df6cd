// The platform face for time: the high-resolution counter and the millisecond timer.
// Windows side in win32/PlatformClock.cpp, POSIX side in host/PlatformClock.cpp.
#pragma once

namespace KvPlatform
{
// The high-resolution counter; false when the machine has none.
bool PerformanceCounter(long long& aTicks);
// Ticks of that counter per second; 0 when there is none.
long long PerformanceFrequency();
// The multimedia timer: milliseconds since the system started, wrapping at 2^32.
unsigned int MillisecondTimer();
} // namespace KvPlatform
