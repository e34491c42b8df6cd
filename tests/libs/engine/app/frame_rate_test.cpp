/*
 * Drives the frame-rate display without a renderer. Time comes from a hand-moved clock, so a rate
 * is exact: samples are taken, the display is updated, and the result is read back from the screen
 * texture's rectangles. Two helpers serve the timing cases, one feeding samples and one turning
 * rectangles back into digits. The texture and attachment cases take no samples and so need no
 * clock.
 */
#include "libs/engine/app/NiFrameRate.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "tests/libs/engine/app/app_clock.h"

#include <doctest/doctest.h>

#include <vector>

namespace
{
// The shown digits, read back from the screen rectangles (texture row / 16).
std::vector<unsigned int> ShownDigits(NiFrameRate& kRate)
{
    std::vector<unsigned int> kDigits;
    NiScreenTexture* pkScreen = kRate.GetScreenTexture();
    for (unsigned int ui = 0; ui < pkScreen->GetNumScreenRects(); ++ui)
    {
        const NiScreenTexture::ScreenRect& kRect = pkScreen->GetScreenRect(ui);
        // A height of 0 marks a hidden digit. Leading zeros therefore drop out, and a rate of 0
        // gives an empty list.
        if (kRect.m_usPixHeight != 0)
        {
            CHECK(kRect.m_usPixWidth == 8);
            CHECK(kRect.m_usPixHeight == 16);
            CHECK(kRect.m_usTexTop % 16 == 0);
            // The glyphs are stacked 16 rows apart, so a top row of 32 reads back as digit 2.
            kDigits.push_back(kRect.m_usTexTop / 16u);
        }
    }
    return kDigits;
}

// Samples at a steady rate until the display has a value.
void RunAt(NiFrameRate& kRate, ManualAppClock& kClock, float fFramesPerSecond, unsigned int uiSamples = 21)
{
    for (unsigned int ui = 0; ui < uiSamples; ++ui)
    {
        // Sampling comes before the advance, so the first sample falls on the clock's starting
        // time and n samples span n - 1 intervals.
        kRate.TakeSample();
        kClock.Advance(1.0f / fFramesPerSecond);
    }
}
} // namespace

TEST_CASE("frame rate: the first sample only records, the 21st call gives the first value")
{
    ManualAppClock kClock;
    kClock.Set(3.0f);
    NiFrameRate kRate;
    kRate.Init(true);
    RunAt(kRate, kClock, 50.0f, 20);
    CHECK(kRate.GetSampleCount() == 19);
    CHECK(kRate.GetFrameRate() == 0);
    // RunAt has already advanced the clock after its last sample, so this call lands one full 0.02
    // s interval later, at about 3.4 s.
    kRate.TakeSample();
    CHECK(kRate.GetSampleCount() == 20);
    CHECK(kRate.GetFrameRate() == 50);
    // A clock that stands still: the span shrinks to one interval (19 / 0.02 s), then to none,
    // which leaves the last value standing instead of dividing by zero.
    for (int i = 0; i < 25; ++i)
        kRate.TakeSample();
    CHECK(kRate.GetFrameRate() == 950);
}

TEST_CASE("frame rate: the display shows up to three digits without leading zeros")
{
    struct Case
    {
        float fRate;
        std::vector<unsigned int> kDigits;
    };
    // The 1234 row pins the overflow rule: the thousands are dropped and 234 shows. The 105 row
    // keeps its inner zero, since only leading ones are hidden.
    const Case kCases[] = {
        {0.0f, {}}, {7.0f, {7}}, {120.0f, {1, 2, 0}}, {1234.0f, {2, 3, 4}}, {105.0f, {1, 0, 5}},
    };
    for (const Case& kCase : kCases)
    {
        CAPTURE(kCase.fRate);
        ManualAppClock kClock;
        kClock.Set(0.0f);
        NiPointer<NiCamera> spCamera = new NiCamera;
        NiFrameRate kRate;
        kRate.Init(true);
        kRate.AttachToCamera(spCamera);
        REQUIRE(spCamera->GetScreenTextures().GetAt(0) == kRate.GetScreenTexture());
        // Rate 0 takes no samples, as its interval would be 1 / 0; its row covers a display that
        // has no value yet.
        if (kCase.fRate > 0.0f)
            RunAt(kRate, kClock, kCase.fRate, 22);
        CHECK(kRate.GetFrameRate() == static_cast<unsigned int>(kCase.fRate));
        // Clearing the flags first means that a nonzero value below can only come from this
        // update. The 0 row must pass too, so the first update lays out even when the rate is
        // still 0.
        kRate.GetScreenTexture()->SetChangeFlags(0);
        kRate.UpdateDisplay();
        CHECK(ShownDigits(kRate) == kCase.kDigits);
        // Digits start at (8, 8), each 8 + 3 pixels right of the one before.
        for (unsigned int ui = 0; ui < 3; ++ui)
        {
            // Hidden digits are checked as well: a lone 7 stays in the units place, at x = 8 + 22
            // = 30.
            CHECK(kRate.GetScreenTexture()->GetScreenRect(ui).m_sPixTop == 8);
            CHECK(kRate.GetScreenTexture()->GetScreenRect(ui).m_sPixLeft == static_cast<short>(8 + 11 * ui));
        }
        CHECK(kRate.GetScreenTexture()->GetChangeFlags() != 0);
        // An unchanged value lays nothing out again.
        kRate.GetScreenTexture()->SetChangeFlags(0);
        kRate.UpdateDisplay();
        CHECK(kRate.GetScreenTexture()->GetChangeFlags() == 0);
    }
}

TEST_CASE("frame rate: the digit texture holds the ten glyphs in white, the rest clear")
{
    NiFrameRate kRate;
    kRate.Init(true);
    NiSourceTexture* pkTexture = static_cast<NiSourceTexture*>(kRate.GetScreenTexture()->GetTexture());
    REQUIRE(pkTexture);
    NiPixelData* pkPixels = pkTexture->GetSourcePixelData();
    REQUIRE(pkPixels);
    CHECK(pkPixels->GetWidth() == 8);
    CHECK(pkPixels->GetHeight() == 256);
    CHECK(pkPixels->GetNumMipmapLevels() == 1);
    CHECK(pkPixels->GetPixelFormat().GetMask(0) == 0x000000FFu);
    CHECK(pkPixels->GetPixelFormat().GetMask(3) == 0xFF000000u);
    for (unsigned int uiY = 0; uiY < 256; ++uiY)
    {
        for (unsigned int uiX = 0; uiX < 8; ++uiX)
        {
            // Row 35, for example, is row 3 of digit 2, with the top bit as the leftmost pixel.
            // The test against 160 comes first so that DigitGlyph is never asked for a digit above
            // 9.
            const bool bSet =
                uiY < 160 && (NiFrameRate::DigitGlyph(uiY / 16)[uiY % 16] & (0x80u >> uiX)) != 0;
            const unsigned char* pucPixel = pkPixels->GetPixelAddress(uiX, uiY);
            for (int i = 0; i < 4; ++i)
                REQUIRE(pucPixel[i] == (bSet ? 0xFF : 0x00));
        }
    }
    CHECK(kRate.GetScreenTexture()->GetNumScreenRects() == 3);
}

TEST_CASE("frame rate: a display not enabled neither attaches nor shows")
{
    NiPointer<NiCamera> spCamera = new NiCamera;
    NiFrameRate kRate;
    kRate.AttachToCamera(spCamera);
    CHECK(kRate.GetCamera() == nullptr);
    CHECK(kRate.GetScreenTexture() == nullptr);
    // With no screen texture made yet, an update must simply do nothing.
    kRate.UpdateDisplay();
    // Detaching by a second Init leaves the camera's list empty again.
    kRate.Init(true);
    kRate.AttachToCamera(spCamera);
    CHECK(spCamera->GetScreenTextures().GetEffectiveSize() == 1);
    kRate.Init(false);
    CHECK(spCamera->GetScreenTextures().GetEffectiveSize() == 0);
}
