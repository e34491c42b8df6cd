// The frame of the Direct3D 7 renderer: begin and end, clears, swaps, the camera's transforms
// and viewport, render targets, screen capture and the recovery of lost surfaces.
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7FrameBuffer.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/engine/render/dx7/NiDX7TextureData.h"

#include <cstring>

using namespace NiDD7;

// Opens and closes the device's scene and prepares what the draws inside it rely on: restored
// surfaces, the target, the camera matrices and the viewport. BeginFrameImpl sets m_bInScene,
// EndFrameImpl clears it, and between the two the draw functions do their work while
// ApplyRenderTarget refuses to switch. Lost surfaces are looked for at the start of a frame,
// before a clear and on a target switch, all through the same recovery routine. SetCameraData also
// leaves camera vectors and depth values in members that particle and screen-space drawing read
// later, so it has to run before those draws.
bool NiDX7Renderer::RecoverLostSurfaces()
{
    // Only the current frame buffer is asked; with none there is nothing to recover, which counts
    // as success.
    if (!m_pkCurrentFrameBuffer || !m_pkCurrentFrameBuffer->IsLost())
        return true;
    // The buffers go before the restore. Geometry buffers come back by themselves:
    // GetGeometryBuffer finds no map entry at the next draw and writes the data in full, whatever
    // its change flags say.
    ReleaseGeometryBuffers();
    if (m_spVertexCache)
        m_spVertexCache->ReleaseDynamicBuffers();
    if (!m_pkCurrentFrameBuffer->Restore())
        return false;
    NiDX7Messages::Info("(Runtime): Recovered from Alt-Tab or minimization of application");
    for (auto& kEntry : m_kFrameBuffers)
    {
        if (kEntry.second != m_pkCurrentFrameBuffer)
            kEntry.second->Restore();
    }
    if (m_spTextureManager)
        m_spTextureManager->RestoreAll();
    return true;
}

void NiDX7Renderer::BeginFrameImpl()
{
    // Without its surfaces the frame opens no scene: m_bInScene stays false and the draw functions
    // return at once.
    if (!RecoverLostSurfaces())
        return;
    if (m_spTextureManager)
        m_spTextureManager->StartFrame();
    if (m_spLightManager)
        m_spLightManager->DisableActiveLights();
    if (m_spRenderState)
        m_spRenderState->ForgetLastProperties();
    if (m_spPipeline)
        m_spPipeline->ClearEffects();
    if (!Failed(m_pkDevice->BeginScene()))
        m_bInScene = true;
}

void NiDX7Renderer::EndFrameImpl()
{
    // EndScene is called only for a scene that was begun, so a frame skipped for lost surfaces can
    // still be ended.
    if (m_bInScene && !Failed(m_pkDevice->EndScene()))
        m_bInScene = false;
}

void NiDX7Renderer::DisplayFrame()
{
    if (m_pkCurrentFrameBuffer)
        m_pkCurrentFrameBuffer->Swap();
}

// Overwrites m_kViewport and the device's viewport, so after a clear the camera's port is gone
// until SetCameraData sets it again.
void NiDX7Renderer::SetFullTargetViewport()
{
    m_kViewport.dwX = 0;
    m_kViewport.dwY = 0;
    m_kViewport.dwWidth = GetScreenWidth();
    m_kViewport.dwHeight = GetScreenHeight();
    m_kViewport.dvMinZ = 0.0f;
    m_kViewport.dvMaxZ = 1.0f;
    m_pkDevice->SetViewport(m_kViewport);
}

void NiDX7Renderer::ClearBuffer(const NiFloatRect* pkRect, unsigned int uiFlags)
{
    if (m_pkCurrentFrameBuffer->IsLost() && !RecoverLostSurfaces())
        return;
    // Direct3D confines a clear to the viewport. With the camera's port still set, the parts of
    // the rectangle outside it would keep their old contents.
    SetFullTargetViewport();

    unsigned int uiClear = 0;
    if (uiFlags & CLEAR_BACKBUFFER)
        uiClear |= CLEARFLAG_TARGET;
    // Asking the device to clear a z-buffer it does not have fails the whole clear.
    if ((uiFlags & CLEAR_ZBUFFER) && m_pkCurrentFrameBuffer->GetZBuffer())
        uiClear |= CLEARFLAG_ZBUFFER;
    // The same holds for stencil, but its presence is read from the renderer's flags and not from
    // the current buffer.
    if ((uiFlags & CLEAR_STENCIL) && (m_uiFlags & FLAG_STENCIL))
        uiClear |= CLEARFLAG_STENCIL;

    const float fWidth = static_cast<float>(GetScreenWidth());
    const float fHeight = static_cast<float>(GetScreenHeight());
    Rect kRect = {0, 0, static_cast<std::int32_t>(GetScreenWidth()), static_cast<std::int32_t>(GetScreenHeight())};
    if (pkRect)
    {
        // The rectangle is in fractions of the target with y counted upwards, while the device
        // counts rows downwards. On a 640 by 480 target, left 0.5, right 1, top 1, bottom 0.5
        // becomes 320, 0, 640, 240: the upper right quarter.
        kRect.left = static_cast<std::int32_t>(fWidth * pkRect->m_fLeft);
        kRect.top = static_cast<std::int32_t>(fHeight * (1.0f - pkRect->m_fTop));
        kRect.right = static_cast<std::int32_t>(fWidth * pkRect->m_fRight);
        kRect.bottom = static_cast<std::int32_t>(fHeight * (1.0f - pkRect->m_fBottom));
    }
    m_pkDevice->Clear(1, &kRect, uiClear, m_uiBackground, m_fDepthClear, m_uiStencilClear);
}

void NiDX7Renderer::SetCameraData(const NiPoint3& kWorldLoc, const NiPoint3& kWorldDir, const NiPoint3& kWorldUp,
                                  const NiPoint3& kWorldRight, const NiFrustum& kFrustum, const NiFloatRect& kPort)
{
    const NiPoint3& R = kWorldRight;
    const NiPoint3& U = kWorldUp;
    const NiPoint3& D = kWorldDir;
    // Direct3D multiplies row vectors, so the camera axes stand in the columns and the translation
    // in the last row. This is the inverse of the camera's placement only while the axes are
    // perpendicular and of unit length. With the camera at z = -10 looking along +z, a point at z
    // = 5 gets depth 5 + 10 = 15.
    const float afView[16] = {R.x, U.x, D.x, 0.0f, R.y, U.y, D.y, 0.0f, R.z, U.z, D.z, 0.0f,
                              -kWorldLoc.Dot(R), -kWorldLoc.Dot(U), -kWorldLoc.Dot(D), 1.0f};
    m_pkDevice->SetTransform(TS_VIEW, afView);

    m_kCameraRight = R;
    m_kCameraUp = U;
    m_kModelCameraRight = R;
    m_kModelCameraUp = U;
    if (m_spPipeline)
        m_spPipeline->SetCamera(D, U, R, kWorldLoc);

    m_fNear = kFrustum.m_fNear;
    m_fRange = kFrustum.m_fFar - kFrustum.m_fNear;
    const bool bMirrored = IsMirrored();
    const float fWidth = kFrustum.m_fRight - kFrustum.m_fLeft;
    const float fHeight = kFrustum.m_fTop - kFrustum.m_fBottom;
    float afProjection[16] = {};
    // The frustum's sides are measured at distance 1, so the near distance does not enter the x
    // and y scales. Sides of -1 and 1 give scale 1 and offset 0.
    afProjection[0] = 2.0f / fWidth;
    afProjection[8] = -(kFrustum.m_fRight + kFrustum.m_fLeft) / fWidth;
    // Both x terms change sign, so an off-centre frustum is mirrored as a whole.
    if (bMirrored)
    {
        afProjection[0] = -afProjection[0];
        afProjection[8] = -afProjection[8];
    }
    afProjection[5] = 2.0f / fHeight;
    afProjection[9] = -(kFrustum.m_fTop + kFrustum.m_fBottom) / fHeight;
    // Maps near to 0 and far to 1 after the division by w, and needs far and near to differ. Near
    // 1 and far 101 give 1.01 here and -1.01 in the translation row: z = 1 yields 0, z = 101
    // yields 101 / 101 = 1.
    afProjection[10] = kFrustum.m_fFar / m_fRange;
    afProjection[11] = 1.0f;
    afProjection[14] = -kFrustum.m_fNear * kFrustum.m_fFar / m_fRange;
    // Only the depth terms are shared, so screen-space drawing gets depths on the camera's scale.
    m_afScreenProjection[10] = afProjection[10];
    m_afScreenProjection[14] = afProjection[14];
    m_pkDevice->SetTransform(TS_PROJECTION, afProjection);

    const float fTargetWidth = static_cast<float>(GetScreenWidth());
    const float fTargetHeight = static_cast<float>(GetScreenHeight());
    m_kViewport.dwX = static_cast<std::uint32_t>(fTargetWidth * kPort.m_fLeft);
    m_kViewport.dwY = static_cast<std::uint32_t>(fTargetHeight * (1.0f - kPort.m_fTop));
    m_kViewport.dwWidth = static_cast<std::uint32_t>(fTargetWidth * (kPort.m_fRight - kPort.m_fLeft));
    m_kViewport.dwHeight = static_cast<std::uint32_t>(fTargetHeight * (kPort.m_fTop - kPort.m_fBottom));
    m_kViewport.dvMinZ = 0.0f;
    m_kViewport.dvMaxZ = 1.0f;
    m_pkDevice->SetViewport(m_kViewport);

    if (m_spRenderState)
        m_spRenderState->SetCameraRange(kFrustum.m_fNear, kFrustum.m_fFar, m_fRange);
}

NiPixelData* NiDX7Renderer::CaptureScreen(const NiPixelRect* pkRect)
{
    NiDX7Surface* pkBack = m_pkCurrentFrameBuffer ? m_pkCurrentFrameBuffer->GetBackBuffer() : nullptr;
    if (!pkBack)
        return nullptr;
    const unsigned int uiWidth = GetScreenWidth();
    const unsigned int uiHeight = GetScreenHeight();
    unsigned int uiLeft = 0;
    unsigned int uiTop = 0;
    unsigned int uiRight = uiWidth;
    unsigned int uiBottom = uiHeight;
    if (pkRect)
    {
        // A rectangle that starts outside the target or is inverted yields nothing; one that only
        // runs past the edge is cut to it.
        if (pkRect->m_uiLeft >= uiWidth || pkRect->m_uiTop >= uiHeight || pkRect->m_uiRight < pkRect->m_uiLeft ||
            pkRect->m_uiBottom < pkRect->m_uiTop)
            return nullptr;
        uiLeft = pkRect->m_uiLeft;
        uiTop = pkRect->m_uiTop;
        // The right and bottom edges are inclusive: 0 to 99 captures 100 pixels.
        uiRight = pkRect->m_uiRight + 1 < uiWidth ? pkRect->m_uiRight + 1 : uiWidth;
        uiBottom = pkRect->m_uiBottom + 1 < uiHeight ? pkRect->m_uiBottom + 1 : uiHeight;
    }
    if (uiRight <= uiLeft || uiBottom <= uiTop)
        return nullptr;

    SurfaceDesc kLocked;
    std::memset(&kLocked, 0, sizeof(kLocked));
    if (Failed(pkBack->Lock(nullptr, kLocked, LOCK_WAIT | LOCK_READONLY)) || !kLocked.lpSurface)
        return nullptr;
    const NiPixelFormat& kFormat = m_pkCurrentFrameBuffer->GetPixelFormat();
    NiPixelData* pkPixels = new NiPixelData(uiRight - uiLeft, uiBottom - uiTop, kFormat, 1);
    const unsigned int uiStride = pkPixels->GetPixelStride();
    const unsigned int uiRowBytes = (uiRight - uiLeft) * uiStride;
    const unsigned char* pucSource = static_cast<const unsigned char*>(kLocked.lpSurface);
    for (unsigned int uiY = uiTop; uiY < uiBottom; ++uiY)
    {
        // Source rows are lPitch bytes apart, which may exceed the pixels' own width, while the
        // copy is packed. At 2 bytes a pixel, 100 pixels from column 10 are 200 bytes from offset
        // 20 of each row. Nothing is converted; the result has the frame buffer's format.
        std::memcpy(pkPixels->GetPixels() + (uiY - uiTop) * uiRowBytes,
                    pucSource + static_cast<std::size_t>(uiY) * static_cast<std::size_t>(kLocked.lPitch) +
                        uiLeft * uiStride,
                    uiRowBytes);
    }
    // The locked pointer is valid only up to here, so the copy has to be finished.
    pkBack->Unlock(nullptr);
    return pkPixels;
}

bool NiDX7Renderer::ApplyRenderTarget(NiTexture* pkTarget)
{
    if (m_bInScene)
        return false;
    NiDX7FrameBuffer* pkBuffer = m_pkDefaultFrameBuffer;
    if (pkTarget)
    {
        // A texture without a frame buffer for this renderer is refused before the member is
        // touched, so the old target stays current.
        NiDX7RenderedTextureData* pkData = NiDX7RenderedTextureData::Find(pkTarget, this);
        if (!pkData || !pkData->GetFrameBuffer())
            return false;
        pkBuffer = pkData->GetFrameBuffer();
    }
    m_pkCurrentFrameBuffer = pkBuffer;
    if (m_pkCurrentFrameBuffer->IsLost())
    {
        RecoverLostSurfaces();
        return true;
    }
    m_pkDevice->SetRenderTarget(m_pkCurrentFrameBuffer->GetBackBuffer(), 0);
    return true;
}
