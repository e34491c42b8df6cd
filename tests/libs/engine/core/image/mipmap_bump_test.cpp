/*
 * Checks the two generators in NiPixelConversion, for mipmap chains and for bump maps, and then
 * ConvertPixelData, which combines them with format conversion. Small sources are built from
 * literal bytes by Make, and the results are compared byte by byte through Level. Both the exact
 * rounding and the identity of the returned object matter: a fitting reuse object must come back
 * as the result, while unsupported sources give null.
 */
#include "libs/engine/core/image/NiExtendedImageConverter.h"
#include "libs/engine/core/image/NiPixelConversion.h"
#include "tests/libs/engine/core/image/image_test_support.h"

#include <doctest/doctest.h>

#include <cstring>

namespace
{
NiPixelDataPtr Make(const NiPixelFormat& kFormat, unsigned int uiWidth, unsigned int uiHeight,
                    std::vector<unsigned char> kBytes)
{
    NiPixelDataPtr sp = new NiPixelData(uiWidth, uiHeight, kFormat);
    // The byte list must fill level 0 exactly. REQUIRE ends the case on a mismatch, before memcpy
    // could run past either buffer.
    REQUIRE(kBytes.size() == sp->GetSizeInBytes(0));
    memcpy(sp->GetPixels(), kBytes.data(), kBytes.size());
    return sp;
}
} // namespace

TEST_CASE("Mipmap chains average pairs on thin levels and 2 x 2 blocks otherwise")
{
    NiPixelDataPtr spRow =
        Make(NiPixelFormat::RGBA32, 4, 1, {0, 10, 20, 30, 2, 11, 22, 33, 100, 0, 0, 0, 200, 255, 1, 3});
    NiPixelDataPtr spChain = NiPixelConversion::GenerateMipmaps(*spRow, nullptr);
    REQUIRE(spChain);
    REQUIRE(spChain->GetNumMipmapLevels() == 3);
    CHECK(spChain->GetWidth(1) == 2);
    CHECK(Level(*spChain, 0) == Level(*spRow, 0));
    // Averages round down for each channel, alpha included: (10 + 11) / 2 = 10 and (30 + 33) / 2 =
    // 31.
    CHECK(Level(*spChain, 1) == std::vector<unsigned char>{1, 10, 21, 31, 150, 127, 0, 1});
    // Each level is made from the rounded level above it, not from the source. Green is (10 + 127)
    // / 2 = 68, whereas the four source pixels together would give 276 / 4 = 69.
    CHECK(Level(*spChain, 2) == std::vector<unsigned char>{75, 68, 10, 16});

    NiPixelDataPtr spColumn = Make(NiPixelFormat::RGB24, 1, 2, {10, 20, 30, 11, 21, 31});
    NiPixelDataPtr spColumnChain = NiPixelConversion::GenerateMipmaps(*spColumn, nullptr);
    REQUIRE(spColumnChain);
    CHECK(Level(*spColumnChain, 1) == std::vector<unsigned char>{10, 20, 30});

    NiPixelDataPtr spSquare = Make(NiPixelFormat::RGB24, 2, 2, {0, 0, 0, 4, 8, 12, 1, 1, 1, 7, 7, 7});
    NiPixelDataPtr spSquareChain = NiPixelConversion::GenerateMipmaps(*spSquare, nullptr);
    REQUIRE(spSquareChain);
    // Four pixels are summed before one division: (0 + 4 + 1 + 7) / 4 = 3 for red.
    CHECK(Level(*spSquareChain, 1) == std::vector<unsigned char>{3, 4, 5});

    // Not a power of two: one level only; palettised sources go through RGB.
    NiPixelDataPtr spOdd = Make(NiPixelFormat::RGBA32, 3, 1, std::vector<unsigned char>(12, 9));
    NiPixelDataPtr spOddChain = NiPixelConversion::GenerateMipmaps(*spOdd, nullptr);
    REQUIRE(spOddChain);
    CHECK(spOddChain->GetNumMipmapLevels() == 1);
    NiPixelDataPtr sp565 =
        new NiPixelData(2, 2, NiExtendedImageConverter::ms_akFormats[NiExtendedImageConverter::RGB565_HIGH]);
    // Packed 16-bit pixels are not averaged; the answer is null, not a chain with one level.
    CHECK(NiPixelConversion::GenerateMipmaps(*sp565, nullptr) == nullptr);

    // A fitting reuse object is the target.
    NiPixelDataPtr spReuse = new NiPixelData(4, 1, NiPixelFormat::RGBA32, 0);
    CHECK(NiPixelConversion::GenerateMipmaps(*spRow, spReuse) == spReuse);
    CHECK(Level(*spReuse, 2) == std::vector<unsigned char>{75, 68, 10, 16});
}

TEST_CASE("Bump maps take height differences to the right and below")
{
    // A single pixel has no neighbour on either side, so both differences are 0 whatever its
    // height.
    NiPixelDataPtr spOne = Make(NiPixelFormat::RGB24, 1, 1, {77, 1, 2});
    NiPixelDataPtr spFlat = NiPixelConversion::GenerateBumpMap(*spOne, NiPixelFormat::BUMP16);
    REQUIRE(spFlat);
    CHECK(spFlat->GetPixelFormat() == NiPixelFormat::BUMP16);
    CHECK(Level(*spFlat) == std::vector<unsigned char>{0, 0});

    // Heights (red bytes) 10 30 / 5 40 / 0 255 in three rows of two.
    NiPixelDataPtr spHeights =
        Make(NiPixelFormat::RGB24, 2, 3, {10, 0, 0, 30, 0, 0, 5, 0, 0, 40, 0, 0, 0, 0, 0, 255, 0, 0});
    NiPixelDataPtr spBump = NiPixelConversion::GenerateBumpMap(*spHeights, NiPixelFormat::BUMP16);
    REQUIRE(spBump);
    // The bytes are du, dv for each pixel, modulo 256. Pixel (0, 0) has 30 - 10 = 20 and 5 - 10 =
    // -5, stored as 251. The last column repeats the du to its left and the last row the dv above
    // it: pixel (1, 2) gets 255 from its left and 255 - 40 = 215 from above.
    CHECK(Level(*spBump) ==
          std::vector<unsigned char>{20, 251, 20, 10, 35, 251, 35, 215, 255, 251, 255, 215});

    NiPixelDataPtr spLuma = NiPixelConversion::GenerateBumpMap(*spHeights, NiPixelFormat::BUMPLUMA32);
    REQUIRE(spLuma);
    CHECK(spLuma->GetPixelFormat() == NiPixelFormat::BUMPLUMA32);
    // Without alpha in the source the luminance byte is 255. The fourth byte carries the pixel's
    // own height, here 10.
    CHECK(Level(*spLuma)[2] == 255);
    CHECK(Level(*spLuma)[3] == 10);

    NiPixelDataPtr spRgba = Make(NiPixelFormat::RGBA32, 2, 1, {10, 0, 0, 99, 12, 0, 0, 98});
    NiPixelDataPtr spFromAlpha = NiPixelConversion::GenerateBumpMap(*spRgba, NiPixelFormat::BUMP16);
    REQUIRE(spFromAlpha);
    // Although BUMP16 was asked for, a source with alpha yields four bytes per pixel: du, dv, the
    // alpha as luminance, and the height. With one row there is nothing below, so dv is 0.
    CHECK(Level(*spFromAlpha) == std::vector<unsigned char>{2, 0, 99, 10, 2, 0, 98, 12});

    NiPixelDataPtr spPal = new NiPixelData(2, 2, NiPixelFormat::PAL8);
    // The source is palettised and was given no palette; the result is null.
    CHECK(NiPixelConversion::GenerateBumpMap(*spPal, NiPixelFormat::BUMP16) == nullptr);
}

TEST_CASE("Converting with mipmaps wanted builds the chain in the destination format")
{
    NiExtendedImageConverter kConverter;
    const NiPixelFormat& k4444 =
        NiExtendedImageConverter::ms_akFormats[NiExtendedImageConverter::ARGB4444_HIGH];
    NiPixelDataPtr spSource = new NiPixelData(256, 256, NiPixelFormat::RGBA32);
    // Averaging a uniform picture leaves it unchanged, so every level must still be all ones after
    // narrowing to four bits.
    memset(spSource->GetPixels(), 0xFF, spSource->GetTotalSizeInBytes());
    NiPixelDataPtr spOut = kConverter.ConvertPixelData(*spSource, k4444, nullptr, true);
    REQUIRE(spOut);
    CHECK(spOut->GetPixelFormat() == k4444);
    CHECK(spOut->GetNumMipmapLevels() == 9);
    // 256 halves eight times to reach 1, so level 8 is the single pixel that ends the nine levels.
    CHECK(spOut->GetPixels()[spOut->GetOffset(8)] == 0xFF);

    // Without mipmaps: one level; a DXT source is decompressed first; bump maps from RGB.
    NiPixelDataPtr spFlat = kConverter.ConvertPixelData(*spSource, k4444, nullptr, false);
    REQUIRE(spFlat);
    CHECK(spFlat->GetNumMipmapLevels() == 1);
    NiPixelData kDxt(8, 8, NiPixelFormat(NiPixelFormat::FORMAT_DXT1));
    NiPixelDataPtr spFromDxt = kConverter.ConvertPixelData(kDxt, NiPixelFormat::RGB24, nullptr, true);
    REQUIRE(spFromDxt);
    CHECK(spFromDxt->GetNumMipmapLevels() == 4);
    NiPixelDataPtr spBump = kConverter.ConvertPixelData(*spSource, NiPixelFormat::BUMPLUMA32, nullptr, false);
    REQUIRE(spBump);
    CHECK(spBump->GetPixelFormat() == NiPixelFormat::BUMPLUMA32);

    // A reuse object of the destination format with enough levels receives the conversion.
    NiPixelDataPtr spReuse = new NiPixelData(256, 256, k4444, 0);
    CHECK(kConverter.ConvertPixelData(*spSource, k4444, spReuse, true) == spReuse);

    // The plain converter copies identical formats only.
    NiImageConverter kPlain;
    CHECK(kPlain.ConvertPixelData(*spSource, k4444, nullptr, false) == nullptr);
    NiPixelDataPtr spCopy = kPlain.ConvertPixelData(*spSource, NiPixelFormat::RGBA32, nullptr, false);
    REQUIRE(spCopy);
    // With no reuse object the plain converter makes a new one, even though the format does not
    // change.
    CHECK(spCopy != spSource);
    // Source and reuse object may be the same; the source is then answered as it is.
    CHECK(kPlain.ConvertPixelData(*spSource, NiPixelFormat::RGBA32, spSource, false) == spSource);
}
