// The library's millisecond clock: a 64-bit stamp from the performance counter (or the
// multimedia timer where there is none) and the milliseconds elapsed since a stamp.
#pragma once

long long QNVClockNow();

// Milliseconds from aStart to now, truncated toward zero.
long long QNVClockElapsedMs(long long aStart);

// Converts a tick count at a frequency (ticks per second) into whole milliseconds, cut
// toward zero, never rounded up.
long long QNVClockTicksToMs(long long aTicks, long long aFrequency);
