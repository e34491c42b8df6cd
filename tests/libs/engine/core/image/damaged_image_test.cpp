/*
 * Damages valid Targa, BMP, SGI and DDS files at random places and feeds them to their readers.
 * Each round copies the whole file, overwrites a few bytes, sometimes cuts the end off, then asks
 * for the pixels and for the header. Either answer is accepted, but pixel data that comes back
 * must have a sane size.
 */
#include "libs/engine/core/image/NiBmpFileReader.h"
#include "libs/engine/core/image/NiDdsFileReader.h"
#include "libs/engine/core/image/NiSgiFileReader.h"
#include "libs/engine/core/image/NiTargaFileReader.h"
#include "tests/libs/engine/core/image/image_test_support.h"

#include <doctest/doctest.h>

using namespace ImageForge;

// Seeded byte damage over valid files of every reader: each damaged file is either refused or
// read into pixel data within the size bound (the sanitizer build checks that no read or write
// leaves its buffer).
TEST_CASE("Damaged image files are refused or read within their bounds")
{
    NiTargaFileReader kTarga;
    NiBmpFileReader kBmp;
    NiSgiFileReader kSgi;
    NiDdsFileReader kDds;
    Bytes kMap(1024);
    for (size_t i = 0; i < kMap.size(); ++i)
        kMap[i] = uint8_t(i * 13);
    // The highest index is 71 / 5 = 14, which still fits in the 4 bits of the palettised BMP
    // below.
    Bytes kIndices(12 * 6);
    for (size_t i = 0; i < kIndices.size(); ++i)
        kIndices[i] = uint8_t(i / 5);
    const Picture kStripes = Stripes(12, 6);
    // The readers are held by reference, so they have to outlive the table.
    struct Case
    {
        NiImageFileReader& kReader;
        Bytes kFile;
    } akCases[] = {
        {kTarga, TgaTrueColour(kStripes, 32, false, true)},
        {kTarga, TgaTrueColour(kStripes, 16, true, false)},
        {kTarga, TgaColourMapped(kIndices, 12, 6, kMap, 32, 2, true)},
        {kBmp, BmpPalettised(kIndices, 12, 6, 4, Bytes(kMap.begin(), kMap.begin() + 64), 16)},
        {kBmp, BmpTrueColour(kStripes, 24, true)},
        {kSgi, Sgi(kStripes, 4, 1, true)},
        {kSgi, Sgi(kStripes, 2, 2, false)},
        {kDds, Dds("DXT1", 8, 8, 4, Bytes(32 + 8 + 8 + 8, 0x33))},
    };
    uint32_t uiSeed = 12345;
    auto Next = [&uiSeed]()
    {
        uiSeed = uiSeed * 1103515245u + 12345u;
        return uiSeed >> 8;
    };
    unsigned int uiRead = 0, uiRefused = 0;
    for (const Case& k : akCases)
    {
        for (int iRound = 0; iRound < 1500; ++iRound)
        {
            Bytes kDamaged = k.kFile;
            const unsigned int uiHits = 1 + Next() % 4;
            for (unsigned int h = 0; h < uiHits; ++h)
            {
                // Mostly the header, where the counts and sizes live.
                const size_t uiAt = (Next() % 3 == 0) ? Next() % kDamaged.size() : Next() % 40;
                // The second modulo keeps the write inside files shorter than 40 bytes.
                kDamaged[uiAt % kDamaged.size()] = uint8_t(Next());
            }
            // About one file in eight is cut, to any length from 0 to one byte less than before.
            if (Next() % 8 == 0)
                kDamaged.resize(Next() % kDamaged.size());
            NiPixelDataPtr spPixels = ReadImage(k.kReader, kDamaged);
            ReadsHeader(k.kReader, kDamaged);
            if (spPixels)
            {
                ++uiRead;
                CHECK(NiImageFileReader::SizeIsSane(spPixels->GetWidth(), spPixels->GetHeight()));
            }
            else
            {
                ++uiRefused;
            }
        }
    }
    // Both counters must move, otherwise the damage was too weak or too strong to test anything.
    CHECK(uiRead > 0);
    CHECK(uiRefused > 0);
}
