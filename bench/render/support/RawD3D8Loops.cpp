/*
 * Times Direct3D 8 driven directly, without the engine's renderer: one loop only clears and
 * presents, the other draws the whole grid in a single indexed call. Each makes its own device
 * from the set-up the call counter recorded, hands a frame function to RunFrames, and returns
 * either the run or an error text. An engine device must have been created through the counter
 * first, or there is no set-up to copy. The device lasts for one loop, and the buffers made from
 * it are released before it goes.
 */
#include "bench/render/support/RawD3D8Loops.h"

#include "libs/engine/core/render/NiFrustum.h"

#include <windows.h>

#include <d3d8.h>

#include <cstring>

namespace
{
// WINAPI must match the exported function's calling convention; a mismatch would corrupt the stack
// on 32-bit x86.
typedef IDirect3D8*(WINAPI* CreateEntry)(UINT);

// The library, the Direct3D object and a device made from the recorded set-up.
class RawDevice
{
public:
    // Stops at the first step that fails, leaving the device null and a text in m_kError, so
    // callers test Get() before anything else. Whatever was acquired by then is released by the
    // destructor.
    explicit RawDevice(const DX8CallCounter::DeviceSetup& kSetup)
    {
        if (!kSetup.m_bValid)
        {
            m_kError = "no engine device was created to copy the set-up from";
            return;
        }
        m_hLibrary = LoadLibraryA("D3D8.DLL");
        // A missing library gives a null entry point, and that a null Direct3D object, so the one
        // check below covers a missing DLL, a missing export and a failed call.
        CreateEntry pfnCreate = m_hLibrary ? reinterpret_cast<CreateEntry>(reinterpret_cast<void*>(
                                                 GetProcAddress(m_hLibrary, "Direct3DCreate8")))
                                           : nullptr;
        m_pkD3D = pfnCreate ? pfnCreate(D3D_SDK_VERSION) : nullptr;
        if (!m_pkD3D)
        {
            m_kError = "Direct3DCreate8 failed";
            return;
        }
        const NiD3D::PresentParameters& kOurs = kSetup.m_kPresent;
        // The engine's structure is a separate type, so the fields are copied one by one with
        // casts.
        D3DPRESENT_PARAMETERS kParams = {};
        kParams.BackBufferWidth = kOurs.BackBufferWidth;
        kParams.BackBufferHeight = kOurs.BackBufferHeight;
        kParams.BackBufferFormat = static_cast<D3DFORMAT>(kOurs.BackBufferFormat);
        kParams.BackBufferCount = kOurs.BackBufferCount;
        kParams.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(kOurs.MultiSampleType);
        kParams.SwapEffect = static_cast<D3DSWAPEFFECT>(kOurs.SwapEffect);
        kParams.hDeviceWindow = static_cast<HWND>(kOurs.hDeviceWindow);
        kParams.Windowed = kOurs.Windowed;
        kParams.EnableAutoDepthStencil = kOurs.EnableAutoDepthStencil;
        kParams.AutoDepthStencilFormat = static_cast<D3DFORMAT>(kOurs.AutoDepthStencilFormat);
        kParams.Flags = kOurs.Flags;
        kParams.FullScreen_RefreshRateInHz = kOurs.FullScreen_RefreshRateInHz;
        kParams.FullScreen_PresentationInterval = kOurs.FullScreen_PresentationInterval;
        // The recorded set-up holds no focus window, so the device window serves as both.
        const HRESULT hr =
            m_pkD3D->CreateDevice(kSetup.m_uiAdapter, static_cast<D3DDEVTYPE>(kSetup.m_uiDeviceType),
                                  kParams.hDeviceWindow, kSetup.m_uiBehaviour, &kParams, &m_pkDevice);
        if (FAILED(hr))
        {
            m_pkDevice = nullptr;
            m_kError = "CreateDevice failed";
        }
        // Direct3D fails a clear that names the depth buffer when there is none, so that flag is
        // added only if the device makes one.
        m_uiClearFlags = D3DCLEAR_TARGET | (kParams.EnableAutoDepthStencil ? D3DCLEAR_ZBUFFER : 0);
    }
    // Goes from the device back to the library: unloading the DLL first would leave the Release
    // calls pointing at unmapped code. The null checks allow for a constructor that stopped early.
    ~RawDevice()
    {
        if (m_pkDevice)
            m_pkDevice->Release();
        if (m_pkD3D)
            m_pkD3D->Release();
        if (m_hLibrary)
            FreeLibrary(m_hLibrary);
    }
    // A copy would release the same objects twice.
    RawDevice(const RawDevice&) = delete;
    RawDevice& operator=(const RawDevice&) = delete;

    IDirect3DDevice8* Get() const { return m_pkDevice; }
    const std::string& Error() const { return m_kError; }
    // Needs a device, so Get() must have been checked. No rectangles means the whole target, and
    // depth 1.0 is the far plane.
    void Clear() const { m_pkDevice->Clear(0, nullptr, m_uiClearFlags, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0); }

private:
    HMODULE m_hLibrary = nullptr;
    IDirect3D8* m_pkD3D = nullptr;
    IDirect3DDevice8* m_pkDevice = nullptr;
    DWORD m_uiClearFlags = D3DCLEAR_TARGET;
    std::string m_kError;
};

// View: world +z, +y, +x become view x (right), y (up), z (forward).
D3DMATRIX ViewMatrix()
{
    // Direct3D multiplies row vectors, so _31 sends world z to view x and _13 sends world x to
    // view z: (10, 2, 3) becomes (3, 2, 10). There is no translation because the camera sits at
    // the origin.
    D3DMATRIX kView = {};
    kView._13 = 1.0f;
    kView._22 = 1.0f;
    kView._31 = 1.0f;
    kView._44 = 1.0f;
    return kView;
}

// A left-handed perspective projection of the frustum's slopes at unit distance.
D3DMATRIX ProjectionMatrix(const NiFrustum& kFrustum)
{
    // For GridScene's frustum the width is 0.8 and the height 0.6, so _11 = 2.5 and _22 = 3.33.
    // The view point (4, 3, 10) becomes x = 10, y = 10 with w = 10, the corner (1, 1) after the
    // divide. Depth runs from 0 at the near plane to 1 at the far plane, which must differ.
    const float fWidth = kFrustum.m_fRight - kFrustum.m_fLeft;
    const float fHeight = kFrustum.m_fTop - kFrustum.m_fBottom;
    const float fDepth = kFrustum.m_fFar / (kFrustum.m_fFar - kFrustum.m_fNear);
    D3DMATRIX kProjection = {};
    kProjection._11 = 2.0f / fWidth;
    kProjection._22 = 2.0f / fHeight;
    kProjection._31 = -(kFrustum.m_fLeft + kFrustum.m_fRight) / fWidth;
    kProjection._32 = -(kFrustum.m_fTop + kFrustum.m_fBottom) / fHeight;
    kProjection._33 = fDepth;
    // Copies view z into w, which gives the perspective divide.
    kProjection._34 = 1.0f;
    kProjection._43 = -kFrustum.m_fNear * fDepth;
    return kProjection;
}

// Unlit look of the engine's tiles: the material's emissive colour, both faces, depth tested.
void SetSceneStates(IDirect3DDevice8* pkDevice, const NiFrustum& kFrustum)
{
    D3DMATRIX kIdentity = {};
    kIdentity._11 = kIdentity._22 = kIdentity._33 = kIdentity._44 = 1.0f;
    const D3DMATRIX kView = ViewMatrix();
    const D3DMATRIX kProjection = ProjectionMatrix(kFrustum);
    pkDevice->SetTransform(D3DTS_WORLD, &kIdentity);
    pkDevice->SetTransform(D3DTS_VIEW, &kView);
    pkDevice->SetTransform(D3DTS_PROJECTION, &kProjection);
    D3DMATERIAL8 kMaterial = {};
    // The first of the grid's three colours serves for all tiles, since a single draw call carries
    // one material.
    kMaterial.Emissive = {0.9f, 0.2f, 0.2f, 1.0f};
    kMaterial.Diffuse = {0.9f, 0.2f, 0.2f, 1.0f};
    pkDevice->SetMaterial(&kMaterial);
    // Lighting must be on for the material to be used at all. With ambient at 0 and no light
    // enabled, only the emissive colour remains.
    pkDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
    pkDevice->SetRenderState(D3DRS_AMBIENT, 0);
    pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // Positions only, three floats or 12 bytes, which has to match the stride and layout OneBuffer
    // uses.
    pkDevice->SetVertexShader(D3DFVF_XYZ);
}
} // namespace

RawD3D8Loops::Result RawD3D8Loops::ClearAndPresent(const DX8CallCounter::DeviceSetup& kSetup,
                                                   unsigned int uiFrames, double dCapSeconds)
{
    Result kResult;
    RawDevice kDevice(kSetup);
    if (!kDevice.Get())
    {
        kResult.m_kError = kDevice.Error();
        return kResult;
    }
    IDirect3DDevice8* pkDevice = kDevice.Get();
    // The scene is left empty, so the time per frame is that of clearing and presenting alone.
    kResult.m_kRun = RunFrames(uiFrames, dCapSeconds,
                               [&]
                               {
                                   kDevice.Clear();
                                   pkDevice->BeginScene();
                                   pkDevice->EndScene();
                                   pkDevice->Present(nullptr, nullptr, nullptr, nullptr);
                               });
    kResult.m_bOk = true;
    return kResult;
}

RawD3D8Loops::Result RawD3D8Loops::OneBuffer(const DX8CallCounter::DeviceSetup& kSetup,
                                             const GridScene::WorldMesh& kMesh, const NiFrustum& kFrustum,
                                             unsigned int uiFrames, double dCapSeconds)
{
    Result kResult;
    RawDevice kDevice(kSetup);
    if (!kDevice.Get())
    {
        kResult.m_kError = kDevice.Error();
        return kResult;
    }
    IDirect3DDevice8* pkDevice = kDevice.Get();
    const auto uiVertices = static_cast<UINT>(kMesh.m_kPositions.size() / 3);
    const auto uiTriangles = static_cast<UINT>(kMesh.m_kIndices.size() / 3);
    D3DCAPS8 kCaps = {};
    pkDevice->GetDeviceCaps(&kCaps);
    // The grid needs 132,000 vertices and 200,000 triangles in one call. A vertex limit that high
    // also rules out devices restricted to 16-bit indices.
    if (kCaps.MaxVertexIndex < uiVertices || kCaps.MaxPrimitiveCount < uiTriangles)
    {
        kResult.m_kError = "the device cannot draw the mesh in one call";
        return kResult;
    }

    const UINT uiVertexBytes = static_cast<UINT>(kMesh.m_kPositions.size() * sizeof(float));
    const UINT uiIndexBytes = static_cast<UINT>(kMesh.m_kIndices.size() * sizeof(unsigned int));
    IDirect3DVertexBuffer8* pkVertices = nullptr;
    IDirect3DIndexBuffer8* pkIndices = nullptr;
    BYTE* pucVertices = nullptr;
    BYTE* pucIndices = nullptr;
    // The chain stops at the first failure, so the locks are tried only when both buffers exist.
    // Offset and size 0 lock a whole buffer.
    const bool bMade = SUCCEEDED(pkDevice->CreateVertexBuffer(uiVertexBytes, D3DUSAGE_WRITEONLY, D3DFVF_XYZ,
                                                              D3DPOOL_MANAGED, &pkVertices)) &&
                       SUCCEEDED(pkDevice->CreateIndexBuffer(uiIndexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32,
                                                             D3DPOOL_MANAGED, &pkIndices)) &&
                       SUCCEEDED(pkVertices->Lock(0, 0, &pucVertices, 0)) &&
                       SUCCEEDED(pkIndices->Lock(0, 0, &pucIndices, 0));
    if (bMade)
    {
        std::memcpy(pucVertices, kMesh.m_kPositions.data(), uiVertexBytes);
        std::memcpy(pucIndices, kMesh.m_kIndices.data(), uiIndexBytes);
        pkVertices->Unlock();
        pkIndices->Unlock();

        // States and buffers are bound once before the loop because no frame changes them, which
        // leaves one draw call as the geometry work of a frame.
        SetSceneStates(pkDevice, kFrustum);
        pkDevice->SetStreamSource(0, pkVertices, 3 * sizeof(float));
        pkDevice->SetIndices(pkIndices, 0);
        kResult.m_kRun =
            RunFrames(uiFrames, dCapSeconds,
                      [&]
                      {
                          kDevice.Clear();
                          pkDevice->BeginScene();
                          pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, uiVertices, 0, uiTriangles);
                          pkDevice->EndScene();
                          pkDevice->Present(nullptr, nullptr, nullptr, nullptr);
                      });
        // The device holds references to bound buffers, so they are unbound first to let the
        // releases below free them.
        pkDevice->SetStreamSource(0, nullptr, 0);
        pkDevice->SetIndices(nullptr, 0);
        kResult.m_bOk = true;
    }
    else
    {
        kResult.m_kError = "the vertex or index buffer could not be made";
    }
    // Reached on success and failure alike, so either pointer may still be null.
    if (pkIndices)
        pkIndices->Release();
    if (pkVertices)
        pkVertices->Release();
    return kResult;
}
