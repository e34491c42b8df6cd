/*
 * Checks the Targa reader on files that the shared helpers encode in memory from known pictures,
 * index lists and colour maps. Good files of the true-colour, grey and colour-mapped kinds, raw
 * and run-length, are decoded and compared with their source. Damaged headers and cut-off data
 * must give no image. The last test covers extension matching and when pixel data passed in by the
 * caller is filled instead of replaced.
 */
#include "libs/engine/core/image/NiTargaFileReader.h"
#include "tests/libs/engine/core/image/image_test_support.h"

#include <doctest/doctest.h>

using namespace ImageForge;

namespace
{
// Builds four bytes per map entry, each following its own rule so that swapped channels show up.
// Entry 10 is 10, 245, 30, 95; the tests below read the second byte as green and the fourth as
// alpha. The casts wrap: entry 100 stores 300 - 256 = 44 as its third byte.
Bytes RampMap(unsigned int uiEntries)
{
    Bytes k;
    for (unsigned int i = 0; i < uiEntries; ++i)
    {
        k.push_back(uint8_t(i));
        k.push_back(uint8_t(255 - i));
        k.push_back(uint8_t(i * 3));
        k.push_back(uint8_t(i ^ 0x55));
    }
    return k;
}

// 29 is odd, so the first 256 values are all different and a misplaced pixel or row changes the
// result. Index 9 gives 261 % 256 = 5.
Bytes SomeIndices(unsigned int uiCount)
{
    Bytes k;
    for (unsigned int i = 0; i < uiCount; ++i)
        k.push_back(uint8_t(i * 29 % 256));
    return k;
}
} // namespace

TEST_CASE("Targa true colour and grey decode top row first in both row orders")
{
    NiTargaFileReader kReader;
    const Picture kPicture = Pattern(13, 7);

    // The file's row order must not show in the result: both settings are compared with the same
    // top-first pixels.
    for (bool bTopFirst : {false, true})
    {
        NiPixelDataPtr sp32 = ReadImage(kReader, TgaTrueColour(kPicture, 32, bTopFirst, false));
        REQUIRE(sp32);
        CHECK(sp32->GetPixelFormat() == NiPixelFormat::RGBA32);
        CHECK(sp32->GetWidth() == 13);
        CHECK(sp32->GetHeight() == 7);
        CHECK(Level(*sp32) == Channels(kPicture, 4));

        NiPixelDataPtr sp24 = ReadImage(kReader, TgaTrueColour(kPicture, 24, bTopFirst, false));
        REQUIRE(sp24);
        CHECK(sp24->GetPixelFormat() == NiPixelFormat::RGB24);
        CHECK(Level(*sp24) == Channels(kPicture, 3));
    }

    // 16-bit: five bits per channel, widened with the low bits zero; the top bit is dropped.
    NiPixelDataPtr sp16 = ReadImage(kReader, TgaTrueColour(kPicture, 16, false, false));
    REQUIRE(sp16);
    CHECK(sp16->GetPixelFormat() == NiPixelFormat::RGB24);
    std::vector<unsigned char> kExpected = Channels(kPicture, 3);
    // Five bits are kept per channel, so 77 becomes 72 and 255 becomes 248. Full white therefore
    // does not come back as 255.
    for (unsigned char& uc : kExpected)
        uc &= 0xF8;
    CHECK(Level(*sp16) == kExpected);

    NiPixelDataPtr spGrey = ReadImage(kReader, TgaGrey(kPicture, false, false));
    REQUIRE(spGrey);
    // The decoded grey has three bytes per pixel, all equal to the picture's first channel, so the
    // output steps by 3 while the RGBA source steps by 4.
    const std::vector<unsigned char> kGrey = Level(*spGrey);
    for (unsigned int i = 0; i < 13 * 7; ++i)
    {
        CHECK(kGrey[3 * i] == kPicture.rgba[4 * i]);
        CHECK(kGrey[3 * i + 1] == kPicture.rgba[4 * i]);
        CHECK(kGrey[3 * i + 2] == kPicture.rgba[4 * i]);
    }
}

TEST_CASE("Targa colour-mapped images need a map of exactly 256 entries")
{
    NiTargaFileReader kReader;
    const Bytes kIndices = SomeIndices(13 * 7);

    NiPixelDataPtr sp24 = ReadImage(kReader, TgaColourMapped(kIndices, 13, 7, RampMap(256), 24, 0, false));
    REQUIRE(sp24);
    CHECK(sp24->GetPixelFormat() == NiPixelFormat::PAL8);
    // The palette is dereferenced below, so a missing one has to end the test here.
    REQUIRE(sp24->GetPalette());
    CHECK_FALSE(sp24->GetPalette()->GetAlpha());
    CHECK(sp24->GetPalette()->GetEntries()[10].m_ucGreen == 245);
    // A 24-bit map has no alpha to give, so entries read as opaque although RampMap supplies a
    // fourth byte.
    CHECK(sp24->GetPalette()->GetEntries()[10].m_ucAlpha == 255);
    // The level holds the indices themselves, not colours looked up in the palette.
    CHECK(Level(*sp24) == std::vector<unsigned char>(kIndices.begin(), kIndices.end()));

    NiPixelDataPtr sp32 = ReadImage(kReader, TgaColourMapped(kIndices, 13, 7, RampMap(256), 32, 0, false));
    REQUIRE(sp32);
    CHECK(sp32->GetPixelFormat() == NiPixelFormat::PALA8);
    CHECK(sp32->GetPalette()->GetAlpha());
    CHECK(sp32->GetPalette()->GetEntries()[10].m_ucAlpha == (10 ^ 0x55));

    // Indices are stored as index + first index.
    NiPixelDataPtr spFirst =
        ReadImage(kReader, TgaColourMapped(Bytes(91, 0), 13, 7, RampMap(256), 24, 4, false));
    REQUIRE(spFirst);
    // The stored bytes are all 0 + 4, so zeros here mean the reader took the first index off
    // again.
    CHECK(Level(*spFirst) == std::vector<unsigned char>(91, 0));

    // Index 3 is inside a 16-entry map, so the size of the map is the reason for refusal, not a
    // bad pixel.
    CHECK_FALSE(ReadImage(kReader, TgaColourMapped(Bytes(91, 3), 13, 7, RampMap(16), 24, 0, false)));
    // The refusal already comes from the header, before pixels are decoded.
    CHECK_FALSE(ReadsHeader(kReader, TgaColourMapped(Bytes(91, 3), 13, 7, RampMap(16), 24, 0, false)));
}

TEST_CASE("Targa run-length packets crossing row ends decode like the raw image")
{
    NiTargaFileReader kReader;
    const Picture kStripes = Stripes(16, 8);
    const Bytes kRaw = TgaTrueColour(kStripes, 32, false, false);
    const Bytes kRle = TgaTrueColour(kStripes, 32, false, true);
    // Guards the test itself: unless the run-length file is smaller, the encoder has not really
    // packed the stripes.
    REQUIRE(kRle.size() < kRaw.size());
    NiPixelDataPtr spRaw = ReadImage(kReader, kRaw);
    NiPixelDataPtr spRle = ReadImage(kReader, kRle);
    REQUIRE(spRaw);
    REQUIRE(spRle);
    CHECK(Level(*spRle) == Level(*spRaw));
    // Comparing with the source as well catches a mistake that the raw and run-length paths share.
    CHECK(Level(*spRle) == Channels(kStripes, 4));

    NiPixelDataPtr spGreyRaw = ReadImage(kReader, TgaGrey(kStripes, true, false));
    NiPixelDataPtr spGreyRle = ReadImage(kReader, TgaGrey(kStripes, true, true));
    REQUIRE(spGreyRle);
    CHECK(Level(*spGreyRle) == Level(*spGreyRaw));

    Bytes kIndices(16 * 8);
    // Runs of 11 do not fit rows of 16: the second run covers pixels 11 to 21 and so crosses the
    // row end at 16.
    for (size_t i = 0; i < kIndices.size(); ++i)
        kIndices[i] = uint8_t(i / 11);
    NiPixelDataPtr spMapped = ReadImage(kReader, TgaColourMapped(kIndices, 16, 8, RampMap(256), 24, 0, true));
    REQUIRE(spMapped);
    CHECK(Level(*spMapped) == std::vector<unsigned char>(kIndices.begin(), kIndices.end()));
}

TEST_CASE("Targa headers and data the reader refuses")
{
    NiTargaFileReader kReader;
    const Picture kPicture = Pattern(5, 3);
    const Bytes k24 = TgaTrueColour(kPicture, 24, false, false);
    const Bytes kMapped = TgaColourMapped(SomeIndices(15), 5, 3, RampMap(256), 24, 0, false);
    // Each file is valid but for the property its label names. For the map limit, the first index
    // counts too: 16200 + 256 entries = 16456, above 16382. The final entry is changed by its
    // position, 11, after the table is built, so a case inserted before it must move that number
    // as well.
    struct Case
    {
        const char* pcWhat;
        Bytes kFile;
    } akCases[] = {
        {"image type 0", Patched(k24, 2, 0)},
        {"image type 32", Patched(k24, 2, 32)},
        {"pixel depth 4", Patched(k24, 16, 4)},
        {"pixel depth 12", Patched(k24, 16, 12)},
        {"grey of depth 16", Patched(TgaGrey(kPicture, false, false), 16, 16)},
        {"width 0", Patched16(k24, 12, 0)},
        {"height past the bound", Patched16(k24, 14, 9000)},
        {"16-bit indices", Patched(kMapped, 16, 16)},
        {"map past 16382 entries", Patched16(kMapped, 3, 16200)},
        {"map entries of 12 bits", Patched(kMapped, 7, 12)},
        {"colour-mapped without a map", Patched(kMapped, 1, 0)},
        {"index before the first entry", TgaColourMapped(Bytes{0, 1, 2}, 3, 1, RampMap(256), 24, 0, false)},
    };
    // The last case: indices written as i + 0, then the map's first index raised to 1.
    akCases[11].kFile = Patched16(akCases[11].kFile, 3, 1);
    for (const Case& k : akCases)
    {
        CAPTURE(k.pcWhat);
        CHECK_FALSE(ReadImage(kReader, k.kFile));
    }

    // The three files cover plain pixels, run-length packets and a colour map, so truncation is
    // tried in each of these layouts.
    CHECK(EveryPrefixRefused(kReader, k24));
    CHECK(EveryPrefixRefused(kReader, TgaTrueColour(Stripes(16, 8), 32, false, true)));
    CHECK(EveryPrefixRefused(kReader, kMapped));
}

TEST_CASE("Targa reader takes its extensions and reuses matching pixel data")
{
    NiTargaFileReader kReader;
    CHECK(kReader.CanRead(".TGA"));
    CHECK(kReader.CanRead(".tga"));
    CHECK(kReader.CanRead(".Targa"));
    CHECK_FALSE(kReader.CanRead(".bmp"));
    // The whole extension has to match, not just its beginning.
    CHECK_FALSE(kReader.CanRead(".tgax"));

    const Picture kPicture = Pattern(4, 4);
    NiPixelDataPtr spReuse = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
    NiPixelDataPtr spRead = ReadImage(kReader, TgaTrueColour(kPicture, 32, true, false), spReuse);
    // Size and format both match the file, so the very same object must come back, now holding the
    // decoded pixels.
    CHECK(spRead == spReuse);
    CHECK(Level(*spReuse) == Channels(kPicture, 4));

    // Same size but no alpha channel, so it cannot hold a 32-bit image and a different object is
    // expected.
    NiPixelDataPtr spOther = new NiPixelData(4, 4, NiPixelFormat::RGB24);
    NiPixelDataPtr spNew = ReadImage(kReader, TgaTrueColour(kPicture, 32, true, false), spOther);
    CHECK(spNew != spOther);
}
