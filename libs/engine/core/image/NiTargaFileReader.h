// NiTargaFileReader: ".tga" and ".targa" files: colour-mapped (8-bit indices into a map of
// exactly 256 entries), true colour (15, 16, 24, 32 bits) and grey (8 bits), raw or
// run-length encoded (packets may run across row ends).
#pragma once

#include "libs/engine/core/image/NiImageFileReader.h"

class NiTargaFileReader : public NiImageFileReader
{
public:
    bool CanRead(const char* pcExtension) const override;
    NiPixelData* ReadBytes(NiImageBytes& kBytes, NiPixelData* pkReuse) override;
    bool ReadHeaderBytes(NiImageBytes& kBytes, unsigned int& uiWidth, unsigned int& uiHeight,
                         NiPixelFormat& kFormat, bool& bMipmap) override;
};
