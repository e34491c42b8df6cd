// Pixel formats, palettes and pixel data: level layout, copies, file records, and records whose
// own sizes disagree with their format and dimensions.
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/texture/NiPixelData.h"

#include <doctest/doctest.h>

#include <vector>

namespace
{

// A pixel-data record (and a palette record before it when asked), as the only top-level object.
RecordBytes PixelRecord(const NiPixelFormat& kFormat, unsigned int uiLevels, unsigned int uiStride,
                        const std::vector<unsigned int>& kLevelWords, unsigned int uiTotal,
                        unsigned int uiPixelBytes)
{
    // Writes the fields in file order: the eight format words, a palette link of -1 for none, the
    // level count, the bytes per pixel, three words for each level (width, height, offset), the
    // total and the pixels. The numbers are written as given, without any check, so a caller can
    // make them contradict each other. The last line lists object 0 as the only top-level one.
    RecordBytes k;
    k.Header(0x04020200, 1).Str("NiPixelData");
    unsigned int auiWords[8];
    kFormat.GetWords(auiWords);
    for (unsigned int uiWord : auiWords)
        k.U32(uiWord);
    k.I32(-1).U32(uiLevels).U32(uiStride);
    for (unsigned int uiWord : kLevelWords)
        k.U32(uiWord);
    k.U32(uiTotal);
    for (unsigned int i = 0; i < uiPixelBytes; ++i)
        k.U8(i & 0xFF);
    k.U32(1).I32(0);
    return k;
}

// False covers a refused load as well as a wrong number of objects. The stream is gone on return,
// but the error code is read through a static call, so the caller can still ask for the reason.
bool Loads(const RecordBytes& k)
{
    MemoryBinaryStream kIn(k.m_kBytes);
    NiStream kStream;
    return kStream.Load(&kIn) && kStream.GetObjectCount() == 1;
}

} // namespace

TEST_SUITE("pixel data")
{
    TEST_CASE("formats pack their channels into the descriptor and shifts words")
    {
        unsigned int auiWords[8];
        NiPixelFormat::RGBA32.GetWords(auiWords);
        CHECK(auiWords[0] == NiPixelFormat::FORMAT_RGBA);
        // From the low bits up: the kind in 5 bits, the bytes per pixel in 3, then four channel
        // widths of 6 bits each. For RGBA32 that is kind 1, 4 bytes and four times 8 bits,
        // together 0x20820881. The shifts word below has 5 bits for each channel.
        CHECK(auiWords[6] == (1u | 4u << 5 | 8u << 8 | 8u << 14 | 8u << 20 | 8u << 26));
        CHECK(auiWords[7] == (0u | 8u << 5 | 16u << 10 | 24u << 15));
        NiPixelFormat::BGRA16.GetWords(auiWords);
        // Channel widths of 5, 5, 5 and 1 bits fill the 2 bytes. The shifts stay in the order red,
        // green, blue, alpha, so blue being lowest in memory shows as a red shift of 10 and a blue
        // shift of 0.
        CHECK(auiWords[6] == (1u | 2u << 5 | 5u << 8 | 5u << 14 | 5u << 20 | 1u << 26));
        CHECK(auiWords[7] == (10u | 5u << 5 | 0u << 10 | 15u << 15));
        CHECK(NiPixelFormat(NiPixelFormat::FORMAT_RGB) == NiPixelFormat::RGB24);
        CHECK(NiPixelFormat(NiPixelFormat::FORMAT_BUMPLUMA) == NiPixelFormat::BUMPLUMA32);
        CHECK(NiPixelFormat::BUMPLUMA32.GetFormat() == NiPixelFormat::FORMAT_BUMPLUMA);
        // A format without colour channels leaves the widths at 0, so only the kind and the bytes
        // per pixel remain. A compressed one has no bytes per pixel either, and its descriptor is
        // the bare kind.
        CHECK(NiPixelFormat::PALA8.GetDescriptor() == (3u | 1u << 5));
        CHECK(NiPixelFormat(NiPixelFormat::FORMAT_RGB24NONINTERLEAVED).GetDescriptor() == (7u | 3u << 5));
        CHECK(NiPixelFormat(NiPixelFormat::FORMAT_DXT3).GetDescriptor() == 5u);
        CHECK(NiPixelFormat::RGBA16 != NiPixelFormat::BGRA16);
    }

    TEST_CASE("levels, sizes and addresses follow the format and the dimensions")
    {
        // A level count of 0 asks for the full chain. The width halves from 256 to 1 in 9 levels;
        // the height reaches 1 at level 6 and stays there, so level 7 is 2 x 1.
        NiPointer<NiPixelData> spFull = new NiPixelData(256, 64, NiPixelFormat::RGBA32, 0);
        REQUIRE(spFull->GetNumMipmapLevels() == 9);
        CHECK(spFull->GetWidth(8) == 1);
        CHECK(spFull->GetHeight(8) == 1);
        CHECK(spFull->GetWidth(7) == 2);
        unsigned int uiTotal = 0;
        for (unsigned int i = 0; i < 9; ++i)
            uiTotal += 4 * spFull->GetWidth(i) * spFull->GetHeight(i);
        CHECK(spFull->GetTotalSizeInBytes() == uiTotal);
        // Level 1 is 128 pixels wide, so the pixel at column 1, row 1 lies 1 + 128 pixels of 4
        // bytes past the start of the level. Column 128 is one past the last and gives null.
        CHECK(spFull->GetPixelAddress(1, 1, 1) == spFull->GetPixels() + spFull->GetOffset(1) + (1 + 128) * 4);
        CHECK(spFull->GetPixelAddress(128, 0, 1) == nullptr);

        // 100 is not a power of two, so the request for a full chain gives just the one level.
        NiPointer<NiPixelData> spOdd = new NiPixelData(100, 64, NiPixelFormat::RGB24, 0);
        CHECK(spOdd->GetNumMipmapLevels() == 1);
        CHECK(spOdd->GetTotalSizeInBytes() == 100 * 64 * 3);

        // Compressed sizes go by whole blocks of 4 x 4: 6 x 6 takes 2 x 2 blocks, which is 32
        // bytes at 8 a block for DXT1 and 64 at 16 for DXT5. A single pixel has no address of its
        // own, hence the null.
        NiPointer<NiPixelData> spDxt = new NiPixelData(6, 6, NiPixelFormat(NiPixelFormat::FORMAT_DXT1), 1);
        CHECK(spDxt->GetSizeInBytes(0) == 32);
        CHECK(spDxt->GetPixelAddress(0, 0) == nullptr);
        NiPointer<NiPixelData> spDxt5 = new NiPixelData(6, 6, NiPixelFormat(NiPixelFormat::FORMAT_DXT5), 1);
        CHECK(spDxt5->GetSizeInBytes(0) == 64);

        NiPointer<NiPixelData> spEmpty = new NiPixelData(0, 8, NiPixelFormat::RGB24, 0);
        CHECK(spEmpty->GetNumMipmapLevels() == 0);
        CHECK(spEmpty->GetTotalSizeInBytes() == 0);
        // A size no buffer can hold gives an image without levels, not a short buffer.
        NiPointer<NiPixelData> spHuge = new NiPixelData(65536, 65536, NiPixelFormat::RGBA32, 1);
        // 65536 x 65536 x 4 is 2 to the power of 34, too much for a 32-bit size.
        CHECK(spHuge->GetNumMipmapLevels() == 0);
        CHECK(spHuge->GetPixelAddress(0, 0) == nullptr);
    }

    TEST_CASE("a copy owns its own palette with equal entries, and a record round-trips with its palette")
    {
        StartEngine();
        NiPalette::PaletteEntry akEntries[256];
        // Red equals the index, so an entry read back at the wrong place shows: entry 200 must
        // still hold 200 after loading.
        for (unsigned int i = 0; i < 256; ++i)
            akEntries[i].m_ucRed = static_cast<unsigned char>(i);
        NiPointer<NiPixelData> spPixels = new NiPixelData(4, 4, NiPixelFormat::PAL8, 0);
        spPixels->SetPalette(new NiPalette(true, akEntries));
        spPixels->GetPixels()[3] = 7;

        NiPointer<NiPixelData> spCopy = new NiPixelData(*spPixels);
        REQUIRE(spCopy->GetPalette());
        CHECK(spCopy->GetPalette() != spPixels->GetPalette());
        CHECK(spCopy->EqualTo(spPixels));
        // Changing the copy must leave the source as it was; if both shared one buffer, they would
        // still compare equal.
        spCopy->GetPixels()[3] = 8;
        CHECK_FALSE(spCopy->EqualTo(spPixels));

        MemoryBinaryStream kIn(SaveToBytes(spPixels));
        NiStream kStream;
        REQUIRE(kStream.Load(&kIn));
        NiPixelData* pkLoaded = NiDynamicCast<NiPixelData>(kStream.GetObjectAt(0));
        REQUIRE(pkLoaded);
        CHECK(pkLoaded->EqualTo(spPixels));
        REQUIRE(pkLoaded->GetPalette());
        CHECK(pkLoaded->GetPalette()->GetAlpha());
        CHECK(pkLoaded->GetPalette()->GetEntries()[200].m_ucRed == 200);
        // 4 x 4 with a full chain has the levels 4, 2 and 1.
        CHECK(pkLoaded->GetNumMipmapLevels() == 3);
    }

    TEST_CASE("a palette record whose count says 16 still carries 256 entries")
    {
        StartEngine();
        RecordBytes k;
        // The second palette follows the 256 entries directly. A loader that trusted the count of
        // 16 would look for the next record in the middle of the first palette's entries and fail.
        k.Header(0x04020200, 2).Str("NiPalette").U8(0).U32(16);
        for (unsigned int i = 0; i < 256; ++i)
            k.U8(i).U8(0).U8(0).U8(255);
        k.Str("NiPalette").U8(1).U32(256);
        for (unsigned int i = 0; i < 256; ++i)
            k.U8(0).U8(i).U8(0).U8(0);
        k.U32(2).I32(0).I32(1);
        MemoryBinaryStream kIn(k.m_kBytes);
        NiStream kStream;
        REQUIRE(kStream.Load(&kIn));
        NiPalette* pkFirst = NiDynamicCast<NiPalette>(kStream.GetObjectAt(0));
        NiPalette* pkSecond = NiDynamicCast<NiPalette>(kStream.GetObjectAt(1));
        REQUIRE(pkFirst);
        REQUIRE(pkSecond);
        CHECK(pkFirst->GetEntries()[255].m_ucRed == 255);
        CHECK_FALSE(pkFirst->GetAlpha());
        CHECK(pkSecond->GetAlpha());
        CHECK(pkSecond->GetEntries()[17].m_ucGreen == 17);
    }

    TEST_CASE("pixel-data records whose sizes disagree with their format and dimensions are refused")
    {
        StartEngine();
        // A matching record is loaded first, to show that the builder itself writes valid records;
        // the refusals below then come from the numbers altered in each case.
        const NiPixelFormat& kRGB = NiPixelFormat::RGB24;
        // 4 x 2 and 2 x 1 at 3 bytes a pixel: sizes 24 and 6.
        CHECK(Loads(PixelRecord(kRGB, 2, 3, {4, 2, 0, 2, 1, 24}, 30, 30)));
        struct Case
        {
            const char* pcName;
            NiPixelFormat kFormat;
            unsigned int uiLevels, uiStride;
            std::vector<unsigned int> kLevels;
            unsigned int uiTotal, uiBytes;
        };
        // Most cases supply as many pixel bytes as they announce, so the refusal is not merely
        // caused by input running out; "pixels missing from the input" is the one that tests that.
        // In the overflow case 0x10000 x 0x10000 x 3 comes to 0 in 32 bits, which matches the
        // announced total of 0, so only a wider calculation or a range check can notice it.
        const Case akCases[] = {
            {"second offset too small", kRGB, 2, 3, {4, 2, 0, 2, 1, 20}, 26, 26},
            {"total larger than the levels", kRGB, 2, 3, {4, 2, 0, 2, 1, 24}, 40, 40},
            {"total smaller than the levels", kRGB, 2, 3, {4, 2, 0, 2, 1, 24}, 10, 10},
            {"first offset not 0", kRGB, 1, 3, {4, 2, 4}, 28, 28},
            {"bytes per pixel not the format's", kRGB, 1, 4, {4, 2, 0}, 32, 32},
            {"a level of width 0", kRGB, 1, 3, {0, 2, 0}, 0, 0},
            {"a huge level count", kRGB, 0x40000000, 3, {}, 0, 0},
            {"dimensions overflowing 32 bits", kRGB, 1, 3, {0x10000, 0x10000, 0}, 0, 0},
            {"pixels missing from the input", kRGB, 1, 3, {4, 2, 0}, 24, 10},
            {"an unknown kind", NiPixelFormat(0xFF, 0xFF00, 0xFF0000, 0, 24), 1, 3, {4, 2, 0}, 24, 24},
            {"a compressed kind with bytes per pixel",
             NiPixelFormat(NiPixelFormat::FORMAT_DXT1),
             1,
             1,
             {4, 4, 0},
             8,
             8},
        };
        for (const Case& kCase : akCases)
        {
            CAPTURE(kCase.pcName);
            RecordBytes k = PixelRecord(kCase.kFormat, kCase.uiLevels, kCase.uiStride, kCase.kLevels,
                                        kCase.uiTotal, kCase.uiBytes);
            if (std::string(kCase.pcName) == "an unknown kind")
            {
                // Back from the end: top-level list, total, one level, link + count + stride, format.
                const size_t uiKind = k.m_kBytes.size() - (kCase.uiBytes + 8 + 4 + 12 + 12 + 32);
                // For this case the sum is 24 + 8 + 4 + 12 + 12 + 32 = 92 bytes back from the end,
                // the first byte of the format. It counts one level only, so it does not fit a
                // case with more. The kind is patched in the bytes because the format built above
                // has a valid one.
                k.m_kBytes[uiKind] = 12;
            }
            CHECK_FALSE(Loads(k));
            // Checks the reason too: the load must fail over the content of the record and not,
            // say, because of a damaged header.
            CHECK(NiStream::GetErrorCode() == NiStream::BAD_RECORD);
        }
        // A compressed record: 4 x 4 DXT1 is one 8-byte block.
        CHECK(Loads(PixelRecord(NiPixelFormat(NiPixelFormat::FORMAT_DXT1), 1, 0, {4, 4, 0}, 8, 8)));
    }
}
