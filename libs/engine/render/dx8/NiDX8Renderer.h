// NiDX8Renderer: the engine's renderer for Direct3D 8. It loads Direct3D at run time, creates
// the device with its fallbacks from the fastest kind downward, chooses frame-buffer, depth/
// stencil, multisample and full-screen settings, keeps the texture-format tables, and runs the
// frame: clears, begin and end, present, the lazy recovery of a lost device, the camera's
// transforms, render targets, screen capture and blits. States reach the device only through
// its render-state cache and light manager; the device is reached through NiDX8Device.
#pragma once

#include "libs/engine/core/geometry/NiGeometryData.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/math/NiTransform.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/render/dx8/NiDX8Api.h"
#include "libs/engine/render/dx8/NiDX8LightManager.h"
#include "libs/engine/render/dx8/NiDX8PixelFormat.h"
#include "libs/engine/render/dx8/NiDX8IndexBufferManager.h"
#include "libs/engine/render/dx8/NiDX8RenderState.h"
#include "libs/engine/render/dx8/NiDX8TexturePipelineManager.h"
#include "libs/engine/render/dx8/NiDX8VertexBufferManager.h"
#include "libs/engine/render/dx8/NiDX8VertexShader.h"

#include <map>
#include <vector>

class NiDX8RendererSpecificData;
class NiBufferGroup;
class NiDX8AdapterDesc;
class NiDX8BufferGroupSet;
class NiDX8VertexBlock;
struct NiDX8BufferRange;
struct NiDX8GeometryBufferData;
class NiDX8Device;
class NiDX8DeviceDesc;
class NiDX8RenderedTextureData;
class NiDX8Surface;
class NiDX8SystemDesc;
class NiDX8TextureManager;
class NiPixelData;

// A place the frame is drawn into: the back buffer or a rendered texture.
struct NiDX8RenderTarget
{
    unsigned int m_uiWidth = 0;
    unsigned int m_uiHeight = 0;
    NiPixelFormat* m_pkFormat = nullptr;
    unsigned int m_uiTextureTarget = 0;
    NiDX8Surface* m_pkColor = nullptr;
    NiDX8Surface* m_pkDepth = nullptr;
};

class NiDX8Renderer : public NiRenderer
{
    NiDeclareTypeRecord

        public :
        // Creation flags.
        enum {
            CREATE_NO_DEPTH = 0x1,
            CREATE_FULLSCREEN = 0x4,
            CREATE_STENCIL = 0x8,
            CREATE_16BIT = 0x10,
            CREATE_MULTITHREADED_DEVICE = 0x20
        };

    // Device kinds, tried downward from the one asked for.
    enum
    {
        DEVICE_HAL_PURE = 0,
        DEVICE_HAL_HWVP,
        DEVICE_HAL_MIXEDVP,
        DEVICE_HAL_SWVP,
        DEVICE_REF,
        DEVICE_KIND_COUNT
    };

    // Capability flags.
    enum
    {
        CAPS_BASE = 0x6D,
        CAPS_SQUARE_TEXTURES = 0x2,
        CAPS_STENCIL = 0x80,
        CAPS_WBUFFER = 0x100
    };

    // The four texture-format tables.
    enum
    {
        TABLE_TEXTURE = 0,
        TABLE_RENDER_TEXTURE,
        TABLE_CUBE,
        TABLE_RENDER_CUBE,
        TABLE_COUNT
    };

    struct CreateParams
    {
        unsigned int m_uiWidth = 0;
        unsigned int m_uiHeight = 0;
        unsigned int m_uiFlags = 0;
        void* m_pvDeviceWindow = nullptr;
        void* m_pvFocusWindow = nullptr;
        unsigned int m_uiAdapter = 0;
        unsigned int m_uiDeviceKind = DEVICE_HAL_PURE;
        unsigned int m_uiFrameBufferFormat = 0;  // 0 = choose, 1-11 = R8G8B8 .. X4R4G4B4
        unsigned int m_uiDepthStencilFormat = 0; // 0 = choose
        unsigned int m_uiPresentInterval = 1;
        unsigned int m_uiSwapKind = 0;
        unsigned int m_uiMultiSample = 0;
        unsigned int m_uiBackBufferCount = 1;
        int m_iRefreshRate = 0; // 0 = default, -1 = unlimited
    };

    // A new renderer, or none with the reason in the last-error text.
    static NiDX8Renderer* Create(const CreateParams& kParams);
    ~NiDX8Renderer() override;

    const char* GetDriverDescription() const override;
    unsigned int GetFlags() const override { return m_uiCapsFlags; }
    const NiPixelFormat* FindClosestPixelFormat(const NiTextureFormatPrefs& kPrefs) const override;
    unsigned int ValidateStates(NiPropertyState* pkProperties, NiDynamicEffectState* pkEffects) override;
    void DisplayFrame() override;
    void ClearBuffer(const NiFloatRect* pkRect, unsigned int uiFlags) override;
    bool IsMirrored() const override;
    bool SetMirrored(bool bMirrored) override;
    bool UseWBuffer(bool bUse) override;
    unsigned int GetScreenWidth() const override;
    unsigned int GetScreenHeight() const override;
    unsigned int GetColorDepth() const override;
    int GetCounter() const override { return 0; }
    NiPixelData* CaptureScreen(const NiPixelRect* pkRect) override;
    void BlitToBackBuffer(NiBltSource* pkSource, const NiPixelRect* pkSourceRect, unsigned int uiX,
                          unsigned int uiY) override;
    void SetDepthClearValue(float fValue) override { m_fDepthClear = fValue; }
    void SetStencilClearValue(unsigned int uiValue) override { m_uiStencilClear = uiValue; }
    float GetFogFactor() const override;
    void SetFogFactor(float fFactor) override;
    bool PrepareTexture(NiTexture* pkTexture, unsigned int uiWord, bool bLoadNow) override;
    bool ReleaseAllTextureData(unsigned int uiWord) override;
    bool ReleaseTextureData(NiTexture* pkTexture) override;
    bool GetTextureMemory(unsigned int& uiTotal, unsigned int& uiFree) const override;
    bool GetTextureStatistics(unsigned int& ui0, unsigned int& ui1, unsigned int& ui2, unsigned int& ui3,
                              unsigned int& ui4, unsigned int& ui5) const override;
    int GetTextureManagerValue() const override { return 0; }
    bool SetTextureManagerSetting(int) override { return false; }
    int GetTextureManagerSetting() const override { return 0; }
    void QueryValue(unsigned int uiKey, unsigned int& uiValue) const override;
    void SetCameraData(const NiPoint3& kWorldLoc, const NiPoint3& kWorldDir, const NiPoint3& kWorldUp,
                       const NiPoint3& kWorldRight, const NiFrustum& kFrustum,
                       const NiFloatRect& kPort) override;
    bool DrawTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                      const NiBound& kWorldBound) override;
    bool DrawTriangles(NiTrianglesData* pkData, const NiTransform& kWorld,
                       const NiBound& kWorldBound) override;
    bool DrawTriStrip(NiTriStripData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound) override;
    bool DrawTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                       const NiBound& kWorldBound) override;
    bool DrawParticles(NiParticlesData* pkData, const NiTransform& kWorld,
                       const NiBound& kWorldBound) override;
    bool DrawLines(NiLinesData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound) override;
    void DrawScreenPolygon(NiScreenPolygon* pkPolygon) override;
    // Neighbouring quads that draw alike go in one call.
    void DrawScreenPolygons(NiScreenPolygon* const* ppkPolygons, unsigned int uiCount) override;
    void DrawScreenTexture(NiScreenTexture* pkScreenTexture) override;
    // Makes a tri shape's or strips object's buffers ready; they are filled at the next frame
    // start. Pack flag 0x1 then frees the data's own arrays except those flagged to stay.
    bool PrecacheGeometry(NiAVObject* pkGeometry, unsigned int uiPackFlags,
                          NiRendererSpecificProperty* pkSpecific, unsigned int uiBonesPerPartition,
                          unsigned int uiBonesPerVertex) override;
    void BeginBatch(NiPropertyState* pkProperties, NiDynamicEffectState* pkEffects) override;
    void EndBatch() override;
    void BatchTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                       const NiBound& kWorldBound) override;
    void BatchTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                        const NiBound& kWorldBound) override;
    void PurgeGeometryData(NiGeometryData* pkData) override;
    void PurgeScreenTextureData(NiScreenTexture* pkScreenTexture) override;
    void PurgeSkinPartitionData(NiSkinPartition* pkPartition) override;
    void PurgeScreenPolygonData(NiScreenPolygon* pkPolygon) override;
    void SetPlaneMask(unsigned int, unsigned int, unsigned int, unsigned int) override {}
    bool QueryFlag(unsigned int) const override { return true; }
    void PurgeMaterial(NiMaterialProperty* pkMaterial) override;
    void PurgeEffect(NiDynamicEffect* pkEffect) override;
    bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) override;
    // For a source cube map (NiSourceCubeMap); false for any other texture.
    bool CreateSourceCubeMapRendererData(NiTexture* pkTexture) override;
    // For a rendered cube map (NiRenderedCubeMap); false for any other texture.
    bool CreateRenderedCubeMapRendererData(NiTexture* pkTexture) override;
    bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture) override;
    void CreatePaletteRendererData(NiPalette*) override {}
    bool CreateBltSourceRendererData(NiBltSource* pkSource) override;

    // Device reset after a loss; false when the device refused (the next frame tries again).
    bool Recreate();
    // The rendered texture's data leaves the table (when the table still lists that data).
    void RemoveRenderedTexture(NiTexture* pkTexture, NiDX8RenderedTextureData* pkData);
    void RemoveRenderedCubeMap(NiTexture* pkTexture, NiDX8RenderedTextureData* pkData);

    NiDX8Device* GetDevice() const { return m_pkDevice; }
    NiDX8RenderState* GetRenderState() const { return m_spRenderState; }
    NiDX8LightManager* GetLightManager() const { return m_spLightManager; }
    NiDX8TextureManager* GetTextureManager() const { return m_pkTextureManager; }
    NiDX8PixelFormat* const* GetTextureFormats(unsigned int uiTable) const { return m_aapkFormats[uiTable]; }
    NiDX8PixelFormat* GetDefaultFormat(unsigned int uiTable) const { return m_apkDefaultFormat[uiTable]; }
    NiPixelData* GetDefaultPixelData(unsigned int uiTable) const { return m_aspDefaultData[uiTable]; }
    unsigned int GetRenderTargetDepthFormat(unsigned int uiEntry) const { return m_auiTargetDepth[uiEntry]; }
    const NiDX8RenderTarget& GetBackBuffer() const { return m_kBackBuffer; }
    const NiDX8RenderTarget* GetCurrentTarget() const { return m_pkCurrentTarget; }
    const NiD3D::PresentParameters& GetPresentParameters() const { return m_kPresent; }
    unsigned int GetBackgroundColorValue() const { return m_uiBackground; }
    bool IsInScene() const { return m_bInScene; }
    bool GetMipmapDefault() const { return true; }
    bool GetCubeMapMipmaps() const { return m_bCubeMipmaps; }
    const NiD3D::Viewport& GetViewport() const { return m_kViewport; }
    const float* GetViewMatrix() const { return m_afView; }
    const float* GetProjectionMatrix() const { return m_afProjection; }
    unsigned int GetFrameCount() const { return m_uiFrameCount; }
    unsigned int GetDeviceKind() const { return m_uiDeviceKind; }
    NiDX8TexturePipelineManager* GetPipelineManager() const { return m_spPipelineManager; }
    NiDX8VertexBufferManager* GetVertexBufferManager() const { return m_spVertexManager; }
    NiDX8IndexBufferManager* GetIndexBufferManager() const { return m_spIndexManager; }
    NiDX8BufferGroupSet* GetBufferGroupSet() const { return m_pkBufferGroups; }
    NiBufferGroup* GetPrivateGroup() const { return m_pkPrivateGroup; }
    NiBufferGroup* GetDynamicGroup() const { return m_pkDynamicGroup; }
    unsigned int GetMaxVertexBlendMatrices() const { return m_uiMaxVertexBlendMatrices; }
    // Geometry packs queued for the next frame start.
    unsigned int GetPendingPackCount() const;
    // The world bound of the last object drawn.
    const NiBound& GetCurrentBound() const { return m_kCurrentBound; }

    // Whether the depth buffer of the last created device is a 16-bit one.
    static bool IsDepth16Bit();

protected:
    void ApplyBackgroundColor(const NiColor& kColor) override;
    bool ApplyRenderTarget(NiTexture* pkTarget) override;
    void BeginFrameImpl() override;
    void EndFrameImpl() override;

private:
    NiDX8Renderer();

    // The device-loss test of the frame operations: true when they may go on.
    bool CheckDevice();
    bool FillPresentParameters(const CreateParams& kParams);
    bool CheckCapabilities();
    bool BuildBackBufferTarget();
    void ReleaseBackBufferTarget();
    void BuildTextureFormatTables();
    void FreeTextureFormatTables();
    void SetKind(unsigned int uiKind, bool bMultithreaded);
    static void Trace(const char* pcText);

    // Geometry drawing.
    struct PackRecord
    {
        NiGeometryData* m_pkData = nullptr;
        NiSkinInstance* m_pkSkin = nullptr;
        NiSkinPartition::Partition* m_pkPartition = nullptr;
        NiDX8GeometryBufferData* m_pkHolder = nullptr;
        unsigned int m_uiPackFlags = 0;
        NiDX8BufferRange* m_pkRange = nullptr;
        // Keep the objects alive until the pack is written.
        NiPointer<NiGeometryData> m_spData;
        NiPointer<NiSkinInstance> m_spSkin;
        // The vertex shader that packs the record's stream 0, and its converters' argument.
        NiPointer<NiDX8VertexShader> m_spShader;
        NiPointer<NiRefObject> m_spArgument;
    };
    struct BatchNode
    {
        NiGeometryData* m_pkData;
        NiSkinInstance* m_pkSkin;
        NiTransform m_kWorld;
        NiBound m_kBound;
        NiSkinPartition::Partition* m_pkPartition;
        NiDX8GeometryBufferData* m_pkHolder;
    };
    bool PrepareGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin);
    bool UsesHardwareSkinning(NiSkinInstance* pkSkin) const;
    // Whether the object carries normals and how many texture sets, for the pipeline.
    void DescribeVertices(const NiGeometryData* pkData, const NiDX8GeometryBufferData* pkHolder,
                          bool& bNormals, unsigned int& uiSets) const;
    // Pipeline choice, property states and passes: the object flags.
    unsigned int BeginDraw(NiPropertyState* pkState, NiDynamicEffectState* pkEffects, bool bNormals,
                           unsigned int uiSets);
    // The generic draw; bPack packs the geometry's buffers in the first pass.
    void DrawObject(NiGeometryData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                    const NiBound& kBound, NiDX8GeometryBufferData* pkHolder, bool bPack);
    void DrawSkinned(NiGeometryData* pkData, NiSkinInstance* pkSkin, const NiBound& kBound);
    // Streams, indices, vertex format and extra states as the pass flags allow, then the draws.
    void SubmitPrimitives(const NiDX8GeometryBufferData* pkHolder, unsigned int uiPassFlags);
    void ApplyLights(NiDynamicEffectState* pkEffects);
    void SetWorldTransform(const NiTransform& kWorld);
    void SetBoneTransforms(NiSkinInstance* pkSkin, const NiSkinPartition::Partition& kPartition);
    void SetVertexBlend(unsigned int uiBonesPerVertex);
    bool PackGeometryBuffers(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                             NiDX8GeometryBufferData* pkHolder);
    // The vertices of the draw's geometry: through the vertex shader of the draw's renderer-specific
    // data when it has one that packs them, else by the vertex buffer manager.
    NiDX8BufferRange* PackDrawVertices(NiGeometryData* pkData, NiSkinInstance* pkSkin, bool bChanged,
                                       NiDX8GeometryBufferData* pkHolder, NiDX8BufferRange* pkGiven);
    bool PackPartitionBuffers(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                              NiSkinPartition::Partition* pkPartition, NiDX8GeometryBufferData* pkHolder);
    bool PackScreenPolygonBuffers(NiScreenPolygon* pkPolygon, NiDX8GeometryBufferData* pkHolder);
    // Quads that draw alike, as one list of triangles through the dynamic ring.
    void DrawScreenQuads(NiScreenPolygon* const* ppkPolygons, unsigned int uiCount);
    bool PackScreenTextureBuffers(NiScreenTexture* pkScreenTexture, NiDX8GeometryBufferData* pkHolder);
    // Index list and count of geometry or a partition; none when the list is gone.
    void PackIndices(const unsigned short* pusIndices, unsigned int uiCount,
                     NiDX8GeometryBufferData* pkHolder);
    void TakeRange(NiDX8GeometryBufferData* pkHolder, NiDX8BufferRange* pkRange);
    NiBufferGroup* DynamicGroup();
    bool BatchGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                       const NiBound& kBound);
    void QueuePack(NiGeometryData* pkData, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
                   NiDX8GeometryBufferData* pkHolder, unsigned int uiPackFlags,
                   const NiDX8RendererSpecificData* pkSpecific);
    void ApplyPendingPacks();
    void WritePack(PackRecord& kRecord, void* pvDestination);
    void FreePendingPacks();

    NiDX8Device* m_pkDevice;
    void* m_pvDeviceWindow;
    mutable char m_acDescription[512];
    unsigned int m_uiAdapter;
    unsigned int m_uiDeviceType;
    unsigned int m_uiDeviceKind;
    void* m_pvFocusWindow;
    unsigned int m_uiBehaviour;
    NiD3D::PresentParameters m_kPresent;
    NiDX8SystemDesc* m_pkSystemDesc;
    const NiDX8AdapterDesc* m_pkAdapterDesc;
    const NiDX8DeviceDesc* m_pkDeviceDesc;
    unsigned int m_uiBackground;
    float m_fDepthClear;
    unsigned int m_uiStencilClear;
    unsigned int m_uiCapsFlags;
    mutable char m_acBehaviour[32];
    NiPoint3 m_kCameraRight;
    NiPoint3 m_kCameraUp;
    NiPoint3 m_kModelCameraRight;
    NiPoint3 m_kModelCameraUp;
    float m_fNearDepth;
    float m_fDepthRange;
    float m_afIdentity[16];
    float m_afScreenSpace[16];
    NiD3D::Viewport m_kViewport;
    bool m_bInScene;
    unsigned int m_uiMaxVertexBlendMatrices;
    bool m_bCubeMipmaps;
    NiDX8PixelFormat* m_aapkFormats[TABLE_COUNT][NiDX8PixelFormat::TEX_TABLE_SIZE];
    NiDX8PixelFormat* m_apkDefaultFormat[TABLE_COUNT];
    NiPointer<NiPixelData> m_aspDefaultData[TABLE_COUNT];
    unsigned int m_auiTargetDepth[NiDX8PixelFormat::TEX_TABLE_SIZE];
    NiDX8RenderTarget m_kBackBuffer;
    NiDX8RenderTarget* m_pkCurrentTarget;
    NiDX8RenderStatePtr m_spRenderState;
    NiDX8TextureManager* m_pkTextureManager;
    NiDX8LightManagerPtr m_spLightManager;
    std::map<NiTexture*, NiDX8RenderedTextureData*> m_kRenderedTextures;
    std::map<NiTexture*, NiDX8RenderedTextureData*> m_kRenderedCubeMaps;
    float m_afWorld[16];
    float m_afView[16];
    float m_afProjection[16];
    unsigned int m_uiFrameCount;
    NiDX8VertexBufferManagerPtr m_spVertexManager;
    NiDX8IndexBufferManagerPtr m_spIndexManager;
    NiDX8BufferGroupSet* m_pkBufferGroups;
    NiBufferGroup* m_pkPrivateGroup;
    NiBufferGroup* m_pkDynamicGroup;
    NiDX8TexturePipelineManagerPtr m_spPipelineManager;
    NiBound m_kCurrentBound;
    std::map<NiDX8VertexBlock*, std::vector<PackRecord>> m_kPendingPacks;
    std::vector<BatchNode> m_kBatch;
    NiPropertyState* m_pkBatchProperties;
    NiDynamicEffectState* m_pkBatchEffects;
    NiPropertyStatePtr m_spScreenTextureState;
    NiPropertyStatePtr m_spDefaultState;
    NiDX8TexturePipelinePtr m_spScreenTexturePipeline;
    // The pipeline of the current draw; none chooses the default.
    NiDX8TexturePipeline* m_pkDrawPipeline;
    // The property state of the current draw.
    const NiPropertyState* m_pkDrawState;
};

typedef NiPointer<NiDX8Renderer> NiDX8RendererPtr;
