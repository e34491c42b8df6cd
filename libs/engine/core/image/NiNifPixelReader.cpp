/*
 * Loads the whole file into the reader's own stream and takes it only when exactly one object
 * results. ReadHeader goes through ReadFile too, so it costs a full load and also replaces what
 * the previous read left.
 */
#include "libs/engine/core/image/NiNifPixelReader.h"

bool NiNifPixelReader::CanRead(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".nif");
}

NiPixelData* NiNifPixelReader::ReadFile(NiBinaryStream& kFile, NiPixelData*)
{
    m_kStream.ClearTopLevelObjects();
    if (!m_kStream.Load(&kFile) || m_kStream.GetObjectCount() != 1)
        return nullptr;
    // A single object of another type gives null here.
    return NiDynamicCast<NiPixelData>(m_kStream.GetObjectAt(0));
}

bool NiNifPixelReader::ReadHeader(NiBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                                  NiPixelFormat& kFormat, bool& bMipmap)
{
    NiPixelData* pkPixels = ReadFile(kFile, nullptr);
    if (!pkPixels)
        return false;
    uiWidth = pkPixels->GetWidth(0);
    uiHeight = pkPixels->GetHeight(0);
    kFormat = pkPixels->GetPixelFormat();
    bMipmap = pkPixels->GetNumMipmapLevels() > 1;
    return true;
}
