/*
 * Supplies the shared half of an image reader: the stream forms load the file into a local
 * NiImageBytes and hand it to the byte forms, whose defaults refuse. A concrete reader therefore
 * overrides one pair or the other, and the static helpers serve its checks.
 */
#include "libs/engine/core/image/NiImageFileReader.h"

#include "libs/engine/core/image/NiImageBytes.h"

#include "libs/foundation/platform/NiSystem.h"

NiPixelData* NiImageFileReader::ReadFile(NiBinaryStream& kFile, NiPixelData* pkReuse)
{
    NiImageBytes kBytes;
    return kBytes.Load(kFile) ? ReadBytes(kBytes, pkReuse) : nullptr;
}

bool NiImageFileReader::ReadHeader(NiBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                                   NiPixelFormat& kFormat, bool& bMipmap)
{
    NiImageBytes kBytes;
    return kBytes.Load(kFile) && ReadHeaderBytes(kBytes, uiWidth, uiHeight, kFormat, bMipmap);
}

NiPixelData* NiImageFileReader::ReadBytes(NiImageBytes&, NiPixelData*)
{
    return nullptr;
}

bool NiImageFileReader::ReadHeaderBytes(NiImageBytes&, unsigned int&, unsigned int&, NiPixelFormat&, bool&)
{
    return false;
}

bool NiImageFileReader::SizeIsSane(unsigned int uiWidth, unsigned int uiHeight)
{
    // The product is taken in 64 bits. The side bound alone does not suffice: 8192 x 2048 just
    // meets MAX_PIXELS, while 8192 x 4096 exceeds it.
    return uiWidth != 0 && uiHeight != 0 && uiWidth <= MAX_SIDE && uiHeight <= MAX_SIDE &&
           static_cast<unsigned long long>(uiWidth) * uiHeight <= MAX_PIXELS;
}

bool NiImageFileReader::ExtensionIs(const char* pcExtension, const char* pcWanted)
{
    return pcExtension && NiStricmp(pcExtension, pcWanted) == 0;
}

NiPixelData* NiImageFileReader::TakeOrCreate(NiPixelData* pkReuse, unsigned int uiWidth,
                                             unsigned int uiHeight, const NiPixelFormat& kFormat,
                                             unsigned int uiLevels, bool bCompareLevels)
{
    // The level count matters only when bCompareLevels is set; otherwise the reused object may
    // have more or fewer levels than uiLevels.
    if (pkReuse && pkReuse->GetWidth(0) == uiWidth && pkReuse->GetHeight(0) == uiHeight &&
        pkReuse->GetPixelFormat() == kFormat &&
        (!bCompareLevels || pkReuse->GetNumMipmapLevels() == uiLevels))
        return pkReuse;
    return new NiPixelData(uiWidth, uiHeight, kFormat, uiLevels);
}
