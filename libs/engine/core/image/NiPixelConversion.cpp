/*
 * Converts pixel data between formats level by level, builds mipmap chains and derives bump maps
 * from heights. HasRoutine decides which pairs are allowed, and ConvertLevels consults it before
 * it writes. A level is copied as bytes when the formats match or both are palettised; otherwise
 * ConvertLevel unpacks each pixel to byte channels and packs them again by the masks that Describe
 * extracts. GenerateMipmaps fills level 0 through ConvertLevels and then averages each level from
 * the one above.
 */
#include "libs/engine/core/image/NiPixelConversion.h"

#include <cstring>

namespace
{
// Channel layout unpacked from a format; for colour formats index 0 to 3 is red, green, blue and
// alpha. aucLoss is the number of low bits a byte loses in the channel.
struct ChannelDesc
{
    unsigned int auiMask[4];
    unsigned char aucShift[4];
    unsigned char aucLoss[4];
    unsigned int uiBytes;
};

ChannelDesc Describe(const NiPixelFormat& kFormat)
{
    ChannelDesc k;
    for (unsigned int i = 0; i < 4; ++i)
    {
        k.auiMask[i] = kFormat.GetMask(i);
        // Shifts are packed 5 bits per channel, widths 6 bits per channel from bit 8 up, so
        // channel 2 has its shift at bit 10 and its width at bit 20.
        k.aucShift[i] = static_cast<unsigned char>((kFormat.GetShifts() >> (5 * i)) & 0x1F);
        const unsigned int uiWidth = (kFormat.GetDescriptor() >> (8 + 6 * i)) & 0x3F;
        // A 5-bit channel loses 3 bits; an absent one has width 0 and loses all 8, which makes
        // Narrow give 0.
        k.aucLoss[i] = static_cast<unsigned char>(uiWidth < 8 ? 8 - uiWidth : 0);
    }
    k.uiBytes = kFormat.GetBitsPerPixel() / 8;
    return k;
}

inline unsigned int Narrow(const ChannelDesc& k, unsigned int i, unsigned int v)
{
    // With loss 3, shift 10 and mask 0x7C00, a byte of 200 becomes 25 and is stored as 0x6400.
    return ((v >> k.aucLoss[i]) << k.aucShift[i]) & k.auiMask[i];
}

inline unsigned int Widen(const ChannelDesc& k, unsigned int i, unsigned int uiPixel)
{
    if (k.auiMask[i] == 0)
        return 255;
    // The lost low bits come back as zeros, not as copies of the high ones: 255 through a 5-bit
    // channel returns as 248.
    return (((uiPixel & k.auiMask[i]) >> k.aucShift[i]) << k.aucLoss[i]) & 0xFF;
}

inline unsigned int Load(const unsigned char* p, unsigned int uiBytes)
{
    unsigned int v = 0;
    // The lowest byte comes first whatever the machine's own byte order: 0x12, 0x34 load as
    // 0x3412. Store mirrors this.
    for (unsigned int i = 0; i < uiBytes; ++i)
        v |= static_cast<unsigned int>(p[i]) << (8 * i);
    return v;
}

inline void Store(unsigned char* p, unsigned int uiBytes, unsigned int v)
{
    for (unsigned int i = 0; i < uiBytes; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool IsColourKind(const NiPixelFormat& k)
{
    return k.GetFormat() == NiPixelFormat::FORMAT_RGB || k.GetFormat() == NiPixelFormat::FORMAT_RGBA;
}

bool IsBumpKind(const NiPixelFormat& k)
{
    return k.GetFormat() == NiPixelFormat::FORMAT_BUMP || k.GetFormat() == NiPixelFormat::FORMAT_BUMPLUMA;
}

bool HasBits(const NiPixelFormat& k, bool b24)
{
    const unsigned int uiBits = k.GetBitsPerPixel();
    return uiBits == 16 || uiBits == 32 || (b24 && uiBits == 24);
}

// A 24-bit destination must be one of the two byte orders.
bool ByteOrder24(const NiPixelFormat& k)
{
    return k.GetMask(1) == 0xFF00 && ((k.GetMask(0) == 0xFF && k.GetMask(2) == 0xFF0000) ||
                                      (k.GetMask(0) == 0xFF0000 && k.GetMask(2) == 0xFF));
}

bool Is1555(const NiPixelFormat& k)
{
    return k == NiPixelFormat::RGBA16 || k == NiPixelFormat::BGRA16;
}

void CopyPalette(NiPixelData& kDest, const NiPalette& kSource, bool bOpaque)
{
    NiPalette* pkPalette = kDest.GetPalette();
    if (pkPalette)
        *pkPalette = kSource;
    else
        kDest.SetPalette(pkPalette = new NiPalette(kSource));
    if (bOpaque)
    {
        for (unsigned int i = 0; i < NiPalette::ENTRIES; ++i)
            pkPalette->GetEntries()[i].m_ucAlpha = 255;
    }
    pkPalette->SetAlpha(kDest.GetPixelFormat().GetFormat() == NiPixelFormat::FORMAT_PALALPHA);
}

void ConvertLevel(NiPixelData& kDest, const NiPixelData& kSource, unsigned int uiLevel)
{
    const NiPixelFormat& kSrcFormat = kSource.GetPixelFormat();
    const ChannelDesc kS = Describe(kSrcFormat);
    const ChannelDesc kD = Describe(kDest.GetPixelFormat());
    const unsigned char* pucIn = kSource.GetPixels() + kSource.GetOffset(uiLevel);
    unsigned char* pucOut = kDest.GetPixels() + kDest.GetOffset(uiLevel);
    const size_t uiPixels = static_cast<size_t>(kDest.GetWidth(uiLevel)) * kDest.GetHeight(uiLevel);

    if (kSrcFormat.IsPalettized())
    {
        const NiPalette::PaletteEntry* pkEntries = kSource.GetPalette()->GetEntries();
        const bool bAlpha = kSrcFormat.GetFormat() == NiPixelFormat::FORMAT_PALALPHA;
        // Each palette entry is packed once up front, so a pixel costs only a lookup. When the
        // format has no alpha, the entry's stored alpha is ignored and 255 used.
        unsigned int auiTable[NiPalette::ENTRIES];
        for (unsigned int i = 0; i < NiPalette::ENTRIES; ++i)
        {
            auiTable[i] = Narrow(kD, 0, pkEntries[i].m_ucRed) | Narrow(kD, 1, pkEntries[i].m_ucGreen) |
                          Narrow(kD, 2, pkEntries[i].m_ucBlue) |
                          Narrow(kD, 3, bAlpha ? pkEntries[i].m_ucAlpha : 255);
        }
        for (size_t i = 0; i < uiPixels; ++i, pucOut += kD.uiBytes)
            Store(pucOut, kD.uiBytes, auiTable[pucIn[i]]);
        return;
    }
    for (size_t i = 0; i < uiPixels; ++i, pucIn += kS.uiBytes, pucOut += kD.uiBytes)
    {
        const unsigned int uiPixel = Load(pucIn, kS.uiBytes);
        unsigned int uiOut = 0;
        for (unsigned int c = 0; c < 4; ++c)
            uiOut |= Narrow(kD, c, Widen(kS, c, uiPixel));
        Store(pucOut, kD.uiBytes, uiOut);
    }
}

// Box-filters a level from the one above, which must already be filled, so uiLevel starts at 1.
// Each byte is averaged alone, which suits only formats with one byte per channel. Sums are cut,
// not rounded: 10, 11, 11, 11 give 43 >> 2 = 10.
void AverageLevel(NiPixelData& kData, unsigned int uiLevel)
{
    const unsigned int uiBytes = kData.GetPixelStride();
    const unsigned int uiUpperWidth = kData.GetWidth(uiLevel - 1);
    const unsigned int uiUpperHeight = kData.GetHeight(uiLevel - 1);
    const unsigned char* pucUp = kData.GetPixels() + kData.GetOffset(uiLevel - 1);
    unsigned char* pucOut = kData.GetPixels() + kData.GetOffset(uiLevel);
    const unsigned int uiWidth = kData.GetWidth(uiLevel);
    const unsigned int uiHeight = kData.GetHeight(uiLevel);
    const size_t uiRow = static_cast<size_t>(uiUpperWidth) * uiBytes;
    for (unsigned int y = 0; y < uiHeight; ++y)
    {
        for (unsigned int x = 0; x < uiWidth; ++x, pucOut += uiBytes)
        {
            // An upper level one pixel wide has no right neighbour, and the 2 x 2 form would read
            // past the row. Only two rows are averaged then; the height-1 case below mirrors it.
            if (uiUpperWidth == 1)
            {
                const unsigned char* a = pucUp + (2 * y) * uiRow;
                const unsigned char* b = (2 * y + 1 < uiUpperHeight) ? a + uiRow : a;
                for (unsigned int c = 0; c < uiBytes; ++c)
                    pucOut[c] = static_cast<unsigned char>((a[c] + b[c]) >> 1);
            }
            else if (uiUpperHeight == 1)
            {
                const unsigned char* a = pucUp + (2 * x) * uiBytes;
                const unsigned char* b = (2 * x + 1 < uiUpperWidth) ? a + uiBytes : a;
                for (unsigned int c = 0; c < uiBytes; ++c)
                    pucOut[c] = static_cast<unsigned char>((a[c] + b[c]) >> 1);
            }
            else
            {
                // On an odd side the last upper row or column is left out: from 5 columns, a level
                // 2 wide reads 0 to 3.
                const unsigned char* a = pucUp + (2 * y) * uiRow + (2 * x) * uiBytes;
                const unsigned char* b = a + uiBytes;
                const unsigned char* d = a + uiRow;
                const unsigned char* e = d + uiBytes;
                for (unsigned int c = 0; c < uiBytes; ++c)
                    pucOut[c] = static_cast<unsigned char>((a[c] + b[c] + d[c] + e[c]) >> 2);
            }
        }
    }
}
} // namespace

bool NiPixelConversion::HasRoutine(const NiPixelFormat& kSource, const NiPixelFormat& kDest)
{
    // Must come first: equal formats are plain copies, so compressed data passes here though it is
    // refused below.
    if (kSource == kDest)
        return true;
    if (kDest.IsCompressed() || kSource.IsCompressed())
        return false;
    if (kDest.GetBitsPerPixel() == 24 && !ByteOrder24(kDest))
        return false;
    // A palettised source may go to a palette or to colour, but no colour source reaches a
    // palettised destination, as nothing here builds a palette.
    if (kSource.IsPalettized())
        return kDest.IsPalettized() || (IsColourKind(kDest) && HasBits(kDest, true));
    if (kSource == NiPixelFormat::RGB24 || kSource == NiPixelFormat::RGBA32)
        return IsColourKind(kDest) && HasBits(kDest, true);
    if (kSource == NiPixelFormat::BUMP16 || kSource == NiPixelFormat::BUMPLUMA32)
        return IsBumpKind(kDest) && HasBits(kDest, false);
    if (Is1555(kSource) && Is1555(kDest))
        return true;
    // Other colour layouts reach only these two; going on to a further 16-bit layout takes a
    // second conversion, for example from RGBA32.
    if (IsColourKind(kSource) && HasBits(kSource, true))
        return kDest == NiPixelFormat::RGB24 || kDest == NiPixelFormat::RGBA32;
    return false;
}

bool NiPixelConversion::ConvertLevels(NiPixelData& kDest, const NiPixelData& kSource, int iLevel)
{
    const NiPixelFormat& kSrcFormat = kSource.GetPixelFormat();
    const NiPixelFormat& kDstFormat = kDest.GetPixelFormat();
    if (kDest.GetWidth(0) != kSource.GetWidth(0) || kDest.GetHeight(0) != kSource.GetHeight(0))
        return false;
    if (!HasRoutine(kSrcFormat, kDstFormat))
        return false;
    // ConvertLevel reads the palette without a test, so a source lacking one must stop here.
    if (kSrcFormat.IsPalettized() && !kSource.GetPalette())
        return false;
    unsigned int uiFirst, uiEnd;
    if (iLevel < 0)
    {
        if (kSource.GetNumMipmapLevels() < kDest.GetNumMipmapLevels())
            return false;
        uiFirst = 0;
        uiEnd = kDest.GetNumMipmapLevels();
    }
    else
    {
        uiFirst = static_cast<unsigned int>(iLevel);
        if (uiFirst >= kSource.GetNumMipmapLevels() || uiFirst >= kDest.GetNumMipmapLevels())
            return false;
        uiEnd = uiFirst + 1;
    }
    const bool bCopy = kSrcFormat == kDstFormat;
    for (unsigned int i = uiFirst; i < uiEnd; ++i)
    {
        // Between palettised formats the pixels are indices and stay as they are; only the palette
        // may differ, and CopyPalette handles it after the loop.
        if (bCopy || (kSrcFormat.IsPalettized() && kDstFormat.IsPalettized()))
            memcpy(kDest.GetPixels() + kDest.GetOffset(i), kSource.GetPixels() + kSource.GetOffset(i),
                   kDest.GetSizeInBytes(i));
        else
            ConvertLevel(kDest, kSource, i);
    }
    // Palettised to palettised with alpha: the copied entries become opaque.
    if (kDstFormat.IsPalettized() && kSource.GetPalette())
        CopyPalette(kDest, *kSource.GetPalette(),
                    !bCopy && kSrcFormat.GetFormat() == NiPixelFormat::FORMAT_PAL);
    return true;
}

NiPixelData* NiPixelConversion::GenerateMipmaps(const NiPixelData& kSource, NiPixelData* pkReuse)
{
    const NiPixelFormat& kSrcFormat = kSource.GetPixelFormat();
    NiPixelFormat kWork;
    // The chain is averaged in a byte-per-channel format, since averaging palette indices would
    // give unrelated colours.
    if (kSrcFormat == NiPixelFormat::PAL8 || kSrcFormat == NiPixelFormat::RGB24)
        kWork = NiPixelFormat::RGB24;
    else if (kSrcFormat == NiPixelFormat::PALA8 || kSrcFormat == NiPixelFormat::RGBA32)
        kWork = NiPixelFormat::RGBA32;
    else
        return nullptr;

    NiPixelData* pkTarget = pkReuse;
    if (!pkTarget || pkTarget->GetPixelFormat() != kWork || pkTarget->GetNumMipmapLevels() < 2 ||
        pkTarget->GetWidth(0) != kSource.GetWidth(0) || pkTarget->GetHeight(0) != kSource.GetHeight(0))
        pkTarget = new NiPixelData(kSource.GetWidth(0), kSource.GetHeight(0), kWork, 0);
    // The source itself may be passed as pkReuse; level 0 is then already in place. ConvertLevels
    // can fail on a palettised source without a palette, and only a target made here is deleted,
    // since a reused one is the caller's.
    if (pkTarget != &kSource && !ConvertLevels(*pkTarget, kSource, 0))
    {
        if (pkTarget != pkReuse)
            delete pkTarget;
        return nullptr;
    }
    for (unsigned int i = 1; i < pkTarget->GetNumMipmapLevels(); ++i)
        AverageLevel(*pkTarget, i);
    return pkTarget;
}

// Each level is derived from the source's own level, not averaged from the one above. kDest
// matters only for RGB24 sources; RGBA32 gives BUMPLUMA32 whatever is asked.
NiPixelData* NiPixelConversion::GenerateBumpMap(const NiPixelData& kSource, const NiPixelFormat& kDest)
{
    const NiPixelFormat& kSrcFormat = kSource.GetPixelFormat();
    NiPixelFormat kResult;
    const bool bAlpha = kSrcFormat == NiPixelFormat::RGBA32;
    if (bAlpha)
        kResult = NiPixelFormat::BUMPLUMA32;
    else if (kSrcFormat == NiPixelFormat::RGB24)
        kResult = kDest == NiPixelFormat::BUMPLUMA32 ? NiPixelFormat::BUMPLUMA32 : NiPixelFormat::BUMP16;
    else
        return nullptr;

    const unsigned int uiLevels = kSource.GetNumMipmapLevels();
    NiPixelData* pkBump = new NiPixelData(kSource.GetWidth(0), kSource.GetHeight(0), kResult, uiLevels);
    const unsigned int uiIn = kSource.GetPixelStride();
    const unsigned int uiOut = pkBump->GetPixelStride();
    for (unsigned int l = 0; l < uiLevels; ++l)
    {
        const unsigned int w = kSource.GetWidth(l);
        const unsigned int h = kSource.GetHeight(l);
        const unsigned char* pucIn = kSource.GetPixels() + kSource.GetOffset(l);
        unsigned char* pucOut = pkBump->GetPixels() + pkBump->GetOffset(l);
        for (unsigned int y = 0; y < h; ++y)
        {
            for (unsigned int x = 0; x < w; ++x)
            {
                const unsigned char* p = pucIn + (static_cast<size_t>(y) * w + x) * uiIn;
                unsigned char* q = pucOut + (static_cast<size_t>(y) * w + x) * uiOut;
                const unsigned char ucHeight = p[0];
                unsigned char ucDu = 0, ucDv = 0;
                // Slopes are forward differences, backward at the last column, wrapped into a
                // byte: heights 10, 14, 11 give 4, 253 (-3), 253. A side of one pixel keeps slope
                // 0. The int cast is needed because negating the unsigned stride would give a huge
                // positive index.
                if (w > 1)
                    ucDu = x + 1 < w ? static_cast<unsigned char>(p[uiIn] - ucHeight)
                                     : static_cast<unsigned char>(ucHeight - p[-static_cast<int>(uiIn)]);
                if (h > 1)
                {
                    const size_t uiRow = static_cast<size_t>(w) * uiIn;
                    ucDv = y + 1 < h ? static_cast<unsigned char>(p[uiRow] - ucHeight)
                                     : static_cast<unsigned char>(ucHeight - *(p - uiRow));
                }
                q[0] = ucDu;
                q[1] = ucDv;
                // Only the 4-byte format has room for two more values: the source alpha, or 255
                // without one, and the height itself.
                if (uiOut == 4)
                {
                    q[2] = bAlpha ? p[3] : 255;
                    q[3] = ucHeight;
                }
            }
        }
    }
    return pkBump;
}
