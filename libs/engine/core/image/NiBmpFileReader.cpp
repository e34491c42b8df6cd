/*
 * Turns Windows bitmap bytes into pixel data with the top row first and red before blue. Both the
 * header query and the full read go through ReadBmpHeader, which consumes the 54 header bytes and
 * refuses depths and sizes the pixel loop has no case for. ReadBytes relies on those checks: it
 * takes the palette, steps to the pixels, makes sure all rows are present and only then obtains
 * the output object.
 */
#include "libs/engine/core/image/NiBmpFileReader.h"

#include "libs/engine/core/image/NiImageBytes.h"

#include <cstring>

namespace
{
struct BmpHeader
{
    unsigned int uiPixelOffset;
    unsigned int uiWidth, uiHeight;
    bool bTopFirst;
    unsigned int uiBits;
    unsigned int uiColours;
    NiPixelFormat kFormat;
};

bool ReadBmpHeader(NiImageBytes& kBytes, BmpHeader& h)
{
    if (kBytes.U16() != 0x4D42)
        return false;
    kBytes.U32();
    kBytes.U32();
    h.uiPixelOffset = kBytes.U32();
    const unsigned int uiInfoSize = kBytes.U32();
    const int iWidth = static_cast<int>(kBytes.U32());
    const int iHeight = static_cast<int>(kBytes.U32());
    kBytes.U16();
    h.uiBits = kBytes.U16();
    const unsigned int uiCompression = kBytes.U32();
    kBytes.U32();
    kBytes.U32();
    kBytes.U32();
    h.uiColours = kBytes.U32();
    kBytes.U32();
    if (kBytes.Failed() || uiInfoSize < 40)
        return false;
    // Only plain pixel rows: run-length and embedded images are refused.
    if (uiCompression != 0 && uiCompression != 3)
        return false;
    // The most negative int has no positive counterpart, so it is refused before the sign change
    // below.
    if (iWidth <= 0 || iHeight == 0 || iHeight == -2147483647 - 1)
        return false;
    h.uiWidth = static_cast<unsigned int>(iWidth);
    h.bTopFirst = iHeight < 0;
    h.uiHeight = static_cast<unsigned int>(iHeight < 0 ? -iHeight : iHeight);
    if (!NiImageFileReader::SizeIsSane(h.uiWidth, h.uiHeight))
        return false;
    switch (h.uiBits)
    {
        case 4:
        case 8: h.kFormat = NiPixelFormat::PAL8; break;
        case 24: h.kFormat = NiPixelFormat::RGB24; break;
        case 32: h.kFormat = NiPixelFormat::RGBA32; break;
        default: return false;
    }
    // A count of 0 stands for the full palette of the depth: 16 entries for 4 bits, 256 for 8. The
    // limit that follows keeps the fill loop in ReadBytes inside its fixed array.
    if (h.uiColours == 0 && h.uiBits <= 8)
        h.uiColours = 1u << h.uiBits;
    return h.uiColours <= NiPalette::ENTRIES;
}
} // namespace

bool NiBmpFileReader::CanRead(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".bmp");
}

bool NiBmpFileReader::ReadHeaderBytes(NiImageBytes& kBytes, unsigned int& uiWidth, unsigned int& uiHeight,
                                      NiPixelFormat& kFormat, bool& bMipmap)
{
    BmpHeader h;
    if (!ReadBmpHeader(kBytes, h))
        return false;
    uiWidth = h.uiWidth;
    uiHeight = h.uiHeight;
    kFormat = h.kFormat;
    bMipmap = false;
    return true;
}

NiPixelData* NiBmpFileReader::ReadBytes(NiImageBytes& kBytes, NiPixelData* pkReuse)
{
    BmpHeader h;
    if (!ReadBmpHeader(kBytes, h))
        return nullptr;

    NiPalette::PaletteEntry akEntries[NiPalette::ENTRIES];
    const unsigned int uiPaletteBytes = h.uiColours * 4;
    if (kBytes.Remaining() < uiPaletteBytes)
        return nullptr;
    for (unsigned int i = 0; i < h.uiColours; ++i)
    {
        const unsigned char* p = kBytes.Current() + i * 4;
        akEntries[i].m_ucRed = p[2];
        akEntries[i].m_ucGreen = p[1];
        akEntries[i].m_ucBlue = p[0];
        akEntries[i].m_ucAlpha = 255;
    }
    kBytes.Skip(uiPaletteBytes);
    // The headers and palette are already consumed, so only a larger offset leaves a gap to step
    // over.
    if (h.uiPixelOffset > 54 + uiPaletteBytes && !kBytes.Skip(h.uiPixelOffset - 54 - uiPaletteBytes))
        return nullptr;

    // Rows are padded to 4 bytes: 3 pixels of 24 bits make 72 bits, stored in 12 bytes. Dividing
    // the remaining bytes by the row size avoids a product that could overflow.
    const size_t uiRowBytes = ((static_cast<size_t>(h.uiWidth) * h.uiBits + 31) / 32) * 4;
    if (kBytes.Remaining() / uiRowBytes < h.uiHeight)
        return nullptr;

    NiPixelData* pkPixels = TakeOrCreate(pkReuse, h.uiWidth, h.uiHeight, h.kFormat, 1, false);
    const unsigned int uiOut = h.kFormat.GetBitsPerPixel() / 8;
    unsigned char* pucLevel = pkPixels->GetPixels();
    for (unsigned int y = 0; y < h.uiHeight; ++y)
    {
        const unsigned char* pucRow = kBytes.Current() + y * uiRowBytes;
        // With 4 bottom-up rows, file row 0 lands in output row 3; output rows carry no padding.
        unsigned char* pucOut =
            pucLevel + static_cast<size_t>(h.bTopFirst ? y : h.uiHeight - 1 - y) * h.uiWidth * uiOut;
        if (h.uiBits == 4)
        {
            // The high nibble is the left pixel: 0x2F gives indices 2 and 15.
            for (unsigned int x = 0; x < h.uiWidth; ++x)
                pucOut[x] = (x & 1) ? (pucRow[x >> 1] & 0x0F) : (pucRow[x >> 1] >> 4);
        }
        else if (h.uiBits == 8)
        {
            memcpy(pucOut, pucRow, h.uiWidth);
        }
        else
        {
            // File and output pixels are equally wide here, so uiOut steps both pointers while red
            // and blue swap places.
            for (unsigned int x = 0; x < h.uiWidth; ++x, pucRow += uiOut, pucOut += uiOut)
            {
                pucOut[0] = pucRow[2];
                pucOut[1] = pucRow[1];
                pucOut[2] = pucRow[0];
                if (uiOut == 4)
                    pucOut[3] = pucRow[3];
            }
        }
    }
    if (h.uiBits <= 8)
        pkPixels->SetPalette(new NiPalette(false, akEntries));
    return pkPixels;
}
