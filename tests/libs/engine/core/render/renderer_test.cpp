// The renderer interface through a recording renderer: frame nesting, the colour and target
// stacks, accumulator offers, window-to-viewport points, the death notices of materials and
// effects, and the last-error text.
#include "tests/libs/engine/core/render/recording_renderer.h"
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace
{
// Names the geometry data each purge is for.
class GeometryPurgeRecorder : public RecordingRenderer
{
public:
    void PurgeGeometryData(NiGeometryData* pkData) override
    {
        // Only the address is compared. A purge for other data gets the suffix, so the exact
        // comparison in the test fails with a line that says why.
        Log("PurgeGeometryData " + m_kTag + (pkData == m_pkExpected ? "" : " (another)"));
    }
    // A plain pointer on purpose of the test: a counted one would keep the data alive, and the
    // purge it waits for would never come.
    const NiGeometryData* m_pkExpected = nullptr;
};
} // namespace

TEST_SUITE("renderer")
{
    TEST_CASE("only the outermost frame reaches the device, and an unmatched EndFrame changes nothing")
    {
        NiPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
        // The answers tell whether the call reached the device. The nesting goes 1, 2, 1, 0, so
        // only the first begin and the last end return true, and the log gains no line from the
        // inner pair.
        CHECK(spRenderer->BeginFrame());
        CHECK_FALSE(spRenderer->BeginFrame());
        CHECK_FALSE(spRenderer->EndFrame());
        CHECK(spRenderer->m_kLog == Log{"BeginFrameImpl"});
        CHECK(spRenderer->EndFrame());
        CHECK(spRenderer->m_kLog == Log{"BeginFrameImpl", "EndFrameImpl"});

        // Without the guard the count would go negative and no later frame would start.
        CHECK_FALSE(spRenderer->EndFrame());
        CHECK(spRenderer->GetFrameNesting() == 0);
        spRenderer->Clear();
        // A full frame after the refused EndFrame shows that the count is still usable.
        CHECK(spRenderer->BeginFrame());
        CHECK(spRenderer->EndFrame());
        CHECK(spRenderer->m_kLog == Log{"BeginFrameImpl", "EndFrameImpl"});
    }

    TEST_CASE("background colours push and pop through the device; the stack grows 1, 2, 4")
    {
        NiPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
        // Setting a colour applies it without saving the old one, so the stack is still empty when
        // the pushes start.
        spRenderer->SetBackgroundColor(NiColor(0.25f, 0, 0));
        std::vector<unsigned int> kCapacities;
        for (float f : {0.5f, 0.75f, 1.0f})
        {
            // A push saves the current colour and applies the new one. The first push saves 0.25
            // and needs room for one, the second makes it two, and the third doubles that to four
            // with one place left over.
            spRenderer->PushBackgroundColor(NiColor(f, 0, 0));
            kCapacities.push_back(spRenderer->GetBackgroundColorStackCapacity());
        }
        CHECK(kCapacities == std::vector<unsigned int>{1, 2, 4});
        for (int i = 0; i < 3; ++i)
            CHECK(spRenderer->PopBackgroundColor());
        CHECK(spRenderer->GetBackgroundColor() == NiColor(0.25f, 0, 0));
        // Seven lines: one set, three pushes and three pops. Each pop applies the colour it
        // restores, so the way back repeats 0.75, 0.5 and 0.25, and the last pop returns to the
        // colour from before the pushes.
        CHECK(spRenderer->m_kLog == Log{"ApplyBackgroundColor 0.250000", "ApplyBackgroundColor 0.500000",
                                        "ApplyBackgroundColor 0.750000", "ApplyBackgroundColor 1.000000",
                                        "ApplyBackgroundColor 0.750000", "ApplyBackgroundColor 0.500000",
                                        "ApplyBackgroundColor 0.250000"});

        // A pop with nothing saved is refused rather than reading past the stack.
        spRenderer->Clear();
        CHECK_FALSE(spRenderer->PopBackgroundColor());
        CHECK(spRenderer->m_kLog.empty());
        CHECK(spRenderer->GetBackgroundColor() == NiColor(0.25f, 0, 0));
    }

    TEST_CASE("a pushed render target pops back to the back buffer and leaves the texture's count as it was")
    {
        NiPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
        NiPointer<NiTexture> spTarget = new SizedTexture;
        const unsigned int uiCount = spTarget->GetRefCount();
        spRenderer->PushRenderTarget(spTarget);
        CHECK(spRenderer->GetRenderTarget() == spTarget);
        // The renderer holds one reference to its current target, so a texture can't disappear
        // while being drawn to. The pop must give that reference back, or the count would stay one
        // too high.
        CHECK(spTarget->GetRefCount() == uiCount + 1);
        CHECK(spRenderer->PopRenderTarget());
        CHECK(spRenderer->GetRenderTarget() == nullptr);
        CHECK(spTarget->GetRefCount() == uiCount);
        CHECK(spRenderer->m_kLog == Log{"ApplyRenderTarget texture", "ApplyRenderTarget back buffer"});
        // With nothing saved the pop is refused before it reaches the device, so the log stays at
        // two lines.
        CHECK_FALSE(spRenderer->PopRenderTarget());
        CHECK(spRenderer->m_kLog.size() == 2);
    }

    TEST_CASE("base answers, accumulator offers and window points")
    {
        NiPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
        CHECK(spRenderer->ValidateStates(nullptr, nullptr) == 0x00800000u);
        CHECK(spRenderer->UseWBuffer(false));
        // The base class has no W buffer to offer: asking to leave it off succeeds, asking for it
        // fails.
        CHECK_FALSE(spRenderer->UseWBuffer(true));
        CHECK(spRenderer->GetFogFactor() == 1.0f);
        NiPointer<TestGeometry> spGeometry = new TestGeometry("g", NiPoint3(5, 0, 0), 1);
        // No accumulator is set, so the offer is declined and the geometry has to draw itself.
        CHECK_FALSE(spRenderer->DeferToAccumulator(spGeometry));

        struct Case
        {
            unsigned int uiX, uiY;
            float fX, fY;
        };
        // Window y runs down and viewport y runs up, so row 120 of 480 gives 1 - 0.25 = 0.75. The
        // far edge, 640 by 480, is accepted and maps to exactly 1 and 0.
        for (const Case& k :
             {Case{0, 0, 0.0f, 1.0f}, Case{640, 480, 1.0f, 0.0f}, Case{320, 120, 0.5f, 0.75f}})
        {
            float fX = -1, fY = -1;
            REQUIRE(spRenderer->WindowToViewportPoint(k.uiX, k.uiY, fX, fY));
            CHECK(fX == k.fX);
            CHECK(fY == k.fY);
        }
        // A zero width can't be divided by, so the conversion is refused.
        spRenderer->m_uiWidth = 0;
        float fX = 0, fY = 0;
        CHECK_FALSE(spRenderer->WindowToViewportPoint(1, 1, fX, fY));
    }

    TEST_CASE("a dying material, light or geometry data is reported to every renderer in creation order")
    {
        StartEngine();
        // The list of renderers is shared by the whole process, so counts and indices are taken
        // relative to what was there before.
        const unsigned int uiBefore = NiRenderer::GetRendererCount();
        NiPointer<GeometryPurgeRecorder> spFirst = new GeometryPurgeRecorder;
        spFirst->m_kTag = "first";
        NiPointer<GeometryPurgeRecorder> spSecond = new GeometryPurgeRecorder;
        spSecond->m_kTag = "second";
        REQUIRE(NiRenderer::GetRendererCount() == uiBefore + 2);

        Log kOrder;
        auto Collect = [&]()
        {
            // Appends the first renderer's lines and then the second's. It only adds to kOrder, so
            // both logs and kOrder have to be cleared between the rounds below.
            for (RecordingRenderer* pk : {spFirst.Get(), spSecond.Get()})
                for (const std::string& k : pk->m_kLog)
                    kOrder.push_back(k);
        };
        {
            // The pointer is the only reference, so the material dies at the closing brace and
            // each renderer is told there.
            NiPointer<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        }
        Collect();
        CHECK(kOrder == Log{"PurgeMaterial first", "PurgeMaterial second"});
        spFirst->Clear();
        spSecond->Clear();
        kOrder.clear();
        {
            NiPointer<NiPointLight> spLight = new NiPointLight;
        }
        Collect();
        CHECK(kOrder == Log{"PurgeEffect first", "PurgeEffect second"});
        spFirst->Clear();
        spSecond->Clear();
        kOrder.clear();
        {
            NiPointer<NiTriShapeData> spData = new NiTriShapeData;
            // The address is handed over while the data is alive and adds no reference, so the
            // data still dies at the end of this block.
            spFirst->m_pkExpected = spSecond->m_pkExpected = spData;
        }
        Collect();
        CHECK(kOrder == Log{"PurgeGeometryData first", "PurgeGeometryData second"});

        // Dropping the last reference destroys the renderer, which takes itself off the list. The
        // second one moves up from index uiBefore + 1 to uiBefore, so an index into the list isn't
        // a lasting handle.
        spFirst = nullptr;
        CHECK(NiRenderer::GetRendererCount() == uiBefore + 1);
        CHECK(NiRenderer::GetRendererAt(uiBefore) == spSecond);
    }

    TEST_CASE("the last-error text keeps at most 255 characters")
    {
        NiRenderer::SetLastErrorString("device lost");
        CHECK(std::string(NiRenderer::GetLastErrorString()) == "device lost");
        // The 300 characters are cut to 255. The temporary string is gone by the next statement,
        // so the text read back there must be a copy.
        NiRenderer::SetLastErrorString(std::string(300, 'x').c_str());
        CHECK(std::string(NiRenderer::GetLastErrorString()) == std::string(255, 'x'));
        // Null is accepted and clears the text; the getter then returns an empty string rather
        // than null.
        NiRenderer::SetLastErrorString(nullptr);
        CHECK(std::string(NiRenderer::GetLastErrorString()).empty());
    }
}
