/*
 * Checks how the renderer picks a texture format from the device's list, and then two paths that
 * move pixels. The choice tests use FormatsFixture, which fills a NiDX7TextureFormats table
 * straight from a fake device without a renderer, and compare table indexes. The palette and blit
 * tests create a whole renderer and look at the fake palette's entries or the logged Blt calls.
 * The image converter is shared state that affects the choice, so ConverterScope replaces it for
 * one test.
 */
#include "tests/libs/engine/render/dx7/fake_dx7.h"

#include "libs/engine/core/image/NiImageConverter.h"
#include "libs/engine/core/render/NiTexture.h"
#include "libs/engine/core/texture/NiBltSource.h"
#include "libs/engine/core/texture/NiPalette.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/engine/render/dx7/NiDX7TextureData.h"
#include "libs/engine/render/dx7/NiDX7TextureFormats.h"

#include <doctest/doctest.h>

using namespace NiDD7;

namespace
{
typedef NiDX7TextureFormats F;

// A converter that claims to reach every format, so the choice depends on the table alone.
class AnyConverter : public NiImageConverter
{
public:
    bool CanConvert(const NiPixelFormat&, const NiPixelFormat&) override { return true; }
};

struct ConverterScope
{
    // The converter is global, so the destructor puts a plain one back; otherwise later tests
    // would still choose formats as if every conversion were possible.
    ConverterScope() { NiImageConverter::SetCurrent(new AnyConverter()); }
    ~ConverterScope() { NiImageConverter::SetCurrent(new NiImageConverter()); }
};

PixelFormat FourCC(const char* pcCode)
{
    PixelFormat kFormat = {};
    kFormat.dwSize = 32;
    kFormat.dwFlags = PF_FOURCC;
    // Copies exactly four characters, so pcCode must have at least that many. The first one lands
    // in the lowest byte: "DXT1" becomes 0x31545844. Masks and bit count stay zero.
    std::memcpy(&kFormat.dwFourCC, pcCode, 4);
    return kFormat;
}

PixelFormat Palettised()
{
    PixelFormat kFormat = {};
    kFormat.dwSize = 32;
    // A palettised format carries the RGB flag too, with eight bits and no channel masks.
    kFormat.dwFlags = PF_PALETTEINDEXED8 | PF_RGB;
    kFormat.dwRGBBitCount = 8;
    return kFormat;
}

// A table of every format.
struct FormatsFixture
{
    FormatsFixture()
        : pkDevice(new FakeDevice7(kWorld))
    {
        // The device already exists here, but it reads the list from the world when Query runs, so
        // filling it now is early enough. 555 is listed ahead of 565 although 565 is the default,
        // which shows that the default does not depend on list order.
        kWorld.m_kTextureFormats = {FakeRGBFormat(16, 0x7C00, 0x3E0, 0x1F, 0),
                                    FakeRGBFormat(16, 0xF800, 0x7E0, 0x1F, 0),
                                    FakeRGBFormat(32, 0xFF0000, 0xFF00, 0xFF, 0),
                                    FakeRGBFormat(16, 0x7C00, 0x3E0, 0x1F, 0x8000),
                                    FakeRGBFormat(16, 0xF00, 0xF0, 0xF, 0xF000),
                                    FakeRGBFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
                                    Palettised(),
                                    FourCC("DXT1"),
                                    FourCC("DXT3"),
                                    FourCC("DXT5")};
        REQUIRE(kFormats.Query(pkDevice));
    }
    // Runs before the members are destroyed, so the device goes while the world it refers to still
    // exists.
    ~FormatsFixture() { pkDevice->Release(); }
    unsigned int IndexOf(const NiPixelFormat* pkFormat) const
    {
        // Null becomes NO_TEXTURE, so a missing format can be compared like any other index.
        return pkFormat ? kFormats.IndexOf(*pkFormat) : static_cast<unsigned int>(F::NO_TEXTURE);
    }

    // Must stay ahead of pkDevice: members are built in declaration order, and the device is
    // constructed from this world.
    FakeDX7World kWorld;
    FakeDevice7* pkDevice;
    NiDX7TextureFormats kFormats;
};

NiTextureFormatPrefs Prefs(unsigned int uiLayout, unsigned int uiMipmap, unsigned int uiAlpha)
{
    NiTextureFormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = uiLayout;
    kPrefs.m_eMipMapped = uiMipmap;
    kPrefs.m_eAlphaFormat = uiAlpha;
    return kPrefs;
}
} // namespace

TEST_CASE("texture formats: every template finds its format, the first match winning")
{
    FormatsFixture kFixture;
    // Looks each entry up again by its own format. Getting i back shows that no earlier entry
    // matches the same format and hides it.
    for (unsigned int i = 0; i < F::TABLE_SIZE; ++i)
    {
        CAPTURE(i);
        REQUIRE(kFixture.kFormats.Get(i) != nullptr);
        CHECK(kFixture.kFormats.IndexOf(*kFixture.kFormats.Get(i)) == i);
    }
    CHECK(kFixture.IndexOf(kFixture.kFormats.GetDefault()) == F::FORMAT_565);
    CHECK(kFixture.kFormats.GetWhiteImage()->GetPixels()[0] == 0xFF);
    CHECK(kFixture.kFormats.IsSupported(NiPixelFormat(0xF00, 0xF0, 0xF, 0xF000, 16)));
    // The same bits with red and blue exchanged are refused, so masks are compared channel by
    // channel and not just by size.
    CHECK(!kFixture.kFormats.IsSupported(NiPixelFormat(0xF, 0xF0, 0xF00, 0xF000, 16)));

    // A device that enumerates nothing useful has no table.
    FakeDX7World kWorld;
    FakeDevice7* pkDevice = new FakeDevice7(kWorld);
    // A 24-bit format matches no template, so Query finds nothing to put in the table and returns
    // false.
    kWorld.m_kTextureFormats = {FakeRGBFormat(24, 0xFF0000, 0xFF00, 0xFF, 0)};
    NiDX7TextureFormats kEmpty;
    CHECK(!kEmpty.Query(pkDevice));
    pkDevice->Release();
}

TEST_CASE("texture formats: the closest format for the application's preferences")
{
    FormatsFixture kFixture;
    const unsigned int P8 = NiTextureFormatPrefs::PALETTIZED_8, H16 = NiTextureFormatPrefs::HIGH_COLOR_16,
                       T32 = NiTextureFormatPrefs::TRUE_COLOR_32, C = NiTextureFormatPrefs::COMPRESSED,
                       BUMP = NiTextureFormatPrefs::BUMPMAP, DEF = NiTextureFormatPrefs::PIX_DEFAULT;
    struct Case
    {
        unsigned int uiLayout;
        unsigned int uiAlpha;
        bool bDeep;
        unsigned int uiExpected;
    };
    // The layout decides first and alpha then picks within it: 16 bits gives 555, 1555 or 4444 for
    // alpha 0, 1 and 2. Alpha 3 finds nothing in the 16-bit and compressed layouts but is accepted
    // for a palette. A palettised request with alpha 1 moves to DXT1. Display depth matters in the
    // default layout, where alpha 2 gives 8888 on a deep display and 4444 otherwise.
    const Case akCases[] = {
        {P8, 0, false, F::FORMAT_PAL8},  {P8, 3, false, F::FORMAT_PAL8}, {P8, 1, false, F::FORMAT_DXT1},
        {C, 2, false, F::FORMAT_DXT3},   {C, 3, false, F::NO_TEXTURE},   {H16, 0, false, F::FORMAT_555},
        {H16, 1, false, F::FORMAT_1555}, {H16, 2, false, F::FORMAT_4444}, {H16, 3, false, F::NO_TEXTURE},
        {T32, 0, false, F::FORMAT_888},  {T32, 1, false, F::FORMAT_8888}, {DEF, 2, true, F::FORMAT_8888},
        {DEF, 2, false, F::FORMAT_4444}, {BUMP, 0, false, F::NO_TEXTURE},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.uiLayout);
        CAPTURE(kCase.uiAlpha);
        const NiTextureFormatPrefs kPrefs = Prefs(kCase.uiLayout, NiTextureFormatPrefs::MIP_DEFAULT, kCase.uiAlpha);
        CHECK(kFixture.IndexOf(kFixture.kFormats.FindClosest(kPrefs, kCase.bDeep)) == kCase.uiExpected);
    }
}

TEST_CASE("texture formats: the format of a source image")
{
    FormatsFixture kFixture;
    // Without it the choice would also depend on which conversions the plain converter supports.
    ConverterScope kConverter;
    const unsigned int H16 = NiTextureFormatPrefs::HIGH_COLOR_16, C = NiTextureFormatPrefs::COMPRESSED,
                       DEF = NiTextureFormatPrefs::PIX_DEFAULT, P8 = NiTextureFormatPrefs::PALETTIZED_8;
    const unsigned int NO = NiTextureFormatPrefs::NO, MIPDEF = NiTextureFormatPrefs::MIP_DEFAULT;
    const unsigned int BIN = NiTextureFormatPrefs::BINARY, SMOOTH = NiTextureFormatPrefs::SMOOTH,
                       ADEF = NiTextureFormatPrefs::ALPHA_DEFAULT;
    struct Case
    {
        const char* pcName;
        NiPixelFormat kImage;
        NiTextureFormatPrefs kPrefs;
        bool bDeep;
        unsigned int uiExpected;
    };
    // An explicit layout outweighs the display: smooth alpha on 16 bits stays 4444 on a deep one.
    // With the default layout the display decides, so one-bit alpha there takes 8888 and not 1555.
    // A palettised image keeps its palette when mipmaps are refused or when the palettised layout
    // is asked for by name.
    const Case akCases[] = {
        // Mipmaps by default: a palettised image becomes a 16- or 32-bit one.
        {"palettised, mipmapped by default", NiPixelFormat::PAL8, Prefs(DEF, MIPDEF, ADEF), false, F::FORMAT_555},
        {"palettised, deep display", NiPixelFormat::PAL8, Prefs(DEF, MIPDEF, ADEF), true, F::FORMAT_888},
        {"palettised without mipmaps", NiPixelFormat::PAL8, Prefs(DEF, NO, ADEF), false, F::FORMAT_PAL8},
        {"palettised asked for", NiPixelFormat::PAL8, Prefs(P8, MIPDEF, ADEF), false, F::FORMAT_PAL8},
        {"compressed, one-bit alpha", NiPixelFormat::RGBA32, Prefs(C, MIPDEF, BIN), false, F::FORMAT_DXT1},
        {"compressed, smooth alpha", NiPixelFormat::RGBA32, Prefs(C, MIPDEF, SMOOTH), false, F::FORMAT_DXT3},
        {"alpha on 16 bits", NiPixelFormat::RGBA32, Prefs(H16, MIPDEF, SMOOTH), true, F::FORMAT_4444},
        {"one-bit alpha, deep display", NiPixelFormat::RGBA32, Prefs(DEF, MIPDEF, BIN), true, F::FORMAT_8888},
        {"a DXT5 image stays DXT5", NiPixelFormat(NiPixelFormat::FORMAT_DXT5), Prefs(DEF, MIPDEF, ADEF), false,
         F::FORMAT_DXT5},
        {"bump maps have no format", NiPixelFormat::BUMP16, Prefs(DEF, MIPDEF, ADEF), false, F::NO_TEXTURE},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.pcName);
        CHECK(kFixture.kFormats.Choose(kCase.kImage, kCase.kPrefs, kCase.bDeep, true) == kCase.uiExpected);
    }
}

TEST_CASE("palettised textures: the device palette is shared, opaque without palette alpha")
{
    FakeDX7Scope kScope;
    // Added before the renderer is created, because the renderer's format table is filled from
    // this list.
    kScope.m_kWorld.m_kTextureFormats.push_back(Palettised());
    NiDX7RendererPtr spRenderer =
        NiDX7Renderer::Create(false, 0, 0, 0, reinterpret_cast<void*>(0x100), nullptr, nullptr);
    REQUIRE(spRenderer);
    NiPixelDataPtr spImage = new NiPixelData(8, 8, NiPixelFormat::PAL8, 1);
    NiPalette::PaletteEntry akEntries[NiPalette::ENTRIES] = {};
    // Entry 1 has an alpha of 0x20 that must not reach the device, since the palette is created as
    // having no alpha.
    akEntries[1].m_ucRed = 0x10;
    akEntries[1].m_ucAlpha = 0x20;
    spImage->SetPalette(new NiPalette(false, akEntries));
    NiSourceTexturePtr spTexture =
        NiSourceTexture::CreateFromPixelData(spImage, Prefs(NiTextureFormatPrefs::PALETTIZED_8, 0, 0));
    NiPointer<NiTexture> spCached;
    bool bChanged = false;
    bool bMipmapped = false;
    // The first request creates the surface and attaches a device palette to it.
    FakeSurface7* pkSurface = static_cast<FakeSurface7*>(
        spRenderer->GetTextureManager()->GetSurface(-1, spTexture, spCached, bChanged, bMipmapped));
    REQUIRE(pkSurface);
    FakePalette7* pkPalette = static_cast<FakePalette7*>(pkSurface->m_pkPalette);
    REQUIRE(pkPalette);
    // Device entries hold red in the lowest byte and alpha in the highest, so red 0x10 gives
    // 0xFF000010 with the alpha forced to 0xFF. Untouched entries are opaque black.
    CHECK(pkPalette->m_auiEntries[1] == 0xFF000010u);
    CHECK(pkPalette->m_auiEntries[0] == 0xFF000000u);

    // A changed palette is written into the same device palette.
    spImage->GetPalette()->GetEntries()[2].m_ucBlue = 0x30;
    // The entry was written directly into the array, so the palette has to be marked before the
    // next request can notice the change.
    spImage->GetPalette()->MarkAsChanged();
    spTexture->SetStatic(false);
    CHECK(spRenderer->GetTextureManager()->GetSurface(-1, spTexture, spCached, bChanged, bMipmapped) == pkSurface);
    // Read through the palette pointer fetched earlier, so the update must have gone into that
    // same object. Blue 0x30 sits in the third byte.
    CHECK(pkPalette->m_auiEntries[2] == 0xFF300000u);
    spTexture = nullptr;
    spImage = nullptr;
}

TEST_CASE("BlitToBackBuffer: the rectangle cut at the source and the window's buffer")
{
    FakeDX7Scope kScope;
    NiDX7RendererPtr spRenderer =
        NiDX7Renderer::Create(false, 0, 0, 0, reinterpret_cast<void*>(0x100), nullptr, nullptr);
    REQUIRE(spRenderer);
    NiPointer<NiBltSource> spSource = new NiBltSource();
    spSource->SetPixelData(new NiPixelData(16, 8, NiPixelFormat(0xFF0000, 0xFF00, 0xFF, 0, 32), 1));
    // From (56,44) the 64 by 48 buffer has room for 8 columns and 4 rows, so the 16 by 8 source is
    // cut to its top left 8 by 4.
    spRenderer->BlitToBackBuffer(spSource, nullptr, 56, 44);
    CHECK(kScope.m_kWorld.Last("Blt back") == "Blt back to (56,44,64,48) from (0,0,8,4) flags 1000000 fx 0");
    NiPixelRect kRect;
    // The bottom row is included: rows 1 to 3 become the device rectangle 1 to 4. Right 40 is cut
    // at the source width, leaving 16 - 2 = 14 columns.
    kRect.m_uiLeft = 2;
    kRect.m_uiTop = 1;
    kRect.m_uiRight = 40;
    kRect.m_uiBottom = 3;
    spRenderer->BlitToBackBuffer(spSource, &kRect, 0, 0);
    CHECK(kScope.m_kWorld.Last("Blt back") == "Blt back to (0,0,14,3) from (2,1,16,4) flags 1000000 fx 0");
    // Cutting affects the copied rectangle, not the source's own size.
    CHECK(spSource->GetWidth() == 16);
    spRenderer = nullptr;
    // The source outlives the renderer here, so shutdown has to detach its data, or the source
    // would keep a pointer to something already destroyed.
    CHECK(spSource->GetRendererData() == nullptr);
}
