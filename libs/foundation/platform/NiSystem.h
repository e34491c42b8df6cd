// Small plain services of the engine: the seconds clock, a case-insensitive compare, a file
// test and the engine's path limit (the message box of fatal errors is log/NiMessageBox.h).
#pragma once

// Seconds since the first call, from the high-resolution performance counter.
float ClockSeconds();

// Case-insensitive comparison of two texts (ASCII letters folded): negative, 0 or positive.
int NiStricmp(const char* aFirst, const char* aSecond);

// 0 when the path exists with the asked access (mode 0 = existence), -1 otherwise.
int NiFileExists(const char* aPath, int aMode);

// The size of every path buffer of the engine: 259 characters and a terminator.
inline unsigned int NiMaxPath()
{
    return 260;
}
