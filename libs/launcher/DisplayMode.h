// The desktop's current display mode and how the start page classes it.
#pragma once

struct DisplayMode
{
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
};

// The current mode as the platform reports it; false when it cannot be read.
// A test may answer in place of the platform (SetDisplayModeOverride).
bool QueryDisplayMode(DisplayMode& aMode);
// Makes QueryDisplayMode answer aMode (null: the platform again).
void SetDisplayModeOverride(const DisplayMode* aMode);

enum class DesktopKind
{
    Large, // wider than 1024, higher than 768, more than 15 bits per pixel
    Exact, // exactly 1024 x 768 with 16 or more bits per pixel
    Small, // anything else, and a mode that could not be read
};

DesktopKind ClassifyDesktop(bool aModeRead, const DisplayMode& aMode);
