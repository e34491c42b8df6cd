/*
 * Turns device and adapter capabilities and pixel formats into concrete Direct3D 8 choices and
 * checks the answers. The description tests fill a fake Direct3D object with formats, caps or
 * modes first and build the description from it afterwards, then ask for a depth, frame-buffer or
 * refresh-rate choice. The pixel format tests need no device: they convert formats in both
 * directions and search a hand-filled table for the entry closest to a texture's preferences.
 * Several tests walk a table of inputs and expected answers.
 */
#include "libs/engine/core/render/NiTexture.h"
#include "libs/engine/render/dx8/NiDX8PixelFormat.h"
#include "libs/engine/render/dx8/NiDX8SystemDesc.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

#include <memory>

using namespace NiD3D;

TEST_CASE("device description: depth/stencil choice prefers the closest, later candidates on ties")
{
    struct Case
    {
        // A set carries no order of preference, so ChooseDepthStencilFormat itself decides between
        // equally good formats: the first row offers two 16-bit ones and expects D16.
        std::set<unsigned int> kAvailable;
        unsigned int uiBits;
        unsigned int uiStencil;
        unsigned int uiExpected;
    };
    // A little stencil beats none: asked for 32 and 8 with only D15S1 and D16 on offer, the answer
    // is D15S1. Without D32 a wish for 32 settles for D24X8, and an empty set gives 0.
    const Case kCases[] = {
        {{FMT_D16_LOCKABLE, FMT_D16}, 16, 0, FMT_D16}, {{FMT_D24S8, FMT_D24X4S4}, 32, 8, FMT_D24S8},
        {{FMT_D15S1, FMT_D16}, 32, 8, FMT_D15S1},      {{FMT_D16, FMT_D24X8, FMT_D32}, 32, 0, FMT_D32},
        {{FMT_D16, FMT_D24X8}, 32, 0, FMT_D24X8},      {{}, 16, 0, 0},
    };
    for (const Case& kCase : kCases)
    {
        FakeDirect3D* pkD3D = new FakeDirect3D();
        pkD3D->m_kDepthFormats = kCase.kAvailable;
        NiDX8DeviceDesc kDesc(pkD3D, 0, DEVTYPE_HAL, FMT_X8R8G8B8);
        CAPTURE(kCase.uiBits);
        CAPTURE(kCase.uiStencil);
        CHECK(kDesc.ChooseDepthStencilFormat(FMT_X8R8G8B8, FMT_X8R8G8B8, kCase.uiBits, kCase.uiStencil) ==
              kCase.uiExpected);
        pkD3D->Release();
    }
}

TEST_CASE("device description: frame-buffer formats, windowed rendering and validity")
{
    FakeDirect3D* pkD3D = new FakeDirect3D();
    {
        NiDX8DeviceDesc kHal(pkD3D, 0, DEVTYPE_HAL, FMT_X8R8G8B8);
        REQUIRE(kHal.IsValid());
        CHECK(kHal.GetDisplayFormats().size() == 2);
        CHECK(kHal.CanRenderWindowed());
        CHECK(kHal.ChooseFrameBufferFormat(false, 16) == 4); // R5G6B5
        CHECK(kHal.ChooseFrameBufferFormat(false, 32) == 3); // X8R8G8B8
        // In a window the asked 16 bits give way, and the answer is the 32-bit format.
        CHECK(kHal.ChooseFrameBufferFormat(true, 16) == 3);  // the first usable windowed
        // Zero means that no format fits. A full-screen wish is not rounded to a neighbouring
        // depth, although both 16 and 32 bits are available.
        CHECK(kHal.ChooseFrameBufferFormat(false, 24) == 0);
        NiDX8DeviceDesc kRef(pkD3D, 0, DEVTYPE_REF, FMT_X8R8G8B8);
        // Construction succeeds for a device type that is not offered, so IsValid has to be asked
        // before the description is used.
        CHECK_FALSE(kRef.IsValid());
    }
    // A device that cannot render into a window lists its formats for full screen only.
    pkD3D->m_kHalCaps.Caps2 = 0;
    NiDX8DeviceDesc kFullOnly(pkD3D, 0, DEVTYPE_HAL, FMT_X8R8G8B8);
    CHECK_FALSE(kFullOnly.CanRenderWindowed());
    CHECK(kFullOnly.ChooseFrameBufferFormat(true, 32) == 0);
    pkD3D->Release();
}

TEST_CASE("adapter description: modes merge their refresh rates and the closest rate is chosen")
{
    FakeDirect3D* pkD3D = new FakeDirect3D();
    pkD3D->m_kModes = {{640, 480, 60, FMT_X8R8G8B8},
                       {640, 480, 75, FMT_X8R8G8B8},
                       {640, 480, 0, FMT_X8R8G8B8},
                       {640, 480, 60, FMT_X8R8G8B8},
                       {800, 600, 0, FMT_R5G6B5}};
    NiDX8AdapterDesc kAdapter(pkD3D, 0);
    REQUIRE(kAdapter.GetModes().size() == 2);
    // The four 640x480 rows become one mode: the repeated 60 is kept once, and the 0, which names
    // no rate, is left out.
    CHECK(kAdapter.GetModes()[0].m_kRefreshRates == std::vector<unsigned int>{60, 75});
    CHECK(kAdapter.GetModes()[1].m_iBitsPerPixel == 16);
    CHECK(std::string(kAdapter.GetIdentifier().Description) == "Fake Display Adapter");

    struct Case
    {
        unsigned int uiAsked;
        unsigned int uiGot;
    };
    // The nearest rate wins: 70 is 5 away from 75 but 10 from 60, 67 is 7 away from 60 but 8 from
    // 75, and 100 comes down to 75. Zero and the unlimited rate pass through unchanged.
    const Case kCases[] = {
        {0, 0}, {PRESENT_RATE_UNLIMITED, PRESENT_RATE_UNLIMITED}, {70, 75}, {67, 60}, {100, 75}};
    for (const Case& kCase : kCases)
    {
        // FindDisplayMode overwrites the rate it is given with the one it settled on, so each case
        // needs a variable of its own.
        unsigned int uiRate = kCase.uiAsked;
        CHECK(kAdapter.FindDisplayMode(FMT_X8R8G8B8, 640, 480, uiRate) != nullptr);
        CHECK(uiRate == kCase.uiGot);
    }
    unsigned int uiRate = 60;
    CHECK(kAdapter.FindDisplayMode(FMT_X8R8G8B8, 1024, 768, uiRate) == nullptr);
    // A mode listed without a rate settles any asked rate to 0.
    uiRate = 60;
    CHECK(kAdapter.FindDisplayMode(FMT_R5G6B5, 800, 600, uiRate) != nullptr);
    CHECK(uiRate == 0);
    pkD3D->Release();
}

TEST_CASE("pixel formats: engine formats to Direct3D formats and back")
{
    struct Case
    {
        NiPixelFormat kFormat;
        unsigned int uiD3D;
    };
    // Several engine formats may share one Direct3D format: the 8-8-8 masks at 24 bits give
    // X8R8G8B8 with or without an alpha mask, and both palette formats give P8.
    const Case kCases[] = {
        {NiPixelFormat(0xF800, 0x07E0, 0x001F, 0, 16), FMT_R5G6B5},
        {NiPixelFormat(0x7C00, 0x03E0, 0x001F, 0, 16), FMT_X1R5G5B5},
        {NiPixelFormat(0x00FF0000, 0x0000FF00, 0x000000FF, 0, 24), FMT_X8R8G8B8},
        {NiPixelFormat(0x0F00, 0x00F0, 0x000F, 0xF000, 16), FMT_A4R4G4B4},
        {NiPixelFormat(0x7C00, 0x03E0, 0x001F, 0x8000, 16), FMT_A1R5G5B5},
        {NiPixelFormat(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 24), FMT_X8R8G8B8},
        {NiPixelFormat::RGBA32, FMT_A8R8G8B8},
        {NiPixelFormat::PAL8, FMT_P8},
        {NiPixelFormat::PALA8, FMT_P8},
        {NiPixelFormat(NiPixelFormat::FORMAT_DXT3), FMT_DXT3},
        {NiPixelFormat::Bump(0x00FF, 0xFF00, 0, 16), FMT_V8U8},
        {NiPixelFormat::Bump(0x0000FF, 0x00FF00, 0xFF0000, 32), FMT_X8L8V8U8},
    };
    for (const Case& kCase : kCases)
    {
        CAPTURE(kCase.uiD3D);
        CHECK(NiDX8PixelFormat::ToD3DFormat(kCase.kFormat) == kCase.uiD3D);
    }
    for (unsigned int uiD3D : {FMT_R5G6B5, FMT_X1R5G5B5, FMT_A1R5G5B5, FMT_A4R4G4B4, FMT_X8R8G8B8,
                               FMT_A8R8G8B8, FMT_DXT1, FMT_DXT5, FMT_V8U8, FMT_L6V5U5, FMT_X8L8V8U8, FMT_P8})
    {
        CAPTURE(uiD3D);
        const NiDX8PixelFormat kFormat = NiDX8PixelFormat::FromD3DFormat(uiD3D);
        CHECK(kFormat.GetD3DFormat() == uiD3D);
        // A format converted without a table place reports index 0, so 0 alone does not prove that
        // it sits in slot 0.
        CHECK(kFormat.GetTableIndex() == 0);
        CHECK(NiDX8PixelFormat::ToD3DFormat(kFormat) == uiD3D);
    }
    // R8G8B8 is kept as 32-bit pixels.
    CHECK(NiDX8PixelFormat::FromD3DFormat(FMT_R8G8B8).GetBitsPerPixel() == 32);

    CHECK(std::string(NiDX8PixelFormat::GetFormatName(FMT_D24S8)) == "D3DFMT_D24S8");
    CHECK(std::string(NiDX8PixelFormat::GetFormatName(FMT_DXT5)) == "D3DFMT_DXT5");
    CHECK(std::string(NiDX8PixelFormat::GetFormatName(0)) == "D3DFMT_UNKNOWN");
    CHECK(std::string(NiDX8PixelFormat::GetFormatName(42)) == "UNKNOWN");
    CHECK(NiDX8PixelFormat::GetFormatBits(FMT_R8G8B8) == 24);
    CHECK(NiDX8PixelFormat::GetFormatBits(FMT_D15S1) == 16);
    // Zero is the answer for a compressed format and -1 for an unknown code, so callers must tell
    // the two apart before calculating with the result.
    CHECK(NiDX8PixelFormat::GetFormatBits(FMT_DXT1) == 0);
    CHECK(NiDX8PixelFormat::GetFormatBits(FMT_A4L4) == 8);
    CHECK(NiDX8PixelFormat::GetFormatBits(42) == -1);
}

TEST_CASE("pixel formats: the closest table entry for the preferences")
{
    // The entries own the formats, while the table passed to FindClosest holds plain pointers to
    // them, null where a format is missing.
    std::unique_ptr<NiDX8PixelFormat> akEntries[NiDX8PixelFormat::TEX_TABLE_SIZE];
    NiDX8PixelFormat* apkTable[NiDX8PixelFormat::TEX_TABLE_SIZE] = {};
    auto Fill = [&](std::initializer_list<unsigned int> kPresent)
    {
        for (auto& pkEntry : akEntries)
            pkEntry.reset();
        for (NiDX8PixelFormat*& pkSlot : apkTable)
            pkSlot = nullptr;
        for (unsigned int uiEntry : kPresent)
        {
            // FromD3DFormat leaves the index at 0, so the entry is built again with its real
            // place; FindClosest's answers are recognised by that index.
            akEntries[uiEntry].reset(new NiDX8PixelFormat(
                NiDX8PixelFormat::FromD3DFormat(NiDX8PixelFormat::TableCandidate(uiEntry)), uiEntry,
                NiDX8PixelFormat::TableCandidate(uiEntry)));
            apkTable[uiEntry] = akEntries[uiEntry].get();
        }
    };
    struct Case
    {
        unsigned int uiLayout;
        unsigned int uiAlpha;
        int iExpected; // -1 = none
    };
    // Slots 6 and 7 stay empty. Layout 4 and alpha value 3 then find nothing, although the table
    // is otherwise well filled.
    Fill({0, 1, 2, 3, 4, 5, 8, 9, 10});
    const Case kFull[] = {{1, 0, 1}, {1, 1, 3}, {1, 2, 4}, {2, 0, 2}, {2, 1, 5},  {2, 2, 5},
                          {5, 0, 2}, {0, 0, 8}, {3, 1, 8}, {3, 2, 9}, {4, 0, -1}, {2, 3, -1}};
    for (const Case& kCase : kFull)
    {
        NiTextureFormatPrefs kPrefs;
        kPrefs.m_ePixelLayout = kCase.uiLayout;
        kPrefs.m_eAlphaFormat = kCase.uiAlpha;
        const NiDX8PixelFormat* pkFound = NiDX8PixelFormat::FindClosest(kPrefs, apkTable);
        CAPTURE(kCase.uiLayout);
        CAPTURE(kCase.uiAlpha);
        CHECK((pkFound ? static_cast<int>(pkFound->GetTableIndex()) : -1) == kCase.iExpected);
    }
    // Without 8-8-8-8 a 32-bit wish with one-bit alpha falls back to 1-5-5-5; without the
    // compressed formats a compressed wish is served as 16-bit.
    Fill({0, 1, 2, 3, 4});
    NiTextureFormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::TRUE_COLOR_32;
    kPrefs.m_eAlphaFormat = NiTextureFormatPrefs::BINARY;
    CHECK(NiDX8PixelFormat::FindClosest(kPrefs, apkTable)->GetTableIndex() == 3);
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::COMPRESSED;
    kPrefs.m_eAlphaFormat = NiTextureFormatPrefs::NONE;
    CHECK(NiDX8PixelFormat::FindClosest(kPrefs, apkTable)->GetTableIndex() == 1);
    Fill({});
    // The wish is still the compressed one from above; with every slot null there is no fallback
    // left.
    CHECK(NiDX8PixelFormat::FindClosest(kPrefs, apkTable) == nullptr);
}
