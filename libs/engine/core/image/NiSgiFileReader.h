// NiSgiFileReader: ".sgi", ".rgb", ".rgba", ".int" and ".inta" files: big-endian images of 1 to 4 channels, verbatim or run-length encoded.
#pragma once

#include "libs/engine/core/image/NiImageFileReader.h"

class NiSgiFileReader : public NiImageFileReader
{
public:
    bool CanRead(const char* pcExtension) const override;
    NiPixelData* ReadBytes(NiImageBytes& kBytes, NiPixelData* pkReuse) override;
    bool ReadHeaderBytes(NiImageBytes& kBytes, unsigned int& uiWidth, unsigned int& uiHeight,
                         NiPixelFormat& kFormat, bool& bMipmap) override;
};
