/*
 * Creates the Direct3D 8 device and owns what is built on it: the back-buffer target, the
 * texture-format tables, and the managers for buffers, textures, lights and pipelines. Create
 * picks a device kind, falls back to lesser ones when creation fails, and then builds the parts in
 * the order of their dependencies; any failure deletes the half-built renderer. The destructor
 * therefore copes with missing parts, and releases the device after everything that uses it. The
 * remaining methods mostly forward to the render state or a manager, or attach device data to
 * textures, with rendered ones also registered in maps so that they can be found at shutdown.
 */
#include "libs/engine/render/dx8/NiDX8Renderer.h"

#include "libs/engine/core/effects/NiLight.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiRenderedCubeMap.h"
#include "libs/engine/core/texture/NiRenderedTexture.h"
#include "libs/engine/core/texture/NiSourceCubeMap.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/common/NiD3DStartCamera.h"
#include "libs/engine/render/dx8/NiDX8BltSourceData.h"
#include "libs/engine/render/dx8/NiDX8CubeMapData.h"
#include "libs/engine/render/dx8/NiDX8BufferGroupSet.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8Platform.h"
#include "libs/engine/render/dx8/NiDX8SystemDesc.h"
#include "libs/engine/render/dx8/NiDX8TextureData.h"

#include <cstdio>
#include <cstring>

using namespace NiD3D;

NiImplementTypeRecord(NiDX8Renderer, NiRenderer);

namespace
{
// Shared by the whole process and written by Create, so it describes the renderer created last.
bool g_bDepth16Bit = false;

struct DeviceKind
{
    unsigned int m_uiType;
    unsigned int m_uiBehaviour;
};

// Indexed by device kind and ordered from the most hardware work to the least, with the reference
// device at the end. Create falls back by adding 1 to the kind, so the order of rows is the order
// of attempts.
const DeviceKind kDeviceKinds[NiDX8Renderer::DEVICE_KIND_COUNT] = {
    {DEVTYPE_HAL, CREATE_PUREDEVICE | CREATE_HARDWARE_VERTEXPROCESSING},
    {DEVTYPE_HAL, CREATE_HARDWARE_VERTEXPROCESSING},
    {DEVTYPE_HAL, CREATE_MIXED_VERTEXPROCESSING},
    {DEVTYPE_HAL, CREATE_SOFTWARE_VERTEXPROCESSING},
    {DEVTYPE_REF, CREATE_SOFTWARE_VERTEXPROCESSING}};

void SetIdentity(float afMatrix[16])
{
    // Elements 0, 5, 10 and 15 form the diagonal of a 4x4 matrix, and they are the indices
    // divisible by 5.
    for (int i = 0; i < 16; ++i)
        afMatrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

unsigned int PresentInterval(unsigned int uiKind)
{
    switch (uiKind)
    {
        case 0: return PRESENT_INTERVAL_IMMEDIATE;
        case 1: return PRESENT_INTERVAL_ONE;
        case 2: return PRESENT_INTERVAL_TWO;
        case 3: return PRESENT_INTERVAL_THREE;
        case 4: return PRESENT_INTERVAL_FOUR;
        default: return PRESENT_INTERVAL_DEFAULT;
    }
}

// Kinds 0 and 1, and those above 4, all answer discard.
unsigned int SwapEffect(unsigned int uiKind)
{
    switch (uiKind)
    {
        case 2: return SWAPEFFECT_FLIP;
        case 3: return SWAPEFFECT_COPY;
        case 4: return SWAPEFFECT_COPY_VSYNC;
        default: return SWAPEFFECT_DISCARD;
    }
}

// The text is set through the base class and not in the object, so it can still be read after
// Create has deleted the failed renderer.
void Fail(const char* pcText)
{
    NiRenderer::SetLastErrorString(pcText);
}
} // namespace

void NiDX8Renderer::Trace(const char*)
{
    // The renderer's trace lines go nowhere.
}

// Tells whether the automatic depth format chosen by Create was one of the 16-bit ones.
bool NiDX8Renderer::IsDepth16Bit()
{
    return g_bDepth16Bit;
}

NiDX8Renderer::NiDX8Renderer()
    : m_pkDevice(nullptr)
    , m_pvDeviceWindow(nullptr)
    , m_acDescription{}
    , m_uiAdapter(0)
    , m_uiDeviceType(DEVTYPE_HAL)
    , m_uiDeviceKind(DEVICE_HAL_PURE)
    , m_pvFocusWindow(nullptr)
    , m_uiBehaviour(0)
    , m_kPresent{}
    , m_pkSystemDesc(nullptr)
    , m_pkAdapterDesc(nullptr)
    , m_pkDeviceDesc(nullptr)
    , m_uiBackground(0xFF808080)
    , m_fDepthClear(1.0f)
    , m_uiStencilClear(0)
    , m_uiCapsFlags(0)
    , m_acBehaviour{}
    , m_kCameraRight(1.0f, 0.0f, 0.0f)
    , m_kCameraUp(0.0f, 1.0f, 0.0f)
    , m_kModelCameraRight(1.0f, 0.0f, 0.0f)
    , m_kModelCameraUp(0.0f, 1.0f, 0.0f)
    , m_fNearDepth(0.1f)
    , m_fDepthRange(100.0f)
    , m_kViewport{0, 0, 1, 1, 0.0f, 1.0f}
    , m_bInScene(false)
    , m_uiMaxVertexBlendMatrices(0)
    , m_bCubeMipmaps(false)
    , m_aapkFormats{}
    , m_apkDefaultFormat{}
    , m_auiTargetDepth{}
    , m_pkCurrentTarget(&m_kBackBuffer)
    , m_pkTextureManager(nullptr)
    , m_uiFrameCount(0)
    , m_pkBufferGroups(nullptr)
    , m_pkPrivateGroup(nullptr)
    , m_pkDynamicGroup(nullptr)
    , m_pkBatchProperties(nullptr)
    , m_pkBatchEffects(nullptr)
    , m_pkDrawPipeline(nullptr)
    , m_pkDrawState(nullptr)
{
    SetIdentity(m_afIdentity);
    // With row vectors this turns (x, y, 1) into (2x - 1, 2y - 1, 1) with w = 1, so the unit
    // square covers the screen's clip range: (0, 0) goes to (-1, -1) and (0.5, 0.5) to the centre.
    // The last row is zero, so the input's w adds nothing.
    const float afScreen[16] = {2, 0, 0, 0, 0, 2, 0, 0, -1, -1, 1, 1, 0, 0, 0, 0};
    std::memcpy(m_afScreenSpace, afScreen, sizeof(afScreen));
    SetIdentity(m_afWorld);
    SetIdentity(m_afView);
    SetIdentity(m_afProjection);
}

// Unbinds, then frees device data, then the managers, and the device near the end. Each step is
// guarded because Create also deletes renderers that never got a device or managers.
NiDX8Renderer::~NiDX8Renderer()
{
    if (m_pkDevice)
    {
        for (unsigned int uiStage = 0; uiStage < TEXTURE_STAGE_COUNT; ++uiStage)
        {
            // The shadow tells which stages have a texture, so only those are cleared. Device and
            // shadow are changed together to keep them equal.
            if (m_spRenderState && m_spRenderState->GetStageTexture(uiStage))
            {
                m_pkDevice->SetTexture(uiStage, nullptr);
                m_spRenderState->SetStageTexture(uiStage, nullptr);
            }
        }
        // A bound buffer is held by the device; unbinding all streams and the indices lets the
        // buffers go when their owners release them.
        for (unsigned int uiStream = 0; uiStream < 16; ++uiStream)
            m_pkDevice->ClearStreamSource(uiStream);
        m_pkDevice->ClearIndices();
    }
    FreeTextureFormatTables();
    m_kBatch.clear();
    FreePendingPacks();
    m_spScreenTextureState = nullptr;
    m_spDefaultState = nullptr;
    m_spScreenTexturePipeline = nullptr;
    m_spPipelineManager = nullptr;

    // Rendered textures lose their device copies while the renderer is still whole.
    for (std::map<NiTexture*, NiDX8RenderedTextureData*>* pkMap :
         {&m_kRenderedTextures, &m_kRenderedCubeMaps})
    {
        while (!pkMap->empty())
        {
            NiTexture* pkTexture = pkMap->begin()->first;
            // The entry is erased before the data is deleted. A call to RemoveRenderedTexture or
            // RemoveRenderedCubeMap during the delete then finds nothing, and reading begin()
            // afresh each time keeps the loop valid while the map shrinks.
            pkMap->erase(pkMap->begin());
            if (pkTexture->GetRendererData())
                delete pkTexture->DetachRendererData();
        }
    }
    ReleaseBackBufferTarget();
    // Sweeps the global texture list for device data that the maps do not cover, such as that of
    // source textures. The textures themselves live on without it.
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetListNext())
    {
        if (pkTexture->GetRendererData())
            delete pkTexture->DetachRendererData();
    }
    for (NiBltSource* pkSource = NiBltSource::GetListHead(); pkSource; pkSource = pkSource->GetListNext())
    {
        if (pkSource->GetRendererData())
            pkSource->SetRendererData(nullptr);
    }

    // Deleting the set takes the renderer data from every object that still holds some.
    if (m_pkBufferGroups)
    {
        // The groups go before the set that made them, and the set before the vertex manager that
        // it was given at creation.
        if (m_pkPrivateGroup)
            m_pkBufferGroups->DestroyGroup(m_pkPrivateGroup);
        if (m_pkDynamicGroup)
            m_pkBufferGroups->DestroyGroup(m_pkDynamicGroup);
    }
    delete m_pkBufferGroups;
    m_pkBufferGroups = nullptr;
    m_spIndexManager = nullptr;
    m_spVertexManager = nullptr;
    // The render state is dropped here, well after the stage loop above needed it, and gives back
    // its own device reference while the renderer still holds one.
    m_spRenderState = nullptr;
    // The texture manager is held by an explicit reference, taken in Create, and not by a smart
    // pointer.
    if (m_pkTextureManager)
        m_pkTextureManager->ReleaseReference();
    m_pkTextureManager = nullptr;
    m_spLightManager = nullptr;
    if (m_pkDevice)
        m_pkDevice->Release();
    m_pkDevice = nullptr;
    delete m_pkSystemDesc;
    if (m_pkSystemDesc)
        NiDX8Platform::Close();
    for (NiPointer<NiPixelData>& spData : m_aspDefaultData)
        spData = nullptr;
}

// Keeps kind, device type and behaviour flags in step. The kind indexes the table unchecked, so
// the caller must ensure that it is below DEVICE_KIND_COUNT. Multithreading is added to whatever
// the table row says, so it has to be passed again at each fallback.
void NiDX8Renderer::SetKind(unsigned int uiKind, bool bMultithreaded)
{
    m_uiDeviceKind = uiKind;
    m_uiDeviceType = kDeviceKinds[uiKind].m_uiType;
    m_uiBehaviour = kDeviceKinds[uiKind].m_uiBehaviour | (bMultithreaded ? NiD3D::CREATE_MULTITHREADED : 0u);
}

// Returns a complete renderer or null with the reason in the last error string. Requests that
// cannot succeed are refused first, then devices are tried, and only with a device in hand are the
// managers built.
NiDX8Renderer* NiDX8Renderer::Create(const CreateParams& kParams)
{
    NiDX8Direct3D* pkD3D = NiDX8Platform::GetDirect3D();
    if (!pkD3D)
    {
        Trace("Create D3D8 instance...FAILED\n");
        Trace("NiDX8Renderer::Create> Invalid device ID specified - FAILING\n");
        Fail("Creation failed: Could not initialize DirectX8");
        return nullptr;
    }
    Trace("Create D3D8 instance...SUCCESSFUL\n");

    NiDX8Renderer* pkRenderer = new NiDX8Renderer();
    pkRenderer->m_pkSystemDesc = new NiDX8SystemDesc(pkD3D);
    pkRenderer->m_uiAdapter = kParams.m_uiAdapter;
    pkRenderer->m_pvDeviceWindow = kParams.m_pvDeviceWindow;
    pkRenderer->m_pvFocusWindow = kParams.m_pvFocusWindow;

    // Checked before SetKind, which would otherwise read past the table.
    if (kParams.m_uiDeviceKind >= DEVICE_KIND_COUNT)
    {
        Fail("Creation failed: Invalid 3D device type");
        delete pkRenderer;
        return nullptr;
    }
    const bool bMultithreaded = (kParams.m_uiFlags & CREATE_MULTITHREADED_DEVICE) != 0;
    pkRenderer->SetKind(kParams.m_uiDeviceKind, bMultithreaded);

    pkRenderer->m_pkAdapterDesc = pkRenderer->m_pkSystemDesc->GetAdapter(kParams.m_uiAdapter);
    if (!pkRenderer->m_pkAdapterDesc)
    {
        Trace("NiDX8Renderer::Create> Invalid Adapter specified - FAILING\n");
        Fail("Creation failed: Invalid Adapter");
        delete pkRenderer;
        return nullptr;
    }
    // A device type the adapter lacks altogether is refused here, before any attempt at creation
    // or fallback.
    const NiDX8DeviceDesc* pkFirstDesc = pkRenderer->m_pkAdapterDesc->GetDevice(pkRenderer->m_uiDeviceType);
    if (!pkFirstDesc || !pkFirstDesc->IsValid())
    {
        Fail("Creation failed: Invalid 3D device type");
        delete pkRenderer;
        return nullptr;
    }

    // A private copy, because a lowered back-buffer count has to carry over to later attempts.
    CreateParams kAttempt = kParams;
    // One pass per device kind. Starting from the pure hardware kind, up to four kinds are tried,
    // ending with software vertex processing; a request for the reference device gets one pass
    // only. A failure to fill the present parameters counts like a failed creation and leads to
    // the next kind.
    for (;;)
    {
        Trace("NiDX8Renderer::Create> Attempting to create rendering device\n");
        pkRenderer->m_pkDeviceDesc = pkRenderer->m_pkAdapterDesc->GetDevice(pkRenderer->m_uiDeviceType);
        if (!pkRenderer->m_pkDeviceDesc || !pkRenderer->m_pkDeviceDesc->IsValid())
        {
            Trace("NiDX8Renderer::Create> No device of specified type \n");
            Fail("Creation failed: Requested device not valid");
        }
        else if (pkRenderer->FillPresentParameters(kAttempt))
        {
            // Taken after FillPresentParameters has limited the count, so a later difference can
            // only come from CreateDevice, which receives the parameters by reference and may
            // lower the count to what it can offer.
            const unsigned int uiAsked = pkRenderer->m_kPresent.BackBufferCount;
            Result hr = pkD3D->CreateDevice(kParams.m_uiAdapter, pkRenderer->m_uiDeviceType,
                                            kParams.m_pvFocusWindow, pkRenderer->m_uiBehaviour,
                                            pkRenderer->m_kPresent, pkRenderer->m_pkDevice);
            if (Succeeded(hr) && pkRenderer->m_pkDevice)
                break;
            pkRenderer->m_pkDevice = nullptr;
            // A lowered count is worth a second try with the same kind. If 3 were asked for and 2
            // came back, the repeated call asks for 2.
            if (pkRenderer->m_kPresent.BackBufferCount < uiAsked)
            {
                Trace("NiDX8Renderer::Create> Specified number of backbuffers was invalid - trying fewer "
                      "backbuffers\n");
                hr = pkD3D->CreateDevice(kParams.m_uiAdapter, pkRenderer->m_uiDeviceType,
                                         kParams.m_pvFocusWindow, pkRenderer->m_uiBehaviour,
                                         pkRenderer->m_kPresent, pkRenderer->m_pkDevice);
                if (Succeeded(hr) && pkRenderer->m_pkDevice)
                    break;
                pkRenderer->m_pkDevice = nullptr;
            }
            // The next kind starts from the count reached here and not from the caller's.
            kAttempt.m_uiBackBufferCount = pkRenderer->m_kPresent.BackBufferCount;
        }

        if (pkRenderer->m_uiDeviceKind == DEVICE_REF)
        {
            Trace("NiDX8Renderer::Create> Could not create requested reference device - FAILING\n");
            Fail("Creation failed: Could not create reference device");
            delete pkRenderer;
            return nullptr;
        }
        // The last hardware kind has failed. The reference device is not used as a fallback, since
        // it runs in software and is meant for checking; it must be asked for by name.
        if (pkRenderer->m_uiDeviceKind + 1 == DEVICE_REF)
        {
            Trace("NiDX8Renderer::Create> Could not create hardware device of any type - FAILING\n");
            break;
        }
        Trace(
            "NiDX8Renderer::Create> Could not create device of desired type - trying next-lower device type\n");
        pkRenderer->SetKind(pkRenderer->m_uiDeviceKind + 1, bMultithreaded);
    }
    // Reached with no device when the hardware kinds are used up. This general text replaces the
    // more specific one that a failed attempt may have left.
    if (!pkRenderer->m_pkDevice)
    {
        Trace("NiDX8Renderer::Create> Could not create device of any type - FAILING\n");
        Fail("Creation failed: Could not create hardware device");
        delete pkRenderer;
        return nullptr;
    }

    // Both steps set their own error text. The target comes first because the format tables built
    // later need the back buffer's format.
    if (!pkRenderer->BuildBackBufferTarget() || !pkRenderer->CheckCapabilities())
    {
        delete pkRenderer;
        return nullptr;
    }

    // The managers come in order of need: the buffer groups take the vertex manager, and the light
    // manager and pipelines take the render state. Moving one ahead of what it is given would hand
    // it a null pointer.
    pkRenderer->m_spVertexManager = new NiDX8VertexBufferManager(pkRenderer->m_pkDevice);
    pkRenderer->m_spIndexManager = new NiDX8IndexBufferManager(pkRenderer->m_pkDevice);
    pkRenderer->m_pkTextureManager = new NiDX8TextureManager(pkRenderer);
    pkRenderer->m_pkTextureManager->AddReference();
    const unsigned int uiDepth = pkRenderer->m_kPresent.AutoDepthStencilFormat;
    // D15S1 counts as 16-bit, as its 15 depth bits and 1 stencil bit share 16.
    g_bDepth16Bit = uiDepth == FMT_D16_LOCKABLE || uiDepth == FMT_D15S1 || uiDepth == FMT_D16;
    // The depth flag is passed as the wish for a w-buffer: a 16-bit depth buffer asks for
    // w-buffering, which the render state grants only if the device supports it. CheckCapabilities
    // must have run, as the stencil argument comes from its flags.
    pkRenderer->m_spRenderState =
        NiDX8RenderState::Create(pkRenderer->m_pkDevice, pkRenderer->m_pkDeviceDesc->GetCaps(), true, true,
                                 g_bDepth16Bit, (pkRenderer->m_uiCapsFlags & CAPS_STENCIL) != 0);
    pkRenderer->m_pkBufferGroups =
        new NiDX8BufferGroupSet(pkRenderer->m_pkDevice, pkRenderer->m_spVertexManager);
    // The limit comes from the device's vertex blend capability and is set before the first group
    // is created.
    pkRenderer->m_pkBufferGroups->SetBoneLimit(pkRenderer->m_uiMaxVertexBlendMatrices);
    pkRenderer->m_pkPrivateGroup =
        pkRenderer->m_pkBufferGroups->CreateGroup(NiDX8BufferGroup::KIND_PRIVATE, 0);

    NiD3DCommon::SetStartCamera(*pkRenderer);

    pkRenderer->m_spLightManager = new NiDX8LightManager(pkRenderer->m_spRenderState, pkRenderer->m_pkDevice);
    pkRenderer->BuildTextureFormatTables();
    // Gathers the device, render state and texture manager that the texture pipelines work on; all
    // three must exist by now.
    NiDX8StageTarget kStages;
    kStages.m_pkDevice = pkRenderer->m_pkDevice;
    kStages.m_pkRenderState = pkRenderer->m_spRenderState;
    kStages.m_pkTextureManager = pkRenderer->m_pkTextureManager;
    const Caps& kCaps = pkRenderer->m_pkDeviceDesc->GetCaps();
    pkRenderer->m_spPipelineManager = NiDX8TexturePipelineManager::Create(kStages, kCaps);
    pkRenderer->m_spVertexManager->SetMaxTextureSets(kCaps.MaxTextureBlendStages);
    // Creating the render state has switched multisample antialiasing off, so it is switched on
    // again for a multisampled back buffer.
    if (pkRenderer->m_kPresent.MultiSampleType != MULTISAMPLE_NONE)
        pkRenderer->m_spRenderState->SetMultisample(true);
    return pkRenderer;
}

// Turns the caller's wishes into present parameters that the current device type supports. It runs
// again for every device kind, and rewrites m_kPresent from the start each time. Missing formats
// and display modes are errors; an unsupported antialiasing mode, refresh rate or interval is
// replaced.
bool NiDX8Renderer::FillPresentParameters(const CreateParams& kParams)
{
    const bool bWindowed = (kParams.m_uiFlags & CREATE_FULLSCREEN) == 0;
    const int iBits = (kParams.m_uiFlags & CREATE_16BIT) ? 16 : 32;

    // 0 asks for a format chosen by colour depth and window mode. Other values count from 1 along
    // the Direct3D list beginning at R8G8B8, so 1 is R8G8B8, 3 is X8R8G8B8 and 4 is R5G6B5.
    unsigned int uiFrameIndex = kParams.m_uiFrameBufferFormat;
    if (uiFrameIndex == 0)
    {
        uiFrameIndex = m_pkDeviceDesc->ChooseFrameBufferFormat(bWindowed, iBits);
        if (uiFrameIndex == 0)
        {
            Trace("NiDX8Renderer::Create> No matching framebuffer format available\n");
            Fail("Creation failed: Could not find desired framebuffer format");
            return false;
        }
    }
    const unsigned int uiFrameFormat = uiFrameIndex + FMT_R8G8B8 - 1;

    unsigned int uiDepthFormat = kParams.m_uiDepthStencilFormat;
    // Again 0 means choose, here with 8 stencil bits if a stencil was asked for. Any other value
    // is used directly as a Direct3D format, without the offset used for the frame buffer.
    if (uiDepthFormat == 0)
    {
        uiDepthFormat = m_pkDeviceDesc->ChooseDepthStencilFormat(
            uiFrameFormat, uiFrameFormat, iBits, (kParams.m_uiFlags & CREATE_STENCIL) ? 8 : 0);
        if (uiDepthFormat == 0)
        {
            Trace("NiDX8Renderer::Create> No matching depth/stencil format available\n");
            Fail("Creation failed: Could not find desired depth/stencil format");
            return false;
        }
    }

    // A request of 1 is no multisampling: it asks for a lockable back buffer, as the flags further
    // down show. Values from 2 to 16 are sample counts.
    const bool bMultisample = kParams.m_uiMultiSample != 0 && kParams.m_uiMultiSample != 1;
    std::memset(&m_kPresent, 0, sizeof(m_kPresent));
    m_kPresent.BackBufferWidth = kParams.m_uiWidth;
    m_kPresent.BackBufferHeight = kParams.m_uiHeight;
    m_kPresent.BackBufferFormat = uiFrameFormat;
    m_kPresent.MultiSampleType = (kParams.m_uiMultiSample >= 2 && kParams.m_uiMultiSample <= 16)
                                     ? kParams.m_uiMultiSample
                                     : MULTISAMPLE_NONE;
    m_kPresent.AutoDepthStencilFormat = uiDepthFormat;
    m_kPresent.EnableAutoDepthStencil = (kParams.m_uiFlags & CREATE_NO_DEPTH) ? 0 : 1;
    m_kPresent.BackBufferCount = kParams.m_uiBackBufferCount;
    m_kPresent.Windowed = bWindowed ? 1 : 0;
    // Direct3D allows multisampling only with the discard swap effect, so the caller's swap kind
    // gives way to it.
    m_kPresent.SwapEffect = bMultisample ? SWAPEFFECT_DISCARD : SwapEffect(kParams.m_uiSwapKind);
    m_kPresent.Flags =
        kParams.m_uiMultiSample == 1 ? static_cast<unsigned int>(PRESENTFLAG_LOCKABLE_BACKBUFFER) : 0u;
    m_kPresent.hDeviceWindow = kParams.m_pvDeviceWindow;
    m_kPresent.FullScreen_RefreshRateInHz = kParams.m_iRefreshRate == -1
                                                ? PRESENT_RATE_UNLIMITED
                                                : static_cast<unsigned int>(kParams.m_iRefreshRate);
    m_kPresent.FullScreen_PresentationInterval = PresentInterval(kParams.m_uiPresentInterval);

    NiDX8Direct3D* pkD3D = NiDX8Platform::GetDirect3D();
    // An unsupported sample count is dropped instead of failing the creation; the swap effect
    // chosen above stays as it is.
    if (m_kPresent.MultiSampleType != MULTISAMPLE_NONE &&
        Failed(pkD3D->CheckDeviceMultiSampleType(m_uiAdapter, m_uiDeviceType, uiFrameFormat, bWindowed,
                                                 m_kPresent.MultiSampleType)))
    {
        Trace("NiDX8Renderer::Create> Could not support requested antialiasing mode - disabling\n");
        m_kPresent.MultiSampleType = MULTISAMPLE_NONE;
    }

    // Limits the count to 1 to 3, so a request of 0 becomes 1 and one of 5 becomes 3. Create
    // compares later counts with this result.
    if (m_kPresent.BackBufferCount == 0)
        m_kPresent.BackBufferCount = 1;
    else if (m_kPresent.BackBufferCount > 3)
        m_kPresent.BackBufferCount = 3;

    if (bWindowed)
    {
        // Direct3D accepts only a zero refresh rate and the default interval for a windowed
        // device, so the caller's values are dropped.
        m_kPresent.FullScreen_RefreshRateInHz = 0;
        m_kPresent.FullScreen_PresentationInterval = PRESENT_INTERVAL_DEFAULT;
    }
    else
    {
        // Passed to FindDisplayMode as the wish and compared afterwards, since the search may put
        // the closest available rate in its place. The size and format have to match.
        unsigned int uiRate = m_kPresent.FullScreen_RefreshRateInHz;
        if (!m_pkAdapterDesc->FindDisplayMode(uiFrameFormat, m_kPresent.BackBufferWidth,
                                              m_kPresent.BackBufferHeight, uiRate))
        {
            Trace("NiDX8Renderer::Create> Could not find matching fullscreen display mode\n");
            Fail("Creation failed: Could not match desired fullscreen mode");
            return false;
        }
        if (uiRate != m_kPresent.FullScreen_RefreshRateInHz)
            Trace(
                "NiDX8Renderer::Create> Could not match requested fullscreen refresh rate - using closest\n");
        m_kPresent.FullScreen_RefreshRateInHz = uiRate;
        const unsigned int uiInterval = m_kPresent.FullScreen_PresentationInterval;
        // An interval missing from the device's capability bits falls back to one vertical
        // retrace. The default is exempt from the test.
        if (uiInterval != PRESENT_INTERVAL_DEFAULT &&
            (m_pkDeviceDesc->GetCaps().PresentationIntervals & uiInterval) == 0)
            m_kPresent.FullScreen_PresentationInterval = PRESENT_INTERVAL_ONE;
    }
    return true;
}

// Refuses devices that cannot blend at least two textures in one pass, and turns the capabilities
// used later into flags and fields. Both the blend stages and the simultaneous textures must be 2
// or more.
bool NiDX8Renderer::CheckCapabilities()
{
    if (!m_pkDeviceDesc || !m_pkDeviceDesc->IsValid())
    {
        Trace("NiDX8Renderer::Create> Could not query device caps - FAILING\n");
        Fail("Creation failed: Could not query device caps");
        return false;
    }
    const Caps& kCaps = m_pkDeviceDesc->GetCaps();
    if (kCaps.MaxTextureBlendStages <= 1 || kCaps.MaxSimultaneousTextures <= 1)
    {
        Trace("NiDX8Renderer::Create> Device does not support single-pass multi-texture - FAILING\n");
        Fail("Creation failed: Device does not support single-pass multi-texture");
        return false;
    }
    m_uiCapsFlags = CAPS_BASE;
    // The depth format is filled in even when the automatic depth buffer is off, so the format
    // alone does not prove that there is a stencil.
    if (m_kPresent.EnableAutoDepthStencil && NiDX8PixelFormat::HasStencil(m_kPresent.AutoDepthStencilFormat))
        m_uiCapsFlags |= CAPS_STENCIL;
    if (kCaps.RasterCaps & PRASTERCAPS_WBUFFER)
        m_uiCapsFlags |= CAPS_WBUFFER;
    if (kCaps.TextureCaps & PTEXTURECAPS_SQUAREONLY)
        m_uiCapsFlags |= CAPS_SQUARE_TEXTURES;
    m_uiMaxVertexBlendMatrices = kCaps.MaxVertexBlendMatrices;
    m_bCubeMipmaps = (kCaps.TextureCaps & PTEXTURECAPS_MIPCUBEMAP) != 0;
    return true;
}

// Describes the device's own back buffer as a render target and makes it current. Both surfaces
// come with a reference that ReleaseBackBufferTarget gives back. The old contents are overwritten
// without release, so no target may be held at the time of the call.
bool NiDX8Renderer::BuildBackBufferTarget()
{
    m_kBackBuffer = NiDX8RenderTarget();
    if (Failed(m_pkDevice->GetRenderTarget(m_kBackBuffer.m_pkColor)) || !m_kBackBuffer.m_pkColor)
    {
        m_kBackBuffer.m_pkColor = nullptr;
        Fail("Creation failed: Could not create hardware device");
        return false;
    }
    SurfaceDesc kDesc = {};
    m_kBackBuffer.m_pkColor->GetDesc(kDesc);
    m_kBackBuffer.m_pkFormat = new NiDX8PixelFormat(NiDX8PixelFormat::FromD3DFormat(kDesc.Format));
    Trace("Using backbuffer format\n");
    // A missing depth surface is no error, as the device may have been created without one; a
    // missing colour surface is.
    if (Failed(m_pkDevice->GetDepthStencilSurface(m_kBackBuffer.m_pkDepth)))
        m_kBackBuffer.m_pkDepth = nullptr;
    Trace("Using depth/stencil format\n");
    m_kBackBuffer.m_uiWidth = kDesc.Width;
    m_kBackBuffer.m_uiHeight = kDesc.Height;
    m_pkCurrentTarget = &m_kBackBuffer;
    return true;
}

// Gives back the surfaces and the format object. Pointers are cleared afterwards, so a second call
// does nothing, and a target that was never built is accepted.
void NiDX8Renderer::ReleaseBackBufferTarget()
{
    if (m_kBackBuffer.m_pkColor)
        m_kBackBuffer.m_pkColor->Release();
    if (m_kBackBuffer.m_pkDepth)
        m_kBackBuffer.m_pkDepth->Release();
    m_kBackBuffer.m_pkColor = nullptr;
    m_kBackBuffer.m_pkDepth = nullptr;
    // The target keeps the format by its base type; the cast restores the type it was allocated
    // with in BuildBackBufferTarget.
    delete static_cast<NiDX8PixelFormat*>(m_kBackBuffer.m_pkFormat);
    m_kBackBuffer.m_pkFormat = nullptr;
}

// Empties the tables, leaving them ready for a rebuild. Format pointers handed out by
// FindClosestPixelFormat are dead after this.
void NiDX8Renderer::FreeTextureFormatTables()
{
    for (unsigned int uiTable = 0; uiTable < TABLE_COUNT; ++uiTable)
    {
        for (NiDX8PixelFormat*& pkEntry : m_aapkFormats[uiTable])
        {
            delete pkEntry;
            pkEntry = nullptr;
        }
        // The default format points at one of the entries just deleted and owns nothing, so it is
        // only cleared.
        m_apkDefaultFormat[uiTable] = nullptr;
        m_aspDefaultData[uiTable] = nullptr;
    }
    for (unsigned int& uiDepth : m_auiTargetDepth)
        uiDepth = 0;
}

// Asks the driver about each candidate format for four uses and keeps an object for every one it
// accepts. An empty slot therefore means unsupported. The answers depend on the back buffer's
// format, so the target has to be built first.
void NiDX8Renderer::BuildTextureFormatTables()
{
    FreeTextureFormatTables();
    NiDX8Direct3D* pkD3D = NiDX8Platform::GetDirect3D();
    const unsigned int uiBackFormat =
        m_kBackBuffer.m_pkFormat ? static_cast<NiDX8PixelFormat*>(m_kBackBuffer.m_pkFormat)->GetD3DFormat()
                                 : 0;
    // Read together with kUsage, one column per table: plain textures, render-target textures,
    // plain cube maps and render-target cube maps.
    static const unsigned int kResource[TABLE_COUNT] = {RTYPE_TEXTURE, RTYPE_TEXTURE, RTYPE_CUBETEXTURE,
                                                        RTYPE_CUBETEXTURE};
    static const unsigned int kUsage[TABLE_COUNT] = {0, USAGE_RENDERTARGET, 0, USAGE_RENDERTARGET};
    // Table entries in order of preference for the default: RGB565, RGB555, RGB888, then ARGB4444,
    // ARGB1555 and ARGB8888. Formats without alpha come first. Compressed and bump formats are
    // never the default.
    static const unsigned int kDefaultOrder[6] = {1, 0, 2, 4, 3, 5};

    for (unsigned int uiTable = 0; uiTable < TABLE_COUNT; ++uiTable)
    {
        for (unsigned int uiEntry = 0; uiEntry < NiDX8PixelFormat::TEX_TABLE_SIZE; ++uiEntry)
        {
            const unsigned int uiCandidate = NiDX8PixelFormat::TableCandidate(uiEntry);
            // The spare entries have no candidate format and stay empty without a question to the
            // driver.
            if (uiCandidate == FMT_UNKNOWN || !pkD3D ||
                Failed(pkD3D->CheckDeviceFormat(m_uiAdapter, m_uiDeviceType, uiBackFormat, kUsage[uiTable],
                                                kResource[uiTable], uiCandidate)))
                continue;
            m_aapkFormats[uiTable][uiEntry] =
                new NiDX8PixelFormat(NiDX8PixelFormat::FromD3DFormat(uiCandidate), uiEntry, uiCandidate);
        }
        for (unsigned int uiEntry : kDefaultOrder)
        {
            if (m_aapkFormats[uiTable][uiEntry])
            {
                m_apkDefaultFormat[uiTable] = m_aapkFormats[uiTable][uiEntry];
                break;
            }
        }
        if (m_apkDefaultFormat[uiTable])
        {
            // A 4 by 4 image with one level. Setting every byte to 0xFF gives opaque white in each
            // of the six possible default formats, so the fill needs no knowledge of the layout.
            NiPixelData* pkData = new NiPixelData(4, 4, *m_apkDefaultFormat[uiTable], 1);
            std::memset(pkData->GetPixels(), 0xFF, pkData->GetTotalSizeInBytes());
            m_aspDefaultData[uiTable] = pkData;
        }
    }
    // For each format that can be rendered to, finds the depth format that goes with it, asking
    // for 32 bits with 8 of stencil. Formats that cannot be rendered to keep 0.
    for (unsigned int uiEntry = 0; uiEntry < NiDX8PixelFormat::TEX_TABLE_SIZE; ++uiEntry)
    {
        const NiDX8PixelFormat* pkEntry = m_aapkFormats[TABLE_RENDER_TEXTURE][uiEntry];
        if (pkEntry && m_pkDeviceDesc)
            m_auiTargetDepth[uiEntry] =
                m_pkDeviceDesc->ChooseDepthStencilFormat(uiBackFormat, pkEntry->GetD3DFormat(), 32, 8);
    }
}

// ---------------------------------------------------------------------------------------------
// Renderer operations

const char* NiDX8Renderer::GetDriverDescription() const
{
    // Cleared first, so a failed query returns an empty string and not the text of an earlier
    // call. The result lives in a member and is overwritten by the next call.
    m_acDescription[0] = '\0';
    NiDX8Direct3D* pkD3D = NiDX8Platform::GetDirect3D();
    AdapterIdentifier kIdentifier;
    std::memset(&kIdentifier, 0, sizeof(kIdentifier));
    if (!pkD3D || Failed(pkD3D->GetAdapterIdentifier(m_uiAdapter, 0, kIdentifier)))
        return m_acDescription;
    // Makes sure the driver's text ends within its array before it is formatted as a string.
    kIdentifier.Description[sizeof(kIdentifier.Description) - 1] = '\0';

    const char* pcType = "???";
    if (m_uiDeviceType == DEVTYPE_HAL)
        pcType = "HAL";
    else if (m_uiDeviceType == DEVTYPE_REF)
        pcType = "REF";
    else if (m_uiDeviceType == DEVTYPE_SW)
        pcType = "SW";

    // The parts are appended in a fixed order, each but the first with its own leading space. A
    // pure multithreaded hardware device gives "PURE MT HWVP", shown after "HAL-" in the brackets;
    // without the pure flag the text starts with a space.
    m_acBehaviour[0] = '\0';
    if (m_uiBehaviour & CREATE_PUREDEVICE)
        std::strcat(m_acBehaviour, "PURE");
    if (m_uiBehaviour & NiD3D::CREATE_MULTITHREADED)
        std::strcat(m_acBehaviour, " MT");
    if (m_uiBehaviour & CREATE_HARDWARE_VERTEXPROCESSING)
        std::strcat(m_acBehaviour, " HWVP");
    if (m_uiBehaviour & CREATE_MIXED_VERTEXPROCESSING)
        std::strcat(m_acBehaviour, " MIXVP");
    if (m_uiBehaviour & CREATE_SOFTWARE_VERTEXPROCESSING)
        std::strcat(m_acBehaviour, " SWVP");
    std::snprintf(m_acDescription, sizeof(m_acDescription), "%s (%s-%s)", kIdentifier.Description, pcType,
                  m_acBehaviour);
    return m_acDescription;
}

// Searches the table for plain textures only. The returned format still belongs to the renderer
// and must not be deleted.
const NiPixelFormat* NiDX8Renderer::FindClosestPixelFormat(const NiTextureFormatPrefs& kPrefs) const
{
    return NiDX8PixelFormat::FindClosest(kPrefs, m_aapkFormats[TABLE_TEXTURE]);
}

unsigned int NiDX8Renderer::ValidateStates(NiPropertyState*, NiDynamicEffectState*)
{
    return 0;
}

bool NiDX8Renderer::IsMirrored() const
{
    return m_spRenderState && m_spRenderState->GetMirrored();
}

// Only stores the flag; culling follows when a stencil property is next applied.
bool NiDX8Renderer::SetMirrored(bool bMirrored)
{
    if (m_spRenderState)
        m_spRenderState->SetMirrored(bMirrored);
    return true;
}

// Returns whether the wish could be met. Switching off always succeeds; switching on without
// device support leaves ordinary z-buffering on and returns false.
bool NiDX8Renderer::UseWBuffer(bool bUse)
{
    if (m_spRenderState)
        m_spRenderState->SetWBuffer(bUse);
    return !bUse || (m_uiCapsFlags & CAPS_WBUFFER) != 0;
}

// Size queries follow the current target, so while a rendered texture is the target they give its
// size and not the window's.
unsigned int NiDX8Renderer::GetScreenWidth() const
{
    return m_pkCurrentTarget->m_uiWidth;
}

unsigned int NiDX8Renderer::GetScreenHeight() const
{
    return m_pkCurrentTarget->m_uiHeight;
}

unsigned int NiDX8Renderer::GetColorDepth() const
{
    return m_pkCurrentTarget->m_pkFormat ? m_pkCurrentTarget->m_pkFormat->GetBitsPerPixel() : 0;
}

// Without a render state the answer is 1, the same value a new render state starts with.
float NiDX8Renderer::GetFogFactor() const
{
    return m_spRenderState ? m_spRenderState->GetFogFactor() : 1.0f;
}

void NiDX8Renderer::SetFogFactor(float fFactor)
{
    if (m_spRenderState)
        m_spRenderState->SetFogFactor(fFactor);
}

bool NiDX8Renderer::PrepareTexture(NiTexture* pkTexture, unsigned int, bool)
{
    return m_pkTextureManager && pkTexture && m_pkTextureManager->PrecacheTexture(pkTexture);
}

// Frees the device data of every texture in the global list but not the textures. The data has to
// be created again before a texture can be drawn.
bool NiDX8Renderer::ReleaseAllTextureData(unsigned int)
{
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetListNext())
    {
        if (pkTexture->GetRendererData())
            delete pkTexture->DetachRendererData();
    }
    return true;
}

bool NiDX8Renderer::ReleaseTextureData(NiTexture* pkTexture)
{
    if (pkTexture && pkTexture->GetRendererData())
        delete pkTexture->DetachRendererData();
    return true;
}

// Memory figures are not available here; the false result tells the caller that the arguments were
// left unwritten.
bool NiDX8Renderer::GetTextureMemory(unsigned int&, unsigned int&) const
{
    return false;
}

bool NiDX8Renderer::GetTextureStatistics(unsigned int&, unsigned int&, unsigned int&, unsigned int&,
                                         unsigned int&, unsigned int&) const
{
    return false;
}

void NiDX8Renderer::QueryValue(unsigned int, unsigned int& uiValue) const
{
    uiValue = 0;
}

void NiDX8Renderer::PurgeMaterial(NiMaterialProperty* pkMaterial)
{
    if (m_spRenderState && pkMaterial)
        m_spRenderState->PurgeMaterial(pkMaterial);
}

// Only lights hold data in the light manager, so the cast filters out all other effects, and a
// null result ends the call.
void NiDX8Renderer::PurgeEffect(NiDynamicEffect* pkEffect)
{
    NiLight* pkLight = NiDynamicCast<NiLight>(pkEffect);
    if (pkLight && m_spLightManager)
        m_spLightManager->PurgeLight(pkLight);
}

// Existing data counts as success, which makes repeated calls harmless. The new object is not
// stored here: it is reached through the texture's renderer-data slot, where the test above looks
// for it.
bool NiDX8Renderer::CreateSourceTextureRendererData(NiSourceTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    if (pkTexture->GetRendererData())
        return true;
    return NiDX8SourceTextureData::Create(pkTexture, this) != nullptr;
}

bool NiDX8Renderer::CreateSourceCubeMapRendererData(NiTexture* pkTexture)
{
    // The argument has the general texture type, so the cast rejects anything that is not a source
    // cube map.
    NiSourceCubeMap* pkCube = NiDynamicCast<NiSourceCubeMap>(pkTexture);
    if (!pkCube)
        return false;
    if (pkCube->GetRendererData())
        return true;
    return NiDX8SourceCubeMapData::Create(pkCube, this) != nullptr;
}

bool NiDX8Renderer::CreateRenderedCubeMapRendererData(NiTexture* pkTexture)
{
    NiRenderedCubeMap* pkCube = NiDynamicCast<NiRenderedCubeMap>(pkTexture);
    if (!pkCube)
        return false;
    if (pkCube->GetRendererData())
        return true;
    NiDX8RenderedCubeMapData* pkData = NiDX8RenderedCubeMapData::Create(pkCube, this);
    if (!pkData)
        return false;
    // Registered so that the destructor can free it before the managers go; RemoveRenderedCubeMap
    // takes the entry out again.
    m_kRenderedCubeMaps[pkCube] = pkData;
    return true;
}

bool NiDX8Renderer::CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    if (pkTexture->GetRendererData())
        return true;
    NiDX8RenderedTextureData* pkData = NiDX8RenderedTextureData::Create(pkTexture, this);
    if (!pkData)
        return false;
    // The map keeps plain pointers and no references, so the entry must be removed before the
    // texture or its data is gone.
    m_kRenderedTextures[pkTexture] = pkData;
    return true;
}

bool NiDX8Renderer::CreateBltSourceRendererData(NiBltSource* pkSource)
{
    if (!pkSource)
        return false;
    if (pkSource->GetRendererData())
        return true;
    return NiDX8BltSourceData::Create(pkSource, this) != nullptr;
}

// Takes a rendered texture out of the renderer's books before its data disappears. The data
// pointer is read at once and must not be null.
void NiDX8Renderer::RemoveRenderedTexture(NiTexture* pkTexture, NiDX8RenderedTextureData* pkData)
{
    // Without the switch to the back buffer, the size and colour depth queries would read a target
    // that no longer exists.
    if (m_pkCurrentTarget == pkData->GetRenderTarget())
        m_pkCurrentTarget = &m_kBackBuffer;
    auto kEntry = m_kRenderedTextures.find(pkTexture);
    // The entry goes only if it still names this data, so newer data registered for the same
    // texture is kept.
    if (kEntry != m_kRenderedTextures.end() && kEntry->second == pkData)
        m_kRenderedTextures.erase(kEntry);
}

// Uses the same match of texture and data as RemoveRenderedTexture, on the map of cube maps.
void NiDX8Renderer::RemoveRenderedCubeMap(NiTexture* pkTexture, NiDX8RenderedTextureData* pkData)
{
    auto kEntry = m_kRenderedCubeMaps.find(pkTexture);
    if (kEntry != m_kRenderedCubeMaps.end() && kEntry->second == pkData)
        m_kRenderedCubeMaps.erase(kEntry);
}

// Stores the clear colour as opaque ARGB. Fractions are cut off, so a grey of 0.5 becomes
// 0xFF7F7F7F, and components should lie within 0 to 1 because only the low byte of each is kept.
void NiDX8Renderer::ApplyBackgroundColor(const NiColor& kColor)
{
    const unsigned int uiR = static_cast<unsigned int>(static_cast<int>(kColor.r * 255.0f)) & 0xFF;
    const unsigned int uiG = static_cast<unsigned int>(static_cast<int>(kColor.g * 255.0f)) & 0xFF;
    const unsigned int uiB = static_cast<unsigned int>(static_cast<int>(kColor.b * 255.0f)) & 0xFF;
    m_uiBackground = 0xFF000000u | uiR << 16 | uiG << 8 | uiB;
}
