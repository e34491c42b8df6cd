/*
 * Puts a counting Direct3D 8 object in place of the platform layer's own, so that draws and state
 * changes are tallied by kind while the engine renders as usual. Install sets the target counts
 * and registers an opener; the object it opens wraps the devices it creates, and those add to the
 * counts before forwarding. The counts pointer and the recorded device set-up are file-wide, so
 * all wrapped devices share one set of totals and the latest creation overwrites the set-up.
 * Install has to come before Direct3D is opened, because an object opened earlier is not wrapped.
 */
#include "bench/render/support/DX8CallCounter.h"

#include "bench/render/support/PassThroughFace.h"

#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8Platform.h"

namespace
{
// Borrowed from the caller of Install, so the counts must live until Remove clears the pointer.
// Null means that nothing is counted.
DeviceCallCounts* g_pkCounts = nullptr;
// Written only when a device was really created. Remove leaves it alone, so it can still be read
// after the engine's device is gone.
DX8CallCounter::DeviceSetup g_kSetup;

// The pointer to member picks the total: Count(&DeviceCallCounts::m_ullDraws) raises m_ullDraws by
// one. Without installed counts it does nothing. The increment is a plain one, so counted calls
// are expected from one thread at a time.
void Count(unsigned long long DeviceCallCounts::*pullKind)
{
    if (g_pkCounts)
        ++(g_pkCounts->*pullKind);
}

// Only calls with a total in DeviceCallCounts are counted; presenting, scene brackets, clears,
// viewports, render targets and resource creation are just forwarded. The count goes up before the
// real call and whatever its result, so failed calls are included.
class CountingDevice : public PassThroughFace<NiDX8Device>
{
public:
    // Takes over the reference the real device came with and adds none. It must be made with new,
    // since Release deletes the wrapper once the real count reaches zero.
    explicit CountingDevice(NiDX8Device* pkReal)
        : PassThroughFace(pkReal)
    {
    }

    NiD3D::Result TestCooperativeLevel() override { return m_pkReal->TestCooperativeLevel(); }
    // A reset does not touch g_kSetup, which keeps the parameters the device was created with.
    NiD3D::Result Reset(NiD3D::PresentParameters& kParams) override { return m_pkReal->Reset(kParams); }
    NiD3D::Result Present() override { return m_pkReal->Present(); }
    NiD3D::Result BeginScene() override { return m_pkReal->BeginScene(); }
    NiD3D::Result EndScene() override { return m_pkReal->EndScene(); }
    NiD3D::Result Clear(unsigned int uiCount, const NiD3D::Rect* pkRects, unsigned int uiFlags,
                        unsigned int uiColor, float fZ, unsigned int uiStencil) override
    {
        return m_pkReal->Clear(uiCount, pkRects, uiFlags, uiColor, fZ, uiStencil);
    }
    NiD3D::Result SetViewport(const NiD3D::Viewport& kViewport) override
    {
        return m_pkReal->SetViewport(kViewport);
    }
    // One call raises m_ullTransforms by one but leaves StateChanges() as it was, since that sum
    // omits transforms.
    NiD3D::Result SetTransform(unsigned int uiType, const float afMatrix[16]) override
    {
        Count(&DeviceCallCounts::m_ullTransforms);
        return m_pkReal->SetTransform(uiType, afMatrix);
    }
    // The surface returned is the real one, so it can go straight back into SetRenderTarget or
    // CopyRects without unwrapping.
    NiD3D::Result GetRenderTarget(NiDX8Surface*& pkSurface) override
    {
        return m_pkReal->GetRenderTarget(pkSurface);
    }
    NiD3D::Result GetDepthStencilSurface(NiDX8Surface*& pkSurface) override
    {
        return m_pkReal->GetDepthStencilSurface(pkSurface);
    }
    NiD3D::Result SetRenderTarget(NiDX8Surface* pkColor, NiDX8Surface* pkDepth) override
    {
        return m_pkReal->SetRenderTarget(pkColor, pkDepth);
    }
    NiD3D::Result CreateImageSurface(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiFormat,
                                     NiDX8Surface*& pkSurface) override
    {
        return m_pkReal->CreateImageSurface(uiWidth, uiHeight, uiFormat, pkSurface);
    }
    NiD3D::Result CopyRects(NiDX8Surface* pkSource, const NiD3D::Rect* pkRects, unsigned int uiCount,
                            NiDX8Surface* pkDest, const NiD3D::Point* pkPoints) override
    {
        return m_pkReal->CopyRects(pkSource, pkRects, uiCount, pkDest, pkPoints);
    }

    // Counts a call even if the value is already in force: the total measures calls that reach the
    // device, not changes that have an effect.
    NiD3D::Result SetRenderState(unsigned int uiState, unsigned int uiValue) override
    {
        Count(&DeviceCallCounts::m_ullRenderStates);
        return m_pkReal->SetRenderState(uiState, uiValue);
    }
    NiD3D::Result SetTextureStageState(unsigned int uiStage, unsigned int uiType,
                                       unsigned int uiValue) override
    {
        Count(&DeviceCallCounts::m_ullTextureStates);
        return m_pkReal->SetTextureStageState(uiStage, uiType, uiValue);
    }
    // Binds share a total with stage states: one bind and two stage states add 3 to
    // m_ullTextureStates.
    NiD3D::Result SetTexture(unsigned int uiStage, NiDX8DeviceTexture* pkTexture) override
    {
        Count(&DeviceCallCounts::m_ullTextureStates);
        return m_pkReal->SetTexture(uiStage, pkTexture);
    }
    // Pixel shader binds go into the stream total as well, so m_ullStreams also rises for changes
    // that touch no vertex data.
    NiD3D::Result SetPixelShader(unsigned int uiHandle) override
    {
        Count(&DeviceCallCounts::m_ullStreams);
        return m_pkReal->SetPixelShader(uiHandle);
    }
    // In Direct3D 8 the handle is either a fixed-function vertex format or a created shader, so
    // this one count covers both.
    NiD3D::Result SetVertexShader(unsigned int uiHandle) override
    {
        Count(&DeviceCallCounts::m_ullStreams);
        return m_pkReal->SetVertexShader(uiHandle);
    }
    // The handle written back is the real device's own, so SetVertexShader can forward it
    // unchanged. Only binding a shader counts, not making or deleting it.
    NiD3D::Result CreateVertexShader(const unsigned int* puiDeclaration, const unsigned int* puiFunction,
                                     unsigned int& uiHandle, unsigned int uiUsage) override
    {
        return m_pkReal->CreateVertexShader(puiDeclaration, puiFunction, uiHandle, uiUsage);
    }
    NiD3D::Result DeleteVertexShader(unsigned int uiHandle) override
    {
        return m_pkReal->DeleteVertexShader(uiHandle);
    }
    NiD3D::Result SetMaterial(const NiD3D::Material& kMaterial) override
    {
        Count(&DeviceCallCounts::m_ullMaterials);
        return m_pkReal->SetMaterial(kMaterial);
    }
    NiD3D::Result SetLight(unsigned int uiIndex, const NiD3D::Light& kLight) override
    {
        Count(&DeviceCallCounts::m_ullLights);
        return m_pkReal->SetLight(uiIndex, kLight);
    }
    // A switch counts like a light record: writing one light and enabling it adds 2 to
    // m_ullLights.
    NiD3D::Result LightEnable(unsigned int uiIndex, bool bEnable) override
    {
        Count(&DeviceCallCounts::m_ullLights);
        return m_pkReal->LightEnable(uiIndex, bEnable);
    }
    // Unbinding counts like binding, so SetStreamSource followed by ClearStreamSource adds 2 to
    // m_ullStreams.
    NiD3D::Result ClearStreamSource(unsigned int uiStream) override
    {
        Count(&DeviceCallCounts::m_ullStreams);
        return m_pkReal->ClearStreamSource(uiStream);
    }
    NiD3D::Result ClearIndices() override
    {
        Count(&DeviceCallCounts::m_ullStreams);
        return m_pkReal->ClearIndices();
    }

    NiD3D::Result CreateTexture(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels,
                                unsigned int uiUsage, unsigned int uiFormat, unsigned int uiPool,
                                NiDX8DeviceTexture*& pkTexture) override
    {
        return m_pkReal->CreateTexture(uiWidth, uiHeight, uiLevels, uiUsage, uiFormat, uiPool, pkTexture);
    }
    NiD3D::Result CreateCubeTexture(unsigned int uiEdge, unsigned int uiLevels, unsigned int uiUsage,
                                    unsigned int uiFormat, unsigned int uiPool,
                                    NiDX8DeviceTexture*& pkTexture) override
    {
        return m_pkReal->CreateCubeTexture(uiEdge, uiLevels, uiUsage, uiFormat, uiPool, pkTexture);
    }
    NiD3D::Result CreateDepthStencilSurface(unsigned int uiWidth, unsigned int uiHeight,
                                            unsigned int uiFormat, unsigned int uiMultiSample,
                                            NiDX8Surface*& pkSurface) override
    {
        return m_pkReal->CreateDepthStencilSurface(uiWidth, uiHeight, uiFormat, uiMultiSample, pkSurface);
    }

    NiD3D::Result CreateVertexBuffer(unsigned int uiLength, unsigned int uiUsage, unsigned int uiFVF,
                                     unsigned int uiPool, NiDX8VertexBuffer*& pkBuffer) override
    {
        return m_pkReal->CreateVertexBuffer(uiLength, uiUsage, uiFVF, uiPool, pkBuffer);
    }
    NiD3D::Result CreateIndexBuffer(unsigned int uiLength, unsigned int uiUsage, unsigned int uiFormat,
                                    unsigned int uiPool, NiDX8IndexBuffer*& pkBuffer) override
    {
        return m_pkReal->CreateIndexBuffer(uiLength, uiUsage, uiFormat, uiPool, pkBuffer);
    }
    NiD3D::Result SetStreamSource(unsigned int uiStream, NiDX8VertexBuffer* pkBuffer,
                                  unsigned int uiStride) override
    {
        Count(&DeviceCallCounts::m_ullStreams);
        return m_pkReal->SetStreamSource(uiStream, pkBuffer, uiStride);
    }
    NiD3D::Result SetIndices(NiDX8IndexBuffer* pkBuffer, unsigned int uiBaseVertex) override
    {
        Count(&DeviceCallCounts::m_ullStreams);
        return m_pkReal->SetIndices(pkBuffer, uiBaseVertex);
    }
    // Adds one per call however many primitives are drawn: a call for 100 triangles and a call for
    // 200,000 both raise m_ullDraws by 1.
    NiD3D::Result DrawPrimitive(unsigned int uiType, unsigned int uiStartVertex,
                                unsigned int uiPrimitives) override
    {
        Count(&DeviceCallCounts::m_ullDraws);
        return m_pkReal->DrawPrimitive(uiType, uiStartVertex, uiPrimitives);
    }
    NiD3D::Result DrawIndexedPrimitive(unsigned int uiType, unsigned int uiMinIndex, unsigned int uiVertices,
                                       unsigned int uiStartIndex, unsigned int uiPrimitives) override
    {
        Count(&DeviceCallCounts::m_ullDraws);
        return m_pkReal->DrawIndexedPrimitive(uiType, uiMinIndex, uiVertices, uiStartIndex, uiPrimitives);
    }
};

// Counts nothing itself. Its one departure from plain forwarding is CreateDevice, where it gets
// between the renderer and the new device.
class CountingDirect3D : public PassThroughFace<NiDX8Direct3D>
{
public:
    explicit CountingDirect3D(NiDX8Direct3D* pkReal)
        : PassThroughFace(pkReal)
    {
    }

    // This and the queries below return the real object's answers, so the renderer bases its
    // choice of adapter, mode and formats on the same data as without counting.
    unsigned int GetAdapterCount() override { return m_pkReal->GetAdapterCount(); }
    NiD3D::Result GetAdapterIdentifier(unsigned int uiAdapter, unsigned int uiFlags,
                                       NiD3D::AdapterIdentifier& kIdentifier) override
    {
        return m_pkReal->GetAdapterIdentifier(uiAdapter, uiFlags, kIdentifier);
    }
    unsigned int GetAdapterModeCount(unsigned int uiAdapter) override
    {
        return m_pkReal->GetAdapterModeCount(uiAdapter);
    }
    NiD3D::Result EnumAdapterModes(unsigned int uiAdapter, unsigned int uiMode,
                                   NiD3D::DisplayMode& kMode) override
    {
        return m_pkReal->EnumAdapterModes(uiAdapter, uiMode, kMode);
    }
    NiD3D::Result GetAdapterDisplayMode(unsigned int uiAdapter, NiD3D::DisplayMode& kMode) override
    {
        return m_pkReal->GetAdapterDisplayMode(uiAdapter, kMode);
    }
    NiD3D::Result CheckDeviceType(unsigned int uiAdapter, unsigned int uiDeviceType,
                                  unsigned int uiDisplayFormat, unsigned int uiBackBufferFormat,
                                  bool bWindowed) override
    {
        return m_pkReal->CheckDeviceType(uiAdapter, uiDeviceType, uiDisplayFormat, uiBackBufferFormat,
                                         bWindowed);
    }
    NiD3D::Result CheckDeviceFormat(unsigned int uiAdapter, unsigned int uiDeviceType,
                                    unsigned int uiAdapterFormat, unsigned int uiUsage,
                                    unsigned int uiResourceType, unsigned int uiCheckFormat) override
    {
        return m_pkReal->CheckDeviceFormat(uiAdapter, uiDeviceType, uiAdapterFormat, uiUsage, uiResourceType,
                                           uiCheckFormat);
    }
    NiD3D::Result CheckDepthStencilMatch(unsigned int uiAdapter, unsigned int uiDeviceType,
                                         unsigned int uiAdapterFormat, unsigned int uiRenderTargetFormat,
                                         unsigned int uiDepthStencilFormat) override
    {
        return m_pkReal->CheckDepthStencilMatch(uiAdapter, uiDeviceType, uiAdapterFormat,
                                                uiRenderTargetFormat, uiDepthStencilFormat);
    }
    NiD3D::Result CheckDeviceMultiSampleType(unsigned int uiAdapter, unsigned int uiDeviceType,
                                             unsigned int uiSurfaceFormat, bool bWindowed,
                                             unsigned int uiMultiSampleType) override
    {
        return m_pkReal->CheckDeviceMultiSampleType(uiAdapter, uiDeviceType, uiSurfaceFormat, bWindowed,
                                                    uiMultiSampleType);
    }
    NiD3D::Result GetDeviceCaps(unsigned int uiAdapter, unsigned int uiDeviceType,
                                NiD3D::Caps& kCaps) override
    {
        return m_pkReal->GetDeviceCaps(uiAdapter, uiDeviceType, kCaps);
    }
    NiD3D::Result CreateDevice(unsigned int uiAdapter, unsigned int uiDeviceType, void* pvFocusWindow,
                               unsigned int uiBehaviour, NiD3D::PresentParameters& kParams,
                               NiDX8Device*& pkDevice) override
    {
        // The real device lands in a local first, so the caller's reference never holds an
        // unwrapped device whose calls would go uncounted.
        NiDX8Device* pkReal = nullptr;
        const NiD3D::Result hr =
            m_pkReal->CreateDevice(uiAdapter, uiDeviceType, pvFocusWindow, uiBehaviour, kParams, pkReal);
        // Without a device the caller gets null, not a wrapper around nothing.
        pkDevice = pkReal ? new CountingDevice(pkReal) : nullptr;
        // A failed attempt leaves the earlier record intact. If a renderer tries one behaviour,
        // fails and succeeds with another, the record holds the second.
        if (pkReal)
        {
            g_kSetup.m_bValid = true;
            g_kSetup.m_uiAdapter = uiAdapter;
            g_kSetup.m_uiDeviceType = uiDeviceType;
            g_kSetup.m_uiBehaviour = uiBehaviour;
            // Copied after the call, so any change the real call made to the parameters is
            // included.
            g_kSetup.m_kPresent = kParams;
        }
        return hr;
    }
};

// If the system's Direct3D cannot be opened, null is passed on, just as the system's opener would
// return it.
NiDX8Direct3D* OpenCounting()
{
    NiDX8Direct3D* pkReal = NiDX8Platform::OpenSystemDirect3D();
    return pkReal ? new CountingDirect3D(pkReal) : nullptr;
}
} // namespace

// The totals are not zeroed here, so the caller does that when it wants a fresh count. Calling
// again with other counts redirects wrapped devices that are already alive.
void DX8CallCounter::Install(DeviceCallCounts& kCounts)
{
    g_pkCounts = &kCounts;
    // The system's own closer is paired with the counting opener because the real object was
    // opened through OpenSystemDirect3D.
    NiDX8Platform::UseOpener(&OpenCounting, &NiDX8Platform::CloseSystemDirect3D);
}

void DX8CallCounter::Remove()
{
    NiDX8Platform::UseOpener(nullptr, nullptr);
    // Wrapped devices still alive go on forwarding but no longer write into counts that their
    // owner may now destroy.
    g_pkCounts = nullptr;
}

// m_bValid stays false until a wrapped device has been created. The reference is to the live
// record, so a later creation changes what the caller sees through it; copy it to keep it.
const DX8CallCounter::DeviceSetup& DX8CallCounter::LastDeviceSetup()
{
    return g_kSetup;
}
