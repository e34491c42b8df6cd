// The frame-rate display drawn through a camera by a real Direct3D 8 renderer and read back
// from its back buffer: the rate a set clock gives shows as the digits' glyphs over the
// background. A screen texture replaces the lit colour with its texels on this renderer (apply
// mode 0: the texture alone), so the glyphs keep their white whatever the display's colour.
#include "libs/engine/app/NiFrameRate.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "tests/libs/engine/app/app_clock.h"
#include "tests/libs/engine/app/win32/frame_rate_pixels.h"
#include "tests/libs/engine/render/dx8/win32/dx8_test_screen.h"

#include <doctest/doctest.h>

TEST_CASE("drawn frame rate: the timed rate's digit glyphs at their places, hidden leading zeros leave the "
          "background")
{
    ManualAppClock kClock;
    kClock.Set(1.0f);
    Dx8TestScreen kScreen(64, 48, WS_POPUP, "KvFrameRateScreen");
    kScreen.renderer->SetBackgroundColor(NiColor(0.5f, 0.5f, 0.5f));
    NiPointer<NiCamera> spCamera = new NiCamera;
    spCamera->SetRenderer(kScreen.renderer);
    NiFrameRate kRate;
    kRate.SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
    kRate.Init(true);
    kRate.AttachToCamera(spCamera);

    // One display through all rows: every new value lays the digits out again. Twenty samples
    // give no value yet; 25 at a new rate fill the ring with it.
    struct Case
    {
        float fRate;
        unsigned int uiSamples;
        unsigned int uiShown;
    };
    const Case kCases[] = {
        {50.0f, 20, 0}, {50.0f, 5, 50}, {105.0f, 25, 105}, {7.0f, 25, 7}, {120.0f, 25, 120}, {50.0f, 25, 50},
    };
    for (const Case& kCase : kCases)
    {
        CAPTURE(kCase.fRate);
        CAPTURE(kCase.uiShown);
        for (unsigned int ui = 0; ui < kCase.uiSamples; ++ui)
        {
            kRate.TakeSample();
            kRate.UpdateDisplay();
            kClock.Advance(1.0f / kCase.fRate);
        }
        REQUIRE(kRate.GetFrameRate() == kCase.uiShown);
        spCamera->ClearViewport(NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_ZBUFFER);
        spCamera->Render();
        frame_rate_pixels::CheckDigits(kScreen, kCase.uiShown, Dx8Pixel{255, 255, 255},
                                       frame_rate_pixels::ToPixel(NiColorA(0.5f, 0.5f, 0.5f, 1.0f)));
    }
    kRate.DetachFromCamera(spCamera);
}
