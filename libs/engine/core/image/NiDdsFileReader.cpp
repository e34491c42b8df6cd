/*
 * Reads DXT surfaces by copying their blocks straight into pixel data of the same format.
 * ReadDdsHeader consumes the 128 header bytes, accepts only the three DXT codes and settles the
 * level count; both public reads depend on it. ReadBytes then reuses or creates an object whose
 * total size decides how many bytes are taken from the file.
 */
#include "libs/engine/core/image/NiDdsFileReader.h"

#include "libs/engine/core/image/NiImageBytes.h"

namespace
{
struct DdsHeader
{
    unsigned int uiWidth, uiHeight, uiLevels;
    bool bMipmap;
    NiPixelFormat kFormat;
};

// Packs the first letter into the lowest byte, the order in which U32 reads the code from the
// file. The casts keep a negative char from spreading its sign bits over the others.
unsigned int FourCC(char a, char b, char c, char d)
{
    return static_cast<unsigned char>(a) | (static_cast<unsigned char>(b) << 8) |
           (static_cast<unsigned char>(c) << 16) |
           (static_cast<unsigned int>(static_cast<unsigned char>(d)) << 24);
}

bool ReadDdsHeader(NiImageBytes& kBytes, DdsHeader& h)
{
    if (kBytes.U32() != 0x20534444)
        return false;
    kBytes.U32();
    const unsigned int uiFlags = kBytes.U32();
    h.uiHeight = kBytes.U32();
    h.uiWidth = kBytes.U32();
    kBytes.U32();
    const unsigned int uiDepth = kBytes.U32();
    const unsigned int uiMipCount = kBytes.U32();
    kBytes.Skip(44);
    kBytes.U32();
    const unsigned int uiFormatFlags = kBytes.U32();
    const unsigned int uiCode = kBytes.U32();
    kBytes.Skip(20);
    const unsigned int uiCaps1 = kBytes.U32();
    const unsigned int uiCaps2 = kBytes.U32();
    kBytes.Skip(12);
    // Reads past the end yield 0 and leave the cursor failed, so one test here covers all the
    // fields above.
    if (kBytes.Failed())
        return false;
    if ((uiFlags & 0x81007) != 0x81007 || ((uiFlags & 0x20) && uiDepth != 0) || !(uiFormatFlags & 0x4))
        return false;
    if (uiCode == FourCC('D', 'X', 'T', '1'))
        h.kFormat = NiPixelFormat(NiPixelFormat::FORMAT_DXT1);
    else if (uiCode == FourCC('D', 'X', 'T', '3'))
        h.kFormat = NiPixelFormat(NiPixelFormat::FORMAT_DXT3);
    else if (uiCode == FourCC('D', 'X', 'T', '5'))
        h.kFormat = NiPixelFormat(NiPixelFormat::FORMAT_DXT5);
    else
        return false;
    if ((uiCaps1 & 0x102) || (uiCaps2 & 0x200))
        return false;
    if (!NiImageFileReader::SizeIsSane(h.uiWidth, h.uiHeight))
        return false;
    h.uiLevels = 1;
    h.bMipmap = false;
    // Both bits must be set before the stored level count is used; otherwise the image has one
    // level. A 256 x 64 image allows 9 levels, from 256 down to 1.
    if ((uiCaps1 & 0x400008) == 0x400008)
    {
        // No more levels than the larger side allows (0: the whole chain).
        unsigned int uiChain = 1;
        for (unsigned int uiSide = h.uiWidth > h.uiHeight ? h.uiWidth : h.uiHeight; uiSide > 1; uiSide >>= 1)
            ++uiChain;
        if (uiMipCount > uiChain)
            return false;
        h.uiLevels = uiMipCount;
        h.bMipmap = uiMipCount != 1;
    }
    return true;
}
} // namespace

bool NiDdsFileReader::CanRead(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".dds");
}

bool NiDdsFileReader::ReadHeaderBytes(NiImageBytes& kBytes, unsigned int& uiWidth, unsigned int& uiHeight,
                                      NiPixelFormat& kFormat, bool& bMipmap)
{
    DdsHeader h;
    if (!ReadDdsHeader(kBytes, h))
        return false;
    uiWidth = h.uiWidth;
    uiHeight = h.uiHeight;
    kFormat = h.kFormat;
    bMipmap = h.bMipmap;
    return true;
}

NiPixelData* NiDdsFileReader::ReadBytes(NiImageBytes& kBytes, NiPixelData* pkReuse)
{
    DdsHeader h;
    if (!ReadDdsHeader(kBytes, h))
        return nullptr;
    // The blocks of every level, level 0 first, exactly as pixel data lays them out; level 0
    // must be in the file before anything is made.
    unsigned int uiLevel0 = 0;
    if (!NiPixelData::ComputeLevelSize(h.kFormat, h.uiWidth, h.uiHeight, uiLevel0) ||
        kBytes.Remaining() < uiLevel0)
        return nullptr;
    NiPixelData* pkPixels = pkReuse;
    // Reuse needs the same size and format, and the same level count unless the header left it at
    // 0.
    if (!pkPixels || pkPixels->GetWidth(0) != h.uiWidth || pkPixels->GetHeight(0) != h.uiHeight ||
        pkPixels->GetPixelFormat() != h.kFormat ||
        (h.uiLevels != 0 && pkPixels->GetNumMipmapLevels() != h.uiLevels))
        pkPixels = new NiPixelData(h.uiWidth, h.uiHeight, h.kFormat, h.uiLevels);
    // The read is all or nothing, so a file lacking its smaller levels fails too. Only an object
    // made here is deleted; a reuse object stays the caller's, with its pixels untouched.
    if (!kBytes.Read(pkPixels->GetPixels(), pkPixels->GetTotalSizeInBytes()))
    {
        if (pkPixels != pkReuse)
            delete pkPixels;
        return nullptr;
    }
    return pkPixels;
}
