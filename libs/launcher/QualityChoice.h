// What the start page's full-screen box and quality buttons mean for the settings files.
#pragma once

#include "libs/launcher/DisplayMode.h"

enum class Quality
{
    Low = 0,
    Medium = 1,
    High = 2,
};

// "m3d_app.ini" [GRAPHICS] QUALITY of a choice.
int QualityLevel(Quality aQuality);
// "xni_app.ini" [App] depth: High and Medium 32, Low 16 in full screen; 0 (a window)
// otherwise.
int QualityDepth(Quality aQuality, bool aFullScreen);

// The full-screen box from the stored choice (-1 nothing, 0 windowed, 1 full screen)
// and the desktop. Small desktops force full screen: aFull becomes 1 when a choice was
// stored (with nothing stored the box's change event stores it).
struct FullScreenBox
{
    bool checked = false;
    bool enabled = true;
};
FullScreenBox SetupFullScreenBox(int& aFull, DesktopKind aDesktop);
