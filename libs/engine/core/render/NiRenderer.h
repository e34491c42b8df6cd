// NiRenderer: the abstract renderer every frame is drawn through. It owns no device; the
// concrete renderers supply the pure operations. The base keeps what all renderers share: the
// accumulator for deferred sorted drawing, the property and effect states of the object being
// drawn, the frame nesting count, the background colour with a stack of saved colours and the
// render target with a stack of saved targets. Every renderer alive sits in one global list,
// through which dying engine objects tell all renderers to drop what they cached for them.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/render/NiFrustum.h"
#include "libs/engine/core/render/NiRendererStack.h"

class NiAccumulator;
class NiAVObject;
class NiBltSource;
class NiBound;
class NiCamera;
class NiDynamicEffect;
class NiDynamicEffectState;
class NiGeometryData;
class NiLinesData;
class NiMaterialProperty;
class NiPalette;
class NiParticlesData;
class NiPixelData;
class NiPixelFormat;
class NiPoint3;
class NiPropertyState;
class NiRenderedTexture;
class NiRendererSpecificProperty;
class NiScreenPolygon;
class NiScreenTexture;
class NiSkinInstance;
class NiSkinPartition;
class NiSourceTexture;
class NiTexture;
class NiTransform;
class NiTrianglesData;
class NiTriShapeData;
class NiTriStripData;
class NiTriStripsData;
struct NiTextureFormatPrefs;

class NiRenderer : public NiObject
{
    NiDeclareTypeRecord

        public :
        // Clear flags of ClearBuffer.
        enum {
            CLEAR_BACKBUFFER = 1,
            CLEAR_STENCIL = 2,
            CLEAR_ZBUFFER = 4,
            CLEAR_ALL = 7
        };

    ~NiRenderer() override;

    void DescribeFields(NiTArray<char*>& kLines) const override;

    virtual const char* GetDriverDescription() const = 0;
    virtual unsigned int GetFlags() const = 0;
    virtual const NiPixelFormat* FindClosestPixelFormat(const NiTextureFormatPrefs& kPrefs) const = 0;
    // Mask of what the renderer cannot draw for these states; 0 = everything.
    virtual unsigned int ValidateStates(NiPropertyState* pkProperties, NiDynamicEffectState* pkEffects);
    virtual void DisplayFrame() = 0;
    // Rectangle as fractions of the target, top and bottom counting upward; none = all.
    virtual void ClearBuffer(const NiFloatRect* pkRect, unsigned int uiFlags) = 0;
    virtual bool IsMirrored() const;
    virtual bool SetMirrored(bool bMirrored);
    virtual bool UseWBuffer(bool bUse);
    virtual unsigned int GetScreenWidth() const = 0;
    virtual unsigned int GetScreenHeight() const = 0;
    virtual unsigned int GetColorDepth() const = 0;
    virtual int GetCounter() const;
    // A new single-level image of the rectangle (none = all) owned by the caller, or none.
    virtual NiPixelData* CaptureScreen(const NiPixelRect* pkRect) = 0;
    virtual void BlitToBackBuffer(NiBltSource* pkSource, const NiPixelRect* pkSourceRect, unsigned int uiX,
                                  unsigned int uiY) = 0;
    virtual void SetDepthClearValue(float fValue);
    virtual void SetStencilClearValue(unsigned int uiValue);
    virtual float GetFogFactor() const;
    virtual void SetFogFactor(float fFactor);
    virtual bool PrepareTexture(NiTexture* pkTexture, unsigned int uiWord, bool bLoadNow) = 0;
    virtual bool ReleaseAllTextureData(unsigned int uiWord) = 0;
    virtual bool ReleaseTextureData(NiTexture* pkTexture) = 0;
    virtual bool GetTextureMemory(unsigned int& uiTotal, unsigned int& uiFree) const;
    virtual bool GetTextureStatistics(unsigned int& ui0, unsigned int& ui1, unsigned int& ui2,
                                      unsigned int& ui3, unsigned int& ui4, unsigned int& ui5) const;
    virtual int GetTextureManagerValue() const;
    virtual bool SetTextureManagerSetting(int iValue) = 0;
    virtual int GetTextureManagerSetting() const = 0;
    virtual bool PrecacheGeometry(NiAVObject* pkGeometry, unsigned int uiPackFlags,
                                  NiRendererSpecificProperty* pkSpecific, unsigned int uiBonesPerPartition,
                                  unsigned int uiBonesPerVertex);
    virtual void QueryValue(unsigned int uiKey, unsigned int& uiValue) const;
    virtual void BeginBatch(NiPropertyState* pkProperties, NiDynamicEffectState* pkEffects);
    virtual void EndBatch();
    virtual void BatchTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                               const NiBound& kWorldBound);
    virtual void BatchTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                const NiBound& kWorldBound);
    virtual void SetCameraData(const NiPoint3& kWorldLoc, const NiPoint3& kWorldDir, const NiPoint3& kWorldUp,
                               const NiPoint3& kWorldRight, const NiFrustum& kFrustum,
                               const NiFloatRect& kPort) = 0;
    virtual bool DrawTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                              const NiBound& kWorldBound) = 0;
    virtual bool DrawTriangles(NiTrianglesData* pkData, const NiTransform& kWorld,
                               const NiBound& kWorldBound) = 0;
    virtual bool DrawTriStrip(NiTriStripData* pkData, const NiTransform& kWorld,
                              const NiBound& kWorldBound) = 0;
    virtual bool DrawTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                               const NiBound& kWorldBound) = 0;
    virtual bool DrawParticles(NiParticlesData* pkData, const NiTransform& kWorld,
                               const NiBound& kWorldBound) = 0;
    virtual bool DrawLines(NiLinesData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound) = 0;
    // The overlays of a camera: a screen polygon and a screen texture.
    virtual void DrawScreenPolygon(NiScreenPolygon* pkPolygon) = 0;
    // Screen polygons in their order (none skipped). A renderer may draw neighbours that draw
    // alike (NiScreenPolygon::DrawsLike) in one call; by default each is drawn on its own.
    virtual void DrawScreenPolygons(NiScreenPolygon* const* ppkPolygons, unsigned int uiCount);
    virtual void DrawScreenTexture(NiScreenTexture* pkScreenTexture) = 0;
    virtual void SetPlaneMask(unsigned int uiWord0, unsigned int uiFlag, unsigned int uiWord1,
                              unsigned int uiMask) = 0;
    virtual bool QueryFlag(unsigned int uiWord) const;
    virtual void PurgeGeometryData(NiGeometryData* pkData);
    virtual void PurgeMaterial(NiMaterialProperty* pkMaterial);
    virtual void PurgeEffect(NiDynamicEffect* pkEffect);
    virtual void PurgeScreenTextureData(NiScreenTexture* pkScreenTexture);
    virtual void PurgeSkinPartitionData(NiSkinPartition* pkPartition);
    virtual void PurgeSpare(NiObject* pkObject);
    virtual void PurgeScreenPolygonData(NiScreenPolygon* pkPolygon);
    virtual bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) = 0;
    virtual bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture) = 0;
    virtual bool CreateRenderedCubeMapRendererData(NiTexture* pkTexture);
    virtual bool CreateSourceCubeMapRendererData(NiTexture* pkTexture);
    virtual void CreatePaletteRendererData(NiPalette* pkPalette) = 0;
    virtual bool CreateBltSourceRendererData(NiBltSource* pkSource);

protected:
    virtual void ApplyBackgroundColor(const NiColor& kColor) = 0;
    virtual bool ApplyRenderTarget(NiTexture* pkTarget) = 0;
    virtual void BeginFrameImpl() = 0;
    virtual void EndFrameImpl() = 0;

public:
    // Frames nest: only the outermost pair reaches the device. An EndFrame without an open
    // frame does nothing and answers false.
    bool BeginFrame();
    bool EndFrame();
    int GetFrameNesting() const { return m_iFrameNesting; }

    const NiColor& GetBackgroundColor() const { return m_kBackgroundColor; }
    void SetBackgroundColor(const NiColor& kColor);
    // Push saves the current colour and makes the new one current; pop restores the saved one
    // (false, nothing changed, when no colour is saved).
    void PushBackgroundColor(const NiColor& kColor);
    bool PopBackgroundColor();
    unsigned int GetBackgroundColorStackCapacity() const { return m_kColorStack.GetCapacity(); }

    NiTexture* GetRenderTarget() const { return m_spRenderTarget; }
    // None = the back buffer.
    void SetRenderTarget(NiTexture* pkTarget);
    void PushRenderTarget(NiTexture* pkTarget);
    bool PopRenderTarget();

    NiAccumulator* GetAccumulator() const { return m_spAccumulator; }
    void SetAccumulator(NiAccumulator* pkAccumulator);

    NiPropertyState* GetCurrentPropertyState() const { return m_pkCurrentProperties; }
    NiDynamicEffectState* GetCurrentEffectState() const { return m_pkCurrentEffects; }
    void SetCurrentPropertyState(NiPropertyState* pkState) { m_pkCurrentProperties = pkState; }
    void SetCurrentEffectState(NiDynamicEffectState* pkState) { m_pkCurrentEffects = pkState; }

    // Offers the geometry to the accumulator; true when it kept it (the caller must not draw).
    bool DeferToAccumulator(NiAVObject* pkGeometry);
    // Draws the geometry now, with its own states, even while an accumulator is set (defined
    // with the camera, above the scene it draws).
    void DrawImmediate(NiCamera* pkCamera, NiAVObject* pkGeometry);

    // Window pixel to target fractions (y upward); false for a target of width or height 0.
    bool WindowToViewportPoint(unsigned int uiX, unsigned int uiY, float& fX, float& fY) const;

    // Renderers alive, oldest first.
    static unsigned int GetRendererCount();
    static NiRenderer* GetRendererAt(unsigned int uiIndex);

    // Tell every renderer, oldest first, that the object is being destroyed.
    static void NotifyGeometryDataDestroyed(NiGeometryData* pkData);
    static void NotifyMaterialDestroyed(NiMaterialProperty* pkMaterial);
    static void NotifyEffectDestroyed(NiDynamicEffect* pkEffect);
    static void NotifyScreenTextureDestroyed(NiScreenTexture* pkScreenTexture);
    static void NotifySkinPartitionDestroyed(NiSkinPartition* pkPartition);
    static void NotifyScreenPolygonDestroyed(NiScreenPolygon* pkPolygon);

    // The process-wide text in which renderer creation leaves the reason of a failure (at
    // most 255 characters kept; none empties it).
    static const char* GetLastErrorString();
    static void SetLastErrorString(const char* pcText);

protected:
    NiRenderer();

private:
    NiPointer<NiAccumulator> m_spAccumulator;
    NiPropertyState* m_pkCurrentProperties;
    NiDynamicEffectState* m_pkCurrentEffects;
    NiRendererStack<NiPointer<NiTexture>> m_kTargetStack;
    NiRendererStack<NiColor> m_kColorStack;
    NiColor m_kBackgroundColor;
    NiPointer<NiTexture> m_spRenderTarget;
    int m_iFrameNesting;
};

typedef NiPointer<NiRenderer> NiRendererPtr;
