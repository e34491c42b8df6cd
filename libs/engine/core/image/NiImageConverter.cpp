/*
 * Keeps one converter for the process and reads image files or copies pixel data through it. The
 * current converter sits in a function-local static reference that GetCurrent fills on first use
 * and SetCurrent replaces; SetCurrent also registers the function through which source textures
 * reach it. Both file methods test the extension before opening, so a null name or an unknown
 * extension fails without touching the disk.
 */
#include "libs/engine/core/image/NiImageConverter.h"

#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

#include <cstring>

namespace
{
NiImageConverterPtr& Current()
{
    static NiImageConverterPtr s_spCurrent;
    return s_spCurrent;
}

NiPixelData* ReadThroughCurrent(const char* pcFileName, NiPixelData* pkReuse)
{
    // Asks for the current converter on each call, so one that is set later is used without
    // registering anew.
    return NiImageConverter::GetCurrent()->ReadImageFile(pcFileName, pkReuse);
}
} // namespace

NiImageConverter::NiImageConverter()
    : m_spCache(new NiImageCache)
{
}

NiImageConverter::~NiImageConverter() = default;

NiImageConverter* NiImageConverter::GetCurrent()
{
    if (!Current())
        SetCurrent(new NiImageConverter);
    return Current();
}

void NiImageConverter::SetCurrent(NiImageConverter* pkConverter)
{
    // Null is allowed: it drops the held converter, and the next GetCurrent makes a plain one.
    if (Current() != pkConverter)
        Current() = pkConverter;
    NiSourceTexture::SetImageReader(&ReadThroughCurrent);
}

const char* NiImageConverter::GetExtension(const char* pcFileName)
{
    if (!pcFileName)
        return "";
    const char* pcDot = strrchr(pcFileName, '.');
    // A dot in a directory does not count: in "art.v2/stone" the last dot starts ".v2/stone",
    // whose slash gives "".
    if (!pcDot || strchr(pcDot, '\\') || strchr(pcDot, '/'))
        return "";
    return pcDot;
}

bool NiImageConverter::ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFormat, bool& bMipmap,
                                         unsigned int& uiWidth, unsigned int& uiHeight)
{
    if (!m_kNifReader.CanRead(GetExtension(pcFileName)))
        return false;
    NiFile kFile(pcFileName, NiFile::READ_ONLY, NiFile::DEFAULT_BUFFER_SIZE);
    return kFile.IsOpen() && m_kNifReader.ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap);
}

NiPixelData* NiImageConverter::ReadImageFile(const char* pcFileName, NiPixelData* pkReuse)
{
    if (!m_kNifReader.CanRead(GetExtension(pcFileName)))
        return nullptr;
    NiFile kFile(pcFileName, NiFile::READ_ONLY, NiFile::DEFAULT_BUFFER_SIZE);
    return kFile.IsOpen() ? m_kNifReader.ReadFile(kFile, pkReuse) : nullptr;
}

bool NiImageConverter::CanConvert(const NiPixelFormat& kSource, const NiPixelFormat& kDest)
{
    return kSource == kDest;
}

NiPixelData* NiImageConverter::ConvertPixelData(const NiPixelData& kSource, const NiPixelFormat& kDest,
                                                NiPixelData* pkReuse, bool)
{
    if (kDest != kSource.GetPixelFormat())
        return nullptr;
    if (pkReuse == &kSource)
        return pkReuse;
    // A reuse object with fewer levels than the source will do, as only its own levels are filled;
    // with more, some would be left without data.
    if (pkReuse && pkReuse->GetPixelFormat() == kDest && pkReuse->GetWidth(0) == kSource.GetWidth(0) &&
        pkReuse->GetHeight(0) == kSource.GetHeight(0) &&
        pkReuse->GetNumMipmapLevels() <= kSource.GetNumMipmapLevels())
    {
        for (unsigned int i = 0; i < pkReuse->GetNumMipmapLevels(); ++i)
            memcpy(pkReuse->GetPixels() + pkReuse->GetOffset(i), kSource.GetPixels() + kSource.GetOffset(i),
                   pkReuse->GetSizeInBytes(i));
        if (kSource.GetPalette())
        {
            if (pkReuse->GetPalette())
                *pkReuse->GetPalette() = *kSource.GetPalette();
            else
                pkReuse->SetPalette(new NiPalette(*kSource.GetPalette()));
        }
        return pkReuse;
    }
    return new NiPixelData(kSource);
}
