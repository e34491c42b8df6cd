/*
 * Translates pixel formats between DirectDraw's flags and masks and the engine's NiPixelFormat.
 * FromSurface reads a surface's description and passes it to FromDDPF, while ToDDPF goes the other
 * way. Both directions share the kFourCC table, whose order must match the engine's DXT format
 * values.
 */
#include "libs/engine/render/dx7/NiDX7PixelFormat.h"

#include "libs/engine/render/dx7/NiDX7Device.h"

#include <cstring>

using namespace NiDD7;

namespace
{
constexpr std::uint32_t FourCC(char a, char b, char c, char d)
{
    // The first character lands in the lowest byte, so DXT1 becomes 0x31545844.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}

const std::uint32_t kFourCC[3] = {FourCC('D', 'X', 'T', '1'), FourCC('D', 'X', 'T', '3'), FourCC('D', 'X', 'T', '5')};
} // namespace

unsigned int NiDX7PixelFormat::MaskBits(unsigned int uiMask)
{
    unsigned int uiBits = 0;
    // Each round clears the lowest set bit, so 0xF800 takes 5 rounds and zero takes none.
    for (; uiMask; uiMask &= uiMask - 1)
        ++uiBits;
    return uiBits;
}

NiPixelFormat NiDX7PixelFormat::FromDDPF(const PixelFormat& kFormat)
{
    // Tested before PF_RGB because a palettised format can carry both flags, as ToDDPF's result
    // does.
    if (kFormat.dwFlags & PF_PALETTEINDEXED8)
        return NiPixelFormat::Palettized(false);
    if (kFormat.dwFlags & PF_RGB)
    {
        // With PF_ZPIXELS DirectDraw uses this field for the depth mask, so it must not be read as
        // alpha.
        const unsigned int uiAlpha = (kFormat.dwFlags & PF_ZPIXELS) ? 0 : kFormat.dwRGBAlphaBitMask;
        return NiPixelFormat(kFormat.dwRBitMask, kFormat.dwGBitMask, kFormat.dwBBitMask, uiAlpha,
                             kFormat.dwRGBBitCount);
    }
    for (unsigned int i = 0; i < 3; ++i)
    {
        if (kFormat.dwFourCC == kFourCC[i])
            return NiPixelFormat(NiPixelFormat::FORMAT_DXT1 + i);
    }
    // Anything unrecognised comes back with zero masks and zero bits per pixel.
    return NiPixelFormat(0, 0, 0, 0, 0);
}

NiPixelFormat NiDX7PixelFormat::FromSurface(NiDX7Surface* pkSurface)
{
    SurfaceDesc kDesc;
    std::memset(&kDesc, 0, sizeof(kDesc));
    if (!pkSurface || Failed(pkSurface->GetSurfaceDesc(kDesc)))
        return NiPixelFormat();
    return FromDDPF(kDesc.ddpfPixelFormat);
}

PixelFormat NiDX7PixelFormat::ToDDPF(const NiPixelFormat& kFormat)
{
    PixelFormat kOut;
    std::memset(&kOut, 0, sizeof(kOut));
    kOut.dwSize = sizeof(PixelFormat);
    if (kFormat.IsCompressed())
    {
        kOut.dwFlags = PF_FOURCC;
        // Compressed formats must be one of three consecutive values starting at FORMAT_DXT1, or
        // the index leaves the table.
        kOut.dwFourCC = kFourCC[kFormat.GetFormat() - NiPixelFormat::FORMAT_DXT1];
        return kOut;
    }
    if (kFormat.IsPalettized())
        kOut.dwFlags = PF_RGB | PF_PALETTEINDEXED8;
    else if (kFormat.GetMask(3))
        kOut.dwFlags = PF_RGB | PF_ALPHAPIXELS;
    else
        kOut.dwFlags = PF_RGB;
    kOut.dwRGBBitCount = kFormat.GetBitsPerPixel();
    kOut.dwRBitMask = kFormat.GetMask(0);
    kOut.dwGBitMask = kFormat.GetMask(1);
    kOut.dwBBitMask = kFormat.GetMask(2);
    kOut.dwRGBAlphaBitMask = kFormat.GetMask(3);
    return kOut;
}
