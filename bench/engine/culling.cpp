// Renders a generated 5,000-object scene through a camera and a renderer that draws nothing,
// with the alpha accumulator installed (a quarter of the objects blended, so they are sorted),
// and prints objects per second. Half the objects lie outside the view and are culled.
// Run: BUILD_DIR=<build> scripts/bench.sh culling
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/scene/NiNode.h"

#include <chrono>
#include <cstdio>

namespace
{

// The timed work is traversal, culling, state setting and sorting, since the renderer's draw calls
// do nothing. main builds a static scene and updates it once so that world positions and bounds
// exist, then joins renderer, accumulator and camera. Rendering leads to BenchGeometry::Display,
// which either leaves the leaf to the accumulator or goes on to NullRenderer::DrawTriShape, where
// the counter that main prints is raised. One untimed Render must come before the timed loop, with
// the counter reset between them.
const unsigned int kObjects = 5000;
const int kFrames = 200;

// Counts the draw calls and does nothing else.
class NullRenderer : public NiRenderer
{
public:
    // Raised by DrawTriShape alone, the one draw call BenchGeometry makes; the other draw
    // overrides leave it as it is.
    unsigned int m_uiDraws = 0;

    const char* GetDriverDescription() const override { return "null"; }
    unsigned int GetFlags() const override { return 0; }
    const NiPixelFormat* FindClosestPixelFormat(const NiTextureFormatPrefs&) const override
    {
        return nullptr;
    }
    void DisplayFrame() override {}
    void ClearBuffer(const NiFloatRect*, unsigned int) override {}
    unsigned int GetScreenWidth() const override { return 640; }
    unsigned int GetScreenHeight() const override { return 480; }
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
    }
    // Ignores its arguments, which is why BenchGeometry can pass null mesh data and a null skin.
    // Returning true reports the draw as done.
    bool DrawTriShape(NiTriShapeData*, NiSkinInstance*, const NiTransform&, const NiBound&) override
    {
        ++m_uiDraws;
        return true;
    }
    bool DrawTriangles(NiTrianglesData*, const NiTransform&, const NiBound&) override { return true; }
    bool DrawTriStrip(NiTriStripData*, const NiTransform&, const NiBound&) override { return true; }
    bool DrawTriStrips(NiTriStripsData*, NiSkinInstance*, const NiTransform&, const NiBound&) override
    {
        return true;
    }
    bool DrawParticles(NiParticlesData*, const NiTransform&, const NiBound&) override { return true; }
    bool DrawLines(NiLinesData*, const NiTransform&, const NiBound&) override { return true; }
    void DrawScreenPolygon(NiScreenPolygon*) override {}
    void DrawScreenTexture(NiScreenTexture*) override {}
    void SetPlaneMask(unsigned int, unsigned int, unsigned int, unsigned int) override {}
    bool CreateSourceTextureRendererData(NiSourceTexture*) override { return true; }
    bool CreateRenderedTextureRendererData(NiRenderedTexture*) override { return true; }
    void CreatePaletteRendererData(NiPalette*) override {}

protected:
    void ApplyBackgroundColor(const NiColor&) override {}
    bool ApplyRenderTarget(NiTexture*) override { return true; }
    void BeginFrameImpl() override {}
    void EndFrameImpl() override {}
};

// A drawable leaf: the display sequence of geometry (states, accumulator offer, plane mask,
// draw call).
class BenchGeometry : public NiAVObject
{
public:
    BenchGeometry(NiPropertyState* pkState)
        : m_spState(pkState)
    {
    }
    // Centres the bound on the leaf's world position, so it is right only after the world
    // transform has been updated. Leaves in a row stand 1 unit apart, so spheres of radius 0.4
    // (0.8 across) do not overlap.
    void UpdateWorldBound() override { m_kWorldBound.SetCenterAndRadius(m_kWorld.m_Translate, 0.4f); }
    NiPointer<NiPropertyState> GetPropertyState() const override { return m_spState; }
    void Display(NiCamera* pkCamera) override
    {
        NiRenderer* pkRenderer = pkCamera->GetRenderer();
        // The states go to the renderer before the leaf is offered, because the offer passes only
        // the leaf itself and no state.
        pkRenderer->SetCurrentPropertyState(m_spState);
        pkRenderer->SetCurrentEffectState(nullptr);
        // True means the accumulator has taken the leaf, so drawing it here as well would count it
        // twice.
        if (pkRenderer->DeferToAccumulator(this))
            return;
        pkCamera->PassPlaneMask();
        pkRenderer->DrawTriShape(nullptr, nullptr, m_kWorld, m_kWorldBound);
    }

private:
    // The leaves share the two states made in main; each holds a counted reference rather than a
    // state of its own.
    NiPointer<NiPropertyState> m_spState;
};

// Rows of 50 leaves under 100 nodes, in front of the camera and (every other row) behind it.
NiNode* BuildScene(NiPropertyState* pkOpaque, NiPropertyState* pkBlended)
{
    NiNode* pkRoot = new NiNode;
    // Starts at 1 for the root. A full row adds 51 (its node and 50 leaves), so 98 rows bring the
    // count to 4,999 and a 99th node, left without leaves, makes it 5,000. That gives 4,900
    // leaves.
    unsigned int uiCount = 1;
    for (unsigned int uiRow = 0; uiCount < kObjects; ++uiRow)
    {
        NiNode* pkRow = new NiNode;
        ++uiCount;
        // Rows alternate in sign and move out by 1 unit per pair: row 0 is at 10, row 1 at -10,
        // row 2 at 11, row 3 at -11.
        const float fDepth = (uiRow % 2 ? -1.0f : 1.0f) * (10.0f + static_cast<float>(uiRow / 2));
        pkRow->SetTranslate(NiPoint3(fDepth, 0.0f, 0.0f));
        pkRoot->AttachChild(pkRow);
        for (unsigned int i = 0; i < 50 && uiCount < kObjects; ++i, ++uiCount)
        {
            // Picks leaves 0, 4, ... 48, so 13 of the 50 in a row are blended.
            BenchGeometry* pkLeaf = new BenchGeometry(i % 4 == 0 ? pkBlended : pkOpaque);
            // Lays the row out as a grid of 10 by 5, using integer division for the height: leaf
            // 37 gets y = 7 - 5 = 2 and z = 3 - 2.5 = 0.5.
            pkLeaf->SetTranslate(
                NiPoint3(0.0f, static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) - 2.5f));
            pkRow->AttachChild(pkLeaf);
        }
    }
    return pkRoot;
}

} // namespace

int main()
{
    NiEngineStartup();
    NiPropertyState::CreateDefaultProperties();
    NiPointer<NiPropertyState> spOpaque = new NiPropertyState;
    NiPointer<NiPropertyState> spBlended = new NiPropertyState;
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    spBlended->SetProperty(pkAlpha);

    NiPointer<NiNode> spScene = BuildScene(spOpaque, spBlended);
    spScene->Update(0.0f);
    // Held by its own type, not as NiRenderer, so that m_uiDraws can be read after the run.
    NiPointer<NullRenderer> spRenderer = new NullRenderer;
    spRenderer->SetAccumulator(new NiAlphaAccumulator);
    NiPointer<NiCamera> spCamera = new NiCamera;
    NiFrustum kFrustum;
    // Far enough for the whole front half, whose deepest leaves are at 58. The other frustum
    // fields keep their constructed values.
    kFrustum.m_fFar = 1000.0f;
    spCamera->SetViewFrustum(kFrustum);
    spCamera->SetRenderer(spRenderer);
    spCamera->SetScene(spScene);

    spCamera->Render(); // warm-up: the sorter's arrays and entry pool reach their size
    // Drops the warm-up's draws, so that dividing by kFrames below gives the draws of one timed
    // frame.
    spRenderer->m_uiDraws = 0;
    const auto kStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i)
        spCamera->Render();
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();

    // Comes after the end time has been taken, so letting go of the scene is not in the figure.
    spCamera->SetScene(nullptr);
    const double dPerFrame = dSeconds / kFrames;
    printf("scene: %u objects, %u drawn per frame\n", kObjects, spRenderer->m_uiDraws / kFrames);
    // The rate counts the whole scene, culled leaves and grouping nodes included: 2 ms per frame
    // would print as 2,500,000 objects per second.
    printf("render: %8.3f ms per frame, %10.0f objects per second\n", dPerFrame * 1000.0,
           kObjects / dPerFrame);
    return 0;
}
