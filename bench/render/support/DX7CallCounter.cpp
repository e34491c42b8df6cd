/*
 * Counts the Direct3D 7 device calls a renderer makes by standing between it and the real objects.
 * Install puts a counting system in the platform's place, and from there each object wraps the
 * next one it hands out: DirectDraw, then Direct3D, then the device. Only the device counts; the
 * outer layers exist to reach it, and every call is forwarded with its result unchanged. The
 * counts go to one shared structure that the caller owns. Install must therefore come before the
 * renderer is created, and the structure must live until Remove.
 */
#include "bench/render/support/DX7CallCounter.h"

#include "bench/render/support/PassThroughFace.h"

#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7Platform.h"

namespace
{
// Borrowed from the caller of Install and null outside the span between Install and Remove. The
// increments are not synchronised, so the device should be driven from one thread.
DeviceCallCounts* g_pkCounts = nullptr;

// The pointer to member chooses the counter: Count(&DeviceCallCounts::m_ullDraws) adds one to
// m_ullDraws. With no structure installed it does nothing, and the device call still goes through.
void Count(unsigned long long DeviceCallCounts::*pullKind)
{
    if (g_pkCounts)
        ++(g_pkCounts->*pullKind);
}

// Counts before forwarding, so a call that the device refuses is counted too. Queries, scene
// brackets, clears, viewport and render target changes are forwarded uncounted. Nothing here adds
// to m_ullStreams: in this interface the vertex format and buffer arrive as arguments of the draw
// calls.
class CountingDevice : public PassThroughFace<NiDX7Device>
{
public:
    explicit CountingDevice(NiDX7Device* pkReal)
        : PassThroughFace(pkReal)
    {
    }

    NiDD7::Result GetCaps(NiDD7::DeviceDesc& kDesc) override { return m_pkReal->GetCaps(kDesc); }
    NiDD7::Result EnumTextureFormats(FormatCallback pfnCallback, void* pvContext) override
    {
        return m_pkReal->EnumTextureFormats(pfnCallback, pvContext);
    }
    NiDD7::Result BeginScene() override { return m_pkReal->BeginScene(); }
    NiDD7::Result EndScene() override { return m_pkReal->EndScene(); }
    NiDD7::Result SetRenderTarget(NiDX7Surface* pkTarget, unsigned int uiFlags) override
    {
        return m_pkReal->SetRenderTarget(pkTarget, uiFlags);
    }
    NiDD7::Result Clear(unsigned int uiCount, const NiDD7::Rect* pkRects, unsigned int uiFlags,
                        std::uint32_t uiColor, float fZ, std::uint32_t uiStencil) override
    {
        return m_pkReal->Clear(uiCount, pkRects, uiFlags, uiColor, fZ, uiStencil);
    }
    NiDD7::Result SetTransform(unsigned int uiType, const float afMatrix[16]) override
    {
        Count(&DeviceCallCounts::m_ullTransforms);
        return m_pkReal->SetTransform(uiType, afMatrix);
    }
    NiDD7::Result GetTransform(unsigned int uiType, float afMatrix[16]) override
    {
        return m_pkReal->GetTransform(uiType, afMatrix);
    }
    NiDD7::Result SetViewport(const NiDD7::Viewport& kViewport) override
    {
        return m_pkReal->SetViewport(kViewport);
    }
    NiDD7::Result SetMaterial(const NiDD7::Material& kMaterial) override
    {
        Count(&DeviceCallCounts::m_ullMaterials);
        return m_pkReal->SetMaterial(kMaterial);
    }
    NiDD7::Result SetLight(unsigned int uiIndex, const NiDD7::Light& kLight) override
    {
        Count(&DeviceCallCounts::m_ullLights);
        return m_pkReal->SetLight(uiIndex, kLight);
    }
    // Shares its counter with SetLight, so setting up one light and switching it on counts as two.
    NiDD7::Result LightEnable(unsigned int uiIndex, bool bEnable) override
    {
        Count(&DeviceCallCounts::m_ullLights);
        return m_pkReal->LightEnable(uiIndex, bEnable);
    }
    // Each call counts, even one that sets the value already in force; the figure shows calls
    // made, not real changes of state.
    NiDD7::Result SetRenderState(unsigned int uiState, std::uint32_t uiValue) override
    {
        Count(&DeviceCallCounts::m_ullRenderStates);
        return m_pkReal->SetRenderState(uiState, uiValue);
    }
    NiDD7::Result SetTexture(unsigned int uiStage, NiDX7Surface* pkTexture) override
    {
        Count(&DeviceCallCounts::m_ullTextureStates);
        return m_pkReal->SetTexture(uiStage, pkTexture);
    }
    // Shares its counter with SetTexture: binding one texture and setting two of its stage states
    // adds three.
    NiDD7::Result SetTextureStageState(unsigned int uiStage, unsigned int uiType,
                                       std::uint32_t uiValue) override
    {
        Count(&DeviceCallCounts::m_ullTextureStates);
        return m_pkReal->SetTextureStageState(uiStage, uiType, uiValue);
    }
    NiDD7::Result ValidateDevice(unsigned int& uiPasses) override
    {
        return m_pkReal->ValidateDevice(uiPasses);
    }
    // Each of the three draw methods adds one per call, whatever its size: an indexed draw of 300
    // indices counts the same as one of 3.
    NiDD7::Result DrawPrimitive(unsigned int uiType, unsigned int uiFVF, const void* pvVertices,
                                unsigned int uiCount, unsigned int uiFlags) override
    {
        Count(&DeviceCallCounts::m_ullDraws);
        return m_pkReal->DrawPrimitive(uiType, uiFVF, pvVertices, uiCount, uiFlags);
    }
    // The buffer can go straight to the real device because CountingDirect3D hands out vertex
    // buffers unwrapped.
    NiDD7::Result DrawPrimitiveVB(unsigned int uiType, NiDX7VertexBuffer* pkBuffer, unsigned int uiStart,
                                  unsigned int uiCount, unsigned int uiFlags) override
    {
        Count(&DeviceCallCounts::m_ullDraws);
        return m_pkReal->DrawPrimitiveVB(uiType, pkBuffer, uiStart, uiCount, uiFlags);
    }
    NiDD7::Result DrawIndexedPrimitiveVB(unsigned int uiType, NiDX7VertexBuffer* pkBuffer,
                                         unsigned int uiStart, unsigned int uiCount,
                                         const std::uint16_t* pusIndices, unsigned int uiIndexCount,
                                         unsigned int uiFlags) override
    {
        Count(&DeviceCallCounts::m_ullDraws);
        return m_pkReal->DrawIndexedPrimitiveVB(uiType, pkBuffer, uiStart, uiCount, pusIndices, uiIndexCount,
                                                uiFlags);
    }
};

// Exists only to get hold of the device: CreateDevice wraps its result, and the rest is forwarded
// as it is.
class CountingDirect3D : public PassThroughFace<NiDX7Direct3D>
{
public:
    explicit CountingDirect3D(NiDX7Direct3D* pkReal)
        : PassThroughFace(pkReal)
    {
    }

    NiDD7::Result EnumDevices(DeviceCallback pfnCallback, void* pvContext) override
    {
        return m_pkReal->EnumDevices(pfnCallback, pvContext);
    }
    NiDD7::Result CreateDevice(unsigned int uiKind, NiDX7Surface* pkTarget, NiDX7Device*& pkDevice) override
    {
        // The real device is received in a local pointer, so the caller sees only the wrapper. If
        // creation yields no device, the caller gets null together with the original result code.
        NiDX7Device* pkReal = nullptr;
        const NiDD7::Result hr = m_pkReal->CreateDevice(uiKind, pkTarget, pkReal);
        pkDevice = pkReal ? new CountingDevice(pkReal) : nullptr;
        return hr;
    }
    NiDD7::Result EnumZBufferFormats(unsigned int uiKind, FormatCallback pfnCallback,
                                     void* pvContext) override
    {
        return m_pkReal->EnumZBufferFormats(uiKind, pfnCallback, pvContext);
    }
    // The buffer is passed on unwrapped; a wrapper would have to be taken off again before each
    // draw on the real device.
    NiDD7::Result CreateVertexBuffer(const NiDD7::VertexBufferDesc& kDesc, unsigned int uiFlags,
                                     NiDX7VertexBuffer*& pkBuffer) override
    {
        return m_pkReal->CreateVertexBuffer(kDesc, uiFlags, pkBuffer);
    }
};

// The outermost object the renderer holds. QueryDirect3D is the one method that changes what the
// caller gets; everything else is plain forwarding.
class CountingDirectDraw : public PassThroughFace<NiDX7DDraw>
{
public:
    explicit CountingDirectDraw(NiDX7DDraw* pkReal)
        : PassThroughFace(pkReal)
    {
    }

    NiDD7::Result GetCaps(NiDD7::DDCaps* pkHardware, NiDD7::DDCaps* pkEmulation) override
    {
        return m_pkReal->GetCaps(pkHardware, pkEmulation);
    }
    NiDD7::Result GetDeviceIdentifier(char acDescription[512]) override
    {
        return m_pkReal->GetDeviceIdentifier(acDescription);
    }
    NiDD7::Result EnumDisplayModes(unsigned int uiFlags, ModeCallback pfnCallback, void* pvContext) override
    {
        return m_pkReal->EnumDisplayModes(uiFlags, pfnCallback, pvContext);
    }
    NiDD7::Result SetCooperativeLevel(void* pvWindow, unsigned int uiFlags) override
    {
        return m_pkReal->SetCooperativeLevel(pvWindow, uiFlags);
    }
    NiDD7::Result SetDisplayMode(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiBits,
                                 unsigned int uiRefresh, unsigned int uiFlags) override
    {
        return m_pkReal->SetDisplayMode(uiWidth, uiHeight, uiBits, uiRefresh, uiFlags);
    }
    NiDD7::Result RestoreDisplayMode() override { return m_pkReal->RestoreDisplayMode(); }
    NiDD7::Result GetDisplayMode(NiDD7::SurfaceDesc& kDesc) override
    {
        return m_pkReal->GetDisplayMode(kDesc);
    }
    // Surfaces stay the real ones, so CreateDevice, SetRenderTarget and SetTexture can pass them
    // to the real objects without unwrapping.
    NiDD7::Result CreateSurface(const NiDD7::SurfaceDesc& kDesc, NiDX7Surface*& pkSurface) override
    {
        return m_pkReal->CreateSurface(kDesc, pkSurface);
    }
    NiDD7::Result CreateClipper(unsigned int uiFlags, NiDX7Clipper*& pkClipper) override
    {
        return m_pkReal->CreateClipper(uiFlags, pkClipper);
    }
    NiDD7::Result CreatePalette(unsigned int uiFlags, const std::uint32_t* puiEntries,
                                NiDX7Palette*& pkPalette) override
    {
        return m_pkReal->CreatePalette(uiFlags, puiEntries, pkPalette);
    }
    NiDD7::Result GetAvailableVidMem(const NiDD7::SurfaceCaps& kCaps, unsigned int& uiTotal,
                                     unsigned int& uiFree) override
    {
        return m_pkReal->GetAvailableVidMem(kCaps, uiTotal, uiFree);
    }
    NiDD7::Result QueryDirect3D(NiDX7Direct3D*& pkDirect3D) override
    {
        // Same pattern as CreateDevice: wrap what was obtained, give null if nothing was, and keep
        // the result code.
        NiDX7Direct3D* pkReal = nullptr;
        const NiDD7::Result hr = m_pkReal->QueryDirect3D(pkReal);
        pkDirect3D = pkReal ? new CountingDirect3D(pkReal) : nullptr;
        return hr;
    }
};

// The entry point that Install hands to the platform. Unlike the other wrappers it keeps no
// pointer to a real object but asks for it through Real on each call.
class CountingSystem : public NiDX7System
{
public:
    void EnumerateDrivers(DriverCallback pfnCallback, void* pvContext) override
    {
        Real().EnumerateDrivers(pfnCallback, pvContext);
    }
    // The first link of the chain: a DirectDraw object obtained anywhere else would lead to a
    // device whose calls are not counted.
    NiDD7::Result CreateDirectDraw(const NiDD7::Guid* pkDriver, NiDX7DDraw*& pkDirectDraw) override
    {
        NiDX7DDraw* pkReal = nullptr;
        const NiDD7::Result hr = Real().CreateDirectDraw(pkDriver, pkReal);
        pkDirectDraw = pkReal ? new CountingDirectDraw(pkReal) : nullptr;
        return hr;
    }
    bool GetClientSize(void* pvWindow, unsigned int& uiWidth, unsigned int& uiHeight) override
    {
        return Real().GetClientSize(pvWindow, uiWidth, uiHeight);
    }
    void ClientToScreen(void* pvWindow, int& iX, int& iY) override
    {
        Real().ClientToScreen(pvWindow, iX, iY);
    }

private:
    // Has to name the system's own object and not the one set through Use, which would be this
    // very object and make each call run into itself without end.
    static NiDX7System& Real() { return NiDX7Platform::SystemDirectDraw(); }
};

// Static, so its address stays valid for as long as the platform may hold it. It has no data of
// its own, so it can be installed again for another run.
CountingSystem g_kSystem;
} // namespace

// Does not clear the counts, only stores the address. A caller may reset the structure in place
// during a run, as the render benchmark does from a RunFrames callback, and counting goes on in
// the same object.
void DX7CallCounter::Install(DeviceCallCounts& kCounts)
{
    g_pkCounts = &kCounts;
    NiDX7Platform::Use(&g_kSystem);
}

// Call it once the renderer is gone. A wrapped device that outlived this would go on forwarding
// its calls but count nothing, as the pointer is null, and the caller may then free the structure.
void DX7CallCounter::Remove()
{
    NiDX7Platform::Use(nullptr);
    g_pkCounts = nullptr;
}
