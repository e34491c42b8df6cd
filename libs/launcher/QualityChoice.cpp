/*
 * Maps the start page's choices to stored numbers; the Quality values themselves are what gets
 * written as the level.
 */
#include "libs/launcher/QualityChoice.h"

int QualityLevel(Quality aQuality)
{
    return static_cast<int>(aQuality);
}

int QualityDepth(Quality aQuality, bool aFullScreen)
{
    if (!aFullScreen)
        return 0;
    return aQuality == Quality::Low ? 16 : 32;
}

FullScreenBox SetupFullScreenBox(int& aFull, DesktopKind aDesktop)
{
    FullScreenBox box;
    // With nothing stored, Large starts unchecked, Exact checked, and Small checked and locked;
    // aFull stays -1.
    if (aFull == -1)
    {
        box.checked = aDesktop != DesktopKind::Large;
        box.enabled = aDesktop != DesktopKind::Small;
        return box;
    }
    box.checked = aFull != 0;
    if (aDesktop == DesktopKind::Small)
    {
        aFull = 1;
        box.checked = true;
        box.enabled = false;
    }
    return box;
}
