// The narrow face through which the Direct3D 7 renderer reaches DirectDraw 7 and Direct3D 7:
// plain calls carrying the numbers and records of NiDX7Api.h. The Windows adapter (win32/)
// forwards each call to the real interface; tests put a recording stand-in in its place. Every
// object is reference counted as the interface it stands for: an object handed out through an
// out-parameter carries one reference for the receiver.
#pragma once

#include "libs/engine/render/dx7/NiDX7Api.h"

// Base of all the interfaces here; it carries only the reference count, so whoever receives an
// object must balance its reference with one Release.
class NiDX7Unknown
{
public:
    virtual unsigned int AddRef() = 0;
    // Returns the count left. NiDX7DirectDraw uses it to warn when its primary surface is still
    // held elsewhere.
    virtual unsigned int Release() = 0;

protected:
    // Protected, so an object cannot be deleted through this face; Release is the way to give it
    // up.
    virtual ~NiDX7Unknown() = default;
};

// Limits blits to the visible part of a window. The frame buffer sets one on the front surface
// before it copies its back buffer there.
class NiDX7Clipper : public NiDX7Unknown
{
public:
    // Ties the clip region to the window, so it follows the window as it is moved or covered.
    virtual NiDD7::Result SetHWnd(unsigned int uiFlags, void* pvWindow) = 0;
};

class NiDX7Palette : public NiDX7Unknown
{
public:
    // Entries are 0xAABBGGRR words (PALETTEENTRY: red, green, blue, flags).
    virtual NiDD7::Result SetEntries(unsigned int uiFlags, unsigned int uiStart, unsigned int uiCount,
                                     const std::uint32_t* puiEntries) = 0;
};

// Any piece of DirectDraw memory: front, back and depth buffers, textures and blit sources share
// this one type and differ by the capability bits they were created with.
class NiDX7Surface : public NiDX7Unknown
{
public:
    // Reports what was really created, which can differ from the request; the frame buffer reads
    // back sizes, the chain's buffer count and the kind of memory here.
    virtual NiDD7::Result GetSurfaceDesc(NiDD7::SurfaceDesc& kDesc) = 0;
    // None locks the whole surface; the description receives pitch and memory.
    virtual NiDD7::Result Lock(const NiDD7::Rect* pkRect, NiDD7::SurfaceDesc& kDesc, unsigned int uiFlags) = 0;
    // Each successful Lock needs its Unlock before the surface is blitted or flipped; pass none
    // when the whole surface was locked.
    virtual NiDD7::Result Unlock(const NiDD7::Rect* pkRect) = 0;
    // The answer lies in the result code: it is a failure while the surface's memory is lost, so
    // callers test it with Failed.
    virtual NiDD7::Result IsLost() = 0;
    // Brings back the memory of a lost surface but not its contents, which must be drawn or loaded
    // again.
    virtual NiDD7::Result Restore() = 0;
    // With no target the chain moves on to its next back buffer. ERR_WASSTILLDRAWING means the
    // flip has not been queued and may be tried again.
    virtual NiDD7::Result Flip(NiDX7Surface* pkTarget, unsigned int uiFlags) = 0;
    // The effects word is DDBLTFX's dwDDFX, used with BLT_DDFX.
    virtual NiDD7::Result Blt(const NiDD7::Rect* pkDest, NiDX7Surface* pkSource, const NiDD7::Rect* pkSourceRect,
                              unsigned int uiFlags, unsigned int uiEffects) = 0;
    // ERR_NOTFOUND is the ordinary answer when nothing with these capabilities is attached;
    // AttachZBuffer tells it apart from real failures.
    virtual NiDD7::Result GetAttachedSurface(const NiDD7::SurfaceCaps& kCaps, NiDX7Surface*& pkSurface) = 0;
    virtual NiDD7::Result AddAttachedSurface(NiDX7Surface* pkSurface) = 0;
    // Undoes AddAttachedSurface; a caller that created the attached surface still has its own
    // reference to release.
    virtual NiDD7::Result DeleteAttachedSurface(unsigned int uiFlags, NiDX7Surface* pkSurface) = 0;
    virtual NiDD7::Result SetClipper(NiDX7Clipper* pkClipper) = 0;
    virtual NiDD7::Result SetPalette(NiDX7Palette* pkPalette) = 0;
    virtual NiDD7::Result GetPalette(NiDX7Palette*& pkPalette) = 0;
};

// Vertices in memory the driver can read directly, drawn by the two VB calls of NiDX7Device.
class NiDX7VertexBuffer : public NiDX7Unknown
{
public:
    // The data pointer is valid only until Unlock.
    virtual NiDD7::Result Lock(unsigned int uiFlags, void*& pvData, unsigned int& uiSize) = 0;
    virtual NiDD7::Result Unlock() = 0;
    virtual NiDD7::Result GetVertexBufferDesc(NiDD7::VertexBufferDesc& kDesc) = 0;
};

// The rendering device: drawing goes to the surface given at creation or by SetRenderTarget, using
// the states, transforms and textures set beforehand.
class NiDX7Device : public NiDX7Unknown
{
public:
    // Answers true to go on enumerating.
    typedef bool (*FormatCallback)(const NiDD7::PixelFormat& kFormat, void* pvContext);

    virtual NiDD7::Result GetCaps(NiDD7::DeviceDesc& kDesc) = 0;
    virtual NiDD7::Result EnumTextureFormats(FormatCallback pfnCallback, void* pvContext) = 0;
    // Draw calls belong between BeginScene and a matching EndScene.
    virtual NiDD7::Result BeginScene() = 0;
    virtual NiDD7::Result EndScene() = 0;
    virtual NiDD7::Result SetRenderTarget(NiDX7Surface* pkTarget, unsigned int uiFlags) = 0;
    virtual NiDD7::Result Clear(unsigned int uiCount, const NiDD7::Rect* pkRects, unsigned int uiFlags,
                                std::uint32_t uiColor, float fZ, std::uint32_t uiStencil) = 0;
    virtual NiDD7::Result SetTransform(unsigned int uiType, const float afMatrix[16]) = 0;
    virtual NiDD7::Result GetTransform(unsigned int uiType, float afMatrix[16]) = 0;
    virtual NiDD7::Result SetViewport(const NiDD7::Viewport& kViewport) = 0;
    virtual NiDD7::Result SetMaterial(const NiDD7::Material& kMaterial) = 0;
    virtual NiDD7::Result SetLight(unsigned int uiIndex, const NiDD7::Light& kLight) = 0;
    virtual NiDD7::Result LightEnable(unsigned int uiIndex, bool bEnable) = 0;
    virtual NiDD7::Result SetRenderState(unsigned int uiState, std::uint32_t uiValue) = 0;
    // None takes the texture off the stage.
    virtual NiDD7::Result SetTexture(unsigned int uiStage, NiDX7Surface* pkTexture) = 0;
    virtual NiDD7::Result SetTextureStageState(unsigned int uiStage, unsigned int uiType,
                                               std::uint32_t uiValue) = 0;
    // Asks whether the texture stages as now set can be drawn, and in how many passes.
    virtual NiDD7::Result ValidateDevice(unsigned int& uiPasses) = 0;
    // Vertices of the format given, from memory.
    virtual NiDD7::Result DrawPrimitive(unsigned int uiType, unsigned int uiFVF, const void* pvVertices,
                                        unsigned int uiCount, unsigned int uiFlags) = 0;
    virtual NiDD7::Result DrawPrimitiveVB(unsigned int uiType, NiDX7VertexBuffer* pkBuffer, unsigned int uiStart,
                                          unsigned int uiCount, unsigned int uiFlags) = 0;
    // Indices are 16 bits wide, so one call can reach at most 65536 vertices.
    virtual NiDD7::Result DrawIndexedPrimitiveVB(unsigned int uiType, NiDX7VertexBuffer* pkBuffer,
                                                 unsigned int uiStart, unsigned int uiCount,
                                                 const std::uint16_t* pusIndices, unsigned int uiIndexCount,
                                                 unsigned int uiFlags) = 0;
};

// The Direct3D side of a DirectDraw object, got from QueryDirect3D; it lists and creates devices.
class NiDX7Direct3D : public NiDX7Unknown
{
public:
    typedef bool (*FormatCallback)(const NiDD7::PixelFormat& kFormat, void* pvContext);
    // One Direct3D device: its description and name texts and its capabilities.
    typedef bool (*DeviceCallback)(const char* pcDescription, const char* pcName,
                                   const NiDD7::DeviceDesc& kDesc, void* pvContext);

    // Calls back once per device before it returns, so the context may live on the caller's stack,
    // as AddDevice's does.
    virtual NiDD7::Result EnumDevices(DeviceCallback pfnCallback, void* pvContext) = 0;
    // The device kind is NiDD7::DEVICE_*.
    virtual NiDD7::Result CreateDevice(unsigned int uiKind, NiDX7Surface* pkTarget, NiDX7Device*& pkDevice) = 0;
    // The depth formats depend on the device kind, so they are asked for per kind.
    virtual NiDD7::Result EnumZBufferFormats(unsigned int uiKind, FormatCallback pfnCallback,
                                             void* pvContext) = 0;
    virtual NiDD7::Result CreateVertexBuffer(const NiDD7::VertexBufferDesc& kDesc, unsigned int uiFlags,
                                             NiDX7VertexBuffer*& pkBuffer) = 0;
};

// The root object for one display driver, from which surfaces, clippers, palettes and Direct3D are
// obtained.
class NiDX7DDraw : public NiDX7Unknown
{
public:
    typedef bool (*ModeCallback)(const NiDD7::SurfaceDesc& kMode, void* pvContext);

    // Fills two records, one for the driver and one for software emulation, so a caller can fall
    // back from the first to the second.
    virtual NiDD7::Result GetCaps(NiDD7::DDCaps* pkHardware, NiDD7::DDCaps* pkEmulation) = 0;
    // The display driver's description (at most 511 characters).
    virtual NiDD7::Result GetDeviceIdentifier(char acDescription[512]) = 0;
    virtual NiDD7::Result EnumDisplayModes(unsigned int uiFlags, ModeCallback pfnCallback, void* pvContext) = 0;
    // Must succeed before surfaces are created. The flags choose between sharing the desktop and
    // exclusive full-screen use.
    virtual NiDD7::Result SetCooperativeLevel(void* pvWindow, unsigned int uiFlags) = 0;
    // Needs the exclusive cooperative level, so it comes after SetCooperativeLevel.
    virtual NiDD7::Result SetDisplayMode(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiBits,
                                         unsigned int uiRefresh, unsigned int uiFlags) = 0;
    virtual NiDD7::Result RestoreDisplayMode() = 0;
    // The pixel format in the description gives the desktop's bit depth, which windowed frame
    // buffers must accept as it is.
    virtual NiDD7::Result GetDisplayMode(NiDD7::SurfaceDesc& kDesc) = 0;
    // Callers here check both the result and the pointer before they use the surface.
    virtual NiDD7::Result CreateSurface(const NiDD7::SurfaceDesc& kDesc, NiDX7Surface*& pkSurface) = 0;
    virtual NiDD7::Result CreateClipper(unsigned int uiFlags, NiDX7Clipper*& pkClipper) = 0;
    virtual NiDD7::Result CreatePalette(unsigned int uiFlags, const std::uint32_t* puiEntries,
                                        NiDX7Palette*& pkPalette) = 0;
    virtual NiDD7::Result GetAvailableVidMem(const NiDD7::SurfaceCaps& kCaps, unsigned int& uiTotal,
                                             unsigned int& uiFree) = 0;
    // QueryInterface for IDirect3D7.
    virtual NiDD7::Result QueryDirect3D(NiDX7Direct3D*& pkDirect3D) = 0;
};
