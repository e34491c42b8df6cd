/*
 * Builds image files in memory as byte vectors. Pattern and Stripes make pictures, and the writer
 * for each format puts a header in front of the pixels, reordering channels and rows from the
 * picture's top-first red, green, blue, alpha. Targa, BMP and DDS fields go through the
 * little-endian Put helpers, SGI fields through the big-endian ones. Truncated and the Patched
 * functions then damage a copy of a finished file at byte offsets, so they depend on the exact
 * header layouts written here. WriteFile alone touches the disk.
 */
#include "tools/imageforge/ImageForge.h"

#include <cstdio>
#include <cstring>

namespace ImageForge
{
namespace
{
// Low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void Put16(Bytes& b, unsigned int v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// High byte first: 474, which is 0x01DA, becomes 01 DA.
void Put16BE(Bytes& b, unsigned int v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

void Put32BE(Bytes& b, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A linear congruential generator that advances the caller's state modulo 2^32. The lowest eight
// bits are shifted away because they repeat after short periods. The same seed gives the same
// bytes on every run, so the fixtures can be reproduced.
uint32_t Next(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

// Targa pixel values in file order (bottom row first unless bTopFirst), each uiBytes long.
Bytes TgaBody(const std::vector<Bytes>& kValues, unsigned int uiWidth, unsigned int uiHeight, bool bTopFirst,
              bool bRunLength)
{
    // Pointers in file order let both branches below walk one flat list. Row ends are gone from
    // it, which is how packets come to cross them.
    std::vector<const Bytes*> kOrder;
    for (unsigned int r = 0; r < uiHeight; ++r)
    {
        const unsigned int y = bTopFirst ? r : uiHeight - 1 - r;
        for (unsigned int x = 0; x < uiWidth; ++x)
            kOrder.push_back(&kValues[y * uiWidth + x]);
    }
    Bytes kOut;
    if (!bRunLength)
    {
        for (const Bytes* p : kOrder)
            kOut.insert(kOut.end(), p->begin(), p->end());
        return kOut;
    }
    size_t i = 0;
    while (i < kOrder.size())
    {
        size_t uiRun = 1;
        // A packet stores its count less one in seven bits, so 128 is the longest.
        while (i + uiRun < kOrder.size() && uiRun < 128 && *kOrder[i + uiRun] == *kOrder[i])
            ++uiRun;
        if (uiRun >= 2)
        {
            // The high bit marks a run: five equal values give 0x84 and then the value once.
            kOut.push_back(uint8_t(0x80 | (uiRun - 1)));
            kOut.insert(kOut.end(), kOrder[i]->begin(), kOrder[i]->end());
            i += uiRun;
            continue;
        }
        size_t uiRaw = 1;
        // A raw packet stops before a value that equals its successor, leaving that pair to start
        // a run. A B C C becomes 01 A B, then 81 C.
        while (i + uiRaw < kOrder.size() && uiRaw < 128 &&
               !(i + uiRaw + 1 < kOrder.size() && *kOrder[i + uiRaw] == *kOrder[i + uiRaw + 1]))
            ++uiRaw;
        kOut.push_back(uint8_t(uiRaw - 1));
        for (size_t k = 0; k < uiRaw; ++k)
            kOut.insert(kOut.end(), kOrder[i + k]->begin(), kOrder[i + k]->end());
        i += uiRaw;
    }
    return kOut;
}

// Writes the 18 fixed bytes and the three-byte id, so a colour map or the pixels start at offset
// 21. The depth lies at offset 16, where main patches it.
Bytes TgaHeader(unsigned int uiMapType, unsigned int uiImageType, unsigned int uiMapFirst,
                unsigned int uiMapLength, unsigned int uiEntryBits, unsigned int uiWidth,
                unsigned int uiHeight, unsigned int uiDepth, unsigned int uiDescriptor)
{
    Bytes b;
    b.push_back(3); // an id field of three bytes, skipped by readers
    b.push_back(uint8_t(uiMapType));
    b.push_back(uint8_t(uiImageType));
    Put16(b, uiMapFirst);
    Put16(b, uiMapLength);
    b.push_back(uint8_t(uiEntryBits));
    // The two zeros are the image's x and y origin.
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, uiWidth);
    Put16(b, uiHeight);
    b.push_back(uint8_t(uiDepth));
    b.push_back(uint8_t(uiDescriptor));
    b.push_back('k');
    b.push_back('v');
    b.push_back('o');
    return b;
}

// Keeps the top five bits of each channel, red highest, and sets bit 15 in every value. Pure red
// (255, 0, 0) gives 0x7C00 | 0x8000 = 0xFC00.
unsigned int Pack555(const uint8_t* p)
{
    return ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3) | 0x8000;
}

// Gives one pixel as the file stores it, blue first at 24 and 32 bits. Depth 8 takes the red
// channel as the grey value, and any depth without a case of its own gets four bytes.
Bytes Encode(const Picture& kPicture, unsigned int uiDepth, unsigned int x, unsigned int y)
{
    const uint8_t* p = kPicture.At(x, y);
    switch (uiDepth)
    {
        case 8: return Bytes{p[0]};
        case 15:
        case 16:
        {
            const unsigned int v = Pack555(p);
            return Bytes{uint8_t(v), uint8_t(v >> 8)};
        }
        case 24: return Bytes{p[2], p[1], p[0]};
        default: return Bytes{p[2], p[1], p[0], p[3]};
    }
}

// Writes 14 bytes of file header and 40 of info header, hence the 54 used by both BMP writers.
// Bits per pixel lie at offset 28, compression at 30 and colours used at 46; main patches all
// three.
Bytes BmpHeaders(unsigned int uiWidth, int iHeight, unsigned int uiBits, unsigned int uiColoursUsed,
                 unsigned int uiPixelOffset, unsigned int uiFileSize)
{
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, uiFileSize);
    Put32(b, 0);
    Put32(b, uiPixelOffset);
    Put32(b, 40);
    Put32(b, uiWidth);
    // A negative height passes through as two's complement, which BMP readers take to mean that
    // the top row comes first.
    Put32(b, uint32_t(iHeight));
    Put16(b, 1);
    Put16(b, uiBits);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, uiColoursUsed);
    Put32(b, 0);
    return b;
}

// One SGI row of bytes as run-length packets ending with 0.
Bytes SgiRow(const Bytes& kRow)
{
    Bytes kOut;
    size_t i = 0;
    while (i < kRow.size())
    {
        size_t uiRun = 1;
        // The count has seven bits and 0 ends the row, so a packet holds 1 to 127 values.
        while (i + uiRun < kRow.size() && uiRun < 127 && kRow[i + uiRun] == kRow[i])
            ++uiRun;
        // A run of two would take two bytes, no fewer than the same values inside a raw packet, so
        // runs start at three.
        if (uiRun >= 3)
        {
            kOut.push_back(uint8_t(uiRun));
            kOut.push_back(kRow[i]);
            i += uiRun;
            continue;
        }
        size_t uiRaw = 1;
        // Looks two values ahead, so the raw packet stops just before three equal values.
        while (i + uiRaw < kRow.size() && uiRaw < 127 &&
               !(i + uiRaw + 2 < kRow.size() && kRow[i + uiRaw] == kRow[i + uiRaw + 1] &&
                 kRow[i + uiRaw] == kRow[i + uiRaw + 2]))
            ++uiRaw;
        // The high bit marks raw values here, the reverse of Targa. The row 5 5 5 9 becomes 03 05
        // 81 09 00.
        kOut.push_back(uint8_t(0x80 | uiRaw));
        kOut.insert(kOut.end(), kRow.begin() + i, kRow.begin() + i + uiRaw);
        i += uiRaw;
    }
    kOut.push_back(0);
    return kOut;
}
} // namespace

Picture Pattern(unsigned int uiWidth, unsigned int uiHeight, uint32_t seed)
{
    Picture k;
    k.width = uiWidth;
    k.height = uiHeight;
    // The cast makes the product size_t before it can overflow unsigned int.
    k.rgba.resize(size_t(uiWidth) * uiHeight * 4);
    for (size_t i = 0; i < k.rgba.size(); ++i)
        k.rgba[i] = uint8_t(Next(seed));
    return k;
}

Picture Stripes(unsigned int uiWidth, unsigned int uiHeight)
{
    Picture k;
    k.width = uiWidth;
    k.height = uiHeight;
    k.rgba.resize(size_t(uiWidth) * uiHeight * 4);
    for (unsigned int y = 0; y < uiHeight; ++y)
    {
        for (unsigned int x = 0; x < uiWidth; ++x)
        {
            // Each band of colour runs past the end of its row into the next one.
            const unsigned int uiBand = (y * uiWidth + x + uiWidth / 2) / (uiWidth + 3);
            uint8_t* p = &k.rgba[(size_t(y) * uiWidth + x) * 4];
            p[0] = uint8_t(40 * uiBand + 8);
            p[1] = uint8_t(255 - 24 * uiBand);
            // Blue 200 is no multiple of 16, so column 0 differs from its band and ends a
            // true-colour run there. Grey files take red alone, so their runs do go on across row
            // ends.
            p[2] = uint8_t(x == 0 ? 200 : 16 * uiBand);
            p[3] = uint8_t(128 + uiBand);
        }
    }
    return k;
}

Bytes TgaTrueColour(const Picture& kPicture, unsigned int uiDepth, bool bTopFirst, bool bRunLength)
{
    std::vector<Bytes> kValues;
    for (unsigned int y = 0; y < kPicture.height; ++y)
        for (unsigned int x = 0; x < kPicture.width; ++x)
            kValues.push_back(Encode(kPicture, uiDepth, x, y));
    // Run-length types are the raw type plus 8. Descriptor bit 0x20 says that the top row comes
    // first, and the low bits give the number of alpha bits, 8 at depth 32.
    Bytes b = TgaHeader(0, bRunLength ? 10 : 2, 0, 0, 0, kPicture.width, kPicture.height, uiDepth,
                        (bTopFirst ? 0x20 : 0) | (uiDepth == 32 ? 8 : 0));
    const Bytes kBody = TgaBody(kValues, kPicture.width, kPicture.height, bTopFirst, bRunLength);
    b.insert(b.end(), kBody.begin(), kBody.end());
    return b;
}

Bytes TgaGrey(const Picture& kPicture, bool bTopFirst, bool bRunLength)
{
    std::vector<Bytes> kValues;
    for (unsigned int y = 0; y < kPicture.height; ++y)
        for (unsigned int x = 0; x < kPicture.width; ++x)
            kValues.push_back(Encode(kPicture, 8, x, y));
    Bytes b =
        TgaHeader(0, bRunLength ? 11 : 3, 0, 0, 0, kPicture.width, kPicture.height, 8, bTopFirst ? 0x20 : 0);
    const Bytes kBody = TgaBody(kValues, kPicture.width, kPicture.height, bTopFirst, bRunLength);
    b.insert(b.end(), kBody.begin(), kBody.end());
    return b;
}

Bytes TgaColourMapped(const Bytes& kIndices, unsigned int uiWidth, unsigned int uiHeight,
                      const Bytes& kMapRgba, unsigned int uiEntryBits, unsigned int uiFirst, bool bRunLength)
{
    const unsigned int uiEntries = unsigned(kMapRgba.size() / 4);
    // The map's length counts the entries really written; uiFirst tells the reader which index the
    // first of them answers to.
    Bytes b = TgaHeader(1, bRunLength ? 9 : 1, uiFirst, uiEntries, uiEntryBits, uiWidth, uiHeight, 8, 0);
    for (unsigned int i = 0; i < uiEntries; ++i)
    {
        const uint8_t* p = &kMapRgba[i * 4];
        if (uiEntryBits == 8)
        {
            b.push_back(p[0]);
        }
        else if (uiEntryBits <= 16)
        {
            // Covers both 15 and 16 bits, as either takes two bytes.
            Put16(b, Pack555(p));
        }
        else
        {
            b.push_back(p[2]);
            b.push_back(p[1]);
            b.push_back(p[0]);
            if (uiEntryBits == 32)
                b.push_back(p[3]);
        }
    }
    std::vector<Bytes> kValues;
    // The stored index is a single byte, so index + uiFirst must stay below 256.
    for (uint8_t ucIndex : kIndices)
        kValues.push_back(Bytes{uint8_t(ucIndex + uiFirst)});
    const Bytes kBody = TgaBody(kValues, uiWidth, uiHeight, false, bRunLength);
    b.insert(b.end(), kBody.begin(), kBody.end());
    return b;
}

Bytes BmpTrueColour(const Picture& kPicture, unsigned int uiBits, bool bTopDown)
{
    const unsigned int uiBytes = uiBits / 8;
    // BMP rows are padded to a multiple of four bytes: 13 pixels at 24 bits take 39 bytes, rounded
    // up to 40.
    const unsigned int uiRow = (kPicture.width * uiBytes + 3) & ~3u;
    const unsigned int uiSize = 54 + uiRow * kPicture.height;
    Bytes b = BmpHeaders(kPicture.width, bTopDown ? -int(kPicture.height) : int(kPicture.height), uiBits, 0,
                         54, uiSize);
    for (unsigned int r = 0; r < kPicture.height; ++r)
    {
        const unsigned int y = bTopDown ? r : kPicture.height - 1 - r;
        for (unsigned int x = 0; x < kPicture.width; ++x)
        {
            const uint8_t* p = kPicture.At(x, y);
            b.push_back(p[2]);
            b.push_back(p[1]);
            b.push_back(p[0]);
            if (uiBytes == 4)
                b.push_back(p[3]);
        }
        // Appends the padding that uiRow counted; without it every later row would be read from
        // the wrong place.
        b.resize(b.size() + (uiRow - kPicture.width * uiBytes), 0);
    }
    return b;
}

Bytes BmpPalettised(const Bytes& kIndices, unsigned int uiWidth, unsigned int uiHeight, unsigned int uiBits,
                    const Bytes& kPaletteRgba, unsigned int uiColoursUsed, unsigned int uiExtraGap)
{
    const unsigned int uiEntries = unsigned(kPaletteRgba.size() / 4);
    // Rounds the row's bits up to whole 32-bit words: 13 pixels at 4 bits are 52 bits, so two
    // words or 8 bytes.
    const unsigned int uiRow = ((uiWidth * uiBits + 31) / 32) * 4;
    // The gap is counted in the offset, so a reader must go by that field and not by the palette's
    // end.
    const unsigned int uiOffset = 54 + uiEntries * 4 + uiExtraGap;
    Bytes b =
        BmpHeaders(uiWidth, int(uiHeight), uiBits, uiColoursUsed, uiOffset, uiOffset + uiRow * uiHeight);
    for (unsigned int i = 0; i < uiEntries; ++i)
    {
        b.push_back(kPaletteRgba[i * 4 + 2]);
        b.push_back(kPaletteRgba[i * 4 + 1]);
        b.push_back(kPaletteRgba[i * 4]);
        // The fourth byte of a BMP palette entry is reserved; the palette's alpha is not written.
        b.push_back(0);
    }
    b.resize(b.size() + uiExtraGap, 0xEE);
    for (unsigned int r = 0; r < uiHeight; ++r)
    {
        const unsigned int y = uiHeight - 1 - r;
        Bytes kRow(uiRow, 0);
        for (unsigned int x = 0; x < uiWidth; ++x)
        {
            const uint8_t ucIndex = kIndices[y * uiWidth + x];
            // At 4 bits the even pixel goes into the high half of the byte and the odd one into
            // the low half: indices 3 and 10 give 0x3A. Sizes other than 8 are packed this way
            // too.
            if (uiBits == 8)
                kRow[x] = ucIndex;
            else
                kRow[x / 2] |= uint8_t((x & 1) ? (ucIndex & 0xF) : (ucIndex << 4));
        }
        b.insert(b.end(), kRow.begin(), kRow.end());
    }
    return b;
}

Bytes Sgi(const Picture& kPicture, unsigned int uiChannels, unsigned int uiBytesPerChannel, bool bRunLength)
{
    // Row n lists which picture channels an n-channel file takes, so uiChannels must be 1 to 4.
    // Two channels take red (0) and alpha (3).
    static const unsigned int s_aauiSource[5][4] = {{0}, {0}, {0, 3}, {0, 1, 2}, {0, 1, 2, 3}};
    Bytes b;
    Put16BE(b, 474);
    b.push_back(bRunLength ? 1 : 0);
    b.push_back(uint8_t(uiBytesPerChannel));
    // A single channel is a two-dimensional image; more channels add a third dimension.
    Put16BE(b, uiChannels == 1 ? 2 : 3);
    Put16BE(b, kPicture.width);
    Put16BE(b, kPicture.height);
    Put16BE(b, uiChannels);
    Put32BE(b, 0);
    Put32BE(b, 255);
    // The SGI header always fills 512 bytes. The channel count ends at offset 11, the byte main
    // patches.
    b.resize(512, 0);

    // Channel planes, rows bottom to top.
    std::vector<Bytes> kRows;
    // Row r of channel k lands at kRows[k * height + r], the order the offset and length tables
    // need as well.
    for (unsigned int k = 0; k < uiChannels; ++k)
    {
        for (unsigned int r = 0; r < kPicture.height; ++r)
        {
            const unsigned int y = kPicture.height - 1 - r;
            Bytes kRow;
            for (unsigned int x = 0; x < kPicture.width; ++x)
                kRow.push_back(kPicture.At(x, y)[s_aauiSource[uiChannels][k]]);
            kRows.push_back(kRow);
        }
    }
    if (!bRunLength)
    {
        for (const Bytes& kRow : kRows)
        {
            for (uint8_t v : kRow)
            {
                b.push_back(v);
                if (uiBytesPerChannel == 2)
                    b.push_back(v);
            }
        }
        return b;
    }
    std::vector<Bytes> kPacked;
    for (const Bytes& kRow : kRows)
        kPacked.push_back(SgiRow(kRow));
    // Row data follows two tables of four bytes per row. Stripes of 16 x 8 with 4 channels have 32
    // rows, so the first row starts at 512 + 256 = 768. Offsets count from the start of the file.
    uint32_t uiOffset = uint32_t(512 + 8 * kRows.size());
    for (const Bytes& kRow : kPacked)
    {
        Put32BE(b, uiOffset);
        uiOffset += uint32_t(kRow.size());
    }
    // The lengths follow after all the offsets, not interleaved with them.
    for (const Bytes& kRow : kPacked)
        Put32BE(b, uint32_t(kRow.size()));
    for (const Bytes& kRow : kPacked)
        b.insert(b.end(), kRow.begin(), kRow.end());
    return b;
}

Bytes Dds(const char* pcFourCC, unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels,
          const Bytes& kBlocks, unsigned int uiCaps2)
{
    Bytes b{'D', 'D', 'S', ' '};
    Put32(b, 124);
    // 0x20000 says that the level count field is valid, so it is set when there is more than one
    // level. Height comes before width below.
    Put32(b, 0x81007 | (uiLevels != 1 ? 0x20000 : 0));
    Put32(b, uiHeight);
    Put32(b, uiWidth);
    Put32(b, uint32_t(kBlocks.size()));
    Put32(b, 0);
    Put32(b, uiLevels);
    // With these 44 bytes, the 20 after the code and the 12 at the end, the header reaches 4 + 124
    // = 128 bytes, where the blocks start.
    b.resize(b.size() + 44, 0);
    Put32(b, 32);
    Put32(b, 0x4);
    // Exactly four characters are read, so pcFourCC must hold at least that many.
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(pcFourCC[i]));
    b.resize(b.size() + 20, 0);
    Put32(b, 0x1000 | (uiLevels != 1 ? 0x400008 : 0));
    Put32(b, uiCaps2);
    b.resize(b.size() + 12, 0);
    b.insert(b.end(), kBlocks.begin(), kBlocks.end());
    return b;
}

Bytes DxtBlocks(const char* pcFourCC, unsigned int uiWidth, unsigned int uiHeight, uint32_t seed)
{
    // Every code but "DXT1" gets 16-byte blocks.
    const unsigned int uiBlockBytes = strcmp(pcFourCC, "DXT1") == 0 ? 8 : 16;
    // Sizes round up to whole 4 x 4 blocks, so a 2 x 2 or 1 x 1 level still takes a full block.
    const size_t uiBlocks = size_t((uiWidth + 3) / 4) * ((uiHeight + 3) / 4);
    Bytes b(uiBlocks * uiBlockBytes);
    for (uint8_t& v : b)
        v = uint8_t(Next(seed));
    return b;
}

Bytes DxtChain(const char* pcFourCC, unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels)
{
    Bytes k;
    for (unsigned int i = 0; i < uiLevels; ++i)
    {
        // A side that shifts down to 0 stays at 1. A 16 x 16 chain of five levels has 16 + 4 + 1 +
        // 1 + 1 = 23 blocks, 184 bytes for DXT1.
        const unsigned int w = (uiWidth >> i) ? uiWidth >> i : 1;
        const unsigned int h = (uiHeight >> i) ? uiHeight >> i : 1;
        // Each level has its own seed, so a reader that picks the wrong level gets different
        // blocks.
        const Bytes kLevel = DxtBlocks(pcFourCC, w, h, 11 + i);
        k.insert(k.end(), kLevel.begin(), kLevel.end());
    }
    return k;
}

Bytes Truncated(const Bytes& kFile, size_t uiBytes)
{
    // A length beyond the end gives the whole file back.
    return Bytes(kFile.begin(), kFile.begin() + (uiBytes < kFile.size() ? uiBytes : kFile.size()));
}

Bytes Patched(Bytes kFile, size_t uiOffset, uint8_t ucValue)
{
    // An offset past the end leaves the copy as it was.
    if (uiOffset < kFile.size())
        kFile[uiOffset] = ucValue;
    return kFile;
}

Bytes Patched16(Bytes kFile, size_t uiOffset, uint16_t usValue)
{
    kFile = Patched(kFile, uiOffset, uint8_t(usValue));
    return Patched(kFile, uiOffset + 1, uint8_t(usValue >> 8));
}

// Low half first, so in a big-endian SGI field the value's bytes come out reversed.
Bytes Patched32(Bytes kFile, size_t uiOffset, uint32_t uiValue)
{
    kFile = Patched16(kFile, uiOffset, uint16_t(uiValue));
    return Patched16(kFile, uiOffset + 2, uint16_t(uiValue >> 16));
}

bool WriteFile(const std::string& kPath, const Bytes& kFile)
{
    FILE* pFile = fopen(kPath.c_str(), "wb");
    if (!pFile)
        return false;
    const bool bOk = fwrite(kFile.data(), 1, kFile.size(), pFile) == kFile.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, as buffered bytes may fail only then.
    return fclose(pFile) == 0 && bOk;
}
} // namespace ImageForge
