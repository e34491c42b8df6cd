/*
 * Decodes Targa images from a byte cursor into pixel data whose rows run top to bottom. Both
 * public readers start with the same header check, which also derives the output format, so a
 * header-only query and a full read agree on it. A full read then goes strictly forward: header,
 * colour map, pixels. Pixels are converted into a temporary buffer in file order, and the final
 * copy puts the rows the right way up. The target image is requested after decoding has succeeded,
 * so malformed data returns null before pkReuse is used.
 */
#include "libs/engine/core/image/NiTargaFileReader.h"

#include "libs/engine/core/image/NiImageBytes.h"

#include <cstring>

namespace
{
// The flags and kFormat are derived from the raw fields by ReadTargaHeader; rely on them only
// after it returned true, because a rejected header can leave them unset.
struct TargaHeader
{
    unsigned char ucIdLength, ucMapType, ucImageType;
    unsigned short usMapFirst, usMapLength;
    unsigned char ucMapEntryBits;
    unsigned short usWidth, usHeight;
    unsigned char ucDepth, ucDescriptor;
    bool bColourMapped, bGrey, bRunLength;
    NiPixelFormat kFormat;
};

// Reads and checks the header; the cursor stands after the id field.
bool ReadTargaHeader(NiImageBytes& kBytes, TargaHeader& h)
{
    // The fields are read in file order, 18 bytes in all, and must stay in this sequence. Reads
    // are not checked one by one; the Failed() test at the end catches a header that was cut
    // short.
    h.ucIdLength = kBytes.U8();
    h.ucMapType = kBytes.U8();
    h.ucImageType = kBytes.U8();
    h.usMapFirst = kBytes.U16();
    h.usMapLength = kBytes.U16();
    h.ucMapEntryBits = kBytes.U8();
    // These two values are the image's origin on screen, which the decoder does not use; they are
    // read just to move the cursor on.
    kBytes.U16();
    kBytes.U16();
    h.usWidth = kBytes.U16();
    h.usHeight = kBytes.U16();
    h.ucDepth = kBytes.U8();
    h.ucDescriptor = kBytes.U8();
    if (!kBytes.Skip(h.ucIdLength))
        return false;

    switch (h.ucImageType)
    {
        case 1:
        case 2:
        case 3:
        case 9:
        case 10:
        case 11: break;
        default: return false;
    }
    h.bRunLength = h.ucImageType >= 9;
    // Run-length types are the raw types plus 8, so the low three bits give the kind: 10 & 7 = 2,
    // true colour.
    const unsigned char ucBase = h.ucImageType & 7;
    h.bColourMapped = ucBase == 1;
    h.bGrey = ucBase == 3;
    if (!NiImageFileReader::SizeIsSane(h.usWidth, h.usHeight))
        return false;
    // A true-colour or grey file may carry a map too, so its size is checked whatever the image
    // type. Limiting the entry bits here also keeps the entry size in ReadColourMap from being
    // zero, which it divides by.
    if (h.ucMapType != 0)
    {
        if (static_cast<unsigned int>(h.usMapFirst) + h.usMapLength > 16382)
            return false;
        if (h.ucMapEntryBits != 8 && h.ucMapEntryBits != 15 && h.ucMapEntryBits != 16 &&
            h.ucMapEntryBits != 24 && h.ucMapEntryBits != 32)
            return false;
    }
    if (h.bColourMapped)
    {
        // One index byte per pixel into a map of exactly 256 entries.
        if (h.ucMapType == 0 || h.usMapLength != 256 || h.ucDepth != 8)
            return false;
        h.kFormat = h.ucMapEntryBits == 32 ? NiPixelFormat::PALA8 : NiPixelFormat::PAL8;
    }
    else if (h.bGrey)
    {
        if (h.ucDepth != 8)
            return false;
        h.kFormat = NiPixelFormat::RGB24;
    }
    else
    {
        if (h.ucDepth != 15 && h.ucDepth != 16 && h.ucDepth != 24 && h.ucDepth != 32)
            return false;
        h.kFormat = h.ucDepth == 32 ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
    }
    return !kBytes.Failed();
}

// Unpacks five bits each of red, green and blue, red highest, and ignores bit 15. The shift leaves
// the low three bits zero, so full intensity becomes 31 << 3 = 248, not 255: 0x7C00 gives 248, 0,
// 0.
void Expand16(unsigned int uiValue, unsigned char* pucOut)
{
    pucOut[0] = static_cast<unsigned char>(((uiValue >> 10) & 0x1F) << 3);
    pucOut[1] = static_cast<unsigned char>(((uiValue >> 5) & 0x1F) << 3);
    pucOut[2] = static_cast<unsigned char>((uiValue & 0x1F) << 3);
}

// Moves the cursor past the map and stores its colours if pkEntries is given. With null the map is
// just stepped over, which is still needed because the pixels follow it.
bool ReadColourMap(NiImageBytes& kBytes, const TargaHeader& h, NiPalette::PaletteEntry* pkEntries)
{
    // Rounds up to whole bytes, so 15-bit entries take (15 + 7) / 8 = 2 bytes.
    const unsigned int uiEntryBytes = (h.ucMapEntryBits + 7) / 8;
    if (kBytes.Remaining() / uiEntryBytes < h.usMapLength)
        return false;
    const unsigned char* p = kBytes.Current();
    kBytes.Skip(static_cast<size_t>(uiEntryBytes) * h.usMapLength);
    for (unsigned int i = 0; i < h.usMapLength; ++i, p += uiEntryBytes)
    {
        unsigned char aucRgba[4] = {0, 0, 0, 255};
        switch (uiEntryBytes)
        {
            case 1: aucRgba[0] = aucRgba[1] = aucRgba[2] = p[0]; break;
            case 2: Expand16(p[0] | (p[1] << 8), aucRgba); break;
            // Targa stores blue first, so red and blue change places here and in PutPixel.
            case 3:
                aucRgba[0] = p[2];
                aucRgba[1] = p[1];
                aucRgba[2] = p[0];
                break;
            default:
                aucRgba[0] = p[2];
                aucRgba[1] = p[1];
                aucRgba[2] = p[0];
                aucRgba[3] = p[3];
                break;
        }
        if (pkEntries && i < NiPalette::ENTRIES)
        {
            pkEntries[i].m_ucRed = aucRgba[0];
            pkEntries[i].m_ucGreen = aucRgba[1];
            pkEntries[i].m_ucBlue = aucRgba[2];
            pkEntries[i].m_ucAlpha = aucRgba[3];
        }
    }
    return true;
}

// Turns one file pixel into output bytes; false for an index before the map's first entry.
inline bool PutPixel(const TargaHeader& h, const unsigned char* p, unsigned char* pucOut)
{
    if (h.bColourMapped)
    {
        // File indices count from usMapFirst while the palette starts at 0. With a first entry of
        // 16, index 20 becomes 4 and index 10 is refused.
        if (p[0] < h.usMapFirst)
            return false;
        pucOut[0] = static_cast<unsigned char>(p[0] - h.usMapFirst);
    }
    else if (h.bGrey)
    {
        pucOut[0] = pucOut[1] = pucOut[2] = p[0];
    }
    else if (h.ucDepth <= 16)
    {
        Expand16(p[0] | (p[1] << 8), pucOut);
    }
    else
    {
        pucOut[0] = p[2];
        pucOut[1] = p[1];
        pucOut[2] = p[0];
        if (h.ucDepth == 32)
            pucOut[3] = p[3];
    }
    return true;
}
} // namespace

bool NiTargaFileReader::CanRead(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".tga") || ExtensionIs(pcExtension, ".targa");
}

bool NiTargaFileReader::ReadHeaderBytes(NiImageBytes& kBytes, unsigned int& uiWidth, unsigned int& uiHeight,
                                        NiPixelFormat& kFormat, bool& bMipmap)
{
    TargaHeader h;
    if (!ReadTargaHeader(kBytes, h))
        return false;
    uiWidth = h.usWidth;
    uiHeight = h.usHeight;
    kFormat = h.kFormat;
    bMipmap = false;
    return true;
}

NiPixelData* NiTargaFileReader::ReadBytes(NiImageBytes& kBytes, NiPixelData* pkReuse)
{
    TargaHeader h;
    if (!ReadTargaHeader(kBytes, h))
        return nullptr;

    NiPalette::PaletteEntry akEntries[NiPalette::ENTRIES];
    if (h.ucMapType != 0 && !ReadColourMap(kBytes, h, h.bColourMapped ? akEntries : nullptr))
        return nullptr;

    const unsigned int uiIn = (h.ucDepth + 7) / 8;
    const unsigned int uiOut = h.kFormat.GetBitsPerPixel() / 8;
    // Widened before multiplying, so the product is not computed in int, which two large 16-bit
    // sizes could overflow.
    const size_t uiPixels = static_cast<size_t>(h.usWidth) * h.usHeight;
    // The fewest bytes that can hold the pixels: raw values, or packets of up to 128 pixels.
    const size_t uiLeast = h.bRunLength ? (uiPixels + 127) / 128 * (1 + uiIn) : uiPixels * uiIn;
    // Refuses a short file before the output buffer is allocated. For 300 run-length pixels of 3
    // bytes the least is 3 packets x 4 bytes = 12. For raw data this one test covers the whole
    // loop below, which does no further bounds checks.
    if (kBytes.Remaining() < uiLeast)
        return nullptr;
    std::vector<unsigned char> kOut(uiPixels * uiOut);
    unsigned char* pucOut = kOut.data();

    if (!h.bRunLength)
    {
        const unsigned char* p = kBytes.Current();
        for (size_t i = 0; i < uiPixels; ++i, p += uiIn, pucOut += uiOut)
        {
            if (!PutPixel(h, p, pucOut))
                return nullptr;
        }
    }
    else
    {
        size_t uiDone = 0;
        while (uiDone < uiPixels)
        {
            const unsigned char ucPacket = kBytes.U8();
            // The low seven bits hold the count less one and the top bit marks a repeat: 0x83
            // repeats one pixel 4 times, 0x02 is followed by 3 separate pixels. A packet reaching
            // past the last pixel is refused, as it would write beyond kOut.
            const size_t uiCount = (ucPacket & 0x7F) + 1u;
            if (kBytes.Failed() || uiCount > uiPixels - uiDone)
                return nullptr;
            if (ucPacket & 0x80)
            {
                if (kBytes.Remaining() < uiIn)
                    return nullptr;
                const unsigned char* p = kBytes.Current();
                kBytes.Skip(uiIn);
                if (!PutPixel(h, p, pucOut))
                    return nullptr;
                // The pixel is converted once and its output bytes are copied for the rest of the
                // run.
                for (size_t i = 1; i < uiCount; ++i)
                    memcpy(pucOut + i * uiOut, pucOut, uiOut);
            }
            else
            {
                if (kBytes.Remaining() / uiIn < uiCount)
                    return nullptr;
                const unsigned char* p = kBytes.Current();
                kBytes.Skip(uiIn * uiCount);
                for (size_t i = 0; i < uiCount; ++i, p += uiIn)
                {
                    if (!PutPixel(h, p, pucOut + i * uiOut))
                        return nullptr;
                }
            }
            pucOut += uiCount * uiOut;
            uiDone += uiCount;
        }
    }

    NiPixelData* pkPixels = TakeOrCreate(pkReuse, h.usWidth, h.usHeight, h.kFormat, 1, false);
    // File rows run bottom to top unless descriptor bit 5 is set.
    const size_t uiRow = static_cast<size_t>(h.usWidth) * uiOut;
    const bool bTopFirst = (h.ucDescriptor & 0x20) != 0;
    unsigned char* pucLevel = pkPixels->GetPixels();
    for (unsigned int y = 0; y < h.usHeight; ++y)
    {
        // For a height of 4 stored bottom first, output row 0 comes from file row 3.
        const unsigned int uiFrom = bTopFirst ? y : h.usHeight - 1 - y;
        memcpy(pucLevel + y * uiRow, kOut.data() + uiFrom * uiRow, uiRow);
    }
    if (h.bColourMapped)
    {
        NiPalette* pkPalette = new NiPalette(h.ucMapEntryBits == 32, akEntries);
        pkPixels->SetPalette(pkPalette);
    }
    return pkPixels;
}
