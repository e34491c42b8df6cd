/*
 * Answers with the desktop mode, from a stored override if one is set, and sorts it into the three
 * kinds the full-screen choice depends on.
 */
#include "libs/launcher/DisplayMode.h"

#include "libs/foundation/platform/PlatformWindows.h"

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
    return KvPlatform::DesktopMode(aMode.width, aMode.height, aMode.bits_per_pixel);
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
    // Both sides must be larger: 1280 x 1024 is Large, but 1280 x 768 fails here and at the exact
    // test, and ends as Small.
    if (aMode.width > 1024 && aMode.height > 768)
        return DesktopKind::Large;
    if (aMode.width == 1024 && aMode.height == 768)
        return DesktopKind::Exact;
    return DesktopKind::Small;
}
