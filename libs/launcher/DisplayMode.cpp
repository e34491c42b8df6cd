#include "libs/launcher/DisplayMode.h"

#include <windows.h>

namespace
{
bool gOverridden = false;
DisplayMode gOverride;
}

bool QueryDisplayMode(DisplayMode& aMode)
{
    if (gOverridden)
    {
        aMode = gOverride;
        return true;
    }
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        return false;
    aMode.width = static_cast<int>(mode.dmPelsWidth);
    aMode.height = static_cast<int>(mode.dmPelsHeight);
    aMode.bits_per_pixel = static_cast<int>(mode.dmBitsPerPel);
    return true;
}

void SetDisplayModeOverride(const DisplayMode* aMode)
{
    gOverridden = aMode != nullptr;
    if (aMode)
        gOverride = *aMode;
}

DesktopKind ClassifyDesktop(bool aModeRead, const DisplayMode& aMode)
{
    if (!aModeRead || aMode.bits_per_pixel <= 15)
        return DesktopKind::Small;
    if (aMode.width > 1024 && aMode.height > 768)
        return DesktopKind::Large;
    if (aMode.width == 1024 && aMode.height == 768)
        return DesktopKind::Exact;
    return DesktopKind::Small;
}
