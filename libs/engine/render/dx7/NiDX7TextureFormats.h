// The texture formats of a Direct3D 7 device: the ten-entry table filled from the device's
// enumeration, the list of every format found, the default texture format with its white 4 x 4
// stand-in image, and the choice of a format for the application's preferences.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiPixelFormat.h"

#include <vector>

class NiDX7Device;
struct NiTextureFormatPrefs;

class NiDX7TextureFormats
{
public:
    // Table indices; NO_TEXTURE stands for no texture wherever format indices are used.
    enum
    {
        FORMAT_555 = 0,
        FORMAT_565,
        FORMAT_888,
        FORMAT_1555,
        FORMAT_4444,
        FORMAT_8888,
        FORMAT_PAL8,
        FORMAT_DXT1,
        FORMAT_DXT3,
        FORMAT_DXT5,
        TABLE_SIZE,
        NO_TEXTURE = TABLE_SIZE
    };

    // Fills the table from the device; false when an enumeration call fails (with the error
    // message) or no format matched (without one).
    bool Query(NiDX7Device* pkDevice);

    const NiPixelFormat* Get(unsigned int uiIndex) const
    {
        return uiIndex < TABLE_SIZE && m_abPresent[uiIndex] ? &m_akTable[uiIndex] : nullptr;
    }
    const NiPixelFormat* GetDefault() const { return m_iDefault < 0 ? nullptr : &m_akTable[m_iDefault]; }
    NiPixelData* GetWhiteImage() const { return m_spWhite; }
    // A 1555, 4444 or 8888 format exists.
    bool HasAlphaFormats() const;
    // The same packed layout and channel words as a format found.
    bool IsSupported(const NiPixelFormat& kFormat) const;
    // The format for the preferences (the mipmap value is not used); bDeepDisplay says the
    // display has more than 16 bits.
    const NiPixelFormat* FindClosest(const NiTextureFormatPrefs& kPrefs, bool bDeepDisplay) const;
    // The table index of the format for a source image: the first present candidate the current
    // image converter can reach from the image's format; NO_TEXTURE when none qualifies.
    // bMipmapDefault is the process-wide mipmap default.
    unsigned int Choose(const NiPixelFormat& kImage, const NiTextureFormatPrefs& kPrefs, bool bDeepDisplay,
                        bool bMipmapDefault) const;
    // The index of a format of the table, NO_TEXTURE when it is none of them.
    unsigned int IndexOf(const NiPixelFormat& kFormat) const;
    void Clear();

private:
    const NiPixelFormat* FirstOf(const unsigned int* puiOrder, unsigned int uiCount) const;

    NiPixelFormat m_akTable[TABLE_SIZE];
    bool m_abPresent[TABLE_SIZE] = {};
    std::vector<NiPixelFormat> m_kFound;
    int m_iDefault = -1;
    NiPointer<NiPixelData> m_spWhite;
};
