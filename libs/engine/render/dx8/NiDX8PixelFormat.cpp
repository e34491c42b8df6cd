/*
 * Translates between the engine's pixel format descriptions and Direct3D format codes, and picks
 * the texture format that best meets a texture's preferences. The choice runs over a table of
 * format pointers indexed in the order of kTableCandidates, where a null entry means the format is
 * not available. The preference lists in FindClosest hold indices into that same order, so the two
 * must change together. The remaining functions answer questions about a bare format code: its
 * name, its size in bits and whether it has stencil bits.
 */
#include "libs/engine/render/dx8/NiDX8PixelFormat.h"

#include "libs/engine/core/render/NiTexture.h"
#include "libs/engine/render/dx8/NiDX8Api.h"
#include "libs/foundation/platform/PlatformProcess.h"

using namespace NiD3D;

namespace
{
// Each round clears the lowest set bit, so the loop runs once per set bit: 0x07E0 takes six rounds
// and gives 6.
unsigned int BitCount(unsigned int uiMask)
{
    unsigned int uiCount = 0;
    for (; uiMask; uiMask &= uiMask - 1)
        ++uiCount;
    return uiCount;
}

struct FormatName
{
    unsigned int m_uiFormat;
    const char* m_pcName;
};

const FormatName kFormatNames[] = {
    {FMT_UNKNOWN, "D3DFMT_UNKNOWN"},
    {FMT_R8G8B8, "D3DFMT_R8G8B8"},
    {FMT_A8R8G8B8, "D3DFMT_A8R8G8B8"},
    {FMT_X8R8G8B8, "D3DFMT_X8R8G8B8"},
    {FMT_R5G6B5, "D3DFMT_R5G6B5"},
    {FMT_X1R5G5B5, "D3DFMT_X1R5G5B5"},
    {FMT_A1R5G5B5, "D3DFMT_A1R5G5B5"},
    {FMT_A4R4G4B4, "D3DFMT_A4R4G4B4"},
    {FMT_R3G3B2, "D3DFMT_R3G3B2"},
    {FMT_A8, "D3DFMT_A8"},
    {FMT_A8R3G3B2, "D3DFMT_A8R3G3B2"},
    {FMT_X4R4G4B4, "D3DFMT_X4R4G4B4"},
    {FMT_A8P8, "D3DFMT_A8P8"},
    {FMT_P8, "D3DFMT_P8"},
    {FMT_L8, "D3DFMT_L8"},
    {FMT_A8L8, "D3DFMT_A8L8"},
    {FMT_A4L4, "D3DFMT_A4L4"},
    {FMT_V8U8, "D3DFMT_V8U8"},
    {FMT_L6V5U5, "D3DFMT_L6V5U5"},
    {FMT_X8L8V8U8, "D3DFMT_X8L8V8U8"},
    {FMT_Q8W8V8U8, "D3DFMT_Q8W8V8U8"},
    {FMT_V16U16, "D3DFMT_V16U16"},
    {FMT_W11V11U10, "D3DFMT_W11V11U10"},
    {FMT_D16_LOCKABLE, "D3DFMT_D16_LOCKABLE"},
    {FMT_D32, "D3DFMT_D32"},
    {FMT_D15S1, "D3DFMT_D15S1"},
    {FMT_D24S8, "D3DFMT_D24S8"},
    {FMT_D24X8, "D3DFMT_D24X8"},
    {FMT_D24X4S4, "D3DFMT_D24X4S4"},
    {FMT_D16, "D3DFMT_D16"},
    {FMT_VERTEXDATA, "D3DFMT_VERTEXDATA"},
    {FMT_INDEX16, "D3DFMT_INDEX16"},
    {FMT_INDEX32, "D3DFMT_INDEX32"},
    {FMT_DXT1, "D3DFMT_DXT1"},
    {FMT_DXT2, "D3DFMT_DXT2"},
    {FMT_DXT3, "D3DFMT_DXT3"},
    {FMT_DXT4, "D3DFMT_DXT4"},
    {FMT_DXT5, "D3DFMT_DXT5"},
    {FMT_YUY2, "D3DFMT_YUY2"},
    {FMT_UYVY, "D3DFMT_UYVY"},
};

// The position is the table index that FindClosest uses: 0 to 2 are formats without alpha, 3 to 5
// those with alpha, 8 to 10 compressed and 11 to 13 bump formats. Entries 6 and 7 have no
// candidate of their own. Reordering the list changes what the preference lists mean.
const unsigned int kTableCandidates[NiDX8PixelFormat::TEX_TABLE_SIZE] = {
    FMT_X1R5G5B5, FMT_R5G6B5, FMT_X8R8G8B8, FMT_A1R5G5B5, FMT_A4R4G4B4, FMT_A8R8G8B8, FMT_UNKNOWN,
    FMT_UNKNOWN,  FMT_DXT1,   FMT_DXT3,     FMT_DXT5,     FMT_V8U8,     FMT_L6V5U5,   FMT_X8L8V8U8};

// Walks the indices in order of preference and returns the first entry that is set, or null when
// none of them is. The result points into the caller's table, so it lives only as long as the
// entry does.
const NiDX8PixelFormat* FirstPresent(NiDX8PixelFormat* const apkTable[], const unsigned int* puiOrder,
                                     unsigned int uiCount)
{
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        if (apkTable[puiOrder[i]])
            return apkTable[puiOrder[i]];
    }
    return nullptr;
}
} // namespace

NiDX8PixelFormat::NiDX8PixelFormat()
    : m_uiTableIndex(0)
    , m_uiD3DFormat(FMT_UNKNOWN)
{
}

NiDX8PixelFormat::NiDX8PixelFormat(const NiPixelFormat& kFormat, unsigned int uiTableIndex,
                                   unsigned int uiD3DFormat)
    : NiPixelFormat(kFormat)
    , m_uiTableIndex(uiTableIndex)
    , m_uiD3DFormat(uiD3DFormat)
{
}

// Describes a format code by its channel masks and depth. The result carries table index 0
// whatever the format, so the index says nothing about a place in the table.
NiDX8PixelFormat NiDX8PixelFormat::FromD3DFormat(unsigned int uiD3DFormat)
{
    NiPixelFormat kFormat;
    switch (uiD3DFormat)
    {
        case FMT_R8G8B8:
        case FMT_X8R8G8B8: kFormat = NiPixelFormat(0x00FF0000, 0x0000FF00, 0x000000FF, 0, 32); break;
        case FMT_R5G6B5: kFormat = NiPixelFormat(0xF800, 0x07E0, 0x001F, 0, 16); break;
        case FMT_X1R5G5B5: kFormat = NiPixelFormat(0x7C00, 0x03E0, 0x001F, 0, 16); break;
        case FMT_A1R5G5B5: kFormat = NiPixelFormat(0x7C00, 0x03E0, 0x001F, 0x8000, 16); break;
        case FMT_A4R4G4B4: kFormat = NiPixelFormat(0x0F00, 0x00F0, 0x000F, 0xF000, 16); break;
        case FMT_P8: kFormat = NiPixelFormat::Palettized(false); break;
        case FMT_V8U8: kFormat = NiPixelFormat::Bump(0x00FF, 0xFF00, 0, 16); break;
        case FMT_L6V5U5: kFormat = NiPixelFormat::Bump(0x001F, 0x03E0, 0xFC00, 16); break;
        case FMT_X8L8V8U8: kFormat = NiPixelFormat::Bump(0x0000FF, 0x00FF00, 0xFF0000, 32); break;
        case FMT_DXT1: kFormat = NiPixelFormat(NiPixelFormat::FORMAT_DXT1); break;
        case FMT_DXT3: kFormat = NiPixelFormat(NiPixelFormat::FORMAT_DXT3); break;
        case FMT_DXT5: kFormat = NiPixelFormat(NiPixelFormat::FORMAT_DXT5); break;
        // Codes not listed get the 32-bit description with alpha, while the result still keeps the
        // code that was passed in.
        default: kFormat = NiPixelFormat(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 32); break;
    }
    return NiDX8PixelFormat(kFormat, 0, uiD3DFormat);
}

// Goes by the kind of format and its depth, and tells the 16-bit layouts apart by the width of the
// green channel alone. FMT_UNKNOWN means there is no match, so callers have to check for it.
unsigned int NiDX8PixelFormat::ToD3DFormat(const NiPixelFormat& kFormat)
{
    const unsigned int uiBits = kFormat.GetBitsPerPixel();
    const unsigned int uiGreen = BitCount(kFormat.GetMask(1));
    switch (kFormat.GetFormat())
    {
        case FORMAT_RGB:
            if (uiBits == 8)
                return FMT_UNKNOWN;
            // Green mask 0x07E0 has 6 bits and gives R5G6B5; 0x03E0 has 5 and gives X1R5G5B5.
            if (uiBits == 16)
                return uiGreen == 6 ? FMT_R5G6B5 : FMT_X1R5G5B5;
            return FMT_X8R8G8B8;
        case FORMAT_RGBA:
            if (uiBits == 8)
                return FMT_UNKNOWN;
            // Six green bits leave no room for alpha in 16 bits, four mean 4-4-4-4, and other
            // widths fall to the format with one alpha bit.
            if (uiBits == 16)
                return uiGreen == 6 ? FMT_R5G6B5 : (uiGreen == 4 ? FMT_A4R4G4B4 : FMT_A1R5G5B5);
            // A 24-bit format with alpha is reported to the debugger and then handled as 32 bits
            // without alpha.
            if (uiBits == 24)
            {
                KvPlatform::DebuggerOutput("NiDX8PixelFormat> 24Bit ILLEGAL!");
                return FMT_X8R8G8B8;
            }
            return FMT_A8R8G8B8;
        case FORMAT_PAL:
        case FORMAT_PALALPHA: return FMT_P8;
        case FORMAT_DXT1: return FMT_DXT1;
        case FORMAT_DXT3: return FMT_DXT3;
        case FORMAT_DXT5: return FMT_DXT5;
        case FORMAT_BUMP: return uiBits == 16 ? FMT_V8U8 : FMT_UNKNOWN;
        case FORMAT_BUMPLUMA: return uiBits == 16 ? FMT_L6V5U5 : (uiBits == 32 ? FMT_X8L8V8U8 : FMT_UNKNOWN);
        default: return FMT_UNKNOWN;
    }
}

unsigned int NiDX8PixelFormat::TableCandidate(unsigned int uiEntry)
{
    // Indices past the end give FMT_UNKNOWN, the same answer as for the two entries without a
    // candidate.
    return uiEntry < TEX_TABLE_SIZE ? kTableCandidates[uiEntry] : FMT_UNKNOWN;
}

const char* NiDX8PixelFormat::GetFormatName(unsigned int uiD3DFormat)
{
    for (const FormatName& kName : kFormatNames)
    {
        if (kName.m_uiFormat == uiD3DFormat)
            return kName.m_pcName;
    }
    return "UNKNOWN";
}

// Bits per pixel of a format code. 0 stands for listed formats without a plain per-pixel size
// here, such as the compressed and packed YUV ones, and -1 for codes that are not listed, so test
// for both before computing a row size from the result.
int NiDX8PixelFormat::GetFormatBits(unsigned int uiD3DFormat)
{
    switch (uiD3DFormat)
    {
        case FMT_UNKNOWN:
        case FMT_VERTEXDATA:
        case FMT_DXT1:
        case FMT_DXT2:
        case FMT_DXT3:
        case FMT_DXT4:
        case FMT_DXT5:
        case FMT_YUY2:
        case FMT_UYVY: return 0;
        case FMT_R8G8B8: return 24;
        case FMT_A8R8G8B8:
        case FMT_X8R8G8B8:
        case FMT_X8L8V8U8:
        case FMT_Q8W8V8U8:
        case FMT_V16U16:
        case FMT_W11V11U10:
        case FMT_D32:
        case FMT_D24S8:
        case FMT_D24X8:
        case FMT_D24X4S4:
        case FMT_INDEX32: return 32;
        case FMT_R5G6B5:
        case FMT_X1R5G5B5:
        case FMT_A1R5G5B5:
        case FMT_A4R4G4B4:
        case FMT_A8R3G3B2:
        case FMT_X4R4G4B4:
        case FMT_A8P8:
        case FMT_A8L8:
        case FMT_V8U8:
        case FMT_L6V5U5:
        case FMT_D16_LOCKABLE:
        case FMT_D15S1:
        case FMT_D16:
        case FMT_INDEX16: return 16;
        case FMT_R3G3B2:
        case FMT_A8:
        case FMT_P8:
        case FMT_L8:
        case FMT_A4L4: return 8;
        default: return -1;
    }
}

bool NiDX8PixelFormat::HasStencil(unsigned int uiD3DFormat)
{
    return uiD3DFormat == FMT_D15S1 || uiD3DFormat == FMT_D24S8 || uiD3DFormat == FMT_D24X4S4;
}

// Turns the wanted layout and alpha into an order of preference and returns the first available
// entry, or null when nothing suits or the preferences are out of range. Bump entries and DXT5 are
// not chosen here.
const NiDX8PixelFormat* NiDX8PixelFormat::FindClosest(const NiTextureFormatPrefs& kPrefs,
                                                      NiDX8PixelFormat* const apkTable[TEX_TABLE_SIZE])
{
    unsigned int uiLayout = kPrefs.m_ePixelLayout;
    const unsigned int uiAlpha = kPrefs.m_eAlphaFormat;
    // The default layout is resolved before the range check and handled as 32-bit colour.
    if (uiLayout == NiTextureFormatPrefs::PIX_DEFAULT)
        uiLayout = NiTextureFormatPrefs::TRUE_COLOR_32;
    // The alpha value picks the row of the lists below, which have three rows, so larger values
    // must stop here.
    if (uiAlpha > 2 || uiLayout > 3)
        return nullptr;

    // Rows follow the alpha value and entries are table indices. Row 0 tries 5-6-5 first, then
    // 5-5-5, then the 32-bit formats and last the 16-bit ones with alpha; rows 1 and 2 list only
    // formats with alpha. Short rows are filled up with zeros, which would read as index 0, so the
    // counts must match the rows.
    static const unsigned int kHigh[3][6] = {{1, 0, 2, 5, 3, 4}, {3, 4, 5}, {4, 5}};
    static const unsigned int kHighCount[3] = {6, 3, 2};
    // The same sets with the 32-bit formats first: row 2 tries 8-8-8-8 and then 4-4-4-4, the
    // reverse of kHigh.
    static const unsigned int kTrue[3][6] = {{2, 5, 1, 0, 3, 4}, {5, 3, 4}, {5, 4}};
    static const unsigned int kTrueCount[3] = {6, 3, 2};

    if (uiLayout == NiTextureFormatPrefs::HIGH_COLOR_16)
        return FirstPresent(apkTable, kHigh[uiAlpha], kHighCount[uiAlpha]);
    if (uiLayout == NiTextureFormatPrefs::TRUE_COLOR_32)
        return FirstPresent(apkTable, kTrue[uiAlpha], kTrueCount[uiAlpha]);

    // Palettised and compressed: a spare entry (palettised only), a compressed one, then as
    // 16-bit.
    if (uiLayout == NiTextureFormatPrefs::PALETTIZED_8 && apkTable[uiAlpha == 0 ? TEX_SPARE6 : TEX_SPARE7])
        return apkTable[uiAlpha == 0 ? TEX_SPARE6 : TEX_SPARE7];
    // Alpha value 2 takes DXT3, which stores 4 bits of alpha per pixel; the others take DXT1,
    // which has at most one.
    const unsigned int uiCompressed = uiAlpha == 2 ? TEX_DXT3 : TEX_DXT1;
    if (apkTable[uiCompressed])
        return apkTable[uiCompressed];
    // With no compressed entry, alpha value 1 for example tries 1-5-5-5, 4-4-4-4 and then 8-8-8-8.
    return FirstPresent(apkTable, kHigh[uiAlpha], kHighCount[uiAlpha]);
}
