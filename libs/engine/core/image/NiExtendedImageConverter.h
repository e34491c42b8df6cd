// NiExtendedImageConverter: the converter the application makes current. It reads ".nif",
// Targa, SGI, DDS and BMP files (readers tried in that order), keeps every image it has read
// under its canonical full path, decompresses DXT images, makes mipmaps and bump maps, and
// converts between the pixel formats the conversion routines know.
#pragma once

#include "libs/engine/core/image/NiDXTDecompressor.h"
#include "libs/engine/core/image/NiImageConverter.h"
#include "libs/engine/core/render/NiTexture.h"

#include <memory>
#include <vector>

class NiExtendedImageConverter : public NiImageConverter
{
public:
    NiExtendedImageConverter();
    ~NiExtendedImageConverter() override;

    bool ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFormat, bool& bMipmap,
                           unsigned int& uiWidth, unsigned int& uiHeight) override;
    // A cached image is answered whatever pkReuse is.
    NiPixelData* ReadImageFile(const char* pcFileName, NiPixelData* pkReuse) override;
    bool CanConvert(const NiPixelFormat& kSource, const NiPixelFormat& kDest) override;
    NiPixelData* ConvertPixelData(const NiPixelData& kSource, const NiPixelFormat& kDest,
                                  NiPixelData* pkReuse, bool bMipmaps) override;

    virtual bool CanReadImageFile(const char* pcFileName);
    // iLevel -1: all levels of the destination.
    virtual bool ConvertLevels(NiPixelData& kDest, const NiPixelData& kSource, int iLevel);
    virtual const NiPixelFormat* GetFormatForPrefsA(const NiTextureFormatPrefs& kPrefs, bool bAlpha);
    virtual const NiPixelFormat* GetFormatForPrefsB(const NiTextureFormatPrefs& kPrefs, bool bAlpha);
    virtual const NiPixelFormat* GetFormatForPrefsC(const NiTextureFormatPrefs& kPrefs, bool bAlpha);

    // The canonical cache key of a file name: full path, lower case, single backslashes.
    static void CanonicalName(const char* pcFileName, char* pcOut, unsigned int uiOutSize);

    // The converter's format table: 5-5-5 and 1-5-5-5 red low, 5-6-5, 1-5-5-5 and 4-4-4-4 red
    // high, 8-8-8 and 8-8-8-8 red high in 32 bits, 4-4-4 with three alpha bits.
    enum
    {
        RGB555_LOW,
        ARGB1555_LOW,
        RGB565_HIGH,
        ARGB1555_HIGH,
        ARGB4444_HIGH,
        XRGB8888_HIGH,
        ARGB8888_HIGH,
        A3RGB4444_HIGH,
        FORMAT_TABLE_SIZE
    };
    static const NiPixelFormat ms_akFormats[FORMAT_TABLE_SIZE];

private:
    NiDXTDecompressor m_kDecompressor;
    std::vector<std::unique_ptr<NiImageFileReader>> m_kReaders;
};
