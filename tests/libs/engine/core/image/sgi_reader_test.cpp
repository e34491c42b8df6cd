/*
 * Checks the SGI reader against pictures built in memory and encoded as SGI bytes by the shared
 * test helpers. The first test decodes good files and compares the pixels with an expectation
 * worked out here from the same picture. The second starts from good files, damages one property
 * at a time and expects no image back.
 */
#include "libs/engine/core/image/NiSgiFileReader.h"
#include "tests/libs/engine/core/image/image_test_support.h"

#include <doctest/doctest.h>

using namespace ImageForge;

namespace
{
// The reader's output for a picture written with uiChannels channels.
std::vector<unsigned char> Expected(const Picture& kPicture, unsigned int uiChannels)
{
    std::vector<unsigned char> k;
    for (size_t i = 0; i < kPicture.rgba.size(); i += 4)
    {
        const unsigned char* p = &kPicture.rgba[i];
        // Grey is repeated into three colour bytes, so a pixel (10, 20, 30, 40) gives 10, 10, 10
        // from one channel and 10, 10, 10, 40 from two.
        switch (uiChannels)
        {
            case 1: k.insert(k.end(), {p[0], p[0], p[0]}); break;
            case 2: k.insert(k.end(), {p[0], p[0], p[0], p[3]}); break;
            case 3: k.insert(k.end(), {p[0], p[1], p[2]}); break;
            default: k.insert(k.end(), {p[0], p[1], p[2], p[3]}); break;
        }
    }
    return k;
}
} // namespace

TEST_CASE("SGI images of 1 to 4 channels, verbatim and run-length, decode top row first")
{
    NiSgiFileReader kReader;
    const Picture kPicture = Pattern(13, 7);
    const Picture kStripes = Stripes(16, 8);
    for (unsigned int uiChannels = 1; uiChannels <= 4; ++uiChannels)
    {
        CAPTURE(uiChannels);
        // Channel counts 2 and 4 carry alpha, hence the even test.
        const NiPixelFormat& kFormat = (uiChannels % 2 == 0) ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
        NiPixelDataPtr spRaw = ReadImage(kReader, Sgi(kPicture, uiChannels, 1, false));
        REQUIRE(spRaw);
        CHECK(spRaw->GetPixelFormat() == kFormat);
        CHECK(Level(*spRaw) == Expected(kPicture, uiChannels));

        // Two-byte channel values must come down to the same 8-bit pixels.
        NiPixelDataPtr spWide = ReadImage(kReader, Sgi(kPicture, uiChannels, 2, false));
        REQUIRE(spWide);
        CHECK(Level(*spWide) == Expected(kPicture, uiChannels));

        for (const Picture* pkPicture : {&kPicture, &kStripes})
        {
            NiPixelDataPtr spRle = ReadImage(kReader, Sgi(*pkPicture, uiChannels, 1, true));
            REQUIRE(spRle);
            CHECK(Level(*spRle) == Expected(*pkPicture, uiChannels));
        }
    }
    CHECK(kReader.CanRead(".rgb"));
    CHECK(kReader.CanRead(".INTA"));
    CHECK_FALSE(kReader.CanRead(".tga"));
}

TEST_CASE("SGI headers and run-length tables the reader refuses")
{
    NiSgiFileReader kReader;
    const Bytes kRaw = Sgi(Pattern(5, 3), 3, 1, false);
    const Bytes kRle = Sgi(Stripes(16, 8), 4, 1, true);
    // The length table follows a 512-byte header and 4 channels x 8 rows of 4-byte offsets, so it
    // starts at 640.
    const size_t uiLengths = 512 + 4 * 8 * 4;
    // SGI integers are big-endian: a row length of 1 is the bytes 00 00 00 01, which 0x01000000
    // gives when written low byte first.
    struct Case
    {
        const char* pcWhat;
        Bytes kFile;
    } akCases[] = {
        {"magic", Patched(kRaw, 1, 0)},
        {"storage 2", Patched(kRaw, 2, 2)},
        {"0 bytes per channel", Patched(kRaw, 3, 0)},
        {"3 bytes per channel", Patched(kRaw, 3, 3)},
        {"5 channels", Patched(kRaw, 11, 5)},
        {"0 channels", Patched(kRaw, 11, 0)},
        {"width 0", Patched(Patched(kRaw, 6, 0), 7, 0)},
        {"run-length with 2-byte values", Patched(kRle, 3, 2)},
        {"row offset past the file", Patched32(kRle, 512, 0x00FFFFFF)},
        {"row offset inside the tables", Patched32(kRle, 512, 0x08000000)},
        {"row length past the file", Patched32(kRle, uiLengths, 0xFFFF0000)},
        {"row shorter than its packets", Patched32(kRle, uiLengths, 0x01000000)},
    };
    for (const Case& k : akCases)
    {
        CAPTURE(k.pcWhat);
        CHECK_FALSE(ReadImage(kReader, k.kFile));
    }
    CHECK(EveryPrefixRefused(kReader, kRaw));
    CHECK(EveryPrefixRefused(kReader, kRle));

    // A packet that would write past the row's width.
    Bytes kOverrun = Sgi(Picture{1, 1, Bytes{9, 9, 9, 9}}, 1, 1, true);
    // Header, one offset and one length, then three bytes of row data. This pins the first packet
    // to byte 520, where 5 asks for five copies in a row one pixel wide.
    REQUIRE(kOverrun.size() == 512 + 8 + 3);
    kOverrun[520] = 5;
    CHECK_FALSE(ReadImage(kReader, kOverrun));
}
