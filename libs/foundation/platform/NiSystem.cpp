// The engine's system services over the platform face.
#include "libs/foundation/platform/NiSystem.h"

#include "libs/foundation/platform/PlatformClock.h"
#include "libs/foundation/platform/PlatformFiles.h"

// Three independent helpers over the platform calls; only the clock keeps state, a start stamp set
// by its first call, which therefore returns 0.
float ClockSeconds()
{
    static long long start = 0;
    static bool started = false;
    long long now = 0;
    KvPlatform::PerformanceCounter(now);
    if (!started)
    {
        start = now;
        started = true;
    }
    long long frequency = KvPlatform::PerformanceFrequency();
    if (frequency == 0)
        return 0.0f;
    // Subtracting as integers first keeps small differences exact however large the counter is:
    // 25,000,000 ticks at 10,000,000 per second give 2.5.
    return static_cast<float>(static_cast<double>(now - start) / static_cast<double>(frequency));
}

int NiStricmp(const char* aFirst, const char* aSecond)
{
    // Null compares as an empty text; unsigned bytes make codes above 127 sort after ASCII.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(aFirst ? aFirst : "");
    const unsigned char* b = reinterpret_cast<const unsigned char*>(aSecond ? aSecond : "");
    for (;; ++a, ++b)
    {
        int ca = (*a >= 'A' && *a <= 'Z') ? *a + ('a' - 'A') : *a;
        int cb = (*b >= 'A' && *b <= 'Z') ? *b + ('a' - 'A') : *b;
        // The zero test stops at a shared terminator; "ab" against "ABC" returns 0 - 99.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int NiFileExists(const char* aPath, int aMode)
{
    return KvPlatform::PathAccessible(aPath, aMode) ? 0 : -1;
}
