// Host build: the millisecond clock from the steady clock, stamps in milliseconds.
#include "foundation/platform/QNVClock.h"

#include <chrono>

long long QNVClockNow()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

long long QNVClockElapsedMs(long long aStart)
{
    return QNVClockNow() - aStart;
}
