// TPixelCapture: the pixels of a window's client area, for tests and tools that check
// that a page is drawn (not blank) or save it as a screenshot.
#pragma once

#include "libs/forms/FormsTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TControl;

class TPixelCapture
{
public:
    TPixelCapture();

    // Redraws the window (and its children) and copies its client area. The window
    // must be visible on the screen. False when nothing could be copied.
    bool Capture(HWND aWindow);
    bool Capture(TControl* aControl);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // 0x00RRGGBB of a pixel; 0 outside the capture.
    std::uint32_t Pixel(int aX, int aY) const;
    // Number of different colours, counting no further than aLimit.
    int DistinctColours(int aLimit) const;
    // True when empty or every pixel has the same colour.
    bool IsBlank() const { return DistinctColours(2) < 2; }
    // Writes a 24-bit BMP file.
    bool SaveToBitmapFile(const std::string& aPath) const;

private:
    int mWidth;
    int mHeight;
    std::vector<std::uint32_t> mPixels; // rows top to bottom
};
