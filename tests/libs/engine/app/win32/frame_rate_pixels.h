// The frame-rate display as a test screen's back buffer shows it: three 8 x 16 cells from
// (8, 8), each 11 pixels right of the one before (hundreds, tens, units). A shown digit's
// cell has the glyph's colour where its glyph bit is set and the background elsewhere (the
// unset texels are transparent); hidden leading zeros, the gaps and the margin keep the
// background.
#pragma once

#include "libs/engine/app/NiFrameRate.h"
#include "tests/libs/engine/render/dx8/win32/dx8_test_screen.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace frame_rate_pixels
{
const int kLeft = 8;
const int kTop = 8;
const int kStep = 11; // digit width and the display's spacing of 3

// Whether the display showing the value lights the pixel (counted from the top-left corner).
inline bool IsLit(unsigned int uiValue, int iX, int iY)
{
    const unsigned int auiDigits[NiFrameRate::DIGIT_COUNT] = {uiValue / 100 % 10, uiValue / 10 % 10,
                                                              uiValue % 10};
    bool bShown = false;
    for (int iCell = 0; iCell < NiFrameRate::DIGIT_COUNT; ++iCell)
    {
        bShown = bShown || auiDigits[iCell] != 0;
        const int iColumn = iX - (kLeft + iCell * kStep);
        const int iRow = iY - kTop;
        if (bShown && iColumn >= 0 && iColumn < NiFrameRate::DIGIT_WIDTH && iRow >= 0 &&
            iRow < NiFrameRate::DIGIT_HEIGHT)
            return (NiFrameRate::DigitGlyph(auiDigits[iCell])[iRow] & (0x80 >> iColumn)) != 0;
    }
    return false;
}

inline bool IsNear(const Dx8Pixel& kPixel, const Dx8Pixel& kColor)
{
    return kPixel.close_to(kColor, 8); // rounding and a 16-bit display's coarser channels
}

inline Dx8Pixel ToPixel(const NiColorA& kColor)
{
    return Dx8Pixel{static_cast<int>(kColor.r * 255.0f + 0.5f), static_cast<int>(kColor.g * 255.0f + 0.5f),
                    static_cast<int>(kColor.b * 255.0f + 0.5f)};
}

// Every pixel of the digits' area with a margin around it: the glyph colour where the value's
// glyphs are lit, the background everywhere else.
inline void CheckDigits(Dx8TestScreen& kScreen, unsigned int uiValue, const Dx8Pixel& kColor,
                        const Dx8Pixel& kBackground)
{
    const int iRight = kLeft + 2 * kStep + NiFrameRate::DIGIT_WIDTH + 6;
    const int iBottom = kTop + NiFrameRate::DIGIT_HEIGHT + 6;
    const std::vector<Dx8Pixel> kPixels = kScreen.Read(0, 0, iRight, iBottom);
    int iLit = 0;
    int iWrong = 0;
    for (int iY = 0; iY < iBottom; ++iY)
    {
        for (int iX = 0; iX < iRight; ++iX)
        {
            const bool bLit = IsLit(uiValue, iX, iY);
            const Dx8Pixel& kPixel = kPixels[static_cast<size_t>(iY * iRight + iX)];
            iLit += bLit ? 1 : 0;
            if (!IsNear(kPixel, bLit ? kColor : kBackground))
            {
                if (++iWrong <= 5)
                    MESSAGE("pixel (", iX, ", ", iY, ") reads ", kPixel.r, ", ", kPixel.g, ", ", kPixel.b,
                            std::string(bLit ? ", a lit glyph pixel" : ", a background pixel"));
            }
        }
    }
    INFO("value ", uiValue, ", lit glyph pixels ", iLit);
    CHECK(iWrong == 0);
}
} // namespace frame_rate_pixels
