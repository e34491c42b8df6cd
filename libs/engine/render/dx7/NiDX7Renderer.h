// NiDX7Renderer: the engine's renderer for Direct3D 7 over DirectDraw 7. It creates the device
// and its frame buffers, chooses the z-buffer format, checks the device's capabilities, keeps the
// texture-format table and the render-state and light managers, and runs the frame: begin and
// end scene, clears, swaps, camera transforms and viewports, render targets, screen capture, and
// the recovery of surfaces lost to Alt-Tab or minimisation. DirectDraw and Direct3D are reached
// only through the face of NiDX7Device.h.
#pragma once

#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/geometry/NiGeometryData.h"
#include "libs/engine/core/math/NiTransform.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/render/dx7/NiDX7Api.h"
#include "libs/engine/render/dx7/NiDX7LightManager.h"
#include "libs/engine/render/dx7/NiDX7RenderStateManager.h"
#include "libs/engine/render/dx7/NiDX7TextureFormats.h"
#include "libs/engine/render/dx7/NiDX7TextureManager.h"
#include "libs/engine/render/dx7/NiDX7TexturePipeline.h"
#include "libs/engine/render/dx7/NiDX7VertexBufferCache.h"

#include <map>
#include <vector>

class NiDX7DDraw;
class NiDX7Device;
class NiDX7DeviceDesc;
class NiDX7Direct3D;
class NiDX7DirectDraw;
class NiDX7FrameBuffer;
class NiDX7SourceTextureData;
class NiDX7Surface;

class NiDX7Renderer : public NiRenderer
{
    NiDeclareTypeRecord

        public :
        // Creation flags.
        enum {
            CREATE_ZBUFFER_SHALLOW = 0x1,
            CREATE_ZBUFFER_DEEP = 0x2,
            CREATE_STENCIL = 0x4,
            CREATE_FULLSCREEN_16 = 0x8,
            CREATE_FULLSCREEN_32 = 0x10,
            CREATE_TRIPLE_BUFFER = 0x20,
            CREATE_NO_MULTITEXTURE = 0x40,
            CREATE_FPU_PRESERVE = 0x80
        };

    // Renderer flags (GetFlags).
    enum
    {
        FLAG_INITIALISED = 0x1,
        FLAG_SQUARE_TEXTURES = 0x2,
        FLAG_LIGHTS = 0x4,
        FLAG_HARDWARE = 0x8,
        FLAG_ALPHA_TEXTURES = 0x40,
        FLAG_STENCIL = 0x80,
        FLAG_WBUFFER = 0x100,
        FLAG_DEEP_DISPLAY = 0x200
    };

    // The z-format slots found at initialisation.
    enum
    {
        ZSLOT_SHALLOW = 0,
        ZSLOT_DEEP,
        ZSLOT_STENCIL,
        ZSLOT_COUNT
    };

    // A new renderer, or none with the reason in the last-error text. Without a device
    // description the default device of the kind asked for is used, else the software device.
    static NiDX7Renderer* Create(bool bFullscreen, unsigned int uiWidth, unsigned int uiHeight,
                                 unsigned int uiFlags, void* pvDeviceWindow, void* pvFocusWindow,
                                 const NiDX7DeviceDesc* pkDevice);
    static const std::vector<NiDX7DeviceDesc*>& EnumerateDevices();
    static const NiDX7DeviceDesc* GetDefaultFullscreenDevice();
    static const NiDX7DeviceDesc* GetDefaultWindowedDevice();
    static const NiDX7DeviceDesc* GetSoftwareDevice();

    ~NiDX7Renderer() override;

    const char* GetDriverDescription() const override;
    unsigned int GetFlags() const override { return m_uiFlags; }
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
    int GetCounter() const override;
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
    int GetTextureManagerValue() const override;
    bool SetTextureManagerSetting(int iValue) override;
    int GetTextureManagerSetting() const override;
    bool PrecacheGeometry(NiAVObject*, unsigned int, NiRendererSpecificProperty*, unsigned int,
                          unsigned int) override
    {
        return false;
    }
    void SetCameraData(const NiPoint3& kWorldLoc, const NiPoint3& kWorldDir, const NiPoint3& kWorldUp,
                       const NiPoint3& kWorldRight, const NiFrustum& kFrustum, const NiFloatRect& kPort) override;
    bool DrawTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                      const NiBound& kWorldBound) override;
    bool DrawTriangles(NiTrianglesData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound) override;
    bool DrawTriStrip(NiTriStripData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound) override;
    bool DrawTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                       const NiBound& kWorldBound) override;
    bool DrawParticles(NiParticlesData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound) override;
    bool DrawLines(NiLinesData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound) override;
    void DrawScreenPolygon(NiScreenPolygon* pkPolygon) override;
    void DrawScreenTexture(NiScreenTexture* pkScreenTexture) override;
    // Draws queued between BeginBatch and EndBatch share one set of states and passes.
    void BeginBatch(NiPropertyState* pkProperties, NiDynamicEffectState* pkEffects) override;
    void BatchTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                       const NiBound& kWorldBound) override;
    void BatchTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                        const NiBound& kWorldBound) override;
    void EndBatch() override;
    unsigned int GetBatchSize() const { return static_cast<unsigned int>(m_kBatch.size()); }
    // The plane mask is not used.
    void SetPlaneMask(unsigned int, unsigned int, unsigned int, unsigned int) override {}
    void PurgeMaterial(NiMaterialProperty* pkMaterial) override;
    // Removes and releases the data's cached vertex buffer.
    void PurgeGeometryData(NiGeometryData* pkData) override;
    void PurgeEffect(NiDynamicEffect* pkEffect) override;
    bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) override;
    bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture) override;
    void CreatePaletteRendererData(NiPalette* pkPalette) override;
    bool CreateBltSourceRendererData(NiBltSource* pkSource) override;
    // The supported-format list has a format with the same layout and channel words.
    bool IsTextureFormatSupported(const NiPixelFormat& kFormat) const;

    // Brings lost surfaces back; false while they cannot be restored.
    bool RecoverLostSurfaces();

    // A source texture's data is going away: its device surfaces are freed.
    void ForgetTextureData(NiDX7SourceTextureData* pkData);
    // A rendered texture's frame buffer is going away: the default one is drawn into again.
    void ForgetFrameBuffer(NiDX7FrameBuffer* pkFrameBuffer);

    // The world transform of the object drawn next; the camera's right and up vectors follow it
    // into model space.
    void SetModelTransform(const NiTransform& kWorld);

    NiDX7Device* GetDevice() const { return m_pkDevice; }
    NiDX7TexturePipeline* GetTexturePipeline() const { return m_spPipeline; }
    NiDX7VertexBufferCache* GetVertexBufferCache() const { return m_spVertexCache; }
    unsigned int GetCachedGeometryCount() const { return static_cast<unsigned int>(m_kGeometryBuffers.size()); }
    const NiPoint3& GetModelCameraRight() const { return m_kModelCameraRight; }
    const NiPoint3& GetModelCameraUp() const { return m_kModelCameraUp; }
    // The DirectDraw interface of the default frame buffer.
    NiDX7DDraw* GetDirectDraw() const;
    NiDX7TextureManager* GetTextureManager() const { return m_spTextureManager; }
    bool IsDeepDisplay() const { return (m_uiFlags & FLAG_DEEP_DISPLAY) != 0; }
    // The process-wide mipmap default of textures that leave it to the renderer.
    static bool GetMipmapDefault() { return true; }
    NiDX7RenderStateManager* GetRenderStateManager() const { return m_spRenderState; }
    NiDX7LightManager* GetLightManager() const { return m_spLightManager; }
    const NiDX7TextureFormats& GetTextureFormats() const { return m_kTextureFormats; }
    NiDX7FrameBuffer* GetDefaultFrameBuffer() const { return m_pkDefaultFrameBuffer; }
    NiDX7FrameBuffer* GetCurrentFrameBuffer() const { return m_pkCurrentFrameBuffer; }
    const NiDD7::PixelFormat& GetZFormat(unsigned int uiSlot) const { return m_akZFormats[uiSlot]; }
    const NiDD7::PixelFormat& GetZFormatInUse() const { return m_kZFormatInUse; }
    const NiDD7::Viewport& GetViewport() const { return m_kViewport; }
    const NiDD7::DeviceDesc& GetDeviceCaps() const { return m_kCaps; }
    const float* GetScreenProjection() const { return m_afScreenProjection; }
    unsigned int GetBackgroundColorValue() const { return m_uiBackground; }
    bool IsInScene() const { return m_bInScene; }
    bool HasHardwareTnL() const { return m_bHardwareTnL; }

protected:
    void ApplyBackgroundColor(const NiColor& kColor) override;
    bool ApplyRenderTarget(NiTexture* pkTarget) override;
    void BeginFrameImpl() override;
    void EndFrameImpl() override;

private:
    NiDX7Renderer();
    bool Initialize(NiDX7DirectDraw* pkDirectDraw, bool bFullscreen, unsigned int uiFlags, unsigned int uiWidth,
                    unsigned int uiHeight, void* pvWindow, void* pvFocusWindow, NiDX7Surface* pkFront,
                    NiDX7Surface* pkBack);
    void FindZFormats();
    bool CreateDeviceWithZBuffer(unsigned int uiFlags);
    bool CheckCapabilities();
    void SetFullTargetViewport();
    // One queued draw of the batch.
    struct BatchItem
    {
        NiPointer<NiGeometryData> m_spData;
        NiSkinInstance* m_pkSkin;
        NiTransform m_kWorld;
        NiBound m_kBound;
        unsigned int m_uiVertices;
        unsigned int m_uiType;
        unsigned int m_uiTriangles;
        // 1 for a shape, the strip count for strips.
        unsigned int m_uiDraws;
        const unsigned short* m_pusLengths;
        const std::uint16_t* m_pusIndices;
    };

    // The geometry's cached buffer, rebuilt when the data changed and deformed by a skin; none
    // when it cannot be had.
    NiDX7VertexBuffer* GetGeometryBuffer(NiGeometryData* pkData, NiSkinInstance* pkSkin);
    void ReleaseGeometryBuffers();
    // Draws once per pass; without indices a non-indexed draw.
    void DrawGeometry(unsigned int uiType, unsigned int uiVertices, const std::uint16_t* pusIndices,
                      unsigned int uiIndices, NiGeometryData* pkData, NiSkinInstance* pkSkin);
    void DrawStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin);
    void DrawStripList(NiDX7VertexBuffer* pkBuffer, unsigned int uiVertices, unsigned int uiStrips,
                       const unsigned short* pusLengths, const std::uint16_t* pusIndices);
    // The states of the draw: properties, passes and lighting.
    void ApplyDrawStates(NiPropertyState* pkProperties, NiDynamicEffectState* pkEffects, bool bNormals,
                         unsigned int uiSets);
    // The draw's states applied and its buffer fetched (none: nothing is drawn).
    NiDX7VertexBuffer* PrepareGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin);
    // Screen space: view identity, the screen projection, world identity; the view and
    // projection before are kept to be put back.
    void BeginScreenSpace(float (&afView)[16], float (&afProjection)[16]);
    void EndScreenSpace(const float (&afView)[16], const float (&afProjection)[16]);

    NiDX7Direct3D* m_pkDirect3D;
    NiDX7Device* m_pkDevice;
    const NiDX7DeviceDesc* m_pkDeviceDesc;
    std::map<void*, NiDX7FrameBuffer*> m_kFrameBuffers;
    NiDX7FrameBuffer* m_pkDefaultFrameBuffer;
    NiDX7FrameBuffer* m_pkCurrentFrameBuffer;
    NiDD7::PixelFormat m_akZFormats[ZSLOT_COUNT];
    NiDD7::PixelFormat m_kZFormatInUse;
    NiDD7::DeviceDesc m_kCaps;
    NiDX7TextureFormats m_kTextureFormats;
    NiDX7TextureManagerPtr m_spTextureManager;
    NiDX7RenderStateManagerPtr m_spRenderState;
    NiDX7LightManagerPtr m_spLightManager;
    NiDX7VertexBufferCachePtr m_spVertexCache;
    NiDX7TexturePipelinePtr m_spPipeline;
    std::map<unsigned int, NiDX7VertexBuffer*> m_kGeometryBuffers;
    NiPointer<NiPropertyState> m_spScreenTextureState;
    std::vector<std::uint16_t> m_kScreenIndices;
    std::vector<BatchItem> m_kBatch;
    NiPropertyState* m_pkBatchProperties = nullptr;
    NiDynamicEffectState* m_pkBatchEffects = nullptr;
    bool m_bBatchStates = false;
    NiBound m_kCurrentBound;
    NiPoint3 m_kCameraRight;
    NiPoint3 m_kCameraUp;
    NiPoint3 m_kModelCameraRight;
    NiPoint3 m_kModelCameraUp;
    float m_fDepthClear;
    float m_fNear;
    float m_fRange;
    float m_afScreenProjection[16];
    NiDD7::Viewport m_kViewport;
    std::uint32_t m_uiBackground;
    unsigned int m_uiStencilClear;
    bool m_bHardwareTnL;
    unsigned int m_uiFlags;
    bool m_bInScene;
};

typedef NiPointer<NiDX7Renderer> NiDX7RendererPtr;
