// The narrow face through which the Direct3D 8 renderer reaches Direct3D: the Direct3D object,
// the device and its surfaces and textures, as plain calls carrying the numbers of NiDX8Api.h.
// The Windows adapter (win32/) forwards each call to the real interface; tests put a recording
// stand-in in its place. Every object is reference counted as the interface it stands for:
// an object handed out through an out-parameter carries one reference for the receiver.
#pragma once

#include "libs/engine/render/dx8/NiDX8Api.h"

// Declares the abstract calls the renderer makes on Direct3D; no state is kept here, and most
// calls report through a result code that the caller has to test. Control starts at NiDX8Direct3D,
// which answers questions about adapters and formats and then creates the device. The device makes
// textures, surfaces and buffers, which are filled between a lock and its unlock, bound to the
// device and drawn inside a scene. All these types share the counting of NiDX8Unknown, so whoever
// receives an object ends its use with Release.
class NiDX8Unknown
{
public:
    virtual unsigned int AddRef() = 0;
    virtual unsigned int Release() = 0;

protected:
    // Protected, so deleting through an NiDX8Unknown pointer does not compile; lifetime is
    // governed by the count.
    virtual ~NiDX8Unknown() = default;
};

// One image in device memory or system memory. Its pixels can be reached only between a successful
// LockRect and UnlockRect, and rows must be stepped by the returned pitch, which may exceed the
// width in bytes.
class NiDX8Surface : public NiDX8Unknown
{
public:
    virtual NiD3D::Result GetDesc(NiD3D::SurfaceDesc& kDesc) = 0;
    // None locks the whole surface.
    virtual NiD3D::Result LockRect(NiD3D::LockedRect& kLocked, const NiD3D::Rect* pkRect,
                                   unsigned int uiFlags) = 0;
    virtual NiD3D::Result UnlockRect() = 0;
};

class NiDX8DeviceTexture : public NiDX8Unknown
{
public:
    // Tells how many levels were really made when creation was asked for 0, meaning a full chain:
    // an edge of 256 gives 9 levels, from 256 down to 1.
    virtual unsigned int GetLevelCount() = 0;
    // Level 0 is the largest. The surface must be released by the caller, also when it was fetched
    // just for a copy.
    virtual NiD3D::Result GetSurfaceLevel(unsigned int uiLevel, NiDX8Surface*& pkSurface) = 0;
    // A level of one face of a cube texture (NiD3D::CUBEMAP_FACE_*); a plain texture refuses.
    virtual NiD3D::Result GetCubeMapSurface(unsigned int uiFace, unsigned int uiLevel,
                                            NiDX8Surface*& pkSurface) = 0;
};

class NiDX8VertexBuffer : public NiDX8Unknown
{
public:
    virtual NiD3D::Result GetDesc(NiD3D::VertexBufferDesc& kDesc) = 0;
    // A size of 0 locks from the offset to the end.
    virtual NiD3D::Result Lock(unsigned int uiOffset, unsigned int uiSize, void*& pvData,
                               unsigned int uiFlags) = 0;
    // The pointer from Lock is invalid after this call, and the buffer must be unlocked before it
    // is drawn from.
    virtual NiD3D::Result Unlock() = 0;
};

class NiDX8IndexBuffer : public NiDX8Unknown
{
public:
    virtual NiD3D::Result GetDesc(NiD3D::IndexBufferDesc& kDesc) = 0;
    // Offset and size are in bytes, not indices: with 16-bit indices, index 100 starts at byte
    // 200.
    virtual NiD3D::Result Lock(unsigned int uiOffset, unsigned int uiSize, void*& pvData,
                               unsigned int uiFlags) = 0;
    virtual NiD3D::Result Unlock() = 0;
};

class NiDX8Device : public NiDX8Unknown
{
public:
    // Frame and device.
    virtual NiD3D::Result TestCooperativeLevel() = 0;
    // Resources in the default pool, render targets among them, must be released first or the
    // reset fails; managed ones survive. Device states return to their defaults, so they must be
    // set again.
    virtual NiD3D::Result Reset(NiD3D::PresentParameters& kParams) = 0;
    virtual NiD3D::Result Present() = 0;
    // Drawing belongs between this call and EndScene, and Present comes after the scene has ended.
    virtual NiD3D::Result BeginScene() = 0;
    virtual NiD3D::Result EndScene() = 0;
    // A count of 0 with null rectangles clears the whole viewport.
    virtual NiD3D::Result Clear(unsigned int uiCount, const NiD3D::Rect* pkRects, unsigned int uiFlags,
                                unsigned int uiColor, float fZ, unsigned int uiStencil) = 0;
    virtual NiD3D::Result SetViewport(const NiD3D::Viewport& kViewport) = 0;
    // Matrices are laid out for row vectors, with the translation in elements 12 to 14.
    virtual NiD3D::Result SetTransform(unsigned int uiType, const float afMatrix[16]) = 0;
    virtual NiD3D::Result GetRenderTarget(NiDX8Surface*& pkSurface) = 0;
    virtual NiD3D::Result GetDepthStencilSurface(NiDX8Surface*& pkSurface) = 0;
    // A null colour surface keeps the current one, while a null depth surface leaves drawing
    // without a depth buffer. The viewport is reset to the full new target, so SetViewport has to
    // follow this call.
    virtual NiD3D::Result SetRenderTarget(NiDX8Surface* pkColor, NiDX8Surface* pkDepth) = 0;
    virtual NiD3D::Result CreateImageSurface(unsigned int uiWidth, unsigned int uiHeight,
                                             unsigned int uiFormat, NiDX8Surface*& pkSurface) = 0;
    // Copies without stretching or format conversion, so both surfaces need the same format. Null
    // rectangles with a count of 0 copy the whole surface.
    virtual NiD3D::Result CopyRects(NiDX8Surface* pkSource, const NiD3D::Rect* pkRects, unsigned int uiCount,
                                    NiDX8Surface* pkDest, const NiD3D::Point* pkPoints) = 0;

    // States.
    virtual NiD3D::Result SetRenderState(unsigned int uiState, unsigned int uiValue) = 0;
    // Float values travel as their bit patterns here as well: 1.0 is passed as 0x3F800000.
    virtual NiD3D::Result SetTextureStageState(unsigned int uiStage, unsigned int uiType,
                                               unsigned int uiValue) = 0;
    // Null unbinds the stage. A bound texture is referenced by the device, so releasing it
    // elsewhere does not free it until it is unbound.
    virtual NiD3D::Result SetTexture(unsigned int uiStage, NiDX8DeviceTexture* pkTexture) = 0;
    virtual NiD3D::Result SetPixelShader(unsigned int uiHandle) = 0;
    // A fixed-function vertex format (FVF) or a shader handle.
    virtual NiD3D::Result SetVertexShader(unsigned int uiHandle) = 0;
    // A shader from its declaration tokens and, when given, its function tokens.
    virtual NiD3D::Result CreateVertexShader(const unsigned int* puiDeclaration,
                                             const unsigned int* puiFunction, unsigned int& uiHandle,
                                             unsigned int uiUsage) = 0;
    virtual NiD3D::Result DeleteVertexShader(unsigned int uiHandle) = 0;
    virtual NiD3D::Result SetMaterial(const NiD3D::Material& kMaterial) = 0;
    // Setting a light's values does not switch it on; LightEnable does that for the same index.
    virtual NiD3D::Result SetLight(unsigned int uiIndex, const NiD3D::Light& kLight) = 0;
    virtual NiD3D::Result LightEnable(unsigned int uiIndex, bool bEnable) = 0;
    // Unbinds the vertex stream or the index buffer.
    virtual NiD3D::Result ClearStreamSource(unsigned int uiStream) = 0;
    virtual NiD3D::Result ClearIndices() = 0;

    // Resources.
    virtual NiD3D::Result CreateTexture(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels,
                                        unsigned int uiUsage, unsigned int uiFormat, unsigned int uiPool,
                                        NiDX8DeviceTexture*& pkTexture) = 0;
    // One edge length is enough because cube faces are square. Usage and pool go together: a
    // render target needs the default pool, while textures filled by locking can be managed.
    virtual NiD3D::Result CreateCubeTexture(unsigned int uiEdge, unsigned int uiLevels, unsigned int uiUsage,
                                            unsigned int uiFormat, unsigned int uiPool,
                                            NiDX8DeviceTexture*& pkTexture) = 0;
    // The depth surface must be at least as large as the colour target it is used with, and have
    // the same multisample type.
    virtual NiD3D::Result CreateDepthStencilSurface(unsigned int uiWidth, unsigned int uiHeight,
                                                    unsigned int uiFormat, unsigned int uiMultiSample,
                                                    NiDX8Surface*& pkSurface) = 0;

    // Buffers and drawing.
    virtual NiD3D::Result CreateVertexBuffer(unsigned int uiLength, unsigned int uiUsage, unsigned int uiFVF,
                                             unsigned int uiPool, NiDX8VertexBuffer*& pkBuffer) = 0;
    // The length is in bytes: 300 indices of 16 bits need 600.
    virtual NiD3D::Result CreateIndexBuffer(unsigned int uiLength, unsigned int uiUsage,
                                            unsigned int uiFormat, unsigned int uiPool,
                                            NiDX8IndexBuffer*& pkBuffer) = 0;
    // The stride is in bytes and must match the vertex layout in use: with 36, vertex 10 is read
    // from byte 360.
    virtual NiD3D::Result SetStreamSource(unsigned int uiStream, NiDX8VertexBuffer* pkBuffer,
                                          unsigned int uiStride) = 0;
    // The base is added to every index when drawing: with a base of 100, index 5 fetches vertex
    // 105. Ranges sharing one vertex buffer can therefore keep indices that start at 0.
    virtual NiD3D::Result SetIndices(NiDX8IndexBuffer* pkBuffer, unsigned int uiBaseVertex) = 0;
    // Counts primitives, not vertices: 10 triangles read 30 vertices as a list but 12 as a strip.
    virtual NiD3D::Result DrawPrimitive(unsigned int uiType, unsigned int uiStartVertex,
                                        unsigned int uiPrimitives) = 0;
    // The minimum index and vertex count describe the span of vertices the indices touch, before
    // the base is added: indices from 4 to 19 give 4 and 16.
    virtual NiD3D::Result DrawIndexedPrimitive(unsigned int uiType, unsigned int uiMinIndex,
                                               unsigned int uiVertices, unsigned int uiStartIndex,
                                               unsigned int uiPrimitives) = 0;
};

// Adapters and modes are numbered from 0 up to one less than their counts. The checks need no
// device, so formats can be settled before CreateDevice is called.
class NiDX8Direct3D : public NiDX8Unknown
{
public:
    virtual unsigned int GetAdapterCount() = 0;
    virtual NiD3D::Result GetAdapterIdentifier(unsigned int uiAdapter, unsigned int uiFlags,
                                               NiD3D::AdapterIdentifier& kIdentifier) = 0;
    virtual unsigned int GetAdapterModeCount(unsigned int uiAdapter) = 0;
    virtual NiD3D::Result EnumAdapterModes(unsigned int uiAdapter, unsigned int uiMode,
                                           NiD3D::DisplayMode& kMode) = 0;
    virtual NiD3D::Result GetAdapterDisplayMode(unsigned int uiAdapter, NiD3D::DisplayMode& kMode) = 0;
    virtual NiD3D::Result CheckDeviceType(unsigned int uiAdapter, unsigned int uiDeviceType,
                                          unsigned int uiDisplayFormat, unsigned int uiBackBufferFormat,
                                          bool bWindowed) = 0;
    // The answer holds only for the given usage and resource type: a format accepted for a plain
    // texture may be refused for a cube texture or a render target.
    virtual NiD3D::Result CheckDeviceFormat(unsigned int uiAdapter, unsigned int uiDeviceType,
                                            unsigned int uiAdapterFormat, unsigned int uiUsage,
                                            unsigned int uiResourceType, unsigned int uiCheckFormat) = 0;
    // Two formats that are each supported may still not work together, so the pair is tested
    // separately from CheckDeviceFormat.
    virtual NiD3D::Result CheckDepthStencilMatch(unsigned int uiAdapter, unsigned int uiDeviceType,
                                                 unsigned int uiAdapterFormat,
                                                 unsigned int uiRenderTargetFormat,
                                                 unsigned int uiDepthStencilFormat) = 0;
    virtual NiD3D::Result CheckDeviceMultiSampleType(unsigned int uiAdapter, unsigned int uiDeviceType,
                                                     unsigned int uiSurfaceFormat, bool bWindowed,
                                                     unsigned int uiMultiSampleType) = 0;
    virtual NiD3D::Result GetDeviceCaps(unsigned int uiAdapter, unsigned int uiDeviceType,
                                        NiD3D::Caps& kCaps) = 0;
    // The parameters are in and out: Direct3D may lower the back-buffer count.
    virtual NiD3D::Result CreateDevice(unsigned int uiAdapter, unsigned int uiDeviceType, void* pvFocusWindow,
                                       unsigned int uiBehaviour, NiD3D::PresentParameters& kParams,
                                       NiDX8Device*& pkDevice) = 0;
};
