// NiDdsFileReader: ".dds" files: DXT1, DXT3 and DXT5 surfaces with their mipmap levels, read without conversion.
#pragma once

#include "libs/engine/core/image/NiImageFileReader.h"

class NiDdsFileReader : public NiImageFileReader
{
public:
    bool CanRead(const char* pcExtension) const override;
    NiPixelData* ReadBytes(NiImageBytes& kBytes, NiPixelData* pkReuse) override;
    bool ReadHeaderBytes(NiImageBytes& kBytes, unsigned int& uiWidth, unsigned int& uiHeight,
                         NiPixelFormat& kFormat, bool& bMipmap) override;
};
