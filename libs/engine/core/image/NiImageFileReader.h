// NiImageFileReader: the abstract image file reader. A reader is chosen by the file's extension
// (compared without regard to case) and reads an opened engine file. Every header field is
// checked before use; a file the reader does not accept, a short file or a size past the sane
// bound gives false from ReadHeader and none from ReadFile. Output rows are top row first.
#pragma once

#include "libs/engine/core/texture/NiPixelData.h"

class NiBinaryStream;
class NiImageBytes;

class NiImageFileReader
{
public:
    enum
    {
        MAX_SIDE = 8192,           // pixels per side
        MAX_PIXELS = 4096u * 4096u // pixels of level 0
    };

    virtual ~NiImageFileReader() = default;

    // The extension includes the dot.
    virtual bool CanRead(const char* pcExtension) const = 0;
    // Both take the rest of the file into memory and read it with the byte forms below.
    virtual NiPixelData* ReadFile(NiBinaryStream& kFile, NiPixelData* pkReuse);
    virtual bool ReadHeader(NiBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                            NiPixelFormat& kFormat, bool& bMipmap);

    // The same over a file already in memory (none and false unless a reader reads bytes).
    virtual NiPixelData* ReadBytes(NiImageBytes& kBytes, NiPixelData* pkReuse);
    virtual bool ReadHeaderBytes(NiImageBytes& kBytes, unsigned int& uiWidth, unsigned int& uiHeight,
                                 NiPixelFormat& kFormat, bool& bMipmap);

    // True when width and height are nonzero and within the bounds above.
    static bool SizeIsSane(unsigned int uiWidth, unsigned int uiHeight);
    // Case-insensitive comparison of extensions.
    static bool ExtensionIs(const char* pcExtension, const char* pcWanted);

protected:
    // The reuse object when its level-0 size and format match (and, when uiLevels is nonzero,
    // its level count), else new pixel data with uiLevels levels (0 = the whole chain).
    static NiPixelData* TakeOrCreate(NiPixelData* pkReuse, unsigned int uiWidth, unsigned int uiHeight,
                                     const NiPixelFormat& kFormat, unsigned int uiLevels,
                                     bool bCompareLevels);
};
