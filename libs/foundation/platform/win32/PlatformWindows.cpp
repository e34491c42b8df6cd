// Windows side of the windows face: the display settings and other programs' windows.
#include "libs/foundation/platform/PlatformWindows.h"

#include <windows.h>

namespace KvPlatform
{
bool DesktopMode(int& aWidth, int& aHeight, int& aBitsPerPixel)
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        return false;
    aWidth = static_cast<int>(mode.dmPelsWidth);
    aHeight = static_cast<int>(mode.dmPelsHeight);
    aBitsPerPixel = static_cast<int>(mode.dmBitsPerPel);
    return true;
}

bool BringWindowForward(const char* aWindowClass)
{
    HWND window = FindWindowA(aWindowClass, nullptr);
    if (!window)
        return false;
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    BringWindowToTop(window);
    SetForegroundWindow(window);
    return true;
}
} // namespace KvPlatform
