// Platform side of the engine's system services.
#include "foundation/platform/NiSystem.h"

#include "foundation/log/c_xni_log.h"

#include <windows.h>
#include <io.h>

// The first call sets the starting point and returns 0; later calls return the seconds since then.
// With a frequency of 10000000, a difference of 25000000 ticks gives 2.5.
float ClockSeconds()
{
    static LARGE_INTEGER start = {};
    static bool started = false;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (!started)
    {
        start = now;
        started = true;
    }
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0)
        return 0.0f;
    // Subtracting as 64-bit integers and dividing as double keeps the precision that a float would
    // lose on large tick counts.
    return static_cast<float>(static_cast<double>(now.QuadPart - start.QuadPart) /
                              static_cast<double>(frequency.QuadPart));
}

// Null compares like an empty string, and only the letters A to Z are folded. Bytes are taken as
// unsigned, so characters above 127 sort after the ASCII ones. "Abc" against "abD" gives 'c' - 'd'
// = -1.
int NiStricmp(const char* aFirst, const char* aSecond)
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(aFirst ? aFirst : "");
    const unsigned char* b = reinterpret_cast<const unsigned char*>(aSecond ? aSecond : "");
    for (;; ++a, ++b)
    {
        int ca = (*a >= 'A' && *a <= 'Z') ? *a + ('a' - 'A') : *a;
        int cb = (*b >= 'A' && *b <= 'Z') ? *b + ('a' - 'A') : *b;
        // Equal characters that are both zero mean both texts have ended, giving 0.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int NiMessageBox(const char* aText, const char* aCaption)
{
    if (xni_is_unattended())
    {
        // Nobody would press the button: leave the text in the log and answer OK.
        xni_error_msg(" > MESSAGE BOX \"%s\" (not shown, unattended run) :\n   %s\n",
                      aCaption ? aCaption : "", aText ? aText : "");
        return IDOK;
    }
    return MessageBoxA(nullptr, aText, aCaption, MB_OK | MB_TOPMOST);
}

// Zero means success and -1 failure, so the result must not be used as a truth value. Folders pass
// too.
int NiFileExists(const char* aPath, int aMode)
{
    if (!aPath)
        return -1;
    return _access(aPath, aMode) == 0 ? 0 : -1;
}
