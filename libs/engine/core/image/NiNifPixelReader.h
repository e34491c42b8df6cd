// NiNifPixelReader: ".nif" files whose one top-level object is pixel data. The reader's stream
// holds the loaded objects until its next read.
#pragma once

#include "libs/engine/core/image/NiImageFileReader.h"
#include "libs/engine/core/stream/NiStream.h"

class NiNifPixelReader : public NiImageFileReader
{
public:
    bool CanRead(const char* pcExtension) const override;
    // The reuse object is not used.
    NiPixelData* ReadFile(NiBinaryStream& kFile, NiPixelData* pkReuse) override;
    bool ReadHeader(NiBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                    NiPixelFormat& kFormat, bool& bMipmap) override;

private:
    NiStream m_kStream;
};
