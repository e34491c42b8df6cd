/*
 * Turns the image of a blit source into a system-memory surface and keeps it on the source as
 * renderer data. Create takes the pixels from a file or from the source itself, converts them to
 * the default frame buffer's format, copies them into a new surface and gives that surface to the
 * data object, whose destructor releases it.
 */
#include "libs/engine/render/dx7/NiDX7BltSourceData.h"

#include "libs/engine/core/image/NiImageConverter.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7FrameBuffer.h"
#include "libs/engine/render/dx7/NiDX7PixelFormat.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"

#include <cstring>

using namespace NiDD7;

NiDX7BltSourceData::~NiDX7BltSourceData()
{
    if (m_pkSurface)
        m_pkSurface->Release();
}

NiDX7BltSourceData* NiDX7BltSourceData::Create(NiBltSource* pkSource, NiDX7Renderer* pkRenderer)
{
    // Data of another type fails the cast and counts as missing, so it is replaced below.
    if (NiDX7BltSourceData* pkFound = dynamic_cast<NiDX7BltSourceData*>(pkSource->GetRendererData()))
        return pkFound;
    NiDX7BltSourceData* pkData = new NiDX7BltSourceData();
    // Attached before the image is read: each early return below leaves data with no surface and
    // zero size, and a later call finds that data instead of trying again.
    pkSource->SetRendererData(pkData);

    NiImageConverter* pkConverter = NiImageConverter::GetCurrent();
    const char* pcFile = pkSource->GetResolvedFileName() ? pkSource->GetResolvedFileName() : pkSource->GetFileName();
    NiPixelDataPtr spImage;
    if (pcFile && pcFile[0])
        spImage = pkConverter ? pkConverter->ReadImageFile(pcFile, nullptr) : nullptr;
    else
        spImage = pkSource->GetPixelData();
    NiDX7FrameBuffer* pkFrameBuffer = pkRenderer->GetDefaultFrameBuffer();
    if (!spImage || !pkConverter || !pkFrameBuffer)
        return pkData;
    NiPixelDataPtr spConverted = pkConverter->ConvertPixelData(*spImage, pkFrameBuffer->GetPixelFormat(), nullptr, false);
    if (!spConverted)
        return pkData;

    SurfaceDesc kDesc;
    std::memset(&kDesc, 0, sizeof(kDesc));
    kDesc.dwFlags = SD_CAPS | SD_HEIGHT | SD_WIDTH | SD_PIXELFORMAT;
    kDesc.dwWidth = spConverted->GetWidth();
    kDesc.dwHeight = spConverted->GetHeight();
    kDesc.ddpfPixelFormat = NiDX7PixelFormat::ToDDPF(spConverted->GetPixelFormat());
    kDesc.ddsCaps.dwCaps = SCAPS_OFFSCREENPLAIN | SCAPS_SYSTEMMEMORY;
    NiDX7Surface* pkSurface = nullptr;
    if (Failed(pkRenderer->GetDirectDraw()->CreateSurface(kDesc, pkSurface)) || !pkSurface)
        return pkData;
    SurfaceDesc kLocked;
    std::memset(&kLocked, 0, sizeof(kLocked));
    if (Failed(pkSurface->Lock(nullptr, kLocked, LOCK_WAIT)) || !kLocked.lpSurface)
    {
        pkSurface->Release();
        return pkData;
    }
    // Rows are copied one by one because the surface's pitch can exceed the row length. With 100
    // pixels of 4 bytes, a row is 400 bytes; at a pitch of 512, row 2 goes from offset 800 to
    // offset 1024.
    const unsigned int uiRow = spConverted->GetWidth() * spConverted->GetPixelStride();
    for (unsigned int uiY = 0; uiY < spConverted->GetHeight(); ++uiY)
        std::memcpy(static_cast<unsigned char*>(kLocked.lpSurface) +
                        static_cast<std::size_t>(uiY) * static_cast<std::size_t>(kLocked.lPitch),
                    spConverted->GetPixels() + static_cast<std::size_t>(uiY) * uiRow, uiRow);
    pkSurface->Unlock(nullptr);
    // The creation reference passes to the data object; size is set with it, so a nonzero size
    // implies a surface.
    pkData->m_pkSurface = pkSurface;
    pkData->m_uiWidth = spConverted->GetWidth();
    pkData->m_uiHeight = spConverted->GetHeight();
    return pkData;
}
