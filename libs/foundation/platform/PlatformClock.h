// The platform face for time: the high-resolution counter, the millisecond timer and the
// local date and time. Windows side in win32/PlatformClock.cpp, POSIX side in
// host/PlatformClock.cpp.
#pragma once

namespace KvPlatform
{
// The high-resolution counter; false when the machine has none.
bool PerformanceCounter(long long& aTicks);
// Ticks of that counter per second; 0 when there is none.
long long PerformanceFrequency();
// The multimedia timer: milliseconds since the system started, wrapping at 2^32.
unsigned int MillisecondTimer();

// A local date and time to the second (month 1..12, day of the week 0 Sunday..6).
struct LocalTime
{
    int year = 1980, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 2; // 1 January 1980 was a Tuesday
};
// The local date and time now.
LocalTime LocalTimeNow();
} // namespace KvPlatform
