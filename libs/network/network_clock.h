#pragma once

// Millisecond tick count of the network layer (wraps around like the system tick count;
// compare with unsigned 32-bit arithmetic).
unsigned int network_tick_count();

// The stamp of a clock frame: the body's first 8 bytes, little-endian, combined without
// sign (the server chooses them, so no value may make the arithmetic undefined).
unsigned long long network_read_clock_stamp(const char* aData);

// Milliseconds elapsed since a clock stamp (QNVClockElapsedMs), at most INT_MAX. A stamp
// that is no clock value of this machine (beyond the signed 64-bit range, or after now)
// counts as 0 elapsed.
int network_clock_elapsed_ms(unsigned long long aStamp);
