// A renderer that draws nothing and records every call that matters to the engine core, and
// a test geometry that runs the display sequence of real geometry (states to the renderer,
// offer to the accumulator, plane mask, one draw call) under its own name.
#pragma once

#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/math/NiTransform.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/render/NiTexture.h"

#include <string>
#include <vector>

// Each recording override adds one line to m_kLog, and tests compare that log as a whole. Frame
// nesting, stacks and accumulator handling stay in the base class, so the protected hooks show
// only what it lets through to the device. The silent overrides return fixed answers and leave no
// line, so a test can't tell from the log whether they were called.
class RecordingRenderer : public NiRenderer
{
public:
    // Tests match these lines character by character, so changing the wording of a line changes
    // their expected values.
    std::vector<std::string> m_kLog;
    std::string m_kDrawing; // name of the geometry inside its draw call
    // Public so that a test can change the window size, even to 0, and see how the base class's
    // window conversions react.
    unsigned int m_uiWidth = 640;
    unsigned int m_uiHeight = 480;
    // The answer given by the creation calls for source and rendered textures, which lets a test
    // simulate failure. The call is logged either way, and blit sources don't follow this setting.
    bool m_bTextureDataOk = true;
    std::string m_kTag; // told apart in purge logs

    void Log(const std::string& kLine) { m_kLog.push_back(kLine); }
    void Clear() { m_kLog.clear(); }

    const char* GetDriverDescription() const override { return "recording"; }
    unsigned int GetFlags() const override { return 0; }
    const NiPixelFormat* FindClosestPixelFormat(const NiTextureFormatPrefs&) const override
    {
        return nullptr;
    }
    void DisplayFrame() override { Log("DisplayFrame"); }
    void ClearBuffer(const NiFloatRect*, unsigned int uiFlags) override
    {
        Log("ClearBuffer " + std::to_string(uiFlags));
    }
    unsigned int GetScreenWidth() const override { return m_uiWidth; }
    unsigned int GetScreenHeight() const override { return m_uiHeight; }
    unsigned int GetColorDepth() const override { return 32; }
    NiPixelData* CaptureScreen(const NiPixelRect*) override { return nullptr; }
    void BlitToBackBuffer(NiBltSource*, const NiPixelRect*, unsigned int, unsigned int) override {}
    bool PrepareTexture(NiTexture*, unsigned int, bool) override { return true; }
    bool ReleaseAllTextureData(unsigned int) override { return true; }
    bool ReleaseTextureData(NiTexture*) override { return true; }
    bool SetTextureManagerSetting(int) override { return true; }
    int GetTextureManagerSetting() const override { return 0; }
    void SetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiFrustum&,
                       const NiFloatRect&) override
    {
        Log("SetCameraData");
    }
    // The name comes from m_kDrawing, because the arguments don't carry one. They are otherwise
    // ignored, which is why TestGeometry can pass null for the data and the skin.
    bool DrawTriShape(NiTriShapeData*, NiSkinInstance*, const NiTransform&, const NiBound&) override
    {
        Log("DrawTriShape " + m_kDrawing);
        return true;
    }
    // This and the other shapes below report success without a log line; only DrawTriShape can be
    // used to check drawing order.
    bool DrawTriangles(NiTrianglesData*, const NiTransform&, const NiBound&) override { return true; }
    bool DrawTriStrip(NiTriStripData*, const NiTransform&, const NiBound&) override { return true; }
    bool DrawTriStrips(NiTriStripsData*, NiSkinInstance*, const NiTransform&, const NiBound&) override
    {
        return true;
    }
    bool DrawParticles(NiParticlesData*, const NiTransform&, const NiBound&) override { return true; }
    bool DrawLines(NiLinesData*, const NiTransform&, const NiBound&) override { return true; }
    void DrawScreenPolygon(NiScreenPolygon*) override { Log("DrawScreenPolygon"); }
    void DrawScreenTexture(NiScreenTexture*) override { Log("DrawScreenTexture"); }
    // Only the last argument is recorded; differences in the first three don't show in the log.
    void SetPlaneMask(unsigned int, unsigned int, unsigned int, unsigned int uiMask) override
    {
        Log("SetPlaneMask " + std::to_string(uiMask));
    }
    // The tag follows the space, so with several renderers a line tells whose it is. Without a tag
    // the line still ends in that space, and an expected value has to include it.
    void PurgeMaterial(NiMaterialProperty*) override { Log("PurgeMaterial " + m_kTag); }
    void PurgeEffect(NiDynamicEffect*) override { Log("PurgeEffect " + m_kTag); }
    bool CreateSourceTextureRendererData(NiSourceTexture*) override
    {
        Log("CreateSourceTextureRendererData " + m_kTag);
        return m_bTextureDataOk;
    }
    bool CreateRenderedTextureRendererData(NiRenderedTexture*) override
    {
        Log("CreateRenderedTextureRendererData");
        return m_bTextureDataOk;
    }
    bool CreateBltSourceRendererData(NiBltSource*) override
    {
        Log("CreateBltSourceRendererData");
        return true;
    }
    void CreatePaletteRendererData(NiPalette*) override { Log("CreatePaletteRendererData"); }

protected:
    void ApplyBackgroundColor(const NiColor& kColor) override
    {
        // Only red is recorded, so tests must vary that channel. std::to_string writes six
        // decimals: 0.25 becomes "0.250000".
        Log("ApplyBackgroundColor " + std::to_string(kColor.r));
    }
    bool ApplyRenderTarget(NiTexture* pkTarget) override
    {
        // A null target stands for the back buffer.
        Log(std::string("ApplyRenderTarget ") + (pkTarget ? "texture" : "back buffer"));
        return true;
    }
    void BeginFrameImpl() override { Log("BeginFrameImpl"); }
    void EndFrameImpl() override { Log("EndFrameImpl"); }
};

// A geometry stand-in: a sphere at a place, with its own property state.
class TestGeometry : public NiAVObject
{
public:
    TestGeometry(const char* pcName, const NiPoint3& kCenter, float fRadius)
    {
        SetName(pcName);
        SetTranslate(kCenter);
        m_fRadius = fRadius;
        // Without an Update there is no world bound yet; the constructor only stores the local
        // position and the radius. The state is created here so that it is there even if
        // SetAlphaFlags is never called.
        m_spState = new NiPropertyState;
    }

    // Alpha blending on or off, with the alpha property's flag word.
    void SetAlphaFlags(unsigned short usFlags)
    {
        NiAlphaProperty* pkAlpha = new NiAlphaProperty;
        pkAlpha->SetFlags(usFlags);
        // The change is made on a copy, which then replaces the old state. Whoever still holds the
        // old one, such as a renderer it was made current on, keeps seeing the old flags until the
        // next Display.
        NiPropertyState* pkState = new NiPropertyState(*m_spState);
        pkState->SetProperty(pkAlpha);
        m_spState = pkState;
    }

    // Called as part of Update, once the world transform is known. The radius is used as given,
    // with no scale applied.
    void UpdateWorldBound() override { m_kWorldBound.SetCenterAndRadius(m_kWorld.m_Translate, m_fRadius); }
    NiPointer<NiPropertyState> GetPropertyState() const override { return m_spState; }

    void Display(NiCamera* pkCamera) override
    {
        // The cast is unchecked: this geometry may only be displayed by a camera whose renderer is
        // a RecordingRenderer.
        RecordingRenderer* pkRenderer = static_cast<RecordingRenderer*>(pkCamera->GetRenderer());
        // Both states must be current before the offer, since whether the object is held back
        // depends on its alpha property.
        pkRenderer->SetCurrentPropertyState(m_spState);
        pkRenderer->SetCurrentEffectState(GetEffectState());
        // A deferred object returns before anything is logged. When the accumulator finishes,
        // Display runs again from the top, this time isn't deferred, and reaches the draw.
        if (pkRenderer->DeferToAccumulator(this))
            return;
        pkCamera->PassPlaneMask();
        // Set just for the one draw call and cleared after it, so a later draw from elsewhere
        // can't be logged under this name.
        pkRenderer->m_kDrawing = GetName();
        pkRenderer->DrawTriShape(nullptr, nullptr, m_kWorld, m_kWorldBound);
        pkRenderer->m_kDrawing.clear();
    }

private:
    float m_fRadius;
    // Never null after construction; SetAlphaFlags dereferences it to make its copy.
    NiPointer<NiPropertyState> m_spState;
};

// A texture of a fixed size for render-target tests.
class SizedTexture : public NiTexture
{
public:
    unsigned int GetWidth() const override { return 64; }
    unsigned int GetHeight() const override { return 64; }
};
