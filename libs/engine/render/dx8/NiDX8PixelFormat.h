// NiDX8PixelFormat: an engine pixel format with the Direct3D 8 format it stands for and the
// entry it holds in one of the renderer's texture-format tables; the conversions between the
// two, the format names and sizes, and the choice of a table entry from format preferences.
#pragma once

#include "libs/engine/core/texture/NiPixelFormat.h"

struct NiTextureFormatPrefs;

class NiDX8PixelFormat : public NiPixelFormat
{
public:
    // Entries of a texture-format table.
    enum
    {
        TEX_RGB555 = 0,
        TEX_RGB565,
        TEX_RGB888,
        TEX_ARGB1555,
        TEX_ARGB4444,
        TEX_ARGB8888,
        TEX_SPARE6,
        TEX_SPARE7,
        TEX_DXT1,
        TEX_DXT3,
        TEX_DXT5,
        TEX_BUMP88,
        TEX_BUMPLUMA556,
        TEX_BUMPLUMA888,
        TEX_TABLE_SIZE
    };

    NiDX8PixelFormat();
    NiDX8PixelFormat(const NiPixelFormat& kFormat, unsigned int uiTableIndex, unsigned int uiD3DFormat);

    unsigned int GetTableIndex() const { return m_uiTableIndex; }
    unsigned int GetD3DFormat() const { return m_uiD3DFormat; }

    // The engine format of a Direct3D format (table index 0).
    static NiDX8PixelFormat FromD3DFormat(unsigned int uiD3DFormat);
    static unsigned int ToD3DFormat(const NiPixelFormat& kFormat);
    // The candidate Direct3D format of a table entry (0 for the two spare entries).
    static unsigned int TableCandidate(unsigned int uiEntry);

    static const char* GetFormatName(unsigned int uiD3DFormat);
    // Bits per pixel: 0 for unknown, compressed and video formats; -1 for unnamed ones.
    static int GetFormatBits(unsigned int uiD3DFormat);
    static bool HasStencil(unsigned int uiD3DFormat);

    // The first present entry of the table for the preferences' layout and alpha, or none.
    static const NiDX8PixelFormat* FindClosest(const NiTextureFormatPrefs& kPrefs,
                                               NiDX8PixelFormat* const apkTable[TEX_TABLE_SIZE]);

private:
    unsigned int m_uiTableIndex;
    unsigned int m_uiD3DFormat;
};
