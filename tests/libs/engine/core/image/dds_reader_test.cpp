/*
 * Reads DDS files built in memory and checks that the compressed blocks come through unchanged,
 * level after level. Good files vary the format, the size and the number of levels, and one is
 * also read for its header alone. The refused ones carry an unsupported format code, a patched
 * header field or too little data for the levels they claim.
 */
#include "libs/engine/core/image/NiDdsFileReader.h"
#include "tests/libs/engine/core/image/image_test_support.h"

#include <doctest/doctest.h>

using namespace ImageForge;

TEST_CASE("DDS DXT1, DXT3 and DXT5 files read their blocks level by level")
{
    NiDdsFileReader kReader;
    // A full chain halves the larger side down to 1: 16 gives 5 levels, and 32 x 8 gives 6. The 6
    // x 6 image is no multiple of 4, so its blocks have to be rounded up to 2 x 2.
    struct Case
    {
        const char* pcCode;
        NiPixelFormat::Format eKind;
        unsigned int uiWidth, uiHeight, uiLevels;
    } akCases[] = {
        {"DXT1", NiPixelFormat::FORMAT_DXT1, 16, 16, 5},
        {"DXT3", NiPixelFormat::FORMAT_DXT3, 8, 4, 1},
        {"DXT5", NiPixelFormat::FORMAT_DXT5, 32, 8, 6},
        {"DXT5", NiPixelFormat::FORMAT_DXT5, 6, 6, 1},
    };
    for (const Case& k : akCases)
    {
        CAPTURE(k.pcCode);
        const Bytes kBlocks = DxtChain(k.pcCode, k.uiWidth, k.uiHeight, k.uiLevels);
        NiPixelDataPtr sp = ReadImage(kReader, Dds(k.pcCode, k.uiWidth, k.uiHeight, k.uiLevels, kBlocks));
        REQUIRE(sp);
        CHECK(sp->GetPixelFormat().GetFormat() == k.eKind);
        CHECK(sp->GetNumMipmapLevels() == k.uiLevels);
        CHECK(std::vector<unsigned char>(sp->GetPixels(), sp->GetPixels() + sp->GetTotalSizeInBytes()) ==
              std::vector<unsigned char>(kBlocks.begin(), kBlocks.end()));
    }

    // Mipmap count 0 in a mipmapped file: the whole chain.
    const Bytes kFull = DxtChain("DXT1", 8, 8, 4);
    // An 8 x 8 image has the levels 8, 4, 2 and 1, so a stored count of 0 must come out as 4.
    NiPixelDataPtr spFull = ReadImage(kReader, Dds("DXT1", 8, 8, 0, kFull));
    REQUIRE(spFull);
    CHECK(spFull->GetNumMipmapLevels() == 4);

    NiImageBytes kBytes;
    const Bytes kFile = Dds("DXT1", 16, 16, 5, DxtChain("DXT1", 16, 16, 5));
    kBytes.Assign(kFile.data(), kFile.size());
    unsigned int uiWidth = 0, uiHeight = 0;
    NiPixelFormat kFormat;
    bool bMipmap = false;
    CHECK(kReader.ReadHeaderBytes(kBytes, uiWidth, uiHeight, kFormat, bMipmap));
    CHECK(bMipmap);
    CHECK(uiWidth == 16);
    CHECK(kFormat.GetFormat() == NiPixelFormat::FORMAT_DXT1);
}

TEST_CASE("DDS files the reader refuses")
{
    NiDdsFileReader kReader;
    const Bytes kGood = Dds("DXT5", 8, 8, 1, DxtBlocks("DXT5", 8, 8));
    // The DXT2 and DXT4 files carry blocks of the right size, so only the code can be the reason.
    // Five levels are one too many for 8 x 8. Four would be allowed, but the last file has data
    // for just two.
    struct Case
    {
        const char* pcWhat;
        Bytes kFile;
    } akCases[] = {
        {"DXT2", Dds("DXT2", 8, 8, 1, DxtBlocks("DXT3", 8, 8))},
        {"DXT4", Dds("DXT4", 8, 8, 1, DxtBlocks("DXT5", 8, 8))},
        {"cube map", Dds("DXT1", 8, 8, 1, DxtBlocks("DXT1", 8, 8), 0x200)},
        {"magic", Patched(kGood, 3, 'X')},
        {"flags without the linear size", Patched32(kGood, 8, 0x1007)},
        {"depth flag with a depth", Patched32(Patched32(kGood, 8, 0x81027), 24, 2)},
        {"no four-character code flag", Patched32(kGood, 80, 0x40)},
        {"caps 0x2", Patched32(kGood, 108, 0x1002)},
        {"caps 0x100", Patched32(kGood, 108, 0x1100)},
        {"width 0", Patched32(kGood, 16, 0)},
        {"height past the bound", Patched32(kGood, 12, 20000)},
        {"more levels than the size allows",
         Patched32(Dds("DXT1", 8, 8, 4, DxtChain("DXT1", 8, 8, 4)), 28, 5)},
        {"levels past the file", Patched32(Dds("DXT1", 8, 8, 2, DxtChain("DXT1", 8, 8, 2)), 28, 4)},
    };
    for (const Case& k : akCases)
    {
        CAPTURE(k.pcWhat);
        CHECK_FALSE(ReadImage(kReader, k.kFile));
    }
    CHECK(EveryPrefixRefused(kReader, kGood));
}
