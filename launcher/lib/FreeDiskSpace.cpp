#include "launcher/lib/FreeDiskSpace.h"

#include <windows.h>

bool QueryFreeDiskBytes(long long& aBytes)
{
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceExA(nullptr, &available, nullptr, nullptr))
        return false;
    // Signed 64 bits hold any real disk; a larger figure is plenty either way.
    aBytes = available.QuadPart > 0x7FFFFFFFFFFFFFFFULL ? 0x7FFFFFFFFFFFFFFFLL
                                                        : static_cast<long long>(available.QuadPart);
    return true;
}
