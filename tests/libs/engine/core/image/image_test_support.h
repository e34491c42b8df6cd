// Small helpers of the image tests: read fixture bytes with a reader, and the expected bytes
// of a picture in the readers' output formats.
#pragma once

#include "libs/engine/core/image/NiImageBytes.h"
#include "libs/engine/core/image/NiImageFileReader.h"
#include "tools/imageforge/ImageForge.h"

#include <vector>

inline NiPixelDataPtr ReadImage(NiImageFileReader& kReader, const ImageForge::Bytes& kFile,
                                NiPixelData* pkReuse = nullptr)
{
    NiImageBytes kBytes;
    kBytes.Assign(kFile.data(), kFile.size());
    return kReader.ReadBytes(kBytes, pkReuse);
}

inline bool ReadsHeader(NiImageFileReader& kReader, const ImageForge::Bytes& kFile)
{
    NiImageBytes kBytes;
    kBytes.Assign(kFile.data(), kFile.size());
    unsigned int uiWidth = 0, uiHeight = 0;
    NiPixelFormat kFormat;
    bool bMipmap = false;
    return kReader.ReadHeaderBytes(kBytes, uiWidth, uiHeight, kFormat, bMipmap);
}

// The picture's first uiChannels bytes of every pixel, top row first.
inline std::vector<unsigned char> Channels(const ImageForge::Picture& kPicture, unsigned int uiChannels)
{
    std::vector<unsigned char> k;
    for (size_t i = 0; i < kPicture.rgba.size(); i += 4)
        k.insert(k.end(), kPicture.rgba.begin() + i, kPicture.rgba.begin() + i + uiChannels);
    return k;
}

inline std::vector<unsigned char> Level(const NiPixelData& kPixels, unsigned int uiLevel = 0)
{
    const unsigned char* p = kPixels.GetPixels() + kPixels.GetOffset(uiLevel);
    return std::vector<unsigned char>(p, p + kPixels.GetSizeInBytes(uiLevel));
}

// Every proper prefix of the file is refused (and none reads past the end).
inline bool EveryPrefixRefused(NiImageFileReader& kReader, const ImageForge::Bytes& kFile)
{
    for (size_t n = 0; n < kFile.size(); ++n)
    {
        if (ReadImage(kReader, ImageForge::Truncated(kFile, n)))
            return false;
    }
    return true;
}
