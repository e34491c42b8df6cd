// The frame side of NiDX8Renderer: clears, begin and end, present, the lazy recovery of a lost
// device, the camera's transforms and viewport, render targets, screen capture and blits.
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/texture/NiBltSource.h"
#include "libs/engine/core/texture/NiRenderedTexture.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/render/dx8/NiDX8BltSourceData.h"
#include "libs/engine/render/dx8/NiDX8BufferGroup.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "libs/engine/core/texture/NiRenderedCubeMap.h"
#include "libs/engine/render/dx8/NiDX8CubeMapData.h"
#include "libs/engine/render/dx8/NiDX8TextureData.h"

#include <cstring>

using namespace NiD3D;

namespace
{
// Takes the device through a frame: BeginFrameImpl fills queued buffers and opens the scene,
// EndFrameImpl closes it and DisplayFrame presents it. Clearing, beginning a frame and setting the
// camera first go through CheckDevice, which rebuilds a lost device through Recreate as soon as
// that is possible. m_pkCurrentTarget, chosen by ApplyRenderTarget outside a scene, gives the
// sizes for clears and viewports, while capture and blit work on the back buffer whatever the
// target is. A rebuild puts the back buffer in place again, so a rendered texture must be selected
// anew after it.
float Dot(const NiPoint3& kA, const NiPoint3& kB)
{
    return kA.x * kB.x + kA.y * kB.y + kA.z * kB.z;
}
} // namespace

// Tells whether the device can be used now. Direct3D reports a device as lost while it cannot be
// reset yet, so callers skip their work and ask again later; once it reports that a reset is
// possible, the rebuild happens here. Any other result counts as usable.
bool NiDX8Renderer::CheckDevice()
{
    const Result hr = m_pkDevice->TestCooperativeLevel();
    if (hr == Code(ERR_DEVICENOTRESET))
        return Recreate();
    return hr != Code(ERR_DEVICELOST);
}

void NiDX8Renderer::DisplayFrame()
{
    // A texture target has nothing to present, so neither the frame count nor the vertex manager
    // moves on.
    if (m_pkCurrentTarget->m_uiTextureTarget)
        return;
    // The result is not looked at; a device lost here is noticed by the next CheckDevice.
    m_pkDevice->Present();
    ++m_uiFrameCount;
    if (m_spVertexManager)
        m_spVertexManager->NextFrame();
}

void NiDX8Renderer::ClearBuffer(const NiFloatRect* pkRect, unsigned int uiFlags)
{
    if (!CheckDevice())
        return;
    const unsigned int uiWidth = m_pkCurrentTarget->m_uiWidth;
    const unsigned int uiHeight = m_pkCurrentTarget->m_uiHeight;
    Rect kRect = {0, 0, static_cast<std::int32_t>(uiWidth), static_cast<std::int32_t>(uiHeight)};
    if (pkRect)
    {
        kRect.left = static_cast<std::int32_t>(uiWidth * pkRect->m_fLeft);
        // The rectangle is in fractions with Y pointing up, while pixel rows count down. On a
        // target 480 high, a top of 0.75 and a bottom of 0.25 give rows 120 to 360.
        kRect.top = static_cast<std::int32_t>((1.0f - pkRect->m_fTop) * uiHeight);
        kRect.right = static_cast<std::int32_t>(uiWidth * pkRect->m_fRight);
        kRect.bottom = static_cast<std::int32_t>(uiHeight * (1.0f - pkRect->m_fBottom));
    }
    unsigned int uiD3DFlags = 0;
    if (uiFlags & CLEAR_BACKBUFFER)
        uiD3DFlags |= NiD3D::CLEAR_TARGET;
    // Direct3D fails the whole clear when depth or stencil is asked for without a depth surface,
    // so these flags are dropped for such targets and the color is still cleared.
    if ((uiFlags & CLEAR_ZBUFFER) && m_pkCurrentTarget->m_pkDepth)
        uiD3DFlags |= NiD3D::CLEAR_ZBUFFER;
    if ((uiFlags & CLEAR_STENCIL) && (m_uiCapsFlags & CAPS_STENCIL) && m_pkCurrentTarget->m_pkDepth)
        uiD3DFlags |= NiD3D::CLEAR_STENCIL;

    // Direct3D clips clear rectangles to the viewport, so a smaller one left by a camera would cut
    // the clear short. The full viewport stays until SetCameraData sets another.
    m_kViewport.X = 0;
    m_kViewport.Y = 0;
    m_kViewport.Width = uiWidth;
    m_kViewport.Height = uiHeight;
    m_pkDevice->SetViewport(m_kViewport);
    m_pkDevice->Clear(1, &kRect, uiD3DFlags, m_uiBackground, m_fDepthClear, m_uiStencilClear);
}

void NiDX8Renderer::BeginFrameImpl()
{
    // Comes before any drawing, so that geometry precached since the last frame has its buffers
    // filled when the scene opens.
    ApplyPendingPacks();
    if (!CheckDevice())
        return;
    m_spRenderState->ForgetAlpha();
    m_spLightManager->DisableActiveLights();
    if (m_spPipelineManager)
        m_spPipelineManager->ResetForFrame();
    // EndBatch draws nothing unless this flag is set, so a scene that did not open takes no
    // batches.
    if (Succeeded(m_pkDevice->BeginScene()))
        m_bInScene = true;
}

void NiDX8Renderer::EndFrameImpl()
{
    // The flag stays set if EndScene fails, and ApplyRenderTarget refuses to switch as long as it
    // is set.
    if (m_bInScene && Succeeded(m_pkDevice->EndScene()))
        m_bInScene = false;
}

// Resets the device in a fixed order. Direct3D refuses a reset while resources in its default
// pool, such as render targets, are still held, so everything of that kind is released first and
// built again after it. If the reset fails, the released state remains and the next CheckDevice
// can try again.
bool NiDX8Renderer::Recreate()
{
    // The current record may belong to a rendered texture whose data is deleted below, so the
    // pointer is moved off it first.
    m_pkCurrentTarget = &m_kBackBuffer;
    m_spLightManager->ForgetAllLights();
    if (m_spIndexManager)
        m_spIndexManager->ReleaseAll();
    if (m_spVertexManager)
        m_spVertexManager->ReleaseAll();
    ReleaseBackBufferTarget();
    for (std::map<NiTexture*, NiDX8RenderedTextureData*>* pkMap :
         {&m_kRenderedTextures, &m_kRenderedCubeMaps})
    {
        for (auto& kEntry : *pkMap)
        {
            NiTexture* pkTexture = kEntry.first;
            // The value is cleared but the key stays, because the loops after the reset use the
            // keys to know which textures to build again.
            kEntry.second = nullptr;
            // After an earlier attempt that failed, the data is already gone, so a repeated run
            // must cope with finding none.
            if (pkTexture->GetRendererData())
                delete pkTexture->DetachRendererData();
        }
    }
    if (m_pkDynamicGroup)
        static_cast<NiDX8BufferGroup*>(m_pkDynamicGroup)->Purge();
    if (Failed(m_pkDevice->Reset(m_kPresent)))
        return false;
    if (!BuildBackBufferTarget())
        return false;
    BuildTextureFormatTables();
    for (auto& kEntry : m_kRenderedTextures)
    {
        NiTexture* pkTexture = kEntry.first;
        NiDX8RenderedTextureData* pkData =
            NiDX8RenderedTextureData::Create(static_cast<NiRenderedTexture*>(pkTexture), this);
        kEntry.second = pkData;
    }
    for (auto& kEntry : m_kRenderedCubeMaps)
        kEntry.second = NiDX8RenderedCubeMapData::Create(static_cast<NiRenderedCubeMap*>(kEntry.first), this);
    // A reset returns the device to its default states, so those set earlier have to be sent
    // again.
    m_spRenderState->ResetDeviceStates();
    if (m_spPipelineManager)
        m_spPipelineManager->ResetDeviceStages();
    m_spLightManager->ResetStates();
    return true;
}

void NiDX8Renderer::SetCameraData(const NiPoint3& kWorldLoc, const NiPoint3& kWorldDir,
                                  const NiPoint3& kWorldUp, const NiPoint3& kWorldRight,
                                  const NiFrustum& kFrustum, const NiFloatRect& kPort)
{
    if (!CheckDevice())
        return;

    // Direct3D's row vectors: the camera axes are the view's columns.
    const NiPoint3* apkAxes[3] = {&kWorldRight, &kWorldUp, &kWorldDir};
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        // Each row holds one component of the three axes; row 1, for instance, is right.y, up.y,
        // dir.y and 0.
        m_afView[iRow * 4 + 0] = iRow == 0 ? kWorldRight.x : (iRow == 1 ? kWorldRight.y : kWorldRight.z);
        m_afView[iRow * 4 + 1] = iRow == 0 ? kWorldUp.x : (iRow == 1 ? kWorldUp.y : kWorldUp.z);
        m_afView[iRow * 4 + 2] = iRow == 0 ? kWorldDir.x : (iRow == 1 ? kWorldDir.y : kWorldDir.z);
        m_afView[iRow * 4 + 3] = 0.0f;
    }
    for (int iColumn = 0; iColumn < 3; ++iColumn)
        m_afView[12 + iColumn] = -Dot(kWorldLoc, *apkAxes[iColumn]);
    m_afView[15] = 1.0f;
    m_pkDevice->SetTransform(TS_VIEW, m_afView);

    m_kCameraRight = kWorldRight;
    m_kCameraUp = kWorldUp;
    m_kModelCameraRight = kWorldRight;
    m_kModelCameraUp = kWorldUp;
    // Projected texture effects are placed from the camera's frame.
    if (m_spPipelineManager)
        m_spPipelineManager->SetEffectCamera(kWorldDir, kWorldUp, kWorldRight, kWorldLoc);

    const float fNear = kFrustum.m_fNear;
    const float fFar = kFrustum.m_fFar;
    const float fRange = fFar - fNear;
    m_fNearDepth = fNear;
    m_fDepthRange = fRange;
    const float fWidth = kFrustum.m_fRight - kFrustum.m_fLeft;
    const float fHeight = kFrustum.m_fTop - kFrustum.m_fBottom;
    std::memset(m_afProjection, 0, sizeof(m_afProjection));
    const bool bMirrored = m_spRenderState && m_spRenderState->GetMirrored();
    // Mirroring negates both the X scale and the X offset, which flips the picture about its
    // middle. The near distance does not enter the scale, so the frustum's sides are taken at
    // distance 1 and not on the near plane.
    m_afProjection[0] = (bMirrored ? -2.0f : 2.0f) / fWidth;
    m_afProjection[8] = (bMirrored ? 1.0f : -1.0f) * (kFrustum.m_fRight + kFrustum.m_fLeft) / fWidth;
    m_afProjection[5] = 2.0f / fHeight;
    m_afProjection[9] = -(kFrustum.m_fTop + kFrustum.m_fBottom) / fHeight;
    // Maps near to 0 and far to 1 after the division by view depth that element 11 brings in. With
    // near 1 and far 101 the terms are 1.01 and -1.01: depth 1 gives 0, and depth 101 gives 101 /
    // 101 = 1. Near and far must differ.
    m_afProjection[10] = fFar / fRange;
    m_afProjection[11] = 1.0f;
    m_afProjection[14] = -(fFar * fNear) / fRange;
    m_pkDevice->SetTransform(TS_PROJECTION, m_afProjection);
    // The screen space matrix gets the same depth terms, so that depths from both matrices can be
    // compared.
    m_afScreenSpace[10] = m_afProjection[10];
    m_afScreenSpace[14] = m_afProjection[14];

    const unsigned int uiWidth = m_pkCurrentTarget->m_uiWidth;
    const unsigned int uiHeight = m_pkCurrentTarget->m_uiHeight;
    m_kViewport.X = static_cast<unsigned int>(uiWidth * kPort.m_fLeft);
    // The port's Y points up as well: on a target 480 high, top 1 and bottom 0.5 give Y 0 and a
    // height of 240, the upper half.
    m_kViewport.Y = static_cast<unsigned int>((1.0f - kPort.m_fTop) * uiHeight);
    m_kViewport.Width = static_cast<unsigned int>((kPort.m_fRight - kPort.m_fLeft) * uiWidth);
    m_kViewport.Height = static_cast<unsigned int>((kPort.m_fTop - kPort.m_fBottom) * uiHeight);
    m_kViewport.MinZ = 0.0f;
    m_kViewport.MaxZ = 1.0f;
    m_pkDevice->SetViewport(m_kViewport);

    if (m_spRenderState)
        m_spRenderState->SetCameraNearAndFar(fNear, fFar, fRange);
}

// Switches drawing to a rendered texture, or to the back buffer for null. On false the former
// target stays in force.
bool NiDX8Renderer::ApplyRenderTarget(NiTexture* pkTarget)
{
    if (m_bInScene)
        return false;
    NiDX8RenderTarget* pkRecord = &m_kBackBuffer;
    if (pkTarget)
    {
        NiDX8TextureData* pkData = static_cast<NiDX8TextureData*>(pkTarget->GetRendererData());
        // Null for a texture that cannot be drawn into, which ends in a refusal.
        NiDX8RenderedTextureData* pkRendered = pkData ? pkData->AsRenderedData() : nullptr;
        if (!pkRendered)
            return false;
        pkRecord = pkRendered->GetRenderTarget();
    }
    if (Failed(m_pkDevice->SetRenderTarget(pkRecord->m_pkColor, pkRecord->m_pkDepth)))
        return false;
    // Recorded after the device has accepted the surfaces, so that the sizes used for clears and
    // viewports match what is really bound.
    m_pkCurrentTarget = pkRecord;
    return true;
}

// Copies the back buffer, or a part of it, into new pixel data that the caller then owns. Null
// comes back for a rectangle that starts outside or is inverted, and when the surface cannot be
// locked.
NiPixelData* NiDX8Renderer::CaptureScreen(const NiPixelRect* pkRect)
{
    const unsigned int uiWidth = m_kBackBuffer.m_uiWidth;
    const unsigned int uiHeight = m_kBackBuffer.m_uiHeight;
    if (!m_kBackBuffer.m_pkColor || !m_kBackBuffer.m_pkFormat)
        return nullptr;
    unsigned int uiLeft = 0;
    unsigned int uiTop = 0;
    unsigned int uiColumns = uiWidth;
    unsigned int uiRows = uiHeight;
    if (pkRect)
    {
        if (pkRect->m_uiLeft >= uiWidth || pkRect->m_uiTop >= uiHeight ||
            pkRect->m_uiRight < pkRect->m_uiLeft || pkRect->m_uiBottom < pkRect->m_uiTop)
            return nullptr;
        uiLeft = pkRect->m_uiLeft;
        uiTop = pkRect->m_uiTop;
        // Right and bottom are inclusive here, so 0 to 639 means 640 columns; anything past the
        // edge is cut off.
        const unsigned int uiRight = pkRect->m_uiRight + 1 < uiWidth ? pkRect->m_uiRight + 1 : uiWidth;
        const unsigned int uiBottom = pkRect->m_uiBottom + 1 < uiHeight ? pkRect->m_uiBottom + 1 : uiHeight;
        uiColumns = uiRight - uiLeft;
        uiRows = uiBottom - uiTop;
    }
    if (uiColumns == 0 || uiRows == 0)
        return nullptr;

    NiPixelData* pkPixels = new NiPixelData(uiColumns, uiRows, *m_kBackBuffer.m_pkFormat, 1);
    Rect kRect = {static_cast<std::int32_t>(uiLeft), static_cast<std::int32_t>(uiTop),
                  static_cast<std::int32_t>(uiLeft + uiColumns), static_cast<std::int32_t>(uiTop + uiRows)};
    LockedRect kLocked = {};
    // Direct3D refuses this lock on a back buffer that was not created as lockable, so the pixels
    // already allocated must be freed again.
    if (Failed(m_kBackBuffer.m_pkColor->LockRect(kLocked, &kRect, LOCK_READONLY)) || !kLocked.pBits)
    {
        delete pkPixels;
        return nullptr;
    }
    const unsigned int uiRowBytes = uiColumns * pkPixels->GetPixelStride();
    const unsigned char* pucSource = static_cast<const unsigned char*>(kLocked.pBits);
    // Rows are copied one by one because the surface's pitch may exceed the row's own bytes, such
    // as 512 against 400 for 100 pixels of 4 bytes. The pointer already starts at the locked
    // rectangle's corner, so no left or top offset is added.
    for (unsigned int uiY = 0; uiY < uiRows; ++uiY)
        std::memcpy(pkPixels->GetPixels() + uiY * uiRowBytes, pucSource + uiY * kLocked.Pitch, uiRowBytes);
    m_kBackBuffer.m_pkColor->UnlockRect();
    return pkPixels;
}

void NiDX8Renderer::BlitToBackBuffer(NiBltSource* pkSource, const NiPixelRect* pkSourceRect, unsigned int uiX,
                                     unsigned int uiY)
{
    if (!pkSource)
        return;
    // The surface is made at the first blit and reused by later ones.
    if (!pkSource->GetRendererData())
        CreateBltSourceRendererData(pkSource);
    NiDX8BltSourceData* pkData = static_cast<NiDX8BltSourceData*>(pkSource->GetRendererData());
    if (!pkData || !pkData->GetSurface() || !m_kBackBuffer.m_pkColor)
        return;
    unsigned int uiLeft = 0;
    unsigned int uiTop = 0;
    unsigned int uiRight = pkData->GetWidth();
    unsigned int uiBottom = pkData->GetHeight();
    if (pkSourceRect)
    {
        // The source rectangle is cut to the surface. Unlike in CaptureScreen, right and bottom
        // are exclusive here.
        uiLeft = pkSourceRect->m_uiLeft < uiRight ? pkSourceRect->m_uiLeft : uiRight;
        uiTop = pkSourceRect->m_uiTop < uiBottom ? pkSourceRect->m_uiTop : uiBottom;
        uiRight = pkSourceRect->m_uiRight < uiRight ? pkSourceRect->m_uiRight : uiRight;
        uiBottom = pkSourceRect->m_uiBottom < uiBottom ? pkSourceRect->m_uiBottom : uiBottom;
    }
    if (uiX >= m_kBackBuffer.m_uiWidth || uiY >= m_kBackBuffer.m_uiHeight)
        return;
    // CopyRects does not clip, so the part beyond the back buffer is cut off: 100 columns placed
    // at X 600 of 640 shrink to 40. Testing right against left first keeps the unsigned difference
    // from wrapping.
    if (uiRight > uiLeft && uiX + (uiRight - uiLeft) > m_kBackBuffer.m_uiWidth)
        uiRight = uiLeft + (m_kBackBuffer.m_uiWidth - uiX);
    if (uiBottom > uiTop && uiY + (uiBottom - uiTop) > m_kBackBuffer.m_uiHeight)
        uiBottom = uiTop + (m_kBackBuffer.m_uiHeight - uiY);
    // Catches empty and inverted rectangles, which the clamping above lets through.
    if (uiRight <= uiLeft || uiBottom <= uiTop)
        return;
    const Rect kRect = {static_cast<std::int32_t>(uiLeft), static_cast<std::int32_t>(uiTop),
                        static_cast<std::int32_t>(uiRight), static_cast<std::int32_t>(uiBottom)};
    const Point kPoint = {static_cast<std::int32_t>(uiX), static_cast<std::int32_t>(uiY)};
    // Copies pixel for pixel, with neither stretching nor format conversion, so the source surface
    // must have the back buffer's format.
    m_pkDevice->CopyRects(pkData->GetSurface(), &kRect, 1, m_kBackBuffer.m_pkColor, &kPoint);
}
