/*
 * Brings up a Direct3D 7 device on a window and keeps the managers that feed it, then takes them
 * down again in a set order. Create runs the whole start-up: pick a device, open DirectDraw, query
 * Direct3D, then let Initialize build the frame buffer, z-buffer, device and managers, each step
 * using what earlier ones left in the members. Most later calls only forward to one of those
 * managers and give a neutral answer while it is null. Capabilities and flags gathered at start-up
 * decide what those calls report. The destructor also serves a start-up that stopped halfway, so
 * its steps accept null members.
 */
#include "libs/engine/render/dx7/NiDX7Renderer.h"

#include "libs/engine/core/effects/NiLight.h"
#include "libs/engine/render/common/NiD3DStartCamera.h"
#include "libs/engine/render/dx7/NiDX7BltSourceData.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7DeviceDesc.h"
#include "libs/engine/render/dx7/NiDX7DirectDraw.h"
#include "libs/engine/render/dx7/NiDX7FrameBuffer.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"
#include "libs/engine/render/dx7/NiDX7PaletteData.h"
#include "libs/engine/render/dx7/NiDX7TextureData.h"

#include <algorithm>
#include <cstring>

using namespace NiDD7;
using NiDX7Messages::Error;
using NiDX7Messages::Info;
using NiDX7Messages::Warning;

NiImplementTypeRecord(NiDX7Renderer, NiRenderer);

// Every raw pointer starts as null because Create deletes a half-built renderer on failure, and
// the destructor decides by those nulls what there is to release.
NiDX7Renderer::NiDX7Renderer()
    : m_pkDirect3D(nullptr)
    , m_pkDevice(nullptr)
    , m_pkDeviceDesc(nullptr)
    , m_pkDefaultFrameBuffer(nullptr)
    , m_pkCurrentFrameBuffer(nullptr)
    , m_kCameraRight(1.0f, 0.0f, 0.0f)
    , m_kCameraUp(0.0f, 1.0f, 0.0f)
    , m_kModelCameraRight(1.0f, 0.0f, 0.0f)
    , m_kModelCameraUp(0.0f, 1.0f, 0.0f)
    , m_fDepthClear(1.0f)
    , m_fNear(0.1f)
    , m_fRange(100.0f)
    , m_uiBackground(0)
    , m_uiStencilClear(0)
    , m_bHardwareTnL(false)
    , m_uiFlags(0)
    , m_bInScene(false)
{
    std::memset(m_akZFormats, 0, sizeof(m_akZFormats));
    // A zeroed format has no PF_STENCILBUFFER bit, so a device made without a z-buffer reads as
    // having no stencil.
    std::memset(&m_kZFormatInUse, 0, sizeof(m_kZFormatInUse));
    std::memset(&m_kCaps, 0, sizeof(m_kCaps));
    std::memset(&m_kViewport, 0, sizeof(m_kViewport));
    std::memset(m_afScreenProjection, 0, sizeof(m_afScreenProjection));
    // Read as a row-major 4x4 matrix applied to row vectors, this turns (x, y, z) into (2x - z, 2y
    // - z, z, z). After the divide by w, x/z from 0 to 1 covers -1 to 1: x = 0.25 with z = 1 gives
    // -0.5.
    m_afScreenProjection[0] = 2.0f;
    m_afScreenProjection[5] = 2.0f;
    m_afScreenProjection[8] = -1.0f;
    m_afScreenProjection[9] = -1.0f;
    m_afScreenProjection[10] = 1.0f;
    m_afScreenProjection[11] = 1.0f;
}

const std::vector<NiDX7DeviceDesc*>& NiDX7Renderer::EnumerateDevices()
{
    return NiDX7DeviceList::EnumerateDevices();
}

const NiDX7DeviceDesc* NiDX7Renderer::GetDefaultFullscreenDevice()
{
    return NiDX7DeviceList::GetDefaultFullscreenDevice();
}

const NiDX7DeviceDesc* NiDX7Renderer::GetDefaultWindowedDevice()
{
    return NiDX7DeviceList::GetDefaultWindowedDevice();
}

const NiDX7DeviceDesc* NiDX7Renderer::GetSoftwareDevice()
{
    return NiDX7DeviceList::GetSoftwareDevice();
}

// Returns null on every failure, after letting go of what was built up to then. On success the
// caller gets a renderer whose frame buffers keep the DirectDraw object alive, since the local
// reference is given up here.
NiDX7Renderer* NiDX7Renderer::Create(bool bFullscreen, unsigned int uiWidth, unsigned int uiHeight,
                                     unsigned int uiFlags, void* pvDeviceWindow, void* pvFocusWindow,
                                     const NiDX7DeviceDesc* pkDevice)
{
    Info("(Creation): Attempting to create Direct3D renderer");
    // A device passed in is taken as it is. Otherwise the default for the chosen mode is tried,
    // and the software device only when that default does not exist.
    if (!pkDevice)
        pkDevice = bFullscreen ? GetDefaultFullscreenDevice() : GetDefaultWindowedDevice();
    if (!pkDevice)
        pkDevice = GetSoftwareDevice();
    if (!pkDevice)
    {
        Error("Creation failed: Could not find any Direct3D-compatible 3D hardware or software");
        return nullptr;
    }

    NiDX7Renderer* pkRenderer = new NiDX7Renderer();
    NiDX7DirectDraw* pkDirectDraw = NiDX7DirectDraw::Create(pkDevice, (uiFlags & CREATE_FPU_PRESERVE) != 0);
    if (!pkDirectDraw)
    {
        delete pkRenderer;
        return nullptr;
    }
    // The DirectDraw object's copy lives as long as the frame buffers.
    pkRenderer->m_pkDeviceDesc = &pkDirectDraw->GetDeviceDesc();
    if (Failed(pkDirectDraw->GetInterface()->QueryDirect3D(pkRenderer->m_pkDirect3D)) || !pkRenderer->m_pkDirect3D)
    {
        // Cleared so that the destructor, which releases any non-null m_pkDirect3D, leaves a
        // failed query's result alone.
        pkRenderer->m_pkDirect3D = nullptr;
        Error("Creation failed: Could not query Direct3D from DirectDraw");
        pkDirectDraw->Release();
        delete pkRenderer;
        return nullptr;
    }
    // Without a focus window of its own the device window takes both roles. The two null surfaces
    // make Initialize create a frame buffer rather than wrap existing ones.
    const bool bReady = pkRenderer->Initialize(pkDirectDraw, bFullscreen, uiFlags, uiWidth, uiHeight,
                                               pvDeviceWindow, pvFocusWindow ? pvFocusWindow : pvDeviceWindow,
                                               nullptr, nullptr);
    // The frame buffers hold the DirectDraw object from here on.
    pkDirectDraw->Release();
    if (!bReady)
    {
        delete pkRenderer;
        return nullptr;
    }
    Info("(Creation): Renderer creation successful");
    return pkRenderer;
}

// Builds everything in order of dependence: frame buffer, depth formats, device, capabilities,
// then the managers that take the device and capabilities as arguments. On false it leaves the
// finished parts in the members, and the caller must delete the renderer to free them.
bool NiDX7Renderer::Initialize(NiDX7DirectDraw* pkDirectDraw, bool bFullscreen, unsigned int uiFlags,
                               unsigned int uiWidth, unsigned int uiHeight, void* pvWindow, void* pvFocusWindow,
                               NiDX7Surface* pkFront, NiDX7Surface* pkBack)
{
    // One given surface, front or back, is enough to take the wrapping path; the size, flags and
    // focus window are then not used.
    NiDX7FrameBuffer* pkBuffer =
        (pkFront || pkBack)
            ? NiDX7FrameBuffer::CreateFromSurfaces(pkDirectDraw, bFullscreen, pvWindow, pkFront, pkBack)
            : NiDX7FrameBuffer::Create(pkDirectDraw, bFullscreen, uiFlags, uiWidth, uiHeight, pvWindow, pvFocusWindow);
    if (!pkBuffer)
        return false;
    m_pkDefaultFrameBuffer = pkBuffer;
    m_pkCurrentFrameBuffer = pkBuffer;
    // The map is what the destructor walks to release frame buffers, once per entry. The default
    // and current pointers are only cleared there, so a buffer missing from the map would not be
    // released.
    m_kFrameBuffers[pvWindow] = pkBuffer;

    // Has to come before the device is created, because the next call picks its z-buffer from the
    // slots filled here.
    FindZFormats();
    if (!CreateDeviceWithZBuffer(uiFlags))
        return false;
    if (!CheckCapabilities())
        return false;

    m_bHardwareTnL = m_pkDeviceDesc->HasHardwareTnL();
    m_spVertexCache = new NiDX7VertexBufferCache(m_pkDirect3D, m_pkDevice, !m_bHardwareTnL);
    if (m_kCaps.dwRasterCaps & PRASTERCAPS_WBUFFER)
    {
        m_uiFlags |= FLAG_WBUFFER;
        Info("(Creation): Direct3D device supports w-buffering");
    }
    if (!m_kTextureFormats.Query(m_pkDevice))
        return false;
    m_spTextureManager = NiDX7TextureManager::Create((uiFlags & CREATE_NO_MULTITEXTURE) == 0,
                                                     pkDirectDraw->GetInterface(), m_kCaps, this);
    // The z-buffer and stencil arguments describe what CreateDeviceWithZBuffer really obtained,
    // not what the creation flags asked for, so this cannot move above that call.
    m_spRenderState = NiDX7RenderStateManager::Create(m_pkDevice, m_kCaps, m_pkDeviceDesc->m_bHardware,
                                                      m_pkCurrentFrameBuffer->GetZBuffer() != nullptr,
                                                      (m_uiFlags & FLAG_STENCIL) != 0);
    if (!m_spRenderState)
        return false;

    // The pipeline and the light manager are still null at this point, so whatever this calls on
    // the renderer must cope with that. The pipeline receives its own starting axes further down.
    NiD3DCommon::SetStartCamera(*this);

    m_spPipeline = NiDX7TexturePipeline::Create(this, m_pkDevice, m_kCaps, m_spRenderState, m_spTextureManager,
                                                *m_kTextureFormats.GetDefault(), m_pkDeviceDesc->m_bHardware);
    if (!m_spPipeline)
        return false;
    // Gives the new pipeline unit axes and the origin; right and up match the values the
    // constructor put in m_kCameraRight and m_kCameraUp.
    m_spPipeline->SetCamera(NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                            NiPoint3(0.0f, 0.0f, 0.0f));
    if (!(uiFlags & CREATE_NO_MULTITEXTURE))
    {
        Info("(Creation): Attempting to initialize multitexturing");
        m_spPipeline->SetUpMultitexture(true);
    }
    m_spLightManager = new NiDX7LightManager(m_pkDevice, m_spRenderState, m_kCaps);
    m_uiFlags |= FLAG_LIGHTS;
    if (m_spTextureManager->SquareTexturesOnly())
    {
        Info("(Creation): D3D device requires square textures");
        m_uiFlags |= FLAG_SQUARE_TEXTURES;
    }
    if (m_kTextureFormats.HasAlphaFormats())
    {
        Info("(Creation): D3D device supports alpha blending");
        m_uiFlags |= FLAG_ALPHA_TEXTURES;
    }
    // Set only after the last step that can return false, so a renderer that failed to initialise
    // never carries this flag.
    m_uiFlags |= FLAG_INITIALISED;
    // A 16-bit display stays without the flag, while 24 and 32 bits set it. FindClosestPixelFormat
    // passes it on when it chooses a texture format.
    if (pkDirectDraw->GetDisplayBitDepth() > 16)
    {
        Info("(Creation): D3D device is true color (24-32 bits)");
        m_uiFlags |= FLAG_DEEP_DISPLAY;
    }
    if (m_pkDeviceDesc->m_bHardware)
        m_uiFlags |= FLAG_HARDWARE;
    return true;
}

namespace
{
// Enumeration callback that files each depth format under one of three slots and keeps one format
// per slot. It returns true on every path so that the enumeration runs to its end.
bool CollectZFormat(const PixelFormat& kFormat, void* pvSlots)
{
    if (!(kFormat.dwFlags & PF_ZBUFFER))
        return true;
    PixelFormat* pkSlots = static_cast<PixelFormat*>(pvSlots);
    const bool bStencil = (kFormat.dwFlags & PF_STENCILBUFFER) != 0;
    const unsigned int uiStencilBits = bStencil ? kFormat.StencilBitDepth() : 0;
    // The reported depth counts the stencil bits too, so they are taken off first: 32 bits with 8
    // of stencil leave 24 for depth, which goes to the stencil slot.
    const unsigned int uiZBits = kFormat.ZBufferBitDepth() - uiStencilBits;
    PixelFormat* pkSlot;
    // Depth is tested before stencil, so a format with 15 depth bits and 1 stencil bit lands in
    // the shallow slot, not in the stencil one.
    if (uiZBits <= 16)
        pkSlot = &pkSlots[NiDX7Renderer::ZSLOT_SHALLOW];
    else if (bStencil)
        pkSlot = &pkSlots[NiDX7Renderer::ZSLOT_STENCIL];
    else
        pkSlot = &pkSlots[NiDX7Renderer::ZSLOT_DEEP];

    // A dwSize of 0 marks a slot that is still empty, where there is nothing to weigh against.
    // With a 1-bit stencil stored, an 8-bit one replaces it, and in the opposite order the 8-bit
    // one stays. Only when both formats are on the same side of two bits does the depth comparison
    // below decide.
    if (pkSlot == &pkSlots[NiDX7Renderer::ZSLOT_STENCIL] && pkSlot->dwSize != 0)
    {
        // Two or more stencil bits beat fewer, whatever the depth.
        const unsigned int uiStoredStencil = pkSlot->StencilBitDepth();
        if (uiStencilBits < 2 && uiStoredStencil >= 2)
            return true;
        if (uiStencilBits >= 2 && uiStoredStencil < 2)
        {
            *pkSlot = kFormat;
            return true;
        }
    }
    if (uiZBits > pkSlot->ZBufferBitDepth())
        *pkSlot = kFormat;
    return true;
}
} // namespace

// The slots are cleared first because CollectZFormat compares each format with what is already
// stored. A slot for which the device reports no format stays all zero.
void NiDX7Renderer::FindZFormats()
{
    std::memset(m_akZFormats, 0, sizeof(m_akZFormats));
    m_pkDirect3D->EnumZBufferFormats(m_pkDeviceDesc->m_uiDeviceKind, CollectZFormat, m_akZFormats);
}

// Tries up to three depth formats, making the device anew for each, until one works. The z-buffer
// is attached first because a Direct3D 7 device picks up the depth surface that its render target
// has at creation.
bool NiDX7Renderer::CreateDeviceWithZBuffer(unsigned int uiFlags)
{
    NiDX7FrameBuffer* pkBuffer = m_pkCurrentFrameBuffer;
    // The stencil flag counts only together with one of the two z-buffer flags; alone it leads to
    // a device without any z-buffer. If both depths are asked for, deep wins.
    if (uiFlags & (CREATE_ZBUFFER_SHALLOW | CREATE_ZBUFFER_DEEP))
    {
        Info("(Creation): Attempting to create z-buffer");
        const bool bStencil = (uiFlags & CREATE_STENCIL) != 0;
        const bool bDeep = (uiFlags & CREATE_ZBUFFER_DEEP) != 0;
        // Each order names all three slots, so the flags state a preference and not a demand.
        // Stencil with a shallow buffer tries stencil, shallow, then deep, and may end up with no
        // stencil at all. FLAG_STENCIL, set at the end, tells what was obtained.
        unsigned int auiOrder[3];
        if (bStencil && bDeep)
            auiOrder[0] = ZSLOT_STENCIL, auiOrder[1] = ZSLOT_DEEP, auiOrder[2] = ZSLOT_SHALLOW;
        else if (bStencil)
            auiOrder[0] = ZSLOT_STENCIL, auiOrder[1] = ZSLOT_SHALLOW, auiOrder[2] = ZSLOT_DEEP;
        else if (bDeep)
            auiOrder[0] = ZSLOT_DEEP, auiOrder[1] = ZSLOT_STENCIL, auiOrder[2] = ZSLOT_SHALLOW;
        else
            auiOrder[0] = ZSLOT_SHALLOW, auiOrder[1] = ZSLOT_DEEP, auiOrder[2] = ZSLOT_STENCIL;

        for (unsigned int uiSlot : auiOrder)
        {
            if (pkBuffer->AttachZBuffer(m_pkDeviceDesc->m_bHardware, m_akZFormats[uiSlot]))
            {
                Info("(Creation): Attempting to create Direct3D device");
                if (!Failed(m_pkDirect3D->CreateDevice(m_pkDeviceDesc->m_uiDeviceKind, pkBuffer->GetBackBuffer(),
                                                       m_pkDevice)) &&
                    m_pkDevice)
                {
                    // The format is read back from the surface itself, so m_kZFormatInUse records
                    // what was created and not the slot that was asked for.
                    if (NiDX7Surface* pkZBuffer = pkBuffer->GetZBuffer())
                    {
                        Info("(Creation): Z-buffer creation successful");
                        SurfaceDesc kDesc;
                        std::memset(&kDesc, 0, sizeof(kDesc));
                        pkZBuffer->GetSurfaceDesc(kDesc);
                        m_kZFormatInUse = kDesc.ddpfPixelFormat;
                    }
                    break;
                }
                // Must be null again before the next round, because the test after the loop takes
                // any non-null device as success.
                m_pkDevice = nullptr;
                Warning("(Creation): D3D device creation with attached z-buffer failed");
            }
            Info("(Creation): Trying different Z-buffer format");
            // The rejected surface has to come off the back buffer before another can be attached.
            // If it will not, the loop ends with no device and the creation fails.
            if (!pkBuffer->DetachZBuffer())
            {
                Warning("Creation failed: Error detaching ZBuffer surface from backbuffer");
                break;
            }
        }
    }
    else
    {
        Info("(Creation): Attempting to create Direct3D device");
        if (Failed(m_pkDirect3D->CreateDevice(m_pkDeviceDesc->m_uiDeviceKind, pkBuffer->GetBackBuffer(), m_pkDevice)))
            m_pkDevice = nullptr;
    }

    // Covers all ways of getting here without a device: every format refused, a failed detach, or
    // a failed creation without a z-buffer.
    if (!m_pkDevice)
    {
        Error("Creation failed: Cannot create D3D device");
        return false;
    }
    Info("(Creation): Direct3D device creation successful");
    if (m_kZFormatInUse.dwFlags & PF_STENCILBUFFER)
    {
        m_uiFlags |= FLAG_STENCIL;
        Info("(Creation): Z-buffer format includes a Stencil buffer");
    }
    else
    {
        m_uiFlags &= ~static_cast<unsigned int>(FLAG_STENCIL);
        Info("(Creation): Z-buffer format does NOT include a Stencil buffer");
    }
    return true;
}

// Demands perspective-correct texturing and RGB Gouraud shading. It also fills m_kCaps, which the
// managers are created from, so it must run before them.
bool NiDX7Renderer::CheckCapabilities()
{
    std::memset(&m_kCaps, 0, sizeof(m_kCaps));
    m_pkDevice->GetCaps(m_kCaps);
    Info("(Creation): Checking Direct3D device for required capabilities");
    if (!(m_kCaps.dwTextureCaps & PTEXTURECAPS_PERSPECTIVE) || !(m_kCaps.dwShadeCaps & PSHADECAPS_COLORGOURAUDRGB))
    {
        Error("Creation failed: D3D device cannot support required capabilities");
        return false;
    }
    Info("(Creation): Direct3D device has all required capabilities");
    return true;
}

// Takes things down from users to used: renderer data on textures, then the managers, then the
// device, Direct3D, and at the end the frame buffers whose surfaces the device was drawing to.
NiDX7Renderer::~NiDX7Renderer()
{
    Info("(Shutdown): Shutting down D3D Renderer");
    // The texture list is shared by the whole program, so Find is given this renderer and picks
    // out only its data. Each entry is detached before it is deleted, or the texture would keep a
    // pointer to freed memory. The texture itself survives, which keeps the step to the next one
    // valid.
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetListNext())
    {
        if (NiDX7SourceTextureData* pkData = NiDX7SourceTextureData::Find(pkTexture, this))
        {
            pkTexture->RemoveRendererData(pkData);
            delete pkData;
        }
        if (NiDX7RenderedTextureData* pkData = NiDX7RenderedTextureData::Find(pkTexture, this))
        {
            pkTexture->RemoveRendererData(pkData);
            delete pkData;
        }
    }
    for (NiBltSource* pkSource = NiBltSource::GetListHead(); pkSource; pkSource = pkSource->GetListNext())
    {
        if (dynamic_cast<NiDX7BltSourceData*>(pkSource->GetRendererData()))
            pkSource->SetRendererData(nullptr);
    }
    // The light manager and the pipeline were both handed the render state manager, and the
    // pipeline the texture manager as well, so these two go first.
    m_spLightManager = nullptr;
    m_spPipeline = nullptr;
    Info("(Shutdown): Destroying cached geometry data");
    ReleaseGeometryBuffers();
    Info("(Shutdown): Finished destroying cached geometry data");
    Info("(Shutdown): Destroying texture manager");
    m_spTextureManager = nullptr;
    Info("(Shutdown): Finished destroying texture manager");
    m_spRenderState = nullptr;
    if (m_pkDevice)
    {
        Info("(Shutdown): Releasing D3D device");
        m_pkDevice->Release();
        m_pkDevice = nullptr;
        Info("(Shutdown): Released D3D device");
    }
    if (m_pkDirect3D)
    {
        m_pkDirect3D->Release();
        m_pkDirect3D = nullptr;
    }
    m_spVertexCache = nullptr;
    m_pkDefaultFrameBuffer = nullptr;
    m_pkCurrentFrameBuffer = nullptr;
    Info("(Shutdown): Destroying framebuffers");
    // Gives back the reference kept for each window since Initialize. m_pkDeviceDesc points into
    // the DirectDraw object that these buffers hold, so it must not be read after this loop.
    for (auto& kEntry : m_kFrameBuffers)
        kEntry.second->Release();
    m_kFrameBuffers.clear();
    m_kTextureFormats.Clear();
    Info("(Shutdown): Finished destroying framebuffers");
    Info("(Shutdown): Finished shutting down D3D Renderer");
}

const char* NiDX7Renderer::GetDriverDescription() const
{
    return m_pkDeviceDesc ? m_pkDeviceDesc->GetName() : "";
}

const NiPixelFormat* NiDX7Renderer::FindClosestPixelFormat(const NiTextureFormatPrefs& kPrefs) const
{
    return m_kTextureFormats.FindClosest(kPrefs, (m_uiFlags & FLAG_DEEP_DISPLAY) != 0);
}

bool NiDX7Renderer::IsTextureFormatSupported(const NiPixelFormat& kFormat) const
{
    return m_kTextureFormats.IsSupported(kFormat);
}

// Joins the problem bits of the render state manager and the pipeline into one mask. Null
// properties skip the first part, but the pipeline is still asked.
unsigned int NiDX7Renderer::ValidateStates(NiPropertyState* pkProperties, NiDynamicEffectState* pkEffects)
{
    unsigned int uiMask = (m_spRenderState && pkProperties) ? m_spRenderState->ValidateStates(pkProperties) : 0;
    if (m_spPipeline)
        uiMask |= m_spPipeline->ValidateStates(pkProperties, pkEffects);
    return uiMask;
}

bool NiDX7Renderer::IsMirrored() const
{
    return m_spRenderState && m_spRenderState->IsMirrored();
}

bool NiDX7Renderer::SetMirrored(bool bMirrored)
{
    if (m_spRenderState)
        m_spRenderState->SetMirrored(bMirrored);
    return true;
}

// The result says whether the wish can be met: switching off gives true in any case, switching on
// gives true only if the device reported w-buffering at start-up.
bool NiDX7Renderer::UseWBuffer(bool bUse)
{
    if (m_spRenderState)
        m_spRenderState->UseWBuffer(bUse);
    return !bUse || (m_uiFlags & FLAG_WBUFFER) != 0;
}

unsigned int NiDX7Renderer::GetScreenWidth() const
{
    return m_pkCurrentFrameBuffer ? static_cast<unsigned int>(m_pkCurrentFrameBuffer->GetWidth()) : 0;
}

unsigned int NiDX7Renderer::GetScreenHeight() const
{
    return m_pkCurrentFrameBuffer ? static_cast<unsigned int>(m_pkCurrentFrameBuffer->GetHeight()) : 0;
}

unsigned int NiDX7Renderer::GetColorDepth() const
{
    return m_pkCurrentFrameBuffer ? m_pkCurrentFrameBuffer->GetPixelFormat().GetBitsPerPixel() : 0;
}

// Returns the depth bits of the z-buffer in use without its stencil share, so 32 bits with 8 of
// stencil give 24. The stencil depth is read only when the format's flag says there is one.
int NiDX7Renderer::GetCounter() const
{
    const unsigned int uiStencil =
        (m_kZFormatInUse.dwFlags & PF_STENCILBUFFER) ? m_kZFormatInUse.StencilBitDepth() : 0;
    return static_cast<int>(m_kZFormatInUse.ZBufferBitDepth()) - static_cast<int>(uiStencil);
}

// The 1.0 given without a render state manager equals the fog scale that manager starts with.
float NiDX7Renderer::GetFogFactor() const
{
    return m_spRenderState ? m_spRenderState->GetFogFactor() : 1.0f;
}

void NiDX7Renderer::SetFogFactor(float fFactor)
{
    if (m_spRenderState)
        m_spRenderState->SetFogFactor(fFactor);
}

// Both outputs are written on every path and are 0 whenever the result is false.
bool NiDX7Renderer::GetTextureMemory(unsigned int& uiTotal, unsigned int& uiFree) const
{
    uiTotal = 0;
    uiFree = 0;
    if (!m_pkDefaultFrameBuffer)
        return false;
    const SurfaceCaps kCaps = {SCAPS_TEXTURE, 0, 0, 0};
    if (Failed(m_pkDefaultFrameBuffer->GetDirectDraw()->GetInterface()->GetAvailableVidMem(kCaps, uiTotal, uiFree)))
    {
        // Cleared a second time because the failed call was given both variables and may have
        // written to them.
        uiTotal = 0;
        uiFree = 0;
        return false;
    }
    return true;
}

// Negative values count as 0, since the manager takes an unsigned skip. The result is true even
// when there is no texture manager to receive it.
bool NiDX7Renderer::SetTextureManagerSetting(int iValue)
{
    if (m_spTextureManager)
        m_spTextureManager->SetMipmapSkip(iValue < 0 ? 0u : static_cast<unsigned int>(iValue));
    return true;
}

int NiDX7Renderer::GetTextureManagerSetting() const
{
    return m_spTextureManager ? static_cast<int>(m_spTextureManager->GetMipmapSkip()) : 0;
}

int NiDX7Renderer::GetTextureManagerValue() const
{
    return m_spTextureManager ? static_cast<int>(m_spTextureManager->GetStatus()) : 0;
}

bool NiDX7Renderer::GetTextureStatistics(unsigned int& ui0, unsigned int& ui1, unsigned int& ui2, unsigned int& ui3,
                                         unsigned int& ui4, unsigned int& ui5) const
{
    ui0 = ui1 = ui2 = ui3 = ui4 = ui5 = 0;
    if (!m_spTextureManager)
        return false;
    m_spTextureManager->GetStatistics(ui0, ui1, ui2, ui3, ui4, ui5);
    return true;
}

// Reached through the default frame buffer, so it gives null until Initialize has made one and
// again once the destructor has cleared it.
NiDX7DDraw* NiDX7Renderer::GetDirectDraw() const
{
    return m_pkDefaultFrameBuffer ? m_pkDefaultFrameBuffer->GetDirectDraw()->GetInterface() : nullptr;
}

void NiDX7Renderer::ForgetTextureData(NiDX7SourceTextureData* pkData)
{
    if (m_spTextureManager)
        m_spTextureManager->ForgetData(pkData);
}

// The unnamed second argument has no effect; only the texture and the pin wish reach the manager.
bool NiDX7Renderer::PrepareTexture(NiTexture* pkTexture, unsigned int, bool bPin)
{
    return m_spTextureManager && m_spTextureManager->Precache(pkTexture, bPin);
}

bool NiDX7Renderer::ReleaseAllTextureData(unsigned int uiWord)
{
    if (!m_spTextureManager)
        return false;
    // The null texture stands where ReleaseTextureData names a single one, which is why that
    // method turns a null argument away before calling Purge.
    m_spTextureManager->Purge(nullptr, uiWord != 0, -1);
    return true;
}

bool NiDX7Renderer::ReleaseTextureData(NiTexture* pkTexture)
{
    if (!m_spTextureManager || !pkTexture)
        return false;
    m_spTextureManager->Purge(pkTexture, true, -1);
    return true;
}

bool NiDX7Renderer::CreateSourceTextureRendererData(NiSourceTexture* pkTexture)
{
    return pkTexture && NiDX7SourceTextureData::Create(pkTexture, this) != nullptr;
}

// Packs the colour as 0x00RRGGBB for the clear, cutting fractions off: (1.0, 0.5, 0.0) becomes
// 0xFF7F00. Components belong in 0 to 1, because the mask wraps larger values instead of clamping
// them: 2.0 gives 510 and ends as 0xFE.
void NiDX7Renderer::ApplyBackgroundColor(const NiColor& kColor)
{
    const std::uint32_t uiRed = static_cast<std::uint32_t>(kColor.r * 255.0f) & 0xFF;
    const std::uint32_t uiGreen = static_cast<std::uint32_t>(kColor.g * 255.0f) & 0xFF;
    const std::uint32_t uiBlue = static_cast<std::uint32_t>(kColor.b * 255.0f) & 0xFF;
    m_uiBackground = uiRed << 16 | uiGreen << 8 | uiBlue;
}

void NiDX7Renderer::PurgeMaterial(NiMaterialProperty* pkMaterial)
{
    if (m_spRenderState && pkMaterial)
        m_spRenderState->PurgeMaterial(pkMaterial);
}

// The cast yields null for an effect that is not a light, so other effects are passed over
// silently.
void NiDX7Renderer::PurgeEffect(NiDynamicEffect* pkEffect)
{
    NiLight* pkLight = NiDynamicCast<NiLight>(pkEffect);
    if (m_spLightManager && pkLight)
        m_spLightManager->PurgeLight(pkLight);
}

bool NiDX7Renderer::CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture)
{
    return pkTexture && NiDX7RenderedTextureData::Create(pkTexture, this) != nullptr;
}

// Falls back to the default buffer so that the size and depth queries do not read a buffer that is
// going away. The window map is not touched here.
void NiDX7Renderer::ForgetFrameBuffer(NiDX7FrameBuffer* pkFrameBuffer)
{
    if (m_pkCurrentFrameBuffer == pkFrameBuffer)
        m_pkCurrentFrameBuffer = m_pkDefaultFrameBuffer;
}

void NiDX7Renderer::CreatePaletteRendererData(NiPalette* pkPalette)
{
    NiDX7PaletteData::Synchronize(pkPalette, GetDirectDraw());
}

bool NiDX7Renderer::CreateBltSourceRendererData(NiBltSource* pkSource)
{
    return pkSource && NiDX7BltSourceData::Create(pkSource, this) != nullptr;
}

// Copies without scaling to the default frame buffer's back buffer, even if another buffer is
// current. Both rectangles are clipped by hand first, and nothing is drawn when no pixel is left.
void NiDX7Renderer::BlitToBackBuffer(NiBltSource* pkSource, const NiPixelRect* pkSourceRect, unsigned int uiX,
                                     unsigned int uiY)
{
    if (!pkSource || !m_pkDefaultFrameBuffer)
        return;
    NiDX7BltSourceData* pkData = NiDX7BltSourceData::Create(pkSource, this);
    if (!pkData->GetSurface())
        return;
    // The source rectangle (right and bottom inclusive) cut at the source's size.
    std::int64_t iLeft = 0;
    // The edges are 64-bit so that unsigned input cannot wrap: an inclusive right edge of
    // 0xFFFFFFFF plus 1 would become 0 in 32 bits, and the subtractions below may go negative.
    std::int64_t iTop = 0;
    std::int64_t iRight = pkData->GetWidth();
    std::int64_t iBottom = pkData->GetHeight();
    if (pkSourceRect)
    {
        iLeft = pkSourceRect->m_uiLeft;
        iTop = pkSourceRect->m_uiTop;
        iRight = std::min<std::int64_t>(iRight, static_cast<std::int64_t>(pkSourceRect->m_uiRight) + 1);
        iBottom = std::min<std::int64_t>(iBottom, static_cast<std::int64_t>(pkSourceRect->m_uiBottom) + 1);
    }
    // The destination cut at the window's buffer; the source shrinks with it.
    const std::int64_t iWidth = m_pkDefaultFrameBuffer->GetWidth();
    const std::int64_t iHeight = m_pkDefaultFrameBuffer->GetHeight();
    // With a buffer 640 wide, uiX = 600 and a source 100 wide, the right edge becomes min(100, 0 +
    // 40) = 40, so 40 columns are copied. With uiX = 700 it becomes -60, which the next test
    // rejects.
    iRight = std::min<std::int64_t>(iRight, iLeft + (iWidth - static_cast<std::int64_t>(uiX)));
    iBottom = std::min<std::int64_t>(iBottom, iTop + (iHeight - static_cast<std::int64_t>(uiY)));
    // Catches a target outside the buffer, a reversed rectangle and one that starts beyond the
    // source. Past this point every edge lies within the source or the buffer, so the narrowing
    // casts below keep their values.
    if (iRight <= iLeft || iBottom <= iTop)
        return;
    const Rect kSource = {static_cast<std::int32_t>(iLeft), static_cast<std::int32_t>(iTop),
                          static_cast<std::int32_t>(iRight), static_cast<std::int32_t>(iBottom)};
    // Built from the clipped source size so that both rectangles match exactly; Blt would stretch
    // the image if they differed.
    const Rect kDest = {static_cast<std::int32_t>(uiX), static_cast<std::int32_t>(uiY),
                        static_cast<std::int32_t>(uiX + (iRight - iLeft)),
                        static_cast<std::int32_t>(uiY + (iBottom - iTop))};
    // BLT_WAIT makes the call wait for a busy blitter instead of returning at once with an error.
    m_pkDefaultFrameBuffer->GetBackBuffer()->Blt(&kDest, pkData->GetSurface(), &kSource, BLT_WAIT, 0);
}

