// NiBmpFileReader: ".bmp" files: 4-, 8-, 24- and 32-bit uncompressed Windows bitmaps; 4- and 8-bit give palettised output.
#pragma once

#include "libs/engine/core/image/NiImageFileReader.h"

class NiBmpFileReader : public NiImageFileReader
{
public:
    bool CanRead(const char* pcExtension) const override;
    NiPixelData* ReadBytes(NiImageBytes& kBytes, NiPixelData* pkReuse) override;
    bool ReadHeaderBytes(NiImageBytes& kBytes, unsigned int& uiWidth, unsigned int& uiHeight,
                         NiPixelFormat& kFormat, bool& bMipmap) override;
};
