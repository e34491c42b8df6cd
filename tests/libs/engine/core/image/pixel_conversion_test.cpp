/*
 * Checks how pixels change format, at two depths. NiPixelConversion::ConvertLevels is driven
 * directly with tiny sources whose bytes show how bits are dropped, filled or moved, and with
 * pairs, sizes and levels it must refuse. The later cases ask NiExtendedImageConverter which
 * conversions it offers and which format it picks for given texture preferences. Expected bytes
 * are in memory order, so 16-bit values appear low byte first.
 */
#include "libs/engine/core/image/NiExtendedImageConverter.h"
#include "libs/engine/core/image/NiPixelConversion.h"
#include "tests/libs/engine/core/image/image_test_support.h"

#include <doctest/doctest.h>

#include <cstring>

namespace
{
typedef NiExtendedImageConverter Ext;

NiPixelDataPtr Make(const NiPixelFormat& kFormat, unsigned int uiWidth, unsigned int uiHeight,
                    std::vector<unsigned char> kBytes)
{
    NiPixelDataPtr sp = new NiPixelData(uiWidth, uiHeight, kFormat);
    // Guards the memcpy below: the literal bytes must match the size of level 0 for the format.
    REQUIRE(kBytes.size() == sp->GetSizeInBytes(0));
    memcpy(sp->GetPixels(), kBytes.data(), kBytes.size());
    return sp;
}

std::vector<unsigned char> Convert(const NiPixelData& kSource, const NiPixelFormat& kDest)
{
    // ConvertLevels wants a destination of equal size with no more levels than the source has, so
    // both are taken from the source. The -1 asks for every level, but only level 0 is answered.
    NiPixelData kOut(kSource.GetWidth(), kSource.GetHeight(), kDest, kSource.GetNumMipmapLevels());
    REQUIRE(NiPixelConversion::ConvertLevels(kOut, kSource, -1));
    return Level(kOut);
}

NiPalette* TestPalette(bool bAlpha)
{
    NiPalette::PaletteEntry akEntries[NiPalette::ENTRIES];
    // The four channels follow different rules so that a swap shows: entry 1 is (1, 254, 0, 100)
    // and entry 200 is (200, 55, 100, 200). The alpha is filled even when bAlpha is false, to show
    // whether it gets ignored.
    for (unsigned int i = 0; i < NiPalette::ENTRIES; ++i)
        akEntries[i] = {static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i),
                        static_cast<unsigned char>(i / 2), static_cast<unsigned char>(i % 3 * 100)};
    return new NiPalette(bAlpha, akEntries);
}
} // namespace

TEST_CASE("Channels narrow by dropping low bits and widen with low bits zero")
{
    const NiPixelFormat& k565 = Ext::ms_akFormats[Ext::RGB565_HIGH];
    NiPixelDataPtr spWhite = Make(NiPixelFormat::RGB24, 1, 1, {0xFF, 0xFF, 0xFF});
    CHECK(Convert(*spWhite, k565) == std::vector<unsigned char>{0xFF, 0xFF});
    // RGB 24-bit into 1-5-5-5 red low: the missing alpha becomes all ones.
    NiPixelDataPtr spRed = Make(NiPixelFormat::RGB24, 1, 1, {0xFF, 0x08, 0x00});
    // Red 0xFF narrows to 31 in the low bits, green 0x08 to 1 at bit 5, and the alpha bit is set:
    // 31 + 0x20 + 0x8000 = 0x803F.
    CHECK(Convert(*spRed, NiPixelFormat::RGBA16) == std::vector<unsigned char>{0x3F, 0x80});
    // Widening 5-bit 31 gives 248; the 6-bit green 63 gives 252; alpha of a 5-6-5 source is 255.
    NiPixelDataPtr sp565 = Make(k565, 1, 1, {0xFF, 0xFF});
    CHECK(Convert(*sp565, NiPixelFormat::RGBA32) == std::vector<unsigned char>{248, 252, 248, 255});
    CHECK(Convert(*sp565, NiPixelFormat::RGB24) == std::vector<unsigned char>{248, 252, 248});
    // 4-4-4-4 red high from RGBA 32-bit.
    NiPixelDataPtr spRgba = Make(NiPixelFormat::RGBA32, 1, 1, {0x12, 0x34, 0x56, 0x78});
    // The high nibbles 1, 3, 5, 7 are kept and placed as alpha, red, green, blue: 0x7135.
    CHECK(Convert(*spRgba, Ext::ms_akFormats[Ext::ARGB4444_HIGH]) == std::vector<unsigned char>{0x35, 0x71});
}

TEST_CASE("Conversions between the byte formats copy, swap and drop channels")
{
    NiPixelDataPtr spRgb = Make(NiPixelFormat::RGB24, 2, 1, {1, 2, 3, 4, 5, 6});
    // The arguments are the red, green, blue and alpha masks and the bit count. Red has the
    // highest mask, so blue comes first in memory.
    const NiPixelFormat kBgr(0xFF0000, 0xFF00, 0xFF, 0, 24);
    CHECK(Convert(*spRgb, kBgr) == std::vector<unsigned char>{3, 2, 1, 6, 5, 4});
    CHECK(Convert(*spRgb, NiPixelFormat::RGBA32) == std::vector<unsigned char>{1, 2, 3, 255, 4, 5, 6, 255});
    CHECK(Convert(*spRgb, Ext::ms_akFormats[Ext::ARGB8888_HIGH]) ==
          std::vector<unsigned char>{3, 2, 1, 255, 6, 5, 4, 255});

    NiPixelDataPtr spRgba = Make(NiPixelFormat::RGBA32, 1, 1, {10, 20, 30, 40});
    CHECK(Convert(*spRgba, NiPixelFormat::RGB24) == std::vector<unsigned char>{10, 20, 30});
    CHECK(Convert(*spRgba, kBgr) == std::vector<unsigned char>{30, 20, 10});

    // 1-5-5-5 red low to red high and back: red and blue change places.
    NiPixelDataPtr spLow = Make(NiPixelFormat::RGBA16, 1, 1, {0x1F, 0x80});
    // 0x801F holds red 31 in the low bits. Moved up ten bits it is 0x7C00, and with the alpha bit
    // kept the value is 0xFC00.
    CHECK(Convert(*spLow, NiPixelFormat::BGRA16) == std::vector<unsigned char>{0x00, 0xFC});
    NiPixelDataPtr spHigh = Make(NiPixelFormat::BGRA16, 1, 1, {0x00, 0xFC});
    CHECK(Convert(*spHigh, NiPixelFormat::RGBA16) == std::vector<unsigned char>{0x1F, 0x80});

    // Bump maps: du and dv narrowed, a missing luminance all ones, the fourth byte ignored.
    NiPixelDataPtr spBump = Make(NiPixelFormat::BUMP16, 1, 1, {0x80, 0x7F});
    // The fourth byte of the result is written as 0.
    CHECK(Convert(*spBump, NiPixelFormat::BUMPLUMA32) == std::vector<unsigned char>{0x80, 0x7F, 0xFF, 0});
    NiPixelDataPtr spLuma = Make(NiPixelFormat::BUMPLUMA32, 1, 1, {1, 2, 3, 4});
    CHECK(Convert(*spLuma, NiPixelFormat::BUMP16) == std::vector<unsigned char>{1, 2});
}

TEST_CASE("Palettised sources convert through their palette")
{
    NiPixelDataPtr spPal = Make(NiPixelFormat::PAL8, 3, 1, {0, 1, 200});
    spPal->SetPalette(TestPalette(false));
    // Entries 0, 1 and 200 store alpha 0, 100 and 200, yet 255 comes out, because this palette is
    // marked as having no alpha.
    CHECK(Convert(*spPal, NiPixelFormat::RGBA32) ==
          std::vector<unsigned char>{0, 255, 0, 255, 1, 254, 0, 255, 200, 55, 100, 255});
    CHECK(Convert(*spPal, NiPixelFormat::RGB24) ==
          std::vector<unsigned char>{0, 255, 0, 1, 254, 0, 200, 55, 100});
    CHECK(Convert(*spPal, NiPixelFormat(0xFF0000, 0xFF00, 0xFF, 0, 24)) ==
          std::vector<unsigned char>{0, 255, 0, 0, 254, 1, 100, 55, 200});

    NiPixelDataPtr spPalA = Make(NiPixelFormat::PALA8, 3, 1, {0, 1, 200});
    spPalA->SetPalette(TestPalette(true));
    // With alpha in both format and palette, the stored values 0, 100 and 200 come through.
    CHECK(Convert(*spPalA, NiPixelFormat::RGBA32) ==
          std::vector<unsigned char>{0, 255, 0, 0, 1, 254, 0, 100, 200, 55, 100, 200});

    // Into palettised with alpha: indices copied, the copied palette opaque and its own.
    NiPixelData kOut(3, 1, NiPixelFormat::PALA8);
    REQUIRE(NiPixelConversion::ConvertLevels(kOut, *spPal, -1));
    CHECK(Level(kOut) == std::vector<unsigned char>{0, 1, 200});
    REQUIRE(kOut.GetPalette());
    // The destination must not share the source's palette: its alpha is changed, and sharing would
    // change the source as well.
    CHECK(kOut.GetPalette() != spPal->GetPalette());
    CHECK(kOut.GetPalette()->GetAlpha());
    // Entry 1 has alpha 100 in the source palette, so 255 shows that the copy was made opaque; the
    // green below is unchanged.
    CHECK(kOut.GetPalette()->GetEntries()[1].m_ucAlpha == 255);
    CHECK(kOut.GetPalette()->GetEntries()[1].m_ucGreen == 254);

    // Indices mean nothing without a palette, so the conversion is refused instead of giving
    // made-up colours.
    NiPixelDataPtr spNoPalette = Make(NiPixelFormat::PAL8, 1, 1, {0});
    NiPixelData kRgba(1, 1, NiPixelFormat::RGBA32);
    CHECK_FALSE(NiPixelConversion::ConvertLevels(kRgba, *spNoPalette, -1));
}

TEST_CASE("Pairs without a routine, mismatched sizes and levels fail")
{
    NiPixelDataPtr spRgb = Make(NiPixelFormat::RGB24, 2, 2, std::vector<unsigned char>(12, 7));
    // A 24-bit format whose bytes run green, red, blue. It matches neither RGB nor BGR, so the bit
    // count alone must not choose a routine.
    const NiPixelFormat kOdd24(0xFF00, 0xFF, 0xFF0000, 0, 24);
    // BUMP16 is refused here because height differences need neighbouring pixels; GenerateBumpMap
    // does that work, not ConvertLevels.
    const NiPixelFormat* apkBad[] = {&kOdd24, &NiPixelFormat::BUMP16, &NiPixelFormat::PAL8};
    for (const NiPixelFormat* pk : apkBad)
    {
        NiPixelData kOut(2, 2, *pk);
        CHECK_FALSE(NiPixelConversion::ConvertLevels(kOut, *spRgb, -1));
    }
    NiPixelData kDxt(2, 2, NiPixelFormat(NiPixelFormat::FORMAT_DXT1));
    CHECK_FALSE(NiPixelConversion::ConvertLevels(kDxt, *spRgb, -1));
    NiPixelData kWrongSize(4, 2, NiPixelFormat::RGBA32);
    CHECK_FALSE(NiPixelConversion::ConvertLevels(kWrongSize, *spRgb, -1));
    // All levels need as many source levels; one level needs it in both.
    NiPixelData kChain(2, 2, NiPixelFormat::RGBA32, 0);
    CHECK_FALSE(NiPixelConversion::ConvertLevels(kChain, *spRgb, -1));
    CHECK(NiPixelConversion::ConvertLevels(kChain, *spRgb, 0));
    CHECK_FALSE(NiPixelConversion::ConvertLevels(kChain, *spRgb, 1));
    // 5-6-5 only goes to the two byte formats.
    NiPixelData k565(2, 2, Ext::ms_akFormats[Ext::RGB565_HIGH]);
    NiPixelData k1555(2, 2, NiPixelFormat::RGBA16);
    // Equal bit counts do not help: there is no routine between these two 16-bit layouts.
    CHECK_FALSE(NiPixelConversion::ConvertLevels(k1555, k565, -1));
}

TEST_CASE("The extended converter's convertibility table")
{
    NiExtendedImageConverter kConverter;
    const NiPixelFormat kDxt1(NiPixelFormat::FORMAT_DXT1);
    const NiPixelFormat& k565 = Ext::ms_akFormats[Ext::RGB565_HIGH];
    // CanConvert is not symmetric, which is why each row names a direction. DXT1 can be unpacked
    // to RGBA32, but RGB24 cannot become DXT1; RGBA32 can become a bump map, but a bump map cannot
    // become RGB24. The answer may also be narrower than ConvertLevels: 5-6-5 to RGB24 is false
    // here although that routine exists.
    struct Case
    {
        const NiPixelFormat& kSource;
        const NiPixelFormat& kDest;
        bool bExpected;
    } akCases[] = {
        {NiPixelFormat::RGB24, k565, true},
        {NiPixelFormat::RGB24, kDxt1, false},
        {NiPixelFormat::RGBA16, k565, false},
        {NiPixelFormat::RGBA16, NiPixelFormat::BGRA16, true},
        {kDxt1, kDxt1, true},
        {kDxt1, NiPixelFormat::RGBA32, true},
        {kDxt1, NiPixelFormat::BUMPLUMA32, true},
        {NiPixelFormat::PAL8, NiPixelFormat::PALA8, true},
        {NiPixelFormat::PAL8, NiPixelFormat::BUMP16, false},
        {NiPixelFormat::PALA8, Ext::ms_akFormats[Ext::ARGB4444_HIGH], true},
        {NiPixelFormat::RGBA32, NiPixelFormat::PAL8, false},
        {NiPixelFormat::RGBA32, NiPixelFormat::BUMP16, true},
        {NiPixelFormat::BUMP16, NiPixelFormat::RGB24, false},
        {NiPixelFormat::BUMP16, NiPixelFormat::BUMPLUMA32, true},
        {k565, NiPixelFormat::RGB24, false},
    };
    for (const Case& k : akCases)
    {
        // The captured descriptors are printed when a check fails, which tells the rows of the
        // loop apart.
        CAPTURE(k.kSource.GetDescriptor());
        CAPTURE(k.kDest.GetDescriptor());
        CHECK(kConverter.CanConvert(k.kSource, k.kDest) == k.bExpected);
    }
    NiImageConverter kPlain;
    CHECK(kPlain.CanConvert(NiPixelFormat::RGB24, NiPixelFormat::RGB24));
    CHECK_FALSE(kPlain.CanConvert(NiPixelFormat::RGB24, NiPixelFormat::RGBA32));
}

TEST_CASE("Format choosers follow the texture preferences")
{
    // One preferences object is changed step by step, so earlier settings carry on: alpha NONE,
    // once set, holds for all the layouts after it.
    NiExtendedImageConverter kConverter;
    NiTextureFormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::HIGH_COLOR_16;
    kPrefs.m_eAlphaFormat = NiTextureFormatPrefs::BINARY;
    // Pointers are compared: the chooser answers the address of an entry in the static table,
    // which the caller does not own.
    CHECK(kConverter.GetFormatForPrefsA(kPrefs, true) == &Ext::ms_akFormats[Ext::ARGB1555_LOW]);
    CHECK(kConverter.GetFormatForPrefsB(kPrefs, true) == &Ext::ms_akFormats[Ext::ARGB1555_HIGH]);
    CHECK(kConverter.GetFormatForPrefsC(kPrefs, true) == &Ext::ms_akFormats[Ext::A3RGB4444_HIGH]);
    // With false as the second argument the alpha preference no longer counts, and a format
    // without alpha is answered.
    CHECK(kConverter.GetFormatForPrefsB(kPrefs, false) == &Ext::ms_akFormats[Ext::RGB565_HIGH]);
    kPrefs.m_eAlphaFormat = NiTextureFormatPrefs::NONE;
    CHECK(kConverter.GetFormatForPrefsA(kPrefs, true) == &Ext::ms_akFormats[Ext::RGB555_LOW]);
    // The choosers treat NONE differently: A turns to a format without alpha, while B goes from
    // 1-5-5-5 to 4-4-4-4.
    CHECK(kConverter.GetFormatForPrefsB(kPrefs, true) == &Ext::ms_akFormats[Ext::ARGB4444_HIGH]);
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::COMPRESSED;
    // A chooser may answer null, so callers have to test the pointer. For the same layout B falls
    // back to a 16-bit format.
    CHECK(kConverter.GetFormatForPrefsA(kPrefs, true) == nullptr);
    CHECK(kConverter.GetFormatForPrefsB(kPrefs, false) == &Ext::ms_akFormats[Ext::RGB565_HIGH]);
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::BUMPMAP;
    CHECK(kConverter.GetFormatForPrefsB(kPrefs, true) == &Ext::ms_akFormats[Ext::ARGB8888_HIGH]);
    CHECK(kConverter.GetFormatForPrefsC(kPrefs, true) == nullptr);
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::PIX_DEFAULT;
    // Compared by value from here on, since the expected formats are constants of NiPixelFormat
    // and not entries named in the converter's table.
    CHECK(*kConverter.GetFormatForPrefsC(kPrefs, false) == NiPixelFormat::RGB24);
    CHECK(*kConverter.GetFormatForPrefsA(kPrefs, false) == NiPixelFormat::RGB24);
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::PALETTIZED_8;
    // For the same preferences and argument, C picks the palettised format without alpha and B the
    // one with it.
    CHECK(*kConverter.GetFormatForPrefsC(kPrefs, true) == NiPixelFormat::PAL8);
    CHECK(*kConverter.GetFormatForPrefsB(kPrefs, true) == NiPixelFormat::PALA8);
}
