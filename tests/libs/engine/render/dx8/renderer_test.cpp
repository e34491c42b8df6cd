/*
 * Drives the whole Direct3D 8 renderer against a fake Direct3D and a fake device. A test first
 * shapes the fake, with capabilities, formats, refused device kinds or failing calls, and then
 * creates the renderer, since creation is when those are read. Creation cases check the chosen
 * parameters or the error text; frame, target, capture and blit cases read the device's call log
 * or surface memory. The fake scope must exist before the renderer and outlive it, so it is
 * declared first in each block. Later steps of a case often build on the state that earlier ones
 * left.
 */
#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/texture/NiBltSource.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiRenderedTexture.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>

using namespace NiD3D;

namespace
{
// The smallest parameters that create a windowed renderer. The window value is just a number that
// is not null, so nothing may use it as a real window.
NiDX8Renderer::CreateParams Windowed()
{
    NiDX8Renderer::CreateParams kParams;
    kParams.m_pvDeviceWindow = reinterpret_cast<void*>(0x1234);
    kParams.m_pvFocusWindow = kParams.m_pvDeviceWindow;
    return kParams;
}

// Gives the device made last, without owning it. It may be called only after a creation that
// succeeded, since the pointer is followed unchecked.
FakeDevice& DeviceOf(FakeDirect3DScope& kD3D)
{
    return *kD3D->m_pkLastDevice;
}

// Counts lines equal to the whole text, whereas the fake's Lines also accepts the beginning of a
// line. State calls need this: "SetRenderState 22 2" must not count a longer value that starts
// with the same digit.
size_t Count(const std::vector<std::string>& kLog, const std::string& kLine)
{
    return static_cast<size_t>(std::count(kLog.begin(), kLog.end(), kLine));
}
} // namespace

TEST_CASE("renderer creation: device kinds fall back downward and the description names the one made")
{
    struct Case
    {
        // The first kind to try. From 0 the order is pure, hardware, mixed, then software
        // processing. Kind 3 starts at software and fails at once when that is refused, as nothing
        // climbs back up.
        unsigned int uiKind;
        // Behaviour values the fake device turns down. Refusing the pure combination leaves plain
        // hardware processing available, which is how the second case ends at HWVP.
        std::set<unsigned int> kRefused;
        unsigned int uiFlags;
        const char* pcDescription; // none: creation fails
        const char* pcError;
    };
    // Direct3D allows a pure device only together with hardware vertex processing, so the two bits
    // go as a pair.
    const unsigned int uiPure = CREATE_PUREDEVICE | CREATE_HARDWARE_VERTEXPROCESSING;
    const Case kCases[] = {
        {0, {}, 0, "Fake Display Adapter (HAL-PURE HWVP)", ""},
        {0, {uiPure}, 0, "Fake Display Adapter (HAL- HWVP)", ""},
        {0, {uiPure, CREATE_HARDWARE_VERTEXPROCESSING}, 0, "Fake Display Adapter (HAL- MIXVP)", ""},
        {1,
         {CREATE_HARDWARE_VERTEXPROCESSING, CREATE_MIXED_VERTEXPROCESSING},
         0,
         "Fake Display Adapter (HAL- SWVP)",
         ""},
        {0, {}, NiDX8Renderer::CREATE_MULTITHREADED_DEVICE, "Fake Display Adapter (HAL-PURE MT HWVP)", ""},
        {0,
         {uiPure, CREATE_HARDWARE_VERTEXPROCESSING, CREATE_MIXED_VERTEXPROCESSING,
          CREATE_SOFTWARE_VERTEXPROCESSING},
         0,
         nullptr,
         "Creation failed: Could not create hardware device"},
        {3,
         {CREATE_SOFTWARE_VERTEXPROCESSING},
         0,
         nullptr,
         "Creation failed: Could not create hardware device"},
        {4, {}, 0, nullptr, "Creation failed: Invalid 3D device type"},
        {5, {}, 0, nullptr, "Creation failed: Invalid 3D device type"},
    };
    for (const Case& kCase : kCases)
    {
        FakeDirect3DScope kD3D;
        kD3D->m_bHasReference = true;
        kD3D->m_kRefusedBehaviours = kCase.kRefused;
        // Kind 4 is the reference device. Where there is none it gives the same error as 5, which
        // is no kind at all.
        if (kCase.uiKind == 4)
            kD3D->m_bHasReference = false;
        NiDX8Renderer::CreateParams kParams = Windowed();
        kParams.m_uiDeviceKind = kCase.uiKind;
        kParams.m_uiFlags = kCase.uiFlags;
        NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
        CAPTURE(kCase.uiKind);
        if (kCase.pcDescription)
        {
            REQUIRE(spRenderer);
            CHECK(std::string(spRenderer->GetDriverDescription()) == kCase.pcDescription);
        }
        else
        {
            CHECK_FALSE(spRenderer);
            // The error text is static, so it is read straight after the failed creation, before
            // another one can replace it.
            CHECK(std::string(NiRenderer::GetLastErrorString()) == kCase.pcError);
        }
        // The reference device is tried only when it is asked for.
        for (const auto& kAttempt : kD3D->m_kAttempts)
            CHECK(kAttempt.first == DEVTYPE_HAL);
    }

    FakeDirect3DScope kD3D;
    kD3D->m_bHasReference = true;
    NiDX8Renderer::CreateParams kParams = Windowed();
    kParams.m_uiDeviceKind = NiDX8Renderer::DEVICE_REF;
    // A reference device is present here but cannot be created, which has its own message, apart
    // from that of an invalid kind.
    CHECK_FALSE(NiDX8Renderer::Create(kParams));
    CHECK(std::string(NiRenderer::GetLastErrorString()) ==
          "Creation failed: Could not create reference device");
    // The same parameters now succeed, so the earlier failure came from the device and not from
    // the request.
    kD3D->m_bReferenceCreates = true;
    NiDX8RendererPtr spReference = NiDX8Renderer::Create(kParams);
    REQUIRE(spReference);
    CHECK(std::string(spReference->GetDriverDescription()) == "Fake Display Adapter (REF- SWVP)");
}

TEST_CASE("renderer creation: without Direct3D, or without two texture stages, there is no renderer")
{
    NiDX8Platform::UseOpener([]() -> NiDX8Direct3D* { return nullptr; }, nullptr);
    CHECK_FALSE(NiDX8Renderer::Create(Windowed()));
    CHECK(std::string(NiRenderer::GetLastErrorString()) == "Creation failed: Could not initialize DirectX8");
    // The opener is static and would affect later cases, so it is taken away again as soon as this
    // check is done.
    NiDX8Platform::UseOpener(nullptr, nullptr);

    FakeDirect3DScope kD3D;
    kD3D->m_kHalCaps.MaxSimultaneousTextures = 1;
    CHECK_FALSE(NiDX8Renderer::Create(Windowed()));
    CHECK(std::string(NiRenderer::GetLastErrorString()) ==
          "Creation failed: Device does not support single-pass multi-texture");
    NiDX8Renderer::CreateParams kParams = Windowed();
    kParams.m_uiAdapter = 3;
    // The capabilities still allow one texture only, yet the adapter error is the one reported:
    // the adapter number is checked first.
    CHECK_FALSE(NiDX8Renderer::Create(kParams));
    CHECK(std::string(NiRenderer::GetLastErrorString()) == "Creation failed: Invalid Adapter");
}

TEST_CASE("renderer creation: presentation parameters")
{
    // One row holds the request, what the fake device can do, and the parameters expected to reach
    // Direct3D. The fields are filled by position, so a new one must be added at the same place in
    // each row.
    struct Case
    {
        unsigned int uiFlags;
        unsigned int uiMultiSample;
        // Whether the device supports multisampling. A request for 4 samples becomes none without
        // it and stays 4 with it.
        bool bDeviceMultisamples;
        // The count is brought into the range 1 to 3: a request for 0 gives 1, and 5 gives 3.
        unsigned int uiBackBuffers;
        unsigned int uiSwapKind;
        // Used only in full screen. There 70 picks 75 as the closest listed rate and -1 asks for
        // no limit; in a window even 75 becomes 0.
        int iRefresh;
        // In full screen an interval of 2 falls back to one because the device lacks it, and 0
        // means immediate. In a window the result is the default interval whatever was asked.
        unsigned int uiInterval;
        // expected
        unsigned int uiMultiSampleType;
        unsigned int uiSwapEffect;
        unsigned int uiPresentFlags;
        unsigned int uiCount;
        unsigned int uiRate;
        unsigned int uiPresentInterval;
    };
    const unsigned int uiFull = NiDX8Renderer::CREATE_FULLSCREEN;
    const Case kCases[] = {
        // Windowed: the window's size, no refresh rate, the default interval.
        {0, 0, false, 0, 2, 75, 0, MULTISAMPLE_NONE, SWAPEFFECT_FLIP, 0, 1, 0, PRESENT_INTERVAL_DEFAULT},
        {0, 4, false, 5, 3, 0, 1, MULTISAMPLE_NONE, SWAPEFFECT_DISCARD, 0, 3, 0, PRESENT_INTERVAL_DEFAULT},
        {0, 4, true, 2, 3, 0, 1, 4, SWAPEFFECT_DISCARD, 0, 2, 0, PRESENT_INTERVAL_DEFAULT},
        {0, 1, false, 1, 4, 0, 1, MULTISAMPLE_NONE, SWAPEFFECT_COPY_VSYNC, PRESENTFLAG_LOCKABLE_BACKBUFFER, 1,
         0, PRESENT_INTERVAL_DEFAULT},
        // Full screen: the listed refresh rate closest to the one asked, an interval the device has.
        {uiFull, 0, false, 1, 0, 70, 2, MULTISAMPLE_NONE, SWAPEFFECT_DISCARD, 0, 1, 75, PRESENT_INTERVAL_ONE},
        {uiFull, 0, false, 1, 0, -1, 0, MULTISAMPLE_NONE, SWAPEFFECT_DISCARD, 0, 1, PRESENT_RATE_UNLIMITED,
         PRESENT_INTERVAL_IMMEDIATE},
    };
    for (const Case& kCase : kCases)
    {
        FakeDirect3DScope kD3D;
        kD3D->m_bMultisample = kCase.bDeviceMultisamples;
        NiDX8Renderer::CreateParams kParams = Windowed();
        kParams.m_uiFlags = kCase.uiFlags;
        if (kCase.uiFlags & uiFull)
        {
            // Full screen needs a size that the adapter lists as a mode. A window takes its size
            // from the window, so these stay unset there.
            kParams.m_uiWidth = 640;
            kParams.m_uiHeight = 480;
        }
        kParams.m_uiMultiSample = kCase.uiMultiSample;
        kParams.m_uiBackBufferCount = kCase.uiBackBuffers;
        kParams.m_uiSwapKind = kCase.uiSwapKind;
        kParams.m_iRefreshRate = kCase.iRefresh;
        kParams.m_uiPresentInterval = kCase.uiInterval;
        NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
        REQUIRE(spRenderer);
        const PresentParameters& kPresent = spRenderer->GetPresentParameters();
        CAPTURE(kCase.uiMultiSample);
        CAPTURE(kCase.iRefresh);
        CHECK(kPresent.MultiSampleType == kCase.uiMultiSampleType);
        CHECK(kPresent.SwapEffect == kCase.uiSwapEffect);
        CHECK(kPresent.Flags == kCase.uiPresentFlags);
        CHECK(kPresent.BackBufferCount == kCase.uiCount);
        CHECK(kPresent.FullScreen_RefreshRateInHz == kCase.uiRate);
        CHECK(kPresent.FullScreen_PresentationInterval == kCase.uiPresentInterval);
        CHECK(kPresent.BackBufferFormat == FMT_X8R8G8B8);
        CHECK(kPresent.AutoDepthStencilFormat == FMT_D24X8);
        // The antialiasing state must follow the sample type that was granted, not the one
        // requested.
        CHECK(spRenderer->GetRenderState()->GetRenderState(RS_MULTISAMPLEANTIALIAS) ==
              (kCase.uiMultiSampleType != MULTISAMPLE_NONE ? 1u : 0u));
        if (!(kCase.uiFlags & uiFull))
        {
            // Direct3D takes the window's client size when the width is 0. The renderer has to
            // find out the real size, 320 by 240, for its own viewports.
            CHECK(kPresent.BackBufferWidth == 0);
            CHECK(spRenderer->GetScreenWidth() == 320);
            CHECK(spRenderer->GetScreenHeight() == 240);
        }
    }

    FakeDirect3DScope kD3D;
    NiDX8Renderer::CreateParams kParams = Windowed();
    kParams.m_uiFlags = uiFull;
    kParams.m_uiWidth = 1280;
    kParams.m_uiHeight = 1024;
    // The adapter does not list 1280 by 1024, and the failure is reported as a device that could
    // not be created.
    CHECK_FALSE(NiDX8Renderer::Create(kParams));
    CHECK(std::string(NiRenderer::GetLastErrorString()) ==
          "Creation failed: Could not create hardware device");

    // Direct3D lowering the back-buffer count: the next attempt takes its number.
    kD3D->m_uiMaxBackBuffers = 2;
    kParams = Windowed();
    kParams.m_uiBackBufferCount = 3;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
    REQUIRE(spRenderer);
    CHECK(spRenderer->GetPresentParameters().BackBufferCount == 2);
    // The first attempt asks for 3 back buffers and is refused with the count lowered to 2; the
    // second asks for 2 and succeeds.
    CHECK(kD3D->m_kAttempts.size() == 2);
}

TEST_CASE("renderer creation: capability flags, stencil and depth formats")
{
    {
        FakeDirect3DScope kD3D;
        NiDX8Renderer::CreateParams kParams = Windowed();
        kParams.m_uiFlags = NiDX8Renderer::CREATE_STENCIL;
        NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
        REQUIRE(spRenderer);
        CHECK(spRenderer->GetPresentParameters().AutoDepthStencilFormat == FMT_D24S8);
        // The base bits 0x6D are the same in both halves of this case; only the capability bits
        // added to them differ.
        CHECK(spRenderer->GetFlags() == (0x6Du | NiDX8Renderer::CAPS_STENCIL));
        CHECK_FALSE(NiDX8Renderer::IsDepth16Bit());
        // Asking for a w-buffer fails without the raster capability, while asking for the plain
        // z-buffer succeeds.
        CHECK_FALSE(spRenderer->UseWBuffer(true));
        CHECK(spRenderer->UseWBuffer(false));
    }
    FakeDirect3DScope kD3D;
    // Capabilities are read while the renderer is created, so they have to be in place before it.
    kD3D->m_kHalCaps.RasterCaps = PRASTERCAPS_WBUFFER;
    kD3D->m_kHalCaps.TextureCaps = PTEXTURECAPS_SQUAREONLY;
    NiDX8Renderer::CreateParams kParams = Windowed();
    kParams.m_uiFlags = NiDX8Renderer::CREATE_16BIT;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
    REQUIRE(spRenderer);
    CHECK(spRenderer->GetPresentParameters().AutoDepthStencilFormat == FMT_D16);
    // The answer is static and so not tied to one renderer; it changed from the first half because
    // a renderer with a 16-bit depth buffer was created since.
    CHECK(NiDX8Renderer::IsDepth16Bit());
    CHECK(spRenderer->GetFlags() ==
          (0x6Du | NiDX8Renderer::CAPS_WBUFFER | NiDX8Renderer::CAPS_SQUARE_TEXTURES));
    CHECK(spRenderer->UseWBuffer(true));
    CHECK(spRenderer->GetRenderState()->GetRenderState(RS_ZENABLE) == ZB_USEW);
}

TEST_CASE("renderer creation: texture-format tables and their default images")
{
    FakeDirect3DScope kD3D;
    // A format's place in this list does not matter. Its slot in the table is fixed by the format,
    // so the third entry here lands in slot 5, and slots of missing formats stay null.
    kD3D->m_kTextureFormats = {FMT_X1R5G5B5, FMT_X8R8G8B8, FMT_A8R8G8B8, FMT_DXT1};
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(Windowed());
    REQUIRE(spRenderer);
    NiDX8PixelFormat* const* apkTable = spRenderer->GetTextureFormats(NiDX8Renderer::TABLE_TEXTURE);
    CHECK(apkTable[0] != nullptr);
    CHECK(apkTable[1] == nullptr);
    CHECK(apkTable[5]->GetD3DFormat() == FMT_A8R8G8B8);
    CHECK(apkTable[5]->GetTableIndex() == 5);
    CHECK(apkTable[8] != nullptr);
    CHECK(apkTable[6] == nullptr);
    // Default order 1, 0, 2, ...: without 5-6-5 the 5-5-5 entry.
    CHECK(spRenderer->GetDefaultFormat(NiDX8Renderer::TABLE_TEXTURE) == apkTable[0]);
    NiPixelData* pkWhite = spRenderer->GetDefaultPixelData(NiDX8Renderer::TABLE_TEXTURE);
    REQUIRE(pkWhite);
    CHECK(pkWhite->GetWidth() == 4);
    CHECK(pkWhite->GetNumMipmapLevels() == 1);
    CHECK(pkWhite->GetPixels()[0] == 0xFF);
    // The first and the last byte stand for the whole image, which is meant to be white
    // throughout.
    CHECK(pkWhite->GetPixels()[pkWhite->GetTotalSizeInBytes() - 1] == 0xFF);

    // Render textures have a table of their own. Slot 1 is null in the texture table but filled
    // here, so the default order stops at its first choice.
    NiDX8PixelFormat* const* apkTargets = spRenderer->GetTextureFormats(NiDX8Renderer::TABLE_RENDER_TEXTURE);
    CHECK(apkTargets[1] != nullptr);
    CHECK(apkTargets[0] == nullptr);
    CHECK(spRenderer->GetDefaultFormat(NiDX8Renderer::TABLE_RENDER_TEXTURE) == apkTargets[1]);
    CHECK(spRenderer->GetRenderTargetDepthFormat(1) == FMT_D24S8);
    // A slot without a colour format has no depth format either and answers 0.
    CHECK(spRenderer->GetRenderTargetDepthFormat(0) == 0);

    NiTextureFormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::TRUE_COLOR_32;
    // Smooth alpha needs several alpha bits. Together with 32-bit colour it leads to the format
    // with eight bits for each channel, in slot 5.
    kPrefs.m_eAlphaFormat = NiTextureFormatPrefs::SMOOTH;
    CHECK(spRenderer->FindClosestPixelFormat(kPrefs) == apkTable[5]);
}

TEST_CASE("renderer: background colour, fog factor and the plain answers")
{
    FakeDirect3DScope kD3D;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(Windowed());
    REQUIRE(spRenderer);
    // The colour before one is set is mid grey. As a decimal number it is 4286611584, the value in
    // the expected clear lines further down.
    CHECK(spRenderer->GetBackgroundColorValue() == 0xFF808080);
    spRenderer->SetBackgroundColor(NiColor(1.0f, 0.5f, 0.0f));
    // A half is cut to 127, or 0x7F, so it differs by one from the 0x80 of the initial grey.
    CHECK(spRenderer->GetBackgroundColorValue() == 0xFFFF7F00);
    spRenderer->SetFogFactor(0.0f);
    CHECK(spRenderer->GetFogFactor() == 0.00001f);
    CHECK(spRenderer->SetMirrored(true));
    CHECK(spRenderer->IsMirrored());
    CHECK(spRenderer->GetColorDepth() == 32);
    // The variable starts at 7 so that the 0 must have been written by the call.
    unsigned int uiValue = 7;
    spRenderer->QueryValue(1, uiValue);
    CHECK(uiValue == 0);
    CHECK(spRenderer->ValidateStates(nullptr, nullptr) == 0);
    CHECK(NiIsKindOf<NiRenderer>(spRenderer.operator NiDX8Renderer*()));
    CHECK(std::string(spRenderer->GetTypeRecord()->GetName()) == "NiDX8Renderer");
}

TEST_CASE("renderer frame: clears by flags and rectangle")
{
    struct Case
    {
        unsigned int uiCreateFlags;
        bool bRect;
        // The first number joins the buffers to clear: 1 for colour, 2 for depth, 4 for stencil.
        // Each case asks for everything, and only buffers that exist are named: 1 without depth, 3
        // with it, 7 with stencil as well.
        std::string kExpected;
    };
    const Case kCases[] = {
        {NiDX8Renderer::CREATE_NO_DEPTH, false, "Clear 1 4286611584 [0,0,320,240]"},
        {0, false, "Clear 3 4286611584 [0,0,320,240]"},
        {NiDX8Renderer::CREATE_STENCIL, false, "Clear 7 4286611584 [0,0,320,240]"},
        {0, true, "Clear 3 4286611584 [0,0,160,120]"},
    };
    for (const Case& kCase : kCases)
    {
        FakeDirect3DScope kD3D;
        NiDX8Renderer::CreateParams kParams = Windowed();
        kParams.m_uiFlags = kCase.uiCreateFlags;
        NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
        REQUIRE(spRenderer);
        FakeDevice& kDevice = DeviceOf(kD3D);
        kDevice.m_kLog.clear();
        // Rectangles are fractions with the vertical axis pointing up. Top 1 and bottom 0.5 are
        // the upper half, rows 0 to 120 of 240; right 0.5 is column 160 of 320.
        NiFloatRect kRect;
        kRect.m_fLeft = 0.0f;
        kRect.m_fRight = 0.5f;
        kRect.m_fTop = 1.0f;
        kRect.m_fBottom = 0.5f;
        spRenderer->ClearBuffer(kCase.bRect ? &kRect : nullptr, NiRenderer::CLEAR_ALL);
        // The device is asked for its condition before anything is sent. The viewport covers the
        // whole target even when only part of it is cleared, so the rectangle alone limits the
        // clear.
        CHECK(kDevice.m_kLog ==
              std::vector<std::string>{"TestCooperativeLevel", "SetViewport 0 0 320 240", kCase.kExpected});
    }
}

TEST_CASE("renderer frame: a lost device draws nothing until it can be reset")
{
    FakeDirect3DScope kD3D;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(Windowed());
    REQUIRE(spRenderer);
    FakeDevice& kDevice = DeviceOf(kD3D);

    // A light and an alpha property reach the device before the loss.
    NiPointer<NiPointLight> spLight = new NiPointLight();
    NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState();
    spEffects->Add(spLight);
    spRenderer->GetLightManager()->ApplyLighting(spEffects, nullptr, nullptr);
    NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty();
    spAlpha->SetAlphaBlending(true);
    spRenderer->GetRenderState()->ApplyAlpha(spAlpha);
    // The record shows that the light has reached the device. Without it the null check after the
    // reset would prove nothing.
    REQUIRE(spLight->GetRendererData() != nullptr);
    NiRenderedTexture* pkTarget = NiRenderedTexture::Create(64, 64, spRenderer);
    REQUIRE(pkTarget);
    NiTexturePtr spTarget = pkTarget;

    kDevice.m_kLog.clear();
    // The fake hands out these answers one after another. Beginning the frame and clearing each
    // ask once, so both see the lost device and send nothing more.
    kDevice.m_kCooperative = {Code(ERR_DEVICELOST), Code(ERR_DEVICELOST)};
    spRenderer->BeginFrame();
    spRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
    spRenderer->EndFrame();
    spRenderer->DisplayFrame();
    CHECK(kDevice.m_kLog ==
          std::vector<std::string>{"TestCooperativeLevel", "TestCooperativeLevel", "Present"});
    // The frame is counted although nothing was drawn in it.
    CHECK(spRenderer->GetFrameCount() == 1);

    // The device can be reset, but the reset fails: the next frame tries again.
    kDevice.m_kLog.clear();
    kDevice.m_kCooperative = {Code(ERR_DEVICENOTRESET)};
    // The device says it is ready for a reset but the reset itself fails, so no scene may begin.
    kDevice.m_hrReset = Code(ERR_INVALIDCALL);
    spRenderer->BeginFrame();
    spRenderer->EndFrame();
    CHECK(Count(kDevice.m_kLog, "Reset") == 1);
    CHECK(Count(kDevice.m_kLog, "BeginScene") == 0);

    // A successful reset re-sends the states, forgets the lights, and the rendered texture
    // gets a new device copy.
    kDevice.m_kLog.clear();
    kDevice.m_kCooperative = {Code(ERR_DEVICENOTRESET)};
    kDevice.m_hrReset = 0;
    spRenderer->BeginFrame();
    spRenderer->EndFrame();
    CHECK(Count(kDevice.m_kLog, "Reset") == 1);
    CHECK(Count(kDevice.m_kLog, "BeginScene") == 1);
    CHECK(Count(kDevice.m_kLog, "EndScene") == 1);
    // A device reset loses the lights, so a record kept from before would wrongly count as already
    // sent.
    CHECK(spLight->GetRendererData() == nullptr);
    CHECK(Count(kDevice.m_kLog, "SetRenderState 22 2") == 1); // culling, sent again
    // State 143 is the normalising of normals, another of the states creation sends; with the cull
    // mode it shows that the defaults went out again.
    CHECK(Count(kDevice.m_kLog, "SetRenderState 143 1") == 1);
    CHECK(kDevice.Lines("CreateTexture 64 64 1 1").size() == 1);
    CHECK(spTarget->GetRendererData() != nullptr);
    const auto kReset = std::find(kDevice.m_kLog.begin(), kDevice.m_kLog.end(), "Reset");
    const auto kCull = std::find(kDevice.m_kLog.begin(), kDevice.m_kLog.end(), "SetRenderState 22 2");
    // The order matters because a reset discards device states: sent before it, they would be lost
    // while the cache still believed in them. Both lines were counted above, so neither search ran
    // to the end of the log.
    CHECK(kReset < kCull);

    // After the reset the alpha property is sent again, and the light with a new record.
    kDevice.m_kLog.clear();
    // This is the same property object as before the loss. Had the reset not made the cache forget
    // it, the identity check would skip it and blending would stay off on the device.
    spRenderer->GetRenderState()->ApplyAlpha(spAlpha);
    CHECK(Count(kDevice.m_kLog, "SetRenderState 27 1") == 1);
    spRenderer->GetLightManager()->ApplyLighting(spEffects, nullptr, nullptr);
    CHECK(kDevice.Lines("SetLight").size() == 1);
    spRenderer->PurgeEffect(spLight);
}

TEST_CASE("renderer frame: camera transforms, viewport and mirroring")
{
    FakeDirect3DScope kD3D;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(Windowed());
    REQUIRE(spRenderer);
    FakeDevice& kDevice = DeviceOf(kD3D);
    NiFrustum kFrustum;
    kFrustum.m_fLeft = -0.5f;
    kFrustum.m_fRight = 0.5f;
    kFrustum.m_fTop = 0.25f;
    kFrustum.m_fBottom = -0.25f;
    kFrustum.m_fNear = 1.0f;
    kFrustum.m_fFar = 11.0f;
    // The port is the upper right quarter of the target: column 0.5 x 320 = 160, row 0 because top
    // is 1, and a size of 160 by 120.
    NiFloatRect kPort;
    kPort.m_fLeft = 0.5f;
    kPort.m_fRight = 1.0f;
    kPort.m_fTop = 1.0f;
    kPort.m_fBottom = 0.5f;
    kDevice.m_kLog.clear();
    // The arguments are location, direction, up and right. The location has three different
    // numbers, so swapped axes show up in the translation row.
    spRenderer->SetCameraData(NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                              NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f), kFrustum, kPort);
    CHECK(kDevice.Lines("SetViewport") == std::vector<std::string>{"SetViewport 160 0 160 120"});
    // Matrices are stored row by row with vectors as rows, so element 8 is row 2, column 0, and
    // elements 12 to 14 are the translation.
    const float* afView = kDevice.m_aafTransforms[0];
    CHECK(afView[0] == 0.0f);   // right's x in column 0
    CHECK(afView[8] == 1.0f);   // right's z
    CHECK(afView[2] == 1.0f);   // direction's x in column 2
    CHECK(afView[12] == -3.0f); // -L.R
    CHECK(afView[13] == -2.0f); // -L.U
    CHECK(afView[14] == -1.0f); // -L.D
    const float* afProjection = kDevice.m_aafTransforms[1];
    // With near 1 and far 11 the scales are 2 x 1 / 1 = 2 across and 2 x 1 / 0.5 = 4 upward. Depth
    // uses 11 / 10 = 1.1, and -1.1 moves the near plane to 0.
    CHECK(afProjection[0] == doctest::Approx(2.0f));
    CHECK(afProjection[5] == doctest::Approx(4.0f));
    CHECK(afProjection[10] == doctest::Approx(1.1f));
    CHECK(afProjection[11] == 1.0f);
    CHECK(afProjection[14] == doctest::Approx(-1.1f));

    spRenderer->SetMirrored(true);
    spRenderer->SetCameraData(NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                              NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f), kFrustum, kPort);
    // Mirroring negates the horizontal scale, which also turns the winding round; that is why the
    // cull mode has to follow the same flag.
    CHECK(kDevice.m_aafTransforms[1][0] == doctest::Approx(-2.0f));
}

TEST_CASE("renderer targets: a rendered texture becomes the target outside a scene")
{
    FakeDirect3DScope kD3D;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(Windowed());
    REQUIRE(spRenderer);
    FakeDevice& kDevice = DeviceOf(kD3D);
    NiTexturePtr spTarget = NiRenderedTexture::Create(64, 32, spRenderer);
    REQUIRE(spTarget);

    kDevice.m_kLog.clear();
    spRenderer->SetRenderTarget(spTarget);
    CHECK(kDevice.m_kLog == std::vector<std::string>{"SetRenderTarget texture"});
    CHECK(spRenderer->GetScreenWidth() == 64);
    CHECK(spRenderer->GetScreenHeight() == 32);
    // Presenting shows the back buffer, so nothing is presented while a texture is the target.
    spRenderer->DisplayFrame();
    CHECK(kDevice.Lines("Present").empty());

    // Inside a scene the target cannot change.
    spRenderer->BeginFrame();
    kDevice.m_kLog.clear();
    // The request is dropped, not put off: the size stays 64 afterwards, and the target has to be
    // asked for again once the scene has ended.
    spRenderer->SetRenderTarget(nullptr);
    CHECK(kDevice.Lines("SetRenderTarget").empty());
    CHECK(spRenderer->GetScreenWidth() == 64);
    spRenderer->EndFrame();
    spRenderer->SetRenderTarget(nullptr);
    CHECK(spRenderer->GetScreenWidth() == 320);

    // Dropping the data of the current target falls back to the back buffer.
    spRenderer->SetRenderTarget(spTarget);
    // The texture is still the current target here. Its surface must not stay in use after its
    // data goes, so the renderer switches by itself.
    spRenderer->ReleaseTextureData(spTarget);
    CHECK(spRenderer->GetScreenWidth() == 320);
    spRenderer->SetRenderTarget(nullptr);
}

TEST_CASE("renderer capture: the inclusive rectangle is copied from the back buffer")
{
    FakeDirect3DScope kD3D;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(Windowed());
    REQUIRE(spRenderer);
    FakeSurface& kBack = *DeviceOf(kD3D).m_pkBack;
    // The marked pixels have four different bytes each, so a wrong offset or channel order cannot
    // match by accident.
    std::memcpy(kBack.Pixel(3, 2), "\x11\x22\x33\x44", 4);
    std::memcpy(kBack.Pixel(319, 239), "\x55\x66\x77\x88", 4);

    NiPixelRect kRect;
    kRect.m_uiLeft = 0;
    // Both edges belong to the rectangle, so 0 to 9 is ten columns.
    kRect.m_uiRight = 9;
    kRect.m_uiTop = 0;
    kRect.m_uiBottom = 9;
    NiPixelDataPtr spPixels = spRenderer->CaptureScreen(&kRect);
    REQUIRE(spPixels);
    CHECK(spPixels->GetWidth() == 10);
    CHECK(spPixels->GetHeight() == 10);
    // Row 2, column 3 of a copy ten pixels wide, four bytes each: byte 92. Using the back buffer's
    // row length here would miss it.
    CHECK(std::memcmp(spPixels->GetPixels() + (2 * 10 + 3) * 4, "\x11\x22\x33\x44", 4) == 0);
    CHECK(kBack.m_uiLockFlags == LOCK_READONLY);
    // The surface has to be unlocked again after the copy, or the next lock would fail on a real
    // device.
    CHECK_FALSE(kBack.m_bLocked);

    kRect.m_uiLeft = 315;
    // The far edges are cut to the last pixel, 319 and 239. From 315 and 235 that leaves five
    // columns and five rows, with the second marked pixel in the last corner.
    kRect.m_uiRight = 400;
    kRect.m_uiTop = 235;
    kRect.m_uiBottom = 400;
    spPixels = spRenderer->CaptureScreen(&kRect);
    REQUIRE(spPixels);
    CHECK(spPixels->GetWidth() == 5);
    CHECK(spPixels->GetHeight() == 5);
    CHECK(std::memcmp(spPixels->GetPixels() + (4 * 5 + 4) * 4, "\x55\x66\x77\x88", 4) == 0);

    // Column 320 is the first one past the buffer, so nothing is left after clipping and the
    // result is null instead of an empty image.
    kRect.m_uiLeft = 320;
    CHECK_FALSE(spRenderer->CaptureScreen(&kRect));
    spPixels = spRenderer->CaptureScreen(nullptr);
    REQUIRE(spPixels);
    CHECK(spPixels->GetWidth() == 320);
    // A surface that cannot be locked gives null, so callers must check the result even for the
    // full screen.
    kBack.m_bFailLock = true;
    CHECK_FALSE(spRenderer->CaptureScreen(nullptr));
}

TEST_CASE("renderer blit: the source is clipped to the back buffer")
{
    FakeDirect3DScope kD3D;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(Windowed());
    REQUIRE(spRenderer);
    FakeDevice& kDevice = DeviceOf(kD3D);
    NiPointer<NiBltSource> spSource = new NiBltSource();
    NiPixelData* pkImage = new NiPixelData(64, 16, NiPixelFormat::RGBA32);
    spSource->SetPixelData(pkImage);

    // The plain converter cannot reach the back buffer's format: no data, nothing drawn.
    kDevice.m_kLog.clear();
    spRenderer->BlitToBackBuffer(spSource, nullptr, 0, 0);
    CHECK(kDevice.Lines("CopyRects").empty());
    CHECK(spSource->GetRendererData() == nullptr);

    // An image already in the back buffer's format needs no conversion, which lets the blit go
    // through.
    spSource->SetPixelData(new NiPixelData(64, 16, spRenderer->GetBackBuffer().m_pkFormat[0]));
    // Only 320 - 310 = 10 columns fit to the right of the position, so the source width is cut
    // from 64 to 10.
    spRenderer->BlitToBackBuffer(spSource, nullptr, 310, 0);
    CHECK(kDevice.Lines("CopyRects") == std::vector<std::string>{"CopyRects [0,0,10,16] at 310,0"});
    NiPixelRect kRect;
    kRect.m_uiLeft = 8;
    kRect.m_uiRight = 100;
    kRect.m_uiTop = 4;
    kRect.m_uiBottom = 12;
    kDevice.m_kLog.clear();
    // The right edge of 100 is cut to the image's width of 64. Below row 236 only four rows
    // remain, so the source rows end at 8 instead of 12.
    spRenderer->BlitToBackBuffer(spSource, &kRect, 0, 236);
    CHECK(kDevice.Lines("CopyRects") == std::vector<std::string>{"CopyRects [8,4,64,8] at 0,236"});
    // The log was cleared after the first successful blit, so an empty result means its surface
    // was kept and used again.
    CHECK(kDevice.Lines("CreateImageSurface").empty()); // made once
}
