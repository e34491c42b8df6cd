/*
 * Builds BMP files in memory, reads them through NiBmpFileReader and compares the pixels with the
 * picture or indices they were made from. True colour files must give the same top-down rows
 * whichever way they are stored, and palettised ones must keep their indices next to a separate
 * palette. The last case goes the other way: it takes valid files, overwrites single fields or
 * cuts the data short, and expects no pixel data back.
 */
#include "libs/engine/core/image/NiBmpFileReader.h"
#include "tests/libs/engine/core/image/image_test_support.h"

#include <doctest/doctest.h>

using namespace ImageForge;

namespace
{
// Entries are red, green, blue and a zero byte, with values that wrap at 256. The different steps
// per channel make a swap of two channels visible.
Bytes Palette(unsigned int uiEntries)
{
    Bytes k;
    for (unsigned int i = 0; i < uiEntries; ++i)
    {
        k.push_back(uint8_t(i * 5));
        k.push_back(uint8_t(i + 100));
        k.push_back(uint8_t(255 - i));
        k.push_back(0);
    }
    return k;
}
} // namespace

TEST_CASE("BMP true colour decodes top row first in both row orders")
{
    NiBmpFileReader kReader;
    // At width 13 a 24-bit row takes 39 bytes and is padded to 40, so a reader that forgets the
    // padding shifts each following row.
    const Picture kPicture = Pattern(13, 7);
    for (bool bTopDown : {false, true})
    {
        NiPixelDataPtr sp24 = ReadImage(kReader, BmpTrueColour(kPicture, 24, bTopDown));
        REQUIRE(sp24);
        CHECK(sp24->GetPixelFormat() == NiPixelFormat::RGB24);
        CHECK(Level(*sp24) == Channels(kPicture, 3));
    }
    // Colours used 0 and pixel offset 54: the pixels follow the headers.
    const Bytes k32 = BmpTrueColour(kPicture, 32, false);
    CHECK(k32[10] == 54);
    NiPixelDataPtr sp32 = ReadImage(kReader, k32);
    REQUIRE(sp32);
    CHECK(sp32->GetPixelFormat() == NiPixelFormat::RGBA32);
    CHECK(Level(*sp32) == Channels(kPicture, 4));
}

TEST_CASE("BMP palettised images give indices and an opaque palette")
{
    NiBmpFileReader kReader;
    Bytes kIndices(13 * 7);
    for (size_t i = 0; i < kIndices.size(); ++i)
        kIndices[i] = uint8_t(i * 7 % 256);
    NiPixelDataPtr sp8 = ReadImage(kReader, BmpPalettised(kIndices, 13, 7, 8, Palette(256), 0));
    REQUIRE(sp8);
    CHECK(sp8->GetPixelFormat() == NiPixelFormat::PAL8);
    CHECK(Level(*sp8) == std::vector<unsigned char>(kIndices.begin(), kIndices.end()));
    REQUIRE(sp8->GetPalette());
    CHECK_FALSE(sp8->GetPalette()->GetAlpha());
    // Entry 20 was built as 20 * 5 = 100, 20 + 100 = 120 and 255 - 20 = 235. Its stored fourth
    // byte is 0, yet alpha must read 255.
    const NiPalette::PaletteEntry& kEntry = sp8->GetPalette()->GetEntries()[20];
    CHECK(kEntry.m_ucRed == 100);
    CHECK(kEntry.m_ucGreen == 120);
    CHECK(kEntry.m_ucBlue == 235);
    CHECK(kEntry.m_ucAlpha == 255);

    // Width 5: hi(b0), lo(b0), hi(b1), lo(b1), hi(b2); a gap before the pixels is skipped.
    const Bytes k4Indices{1, 2, 3, 4, 5, 15, 14, 13, 12, 11};
    NiPixelDataPtr sp4 = ReadImage(kReader, BmpPalettised(k4Indices, 5, 2, 4, Palette(16), 16, 12));
    REQUIRE(sp4);
    CHECK(Level(*sp4) == std::vector<unsigned char>(k4Indices.begin(), k4Indices.end()));
    CHECK(sp4->GetPalette()->GetEntries()[15].m_ucBlue == 240);
    // The file holds 16 colours, so entry 16 is past them and must read as zero.
    CHECK(sp4->GetPalette()->GetEntries()[16].m_ucBlue == 0);
}

TEST_CASE("BMP headers and data the reader refuses")
{
    NiBmpFileReader kReader;
    const Bytes k24 = BmpTrueColour(Pattern(5, 3), 24, false);
    const Bytes k8 = BmpPalettised(Bytes(15, 1), 5, 3, 8, Palette(256), 0);
    // Each file is valid except for one patched field, so the refusal can be traced to it.
    // 0xFFFFFFFB is -5 as a signed number, and 0x80000000 has no positive counterpart in 32 bits,
    // so a plain sign flip cannot handle it.
    struct Case
    {
        const char* pcWhat;
        Bytes kFile;
    } akCases[] = {
        {"magic", Patched(k24, 0, 'X')},
        {"16 bits", Patched16(k24, 28, 16)},
        {"1 bit", Patched16(k24, 28, 1)},
        {"run-length 8-bit", Patched32(k8, 30, 1)},
        {"run-length 4-bit", Patched32(k8, 30, 2)},
        {"colours used 257", Patched32(k8, 46, 257)},
        {"colours used huge", Patched32(k8, 46, 0x40000000)},
        {"width 0", Patched32(k24, 18, 0)},
        {"negative width", Patched32(k24, 18, 0xFFFFFFFB)},
        {"height 0", Patched32(k24, 22, 0)},
        {"height past the bound", Patched32(k24, 22, 100000)},
        {"most negative height", Patched32(k24, 22, 0x80000000)},
        {"information header too small", Patched32(k24, 14, 12)},
        {"pixel offset past the end", Patched32(k24, 10, 5000)},
    };
    for (const Case& k : akCases)
    {
        CAPTURE(k.pcWhat);
        CHECK_FALSE(ReadImage(kReader, k.kFile));
    }
    CHECK(EveryPrefixRefused(kReader, k24));
    CHECK(EveryPrefixRefused(kReader, k8));
    CHECK(kReader.CanRead(".BMP"));
}
