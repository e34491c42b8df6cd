// NiImageConverter: the process-wide converter through which image files become pixel data and
// pixel data changes format. This plain converter reads only pixel data stored in ".nif" files
// and converts only between identical formats; the current converter also serves the source
// textures' image reader.
#pragma once

#include "libs/engine/core/image/NiImageCache.h"
#include "libs/engine/core/image/NiNifPixelReader.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/core/texture/NiPixelData.h"

class NiImageConverter : public NiRefObject
{
public:
    NiImageConverter();
    ~NiImageConverter() override;

    virtual bool ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFormat, bool& bMipmap,
                                   unsigned int& uiWidth, unsigned int& uiHeight);
    virtual NiPixelData* ReadImageFile(const char* pcFileName, NiPixelData* pkReuse);
    virtual bool CanConvert(const NiPixelFormat& kSource, const NiPixelFormat& kDest);
    virtual NiPixelData* ConvertPixelData(const NiPixelData& kSource, const NiPixelFormat& kDest,
                                          NiPixelData* pkReuse, bool bMipmaps);

    // The current converter: a plain one until another is set; it is held by reference.
    static NiImageConverter* GetCurrent();
    static void SetCurrent(NiImageConverter* pkConverter);

    // The extension of a file name including the dot ("" when it has none).
    static const char* GetExtension(const char* pcFileName);

protected:
    NiNifPixelReader m_kNifReader;
    NiImageCachePtr m_spCache;
};

typedef NiPointer<NiImageConverter> NiImageConverterPtr;
