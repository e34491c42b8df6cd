// Windows on a POSIX host: no desktop and no other program's windows.
#include "libs/foundation/platform/PlatformWindows.h"

namespace KvPlatform
{
bool DesktopMode(int&, int&, int&)
{
    return false;
}

bool BringWindowForward(const char*, const char*)
{
    return false;
}
} // namespace KvPlatform
