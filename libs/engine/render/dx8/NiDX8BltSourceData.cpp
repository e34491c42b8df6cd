/*
 * Turns a blit source's image into a filled device surface in the format of the renderer's current
 * target. Create takes the image from the source's file, or from its pixel data when no file is
 * named, has it converted, and hands the result to CreateSurf, which makes the surface and copies
 * the rows. The object is attached to the source only after these steps succeed, so Create leaves
 * no half-made data on a source.
 */
#include "libs/engine/render/dx8/NiDX8BltSourceData.h"

#include "libs/engine/core/image/NiImageConverter.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8PixelFormat.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "libs/engine/render/dx8/NiDX8TextureData.h"
#include "libs/foundation/log/c_xni_log.h"

#include <cstring>

using namespace NiD3D;

NiDX8BltSourceData::NiDX8BltSourceData(NiBltSource* pkSource, NiDX8Renderer* pkRenderer)
    : m_pkSource(pkSource)
    , m_pkRenderer(pkRenderer)
    , m_pkSurface(nullptr)
    , m_uiWidth(0)
    , m_uiHeight(0)
{
}

// Only the surface reference is owned; the source and renderer pointers are borrowed. CreateSurf
// leaves the surface null when it fails, so Create can delete the object at that point without a
// second release.
NiDX8BltSourceData::~NiDX8BltSourceData()
{
    if (m_pkSurface)
        m_pkSurface->Release();
}

NiDX8BltSourceData* NiDX8BltSourceData::Create(NiBltSource* pkSource, NiDX8Renderer* pkRenderer)
{
    NiImageConverter* pkConverter = NiImageConverter::GetCurrent();
    const char* pcFile =
        pkSource->GetResolvedFileName() ? pkSource->GetResolvedFileName() : pkSource->GetFileName();
    NiPixelDataPtr spImage;
    // An empty name counts as no name. Without a converter a named file gives no image, and pixel
    // data from memory stops at the conversion test below, so both end in the warning.
    if (pcFile && pcFile[0])
        spImage = pkConverter ? pkConverter->ReadImageFile(pcFile, nullptr) : nullptr;
    else
        spImage = pkSource->GetPixelData();
    const NiDX8RenderTarget* pkTarget = pkRenderer->GetCurrentTarget();
    NiPixelDataPtr spConverted;
    if (spImage && pkTarget->m_pkFormat && pkConverter)
        spConverted = pkConverter->ConvertPixelData(*spImage, *pkTarget->m_pkFormat, nullptr, false);
    if (!spConverted)
    {
        xni_error_msg(" %s(%d) : warning : blit source \"%s\" could not be read or converted\n", __FILE__,
                      __LINE__, pcFile ? pcFile : "");
        return nullptr;
    }

    NiDX8BltSourceData* pkData = new NiDX8BltSourceData(pkSource, pkRenderer);
    pkData->m_uiWidth = spImage->GetWidth();
    pkData->m_uiHeight = spImage->GetHeight();
    // A source whose surface could not be made is not given data, so a later blit tries again.
    if (!pkData->CreateSurf(*spConverted, *pkTarget->m_pkFormat))
    {
        xni_error_msg(" %s(%d) : warning : blit source \"%s\" has no device surface\n", __FILE__, __LINE__,
                      pcFile ? pcFile : "");
        delete pkData;
        return nullptr;
    }
    pkSource->SetRendererData(pkData);
    return pkData;
}

// Width and height must be set first, as Create does, because they size the surface.
bool NiDX8BltSourceData::CreateSurf(const NiPixelData& kConverted, const NiPixelFormat& kFormat)
{
    NiDX8Device* pkDevice = m_pkRenderer->GetDevice();
    Result hr = pkDevice->CreateImageSurface(m_uiWidth, m_uiHeight, NiDX8PixelFormat::ToD3DFormat(kFormat),
                                             m_pkSurface);
    if (Failed(hr) || !m_pkSurface)
    {
        m_pkSurface = nullptr;
        return false;
    }
    SurfaceDesc kDesc = {};
    LockedRect kLocked = {};
    if (Failed(m_pkSurface->GetDesc(kDesc)) || Failed(m_pkSurface->LockRect(kLocked, nullptr, 0)) ||
        !kLocked.pBits)
    {
        m_pkSurface->Release();
        m_pkSurface = nullptr;
        return false;
    }
    // Source rows are packed, while surface rows lie Pitch bytes apart. With 100 pixels of 4 bytes
    // and a pitch of 512, row 2 is 400 bytes copied from source offset 800 to surface offset 1024.
    const unsigned int uiRow = kConverted.GetWidth() * kConverted.GetPixelStride();
    const unsigned int uiRows = kDesc.Height < kConverted.GetHeight() ? kDesc.Height : kConverted.GetHeight();
    // Taking the smaller row size and row count keeps the copy inside both images.
    const unsigned int uiCopy = uiRow < static_cast<unsigned int>(kLocked.Pitch) ? uiRow : kLocked.Pitch;
    unsigned char* pucDest = static_cast<unsigned char*>(kLocked.pBits);
    for (unsigned int uiY = 0; uiY < uiRows; ++uiY)
        std::memcpy(pucDest + uiY * kLocked.Pitch, kConverted.GetPixels() + uiY * uiRow, uiCopy);
    m_pkSurface->UnlockRect();
    return true;
}
