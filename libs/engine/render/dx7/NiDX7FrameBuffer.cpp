/*
 * Creates, presents and restores the surfaces a renderer draws to: a full-screen flip chain, a
 * windowed front and back pair, or one off-screen texture. Each creation path first gets its
 * surfaces through the shared NiDX7DirectDraw object, which also sets the cooperative level and
 * keeps the primary surface, and ends by reading the back buffer's real pixel format. The depth
 * buffer is attached afterwards. Swap then presents by flip or blit according to the kind, and the
 * same kind decides which surfaces the destructor and Restore handle.
 */
#include "libs/engine/render/dx7/NiDX7FrameBuffer.h"

#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7DirectDraw.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"
#include "libs/engine/render/dx7/NiDX7PixelFormat.h"
#include "libs/engine/render/dx7/NiDX7Platform.h"

#include <cstring>

using namespace NiDD7;
using NiDX7Messages::Error;
using NiDX7Messages::Info;
using NiDX7Messages::Warning;

namespace
{
// All fields start at zero, so a request holds only what is set after it and a failed query leaves
// no random values.
SurfaceDesc EmptyDesc()
{
    SurfaceDesc kDesc;
    std::memset(&kDesc, 0, sizeof(kDesc));
    return kDesc;
}

// Capabilities for a search by the first word alone; the other three words stay zero.
SurfaceCaps Caps(std::uint32_t uiCaps)
{
    return SurfaceCaps{uiCaps, 0, 0, 0};
}
} // namespace

// Holds a reference to the DirectDraw object for the buffer's whole life; the destructor gives it
// back.
NiDX7FrameBuffer::NiDX7FrameBuffer(NiDX7DirectDraw* pkDirectDraw)
    : m_pkDirectDraw(pkDirectDraw)
{
    m_pkDirectDraw->AddRef();
}

// Also cleans up half-built buffers, so each pointer may be none. The DirectDraw reference goes
// last, because dropping it may shut down the object the surfaces came from.
NiDX7FrameBuffer::~NiDX7FrameBuffer()
{
    if (m_pkClipper)
        m_pkClipper->Release();
    if (m_pkFront)
        m_pkFront->Release();
    if (m_pkZBuffer)
    {
        // A depth buffer made by AttachZBuffer is detached first; one found on the back buffer
        // stays attached, and only the reference to it is released.
        if (!(m_uiFlags & FLAG_ZBUFFER_FOUND) && m_pkBack)
            m_pkBack->DeleteAttachedSurface(0, m_pkZBuffer);
        m_pkZBuffer->Release();
    }
    // The back buffer of a flip chain goes with the chain.
    if (m_pkBack && m_eKind != KIND_FULLSCREEN)
        m_pkBack->Release();
    m_pkDirectDraw->Release();
}

void NiDX7FrameBuffer::Release()
{
    if (m_uiRefs != 0 && --m_uiRefs == 0)
        delete this;
}

// Makes a full-screen or windowed buffer. A failed path returns false with whatever it had created
// still in the members, and the Release here frees it.
NiDX7FrameBuffer* NiDX7FrameBuffer::Create(NiDX7DirectDraw* pkDirectDraw, bool bFullscreen, unsigned int uiFlags,
                                           unsigned int uiWidth, unsigned int uiHeight, void* pvWindow,
                                           void* pvFocusWindow)
{
    Info("(Creation): Creating framebuffer object");
    NiDX7FrameBuffer* pkBuffer = new NiDX7FrameBuffer(pkDirectDraw);
    const bool bMade = bFullscreen ? pkBuffer->CreateFullscreen(uiFlags, uiWidth, uiHeight, pvFocusWindow)
                                   : pkBuffer->CreateWindowed(pvWindow, pvFocusWindow);
    if (!bMade)
    {
        pkBuffer->Release();
        return nullptr;
    }
    // Read only after success, since it needs a back buffer.
    pkBuffer->ReadBackBufferFormat();
    Info("(Creation): Rendering buffer creation successful");
    Info("(Creation): Framebuffer object creation succeeded");
    return pkBuffer;
}

// Asks the surface itself, because apart from off-screen buffers the format is not requested but
// follows from the display mode.
void NiDX7FrameBuffer::ReadBackBufferFormat()
{
    m_kFormat = NiDX7PixelFormat::FromSurface(m_pkBack);
}

// Sets the display mode, creates the front surface together with its back buffers as one flip
// chain and then fetches the back buffer from it.
bool NiDX7FrameBuffer::CreateFullscreen(unsigned int uiFlags, unsigned int uiWidth, unsigned int uiHeight,
                                        void* pvFocusWindow)
{
    Info("(Creation): Creating fullscreen flipping buffers");
    // Set before anything can fail, as the destructor uses the kind to decide about the back
    // buffer.
    m_eKind = KIND_FULLSCREEN;
    m_iWidth = static_cast<int>(uiWidth);
    m_iHeight = static_cast<int>(uiHeight);
    // The level and mode must be in place first: a flipping primary surface needs exclusive mode
    // and takes its size and format from the display.
    if (!m_pkDirectDraw->SetCooperativeLevelAndMode(pvFocusWindow, true, uiWidth, uiHeight,
                                                    (uiFlags & CREATE_32BIT) ? 32 : 16))
        return false;

    SurfaceDesc kDesc = EmptyDesc();
    // Neither size nor format is given, since a primary surface has those of the display mode.
    kDesc.dwFlags = SD_CAPS | SD_BACKBUFFERCOUNT;
    kDesc.ddsCaps.dwCaps = SCAPS_PRIMARYSURFACE | SCAPS_FLIP | SCAPS_COMPLEX | SCAPS_3DDEVICE;
    // The front buffer is not counted: two back buffers make triple buffering, one makes double.
    kDesc.dwBackBufferCount = (uiFlags & CREATE_TRIPLE_BUFFER) ? 2 : 1;
    NiDX7DDraw* pkDirectDraw = m_pkDirectDraw->GetInterface();
    if (Failed(pkDirectDraw->CreateSurface(kDesc, m_pkFront)) || !m_pkFront)
    {
        m_pkFront = nullptr;
        // Triple buffering is only a wish. If memory does not suffice for two back buffers, the
        // chain is tried again with one before creation fails.
        if (kDesc.dwBackBufferCount == 2)
        {
            kDesc.dwBackBufferCount = 1;
            if (Failed(pkDirectDraw->CreateSurface(kDesc, m_pkFront)))
                m_pkFront = nullptr;
        }
        if (!m_pkFront)
        {
            Error("Creation failed: Error creating fullscreen frontbuffer");
            return false;
        }
    }
    m_pkDirectDraw->SetPrimarySurface(m_pkFront);
    // The chain is asked for its real length, because the fallback above may have shortened it.
    SurfaceDesc kChain = EmptyDesc();
    if (!Failed(m_pkFront->GetSurfaceDesc(kChain)) && kChain.dwBackBufferCount > 1)
        Info("(Creation): Using Triple Buffering");
    // The back buffer was created with the chain, so it is looked up, not created.
    if (Failed(m_pkFront->GetAttachedSurface(Caps(SCAPS_BACKBUFFER), m_pkBack)) || !m_pkBack)
    {
        m_pkBack = nullptr;
        Error("Creation failed: Error creating fullscreen backbuffer");
        return false;
    }
    return true;
}

// Shared by both windowed paths: prepares the normal cooperative level, checks the desktop's depth
// and stores the window and its client size. The zeros stand for a mode that windowed use ignores.
bool NiDX7FrameBuffer::RequireWindowedDisplay(void* pvWindow, void* pvFocusWindow)
{
    if (!m_pkDirectDraw->SetCooperativeLevelAndMode(pvFocusWindow, false, 0, 0, 0))
        return false;
    const int iBits = m_pkDirectDraw->GetDisplayBitDepth();
    // The desktop's mode is not changed for a window, so another depth, such as 8 or 24 bits, can
    // only be refused.
    if (iBits != 16 && iBits != 32)
    {
        Error("Creation failed: Windowed mode must be 16 or 32 bits");
        return false;
    }
    unsigned int uiWidth = 0;
    unsigned int uiHeight = 0;
    // The client area without frame and title, as this is the area the back buffer covers.
    NiDX7Platform::Get().GetClientSize(pvWindow, uiWidth, uiHeight);
    m_iWidth = static_cast<int>(uiWidth);
    m_iHeight = static_cast<int>(uiHeight);
    m_pvWindow = pvWindow;
    return true;
}

// Builds the windowed pair: the shared primary surface as front, an own back buffer of the client
// size, and a clipper that keeps blits inside the window.
bool NiDX7FrameBuffer::CreateWindowed(void* pvWindow, void* pvFocusWindow)
{
    Info("(Creation): Creating windowed rendering buffers");
    m_eKind = KIND_WINDOWED;
    if (!pvWindow)
    {
        Error("(Creation): Windowed renderer requires a non-NULL window handle");
        return false;
    }
    if (!RequireWindowedDisplay(pvWindow, pvFocusWindow))
        return false;
    const bool bHardware = m_pkDirectDraw->IsHardware();
    if (bHardware)
    {
        // The effects word only takes effect together with BLT_DDFX, so both are set, and only for
        // hardware.
        m_uiBlitFlags |= BLT_DDFX;
        m_uiBlitEffects = BLTFX_NOTEARING;
    }

    NiDX7DDraw* pkDirectDraw = m_pkDirectDraw->GetInterface();
    // A DirectDraw object can have only one primary surface. Later windows therefore share the one
    // already kept, each with its own reference because each destructor releases its front.
    if (NiDX7Surface* pkPrimary = m_pkDirectDraw->GetPrimarySurface())
    {
        m_pkFront = pkPrimary;
        m_pkFront->AddRef();
    }
    else
    {
        SurfaceDesc kFront = EmptyDesc();
        kFront.dwFlags = SD_CAPS;
        kFront.ddsCaps.dwCaps = SCAPS_PRIMARYSURFACE;
        if (Failed(pkDirectDraw->CreateSurface(kFront, m_pkFront)) || !m_pkFront)
        {
            m_pkFront = nullptr;
            Error("Creation failed: Onscreen Front Buffer Surface Creation failed");
            return false;
        }
        // Keeps the new surface for the next window; the DirectDraw object adds its own reference.
        m_pkDirectDraw->SetPrimarySurface(m_pkFront);
    }

    SurfaceDesc kBack = EmptyDesc();
    kBack.dwFlags = SD_CAPS | SD_HEIGHT | SD_WIDTH;
    kBack.dwWidth = static_cast<std::uint32_t>(m_iWidth);
    kBack.dwHeight = static_cast<std::uint32_t>(m_iHeight);
    // The back buffer must lie where the device can render: local video memory for hardware,
    // system memory for emulation.
    kBack.ddsCaps.dwCaps = bHardware ? (SCAPS_3DDEVICE | SCAPS_VIDEOMEMORY | SCAPS_LOCALVIDMEM)
                                     : (SCAPS_3DDEVICE | SCAPS_SYSTEMMEMORY);
    if (Failed(pkDirectDraw->CreateSurface(kBack, m_pkBack)) || !m_pkBack)
    {
        m_pkBack = nullptr;
        Error("Creation failed: Back Buffer Surface Creation failed");
        return false;
    }
    // Comes last, since it needs the window and the front surface.
    return CreateClipper();
}

// Creates a clipper, ties it to the window and sets it on the front surface, stopping at the first
// failing step. Needs m_pkFront and m_pvWindow. The step is logged as a warning and the general
// failure as the error.
bool NiDX7FrameBuffer::CreateClipper()
{
    const char* pcFailure = nullptr;
    if (Failed(m_pkDirectDraw->GetInterface()->CreateClipper(0, m_pkClipper)) || !m_pkClipper)
    {
        // Cleared so that the destructor does not release it; after the later failures the clipper
        // is real and is released there.
        m_pkClipper = nullptr;
        pcFailure = "Creation failed: Clipper Creation failed";
    }
    else if (Failed(m_pkClipper->SetHWnd(0, m_pvWindow)))
    {
        pcFailure = "Creation failed: Clipper Window Attach failed";
    }
    else if (Failed(m_pkFront->SetClipper(m_pkClipper)))
    {
        pcFailure = "Creation failed: Frontbuffer SetClipper failed";
    }
    if (!pcFailure)
        return true;
    Warning(pcFailure);
    Error("Creation failed: Clipper Creation failed");
    return false;
}

// Wraps surfaces supplied by the application. References are added to match what the destructor
// will release for the kind, and the size comes from the back buffer.
NiDX7FrameBuffer* NiDX7FrameBuffer::CreateFromSurfaces(NiDX7DirectDraw* pkDirectDraw, bool bFullscreen,
                                                       void* pvWindow, NiDX7Surface* pkFront, NiDX7Surface* pkBack)
{
    NiDX7FrameBuffer* pkBuffer = new NiDX7FrameBuffer(pkDirectDraw);
    bool bMade = false;
    if (bFullscreen)
    {
        pkBuffer->m_eKind = KIND_FULLSCREEN;
        if (!pkFront)
            Error("Creation failed: App-supplied front buffer is NULL");
        else if (!pkBack)
            Error("Creation failed: App-supplied back buffer is NULL");
        else
        {
            pkBuffer->m_pkFront = pkFront;
            // The caller keeps its own reference; this one is for the destructor.
            pkFront->AddRef();
            pkDirectDraw->SetPrimarySurface(pkFront);
            // No reference is added here: the destructor does not release a full-screen back
            // buffer, so an added one would never be given back.
            pkBuffer->m_pkBack = pkBack;
            SurfaceDesc kDesc = EmptyDesc();
            if (Failed(pkBack->GetSurfaceDesc(kDesc)))
            {
                Error("Creation failed: Cannot get dimensions from app-supplied back buffer");
            }
            else
            {
                pkBuffer->m_iWidth = static_cast<int>(kDesc.dwWidth);
                pkBuffer->m_iHeight = static_cast<int>(kDesc.dwHeight);
                bMade = true;
            }
        }
    }
    else if (pkBuffer->RequireWindowedDisplay(pvWindow, pvWindow))
    {
        pkBuffer->m_eKind = KIND_WINDOWED;
        if (!pkFront || !pkBack)
        {
            Error("Creation failed: Supplied front buffer is invalid");
        }
        else
        {
            pkBuffer->m_pkFront = pkFront;
            pkFront->AddRef();
            pkBuffer->m_pkBack = pkBack;
            // Unlike the full-screen case, the destructor releases a windowed back buffer, so it
            // needs a reference of its own.
            pkBack->AddRef();
            SurfaceDesc kFront = EmptyDesc();
            // Only a true primary surface may be kept for sharing; other windows would otherwise
            // blit to a surface that is not on screen.
            if (!Failed(pkFront->GetSurfaceDesc(kFront)) && (kFront.ddsCaps.dwCaps & SCAPS_PRIMARYSURFACE))
                pkDirectDraw->SetPrimarySurface(pkFront);
            SurfaceDesc kBack = EmptyDesc();
            if (Failed(pkBack->GetSurfaceDesc(kBack)))
            {
                Error("Creation failed: Cannot get dimensions from app-supplied back buffer");
            }
            else
            {
                // Replaces the client size stored by RequireWindowedDisplay, so the blit in Swap
                // covers the whole supplied buffer.
                pkBuffer->m_iWidth = static_cast<int>(kBack.dwWidth);
                pkBuffer->m_iHeight = static_cast<int>(kBack.dwHeight);
                bMade = pkBuffer->CreateClipper();
            }
        }
    }
    if (!bMade)
    {
        // Frees the partly filled buffer and the references taken so far; the caller's own
        // references stay.
        pkBuffer->Release();
        return nullptr;
    }
    pkBuffer->ReadBackBufferFormat();
    return pkBuffer;
}

// Makes a texture that can be rendered to. No window or display mode is involved, so the
// cooperative level is not touched here.
NiDX7FrameBuffer* NiDX7FrameBuffer::CreateOffscreen(NiDX7DirectDraw* pkDirectDraw, unsigned int uiWidth,
                                                    unsigned int uiHeight, const NiPixelFormat& kFormat)
{
    Info("(Creation): Creating offscreen (texture) rendering buffer");
    NiDX7FrameBuffer* pkBuffer = new NiDX7FrameBuffer(pkDirectDraw);
    pkBuffer->m_eKind = KIND_OFFSCREEN;
    pkBuffer->m_iWidth = static_cast<int>(uiWidth);
    pkBuffer->m_iHeight = static_cast<int>(uiHeight);
    const bool bHardware = pkDirectDraw->IsHardware();
    SurfaceDesc kDesc = EmptyDesc();
    kDesc.dwFlags = SD_CAPS | SD_HEIGHT | SD_WIDTH | SD_PIXELFORMAT;
    kDesc.dwWidth = uiWidth;
    kDesc.dwHeight = uiHeight;
    kDesc.ddpfPixelFormat = NiDX7PixelFormat::ToDDPF(kFormat);
    // Hardware needs the texture in local video memory to render to it; emulation works in system
    // memory.
    kDesc.ddsCaps.dwCaps = SCAPS_3DDEVICE | SCAPS_TEXTURE |
                           (bHardware ? (SCAPS_VIDEOMEMORY | SCAPS_LOCALVIDMEM) : SCAPS_SYSTEMMEMORY);
    NiDX7Surface* pkSurface = nullptr;
    if (Failed(pkDirectDraw->GetInterface()->CreateSurface(kDesc, pkSurface)) || !pkSurface)
    {
        Error("Creation failed: Back Buffer Surface Creation failed");
        pkBuffer->Release();
        return nullptr;
    }
    SurfaceDesc kMade = EmptyDesc();
    // The driver may place the surface in non-local memory despite the request, so the result is
    // checked. Such a surface is refused; if the query itself fails, the surface is kept.
    if (bHardware && !Failed(pkSurface->GetSurfaceDesc(kMade)) && (kMade.ddsCaps.dwCaps & SCAPS_NONLOCALVIDMEM))
    {
        // Not yet stored in the buffer, so it must be released here; the buffer's destructor would
        // not know of it.
        pkSurface->Release();
        Error("Creation failed: Offscreen Video RAM Back Buffer Surface Creation failed");
        pkBuffer->Release();
        return nullptr;
    }
    // One surface is both buffers.
    pkBuffer->m_pkBack = pkSurface;
    pkBuffer->m_pkFront = pkSurface;
    // The creation reference counts for the back pointer and this one for the front, as the
    // destructor releases both.
    pkSurface->AddRef();
    pkBuffer->ReadBackBufferFormat();
    return pkBuffer;
}

// Gives the back buffer a depth buffer, using one already attached if there is one and otherwise
// creating one of the same size. FLAG_ZBUFFER_FOUND records which case it was, because a found one
// must not be detached later. Needs a back buffer.
bool NiDX7FrameBuffer::AttachZBuffer(bool bVideoMemory, const PixelFormat& kFormat)
{
    // A zero size marks an empty format record, meaning that no usable depth format was chosen.
    if (kFormat.dwSize == 0)
    {
        Error("Creation failed: 3D Hardware does not support a Z-buffer format");
        return false;
    }
    NiDX7Surface* pkFound = nullptr;
    const Result iFound = m_pkBack->GetAttachedSurface(Caps(SCAPS_ZBUFFER), pkFound);
    if (!Failed(iFound) && pkFound)
    {
        Info("Render create info: Found attached Z-Buffer");
        m_uiFlags |= FLAG_ZBUFFER_FOUND;
        m_pkZBuffer = pkFound;
        return true;
    }
    // Only a plain not-found answer leads to creating one; any other result means the search
    // itself went wrong.
    if (iFound != ERR_NOTFOUND)
    {
        Error("Creation failed: Error searching back buffer for Z-buffer");
        return false;
    }
    SurfaceDesc kDesc = EmptyDesc();
    kDesc.dwFlags = SD_CAPS | SD_HEIGHT | SD_WIDTH | SD_PIXELFORMAT;
    // The depth buffer must match the render target, so it takes the frame buffer's size.
    kDesc.dwWidth = static_cast<std::uint32_t>(m_iWidth);
    kDesc.dwHeight = static_cast<std::uint32_t>(m_iHeight);
    kDesc.ddpfPixelFormat = kFormat;
    kDesc.ddsCaps.dwCaps = SCAPS_ZBUFFER | (bVideoMemory ? SCAPS_VIDEOMEMORY : SCAPS_SYSTEMMEMORY);
    NiDX7Surface* pkZBuffer = nullptr;
    if (Failed(m_pkDirectDraw->GetInterface()->CreateSurface(kDesc, pkZBuffer)) || !pkZBuffer)
    {
        Error("Creation failed: ZBuffer Surface Creation failed");
        return false;
    }
    if (Failed(m_pkBack->AddAttachedSurface(pkZBuffer)))
    {
        // Not stored yet, so the creation reference is dropped here.
        pkZBuffer->Release();
        Error("Creation failed: ZBuffer Surface Attachment failed");
        return false;
    }
    // Marks the surface as made here, which lets DetachZBuffer and the destructor detach it.
    m_uiFlags &= ~static_cast<unsigned int>(FLAG_ZBUFFER_FOUND);
    m_pkZBuffer = pkZBuffer;
    return true;
}

// Succeeds at once when there is no depth buffer. It refuses without a back buffer or when the
// depth buffer was found rather than made here; if detaching fails, the surface is kept.
bool NiDX7FrameBuffer::DetachZBuffer()
{
    if (!m_pkBack || (m_uiFlags & FLAG_ZBUFFER_FOUND))
        return false;
    if (!m_pkZBuffer)
        return true;
    if (Failed(m_pkBack->DeleteAttachedSurface(0, m_pkZBuffer)))
        return false;
    // After detaching, this drops the reference left from creation.
    m_pkZBuffer->Release();
    m_pkZBuffer = nullptr;
    return true;
}

// Looks at the back buffer only; without one the answer is false.
bool NiDX7FrameBuffer::IsLost()
{
    return m_pkBack && Failed(m_pkBack->IsLost());
}

// Presents the back buffer. False means that one of the surfaces is lost, and Restore must succeed
// before presenting can go on. Off-screen buffers have nothing to present and only go through the
// loss check.
bool NiDX7FrameBuffer::Swap()
{
    if ((m_pkBack && Failed(m_pkBack->IsLost())) || (m_pkFront && Failed(m_pkFront->IsLost())) ||
        (m_pkZBuffer && Failed(m_pkZBuffer->IsLost())))
        return false;
    if (m_eKind == KIND_FULLSCREEN)
    {
        Result iResult;
        // Without a wait flag, Flip returns at once while the last flip or blit is still pending,
        // so it is repeated until it is accepted or fails otherwise.
        while ((iResult = m_pkFront->Flip(nullptr, 0)) == ERR_WASSTILLDRAWING)
        {
        }
        if (Failed(iResult))
            Warning("(Swap buffers):Error flipping surfaces");
        else
            m_bFlipped = true;
    }
    else if (m_eKind == KIND_WINDOWED)
    {
        // Set on every swap because windows may share one primary surface, and the clipper last
        // set could belong to another window.
        m_pkFront->SetClipper(m_pkClipper);
        int iLeft = 0;
        int iTop = 0;
        int iRight = m_iWidth;
        int iBottom = m_iHeight;
        NiDX7System& kSystem = NiDX7Platform::Get();
        // Blits to the primary surface use screen coordinates, so both corners are converted. A
        // 640x480 client area at screen position 100, 50 gives the target 100, 50, 740, 530.
        kSystem.ClientToScreen(m_pvWindow, iLeft, iTop);
        kSystem.ClientToScreen(m_pvWindow, iRight, iBottom);
        const Rect kDest = {iLeft, iTop, iRight, iBottom};
        // The whole back buffer is the source; if the target differs in size, the blit scales.
        const Rect kSource = {0, 0, m_iWidth, m_iHeight};
        m_pkFront->Blt(&kDest, m_pkBack, &kSource, m_uiBlitFlags, m_uiBlitEffects);
    }
    return true;
}

// Brings lost surfaces back one by one and stops at the first failure, so it may be called again
// later. Contents are not restored and must be drawn anew.
bool NiDX7FrameBuffer::Restore()
{
    // The back buffer of a flip chain was created with the front surface and is restored with it,
    // so only other kinds restore it on its own.
    if (m_eKind != KIND_FULLSCREEN && m_pkBack && Failed(m_pkBack->Restore()))
        return false;
    if (m_pkFront && Failed(m_pkFront->Restore()))
        return false;
    if (m_pkZBuffer && Failed(m_pkZBuffer->Restore()))
        return false;
    return true;
}
