// NiDX7FrameBuffer: the surfaces of one render target (front buffer, back buffer, z-buffer and,
// in a window, the clipper): a full-screen flip chain, a window's buffers or an off-screen
// texture target; buffer swapping and the recovery of lost surfaces. Reference counted.
#pragma once

#include "libs/engine/core/texture/NiPixelFormat.h"
#include "libs/engine/render/dx7/NiDX7Api.h"

class NiDX7Clipper;
class NiDX7DirectDraw;
class NiDX7Surface;

class NiDX7FrameBuffer
{
public:
    enum Kind
    {
        KIND_WINDOWED = 0,
        KIND_FULLSCREEN = 1,
        KIND_OFFSCREEN = 2
    };
    // The z-buffer was found attached to the back buffer: neither detached nor owned.
    enum
    {
        FLAG_ZBUFFER_FOUND = 0x20
    };
    // The renderer's creation flags read here.
    enum
    {
        CREATE_32BIT = 0x10,
        CREATE_TRIPLE_BUFFER = 0x20
    };

    // None on failure, the reason in the last-error text. Each takes a reference to the
    // DirectDraw object.
    static NiDX7FrameBuffer* Create(NiDX7DirectDraw* pkDirectDraw, bool bFullscreen, unsigned int uiFlags,
                                    unsigned int uiWidth, unsigned int uiHeight, void* pvWindow, void* pvFocusWindow);
    static NiDX7FrameBuffer* CreateFromSurfaces(NiDX7DirectDraw* pkDirectDraw, bool bFullscreen, void* pvWindow,
                                                NiDX7Surface* pkFront, NiDX7Surface* pkBack);
    static NiDX7FrameBuffer* CreateOffscreen(NiDX7DirectDraw* pkDirectDraw, unsigned int uiWidth,
                                             unsigned int uiHeight, const NiPixelFormat& kFormat);

    bool AttachZBuffer(bool bVideoMemory, const NiDD7::PixelFormat& kFormat);
    bool DetachZBuffer();
    // False when a surface is lost.
    bool Swap();
    // The back buffer is lost.
    bool IsLost();
    bool Restore();

    void AddRef() { ++m_uiRefs; }
    // At zero the surfaces and the DirectDraw reference are released.
    void Release();

    NiDX7DirectDraw* GetDirectDraw() const { return m_pkDirectDraw; }
    Kind GetKind() const { return m_eKind; }
    unsigned int GetFlags() const { return m_uiFlags; }
    NiDX7Surface* GetFrontBuffer() const { return m_pkFront; }
    NiDX7Surface* GetBackBuffer() const { return m_pkBack; }
    NiDX7Surface* GetZBuffer() const { return m_pkZBuffer; }
    const NiPixelFormat& GetPixelFormat() const { return m_kFormat; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    bool GetFlipped() const { return m_bFlipped; }

private:
    explicit NiDX7FrameBuffer(NiDX7DirectDraw* pkDirectDraw);
    ~NiDX7FrameBuffer();
    bool CreateFullscreen(unsigned int uiFlags, unsigned int uiWidth, unsigned int uiHeight, void* pvFocusWindow);
    bool CreateWindowed(void* pvWindow, void* pvFocusWindow);
    bool RequireWindowedDisplay(void* pvWindow, void* pvFocusWindow);
    bool CreateClipper();
    void ReadBackBufferFormat();

    NiDX7DirectDraw* m_pkDirectDraw;
    unsigned int m_uiFlags = 0;
    Kind m_eKind = KIND_WINDOWED;
    NiDX7Surface* m_pkFront = nullptr;
    NiDX7Surface* m_pkBack = nullptr;
    NiDX7Surface* m_pkZBuffer = nullptr;
    NiPixelFormat m_kFormat;
    int m_iHeight = 0;
    int m_iWidth = 0;
    NiDX7Clipper* m_pkClipper = nullptr;
    void* m_pvWindow = nullptr;
    bool m_bFlipped = false;
    unsigned int m_uiBlitEffects = 0;
    unsigned int m_uiBlitFlags = NiDD7::BLT_WAIT;
    unsigned int m_uiRefs = 1;
};
