/*
 * Supplies the network's tick count and turns a clock frame's 8-byte stamp into elapsed
 * milliseconds, held within 0 .. INT_MAX.
 */
#include "libs/network/network_clock.h"

#include "libs/foundation/platform/QNVClock.h"
#include "libs/network/network_frame.h"

#include <climits>

unsigned int network_tick_count()
{
    // Milliseconds since the clock's origin; only differences of two counts are used.
    return static_cast<unsigned int>(QNVClockElapsedMs(0));
}

unsigned long long network_read_clock_stamp(const char* aData)
{
    // Going through unsigned int stops a negative low half from spreading its sign over the high
    // half: bytes FF FF FF FF 01 00 00 00 give 0x1FFFFFFFF.
    const unsigned long long low = static_cast<unsigned int>(network_read_int32(aData));
    const unsigned long long high = static_cast<unsigned int>(network_read_int32(aData + 4));
    return low | (high << 32);
}

int network_clock_elapsed_ms(unsigned long long aStamp)
{
    const long long now = QNVClockNow();
    if (aStamp > static_cast<unsigned long long>(LLONG_MAX) || now < 0 ||
        aStamp > static_cast<unsigned long long>(now))
        return 0;
    const long long elapsed = QNVClockElapsedMs(static_cast<long long>(aStamp));
    if (elapsed < 0)
        return 0;
    return elapsed > INT_MAX ? INT_MAX : static_cast<int>(elapsed);
}
