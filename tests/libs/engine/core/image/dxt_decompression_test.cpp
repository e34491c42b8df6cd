/*
 * Feeds hand-built DXT1, DXT3 and DXT5 blocks to NiDXTDecompressor and compares the RGBA bytes
 * that come out. The first two cases call DecodeBlock, which turns one block into 16 pixels of 4
 * bytes in a 64-byte buffer the caller supplies. The last case goes through Decompress, which
 * takes a whole NiPixelData and answers RGBA32 pixel data, or null. The expected values follow
 * from the block bits, so they also pin down the rounding.
 */
#include "libs/engine/core/image/NiDXTDecompressor.h"
#include "tests/libs/engine/core/image/image_test_support.h"

#include <doctest/doctest.h>

#include <cstring>

namespace
{
const unsigned char* Pixel(const unsigned char aucBlock[64], unsigned int i)
{
    return aucBlock + 4 * i;
}

// Copies the four bytes so that CHECK compares colours; comparing the pointers would compare
// addresses.
std::vector<unsigned char> Rgba(const unsigned char* p)
{
    return std::vector<unsigned char>(p, p + 4);
}
} // namespace

TEST_CASE("DXT1 blocks: four colours, or three and a transparent one")
{
    NiDXTDecompressor kDecoder;
    unsigned char aucOut[64];
    // c0 = pure red (0xF800) > c1 = pure blue (0x001F); pixel i uses index i % 4.
    const unsigned char aucFour[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    kDecoder.DecodeBlock(NiPixelFormat::FORMAT_DXT1, aucFour, aucOut);
    // Five bits widen by a shift alone: 31 << 3 = 248, not 255.
    CHECK(Rgba(Pixel(aucOut, 0)) == std::vector<unsigned char>{248, 0, 0, 255});
    CHECK(Rgba(Pixel(aucOut, 1)) == std::vector<unsigned char>{0, 0, 248, 255});
    // Index 2 is (2 * c0 + c1) / 3, rounded down: red 496 / 3 = 165, blue 248 / 3 = 82. Index 3
    // swaps the weights.
    CHECK(Rgba(Pixel(aucOut, 2)) == std::vector<unsigned char>{165, 0, 82, 255});
    CHECK(Rgba(Pixel(aucOut, 3)) == std::vector<unsigned char>{82, 0, 165, 255});
    // Indices 0xE4: index 0 for pixel 0, 1 for pixel 1, 2 for pixel 2, 3 for pixel 3.
    CHECK(Rgba(Pixel(aucOut, 15)) == std::vector<unsigned char>{82, 0, 165, 255});

    // c0 = c1: index 2 is the average, index 3 the same colour transparent.
    const unsigned char aucEqual[8] = {0xE0, 0x07, 0xE0, 0x07, 0xFE, 0, 0, 0};
    // The index byte 0xFE is 11 11 11 10 in binary and is read from the low end: pixel 0 has index
    // 2, pixels 1 to 3 have index 3. Pixel 4 takes index 0 from the next byte.
    kDecoder.DecodeBlock(NiPixelFormat::FORMAT_DXT1, aucEqual, aucOut);
    CHECK(Rgba(Pixel(aucOut, 0)) == std::vector<unsigned char>{0, 252, 0, 255});
    CHECK(Rgba(Pixel(aucOut, 1)) == std::vector<unsigned char>{0, 252, 0, 0});
    CHECK(Rgba(Pixel(aucOut, 2)) == std::vector<unsigned char>{0, 252, 0, 0});
    CHECK(Rgba(Pixel(aucOut, 3)) == std::vector<unsigned char>{0, 252, 0, 0});
    CHECK(Rgba(Pixel(aucOut, 4)) == std::vector<unsigned char>{0, 252, 0, 255});
    // With c0 < c1 the third colour is the average.
    const unsigned char aucLess[8] = {0x1F, 0x00, 0x00, 0xF8, 0x02, 0, 0, 0};
    kDecoder.DecodeBlock(NiPixelFormat::FORMAT_DXT1, aucLess, aucOut);
    // (0 + 248) / 2 = 124 in both red and blue.
    CHECK(Rgba(Pixel(aucOut, 0)) == std::vector<unsigned char>{124, 0, 124, 255});
}

TEST_CASE("DXT3 and DXT5 alpha blocks")
{
    NiDXTDecompressor kDecoder;
    unsigned char aucOut[64];
    // DXT3: low nibble first; colour part with c0 <= c1 still uses four colours.
    unsigned char aucDxt3[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,
                                 0x1F, 0x00, 0x00, 0xF8, 0x03, 0,    0,    0};
    kDecoder.DecodeBlock(NiPixelFormat::FORMAT_DXT3, aucDxt3, aucOut);
    // A 4-bit alpha n widens to n * 17, so 0 stays 0 and 15 reaches 255. Byte 0x10 gives pixel 0
    // alpha 0 and pixel 1 alpha 17.
    for (unsigned int i = 0; i < 16; ++i)
        CHECK(aucOut[4 * i + 3] == i * 17);
    // Colour index 3 is (c0 + 2 * c1) / 3 with c0 blue and c1 red. In DXT1 the same order of
    // colours would have made this pixel transparent.
    CHECK(Rgba(Pixel(aucOut, 0)) == std::vector<unsigned char>{165, 0, 82, 0});
    CHECK(Rgba(Pixel(aucOut, 1)) == std::vector<unsigned char>{0, 0, 248, 17});

    // DXT5 with a0 > a1: eight levels; indices 0..7 then 7..0.
    unsigned char aucDxt5[16] = {200, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const unsigned int auiIndex[16] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
    // The 16 three-bit indices fill two groups of 24 bits, each stored low byte first after the
    // two alpha end points. Group 0 packs 0..7 into 0xFAC688, so bytes 2 to 4 become 0x88, 0xC6,
    // 0xFA.
    for (unsigned int g = 0; g < 2; ++g)
    {
        unsigned int uiBits = 0;
        for (unsigned int i = 0; i < 8; ++i)
            uiBits |= auiIndex[8 * g + i] << (3 * i);
        for (unsigned int b = 0; b < 3; ++b)
            aucDxt5[2 + 3 * g + b] = static_cast<unsigned char>(uiBits >> (8 * b));
    }
    kDecoder.DecodeBlock(NiPixelFormat::FORMAT_DXT5, aucDxt5, aucOut);
    // Levels 2 to 7 divide the span by seven: (6 * 200 + 60) / 7 = 180, then steps of 20 down to
    // 80.
    const unsigned int auiGreater[8] = {200, 60, 180, 160, 140, 120, 100, 80};
    for (unsigned int i = 0; i < 16; ++i)
        CHECK(aucOut[4 * i + 3] == auiGreater[auiIndex[i]]);

    // a0 <= a1: six levels, then 0 and 255.
    aucDxt5[0] = 50;
    aucDxt5[1] = 101;
    kDecoder.DecodeBlock(NiPixelFormat::FORMAT_DXT5, aucDxt5, aucOut);
    // Four levels lie between the end points, in fifths and rounded down: (4 * 50 + 101) / 5 = 60
    // and (50 + 4 * 101) / 5 = 90. The index bytes are still those packed above.
    const unsigned int auiLess[8] = {50, 101, 60, 70, 80, 90, 0, 255};
    for (unsigned int i = 0; i < 16; ++i)
        CHECK(aucOut[4 * i + 3] == auiLess[auiIndex[i]]);
}

TEST_CASE("DXT pixel data decompresses every level, edge blocks clipped")
{
    NiDXTDecompressor kDecoder;
    // A level count of 0 asks for a full chain. 6 x 6 is not a power of two and gets one level; 8
    // x 4 gets four, down to 1 x 1.
    NiPixelData kSource(6, 6, NiPixelFormat(NiPixelFormat::FORMAT_DXT1), 0);
    REQUIRE(kSource.GetNumMipmapLevels() == 1);
    NiPixelData kChain(8, 4, NiPixelFormat(NiPixelFormat::FORMAT_DXT5), 0);
    REQUIRE(kChain.GetNumMipmapLevels() == 4);
    // Block b of the 6 x 6 image: colour c0 = c1 = b * 0x0841, all indices 0.
    for (unsigned int b = 0; b < 4; ++b)
    {
        unsigned char* p = kSource.GetPixels() + 8 * b;
        // 0x0841 adds 1 to red, 2 to the 6-bit green and 1 to blue, which each widen to 8. Block 0
        // is therefore grey 8 and block 3 grey 32.
        const unsigned int c = (b + 1) * 0x0841;
        p[0] = p[2] = static_cast<unsigned char>(c);
        p[1] = p[3] = static_cast<unsigned char>(c >> 8);
    }
    NiPixelDataPtr spOut = kDecoder.Decompress(kSource);
    REQUIRE(spOut);
    CHECK(spOut->GetPixelFormat() == NiPixelFormat::RGBA32);
    CHECK(spOut->GetWidth() == 6);
    for (unsigned int y = 0; y < 6; ++y)
    {
        for (unsigned int x = 0; x < 6; ++x)
        {
            // Blocks lie row by row, two to a row: pixel (4, 5) is in block 1 * 2 + 1 = 3. Columns
            // and rows 6 and 7 of the edge blocks fall outside the image and must not spill into
            // its neighbours.
            const unsigned int b = (y / 4) * 2 + x / 4;
            const unsigned char* p = spOut->GetPixelAddress(x, y);
            CHECK(p[0] == (b + 1) * 8);
            CHECK(p[1] == (b + 1) * 8);
            CHECK(p[3] == 255);
        }
    }
    // Only the shape of the chain is checked here, as its blocks were given no contents.
    NiPixelDataPtr spChain = kDecoder.Decompress(kChain);
    REQUIRE(spChain);
    CHECK(spChain->GetNumMipmapLevels() == 4);
    CHECK(spChain->GetWidth(3) == 1);

    NiPixelData kPlain(4, 4, NiPixelFormat::RGBA32);
    CHECK(kDecoder.Decompress(kPlain) == nullptr);
}
