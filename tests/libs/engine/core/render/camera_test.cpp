// The camera: its render order through the recording renderer (camera data, frame, cull with
// opaque objects drawn at once, transparent ones drawn sorted at the end, overlays, end), its
// conversions with the worked numbers, and its file record.
#include "tests/libs/engine/core/render/recording_renderer.h"
#include "tests/libs/engine/core/scene_test_support.h"
#include "tests/libs/engine/core/test_objects.h"

#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "libs/engine/core/camera/NiDrawOrderSorter.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace
{

NiFrustum DeepFrustum()
{
    NiFrustum kFrustum;
    kFrustum.m_fNear = 1.0f;
    kFrustum.m_fFar = 100.0f;
    return kFrustum;
}

// Only the draw calls of a log.
Log Draws(const Log& kLog)
{
    Log kDraws;
    // rfind with position 0 is a prefix test. The 13 characters dropped are the 12 of
    // "DrawTriShape" and the space after it, so "DrawTriShape wall" gives "wall". A draw with an
    // empty name still ends in that space, so substr gets a start equal to the length and returns
    // an empty string instead of throwing.
    for (const std::string& k : kLog)
        if (k.rfind("DrawTriShape", 0) == 0)
            kDraws.push_back(k.substr(13));
    return kDraws;
}

// One camera, renderer and empty scene wired together, with an idle alpha accumulator on the
// renderer. A test fills the scene through Add and then calls Render, after which the log holds
// that one render alone.
struct RenderFixture
{
    NiPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    NiPointer<NiCamera> spCamera = new NiCamera;
    NiPointer<NiNode> spScene = new NiNode;

    RenderFixture()
    {
        spCamera->SetViewFrustum(DeepFrustum());
        spCamera->SetRenderer(spRenderer);
        spCamera->SetScene(spScene);
        spRenderer->SetAccumulator(new NiAlphaAccumulator);
    }
    // This body runs before the members are released, and they go in reverse order: scene, camera,
    // renderer. Clearing the link here means the camera no longer points at the scene when the
    // scene's own pointer lets go.
    ~RenderFixture() { spCamera->SetScene(nullptr); }

    TestGeometry* Add(const char* pcName, float fX, float fZ, float fRadius, bool bAlpha)
    {
        // The camera looks along +x, so fX is the depth and fZ the sideways offset; y stays 0 for
        // every object.
        TestGeometry* pkGeometry = new TestGeometry(pcName, NiPoint3(fX, 0, fZ), fRadius);
        // An object without this call keeps the default alpha state, which has blending off and so
        // is drawn at once. 0x00ED has the lowest bit set, the one that turns blending on; the
        // accumulator test below uses 0x00EC for the same word with it off.
        if (bAlpha)
            pkGeometry->SetAlphaFlags(0x00ED);
        spScene->AttachChild(pkGeometry);
        return pkGeometry;
    }
    void Render()
    {
        // Update has to come first: it gives each TestGeometry its world translation and from it
        // the bounding sphere that culling and sorting read. Without it the objects would be
        // judged by the bounds they had before they were placed.
        spScene->Update(0.0f);
        // Drops whatever was logged before, so a second Render on the same fixture doesn't see the
        // first one's lines.
        spRenderer->Clear();
        spCamera->Render();
    }
};

} // namespace

TEST_SUITE("camera")
{
    TEST_CASE("Render hands camera data, begins, culls, draws opaque at once and transparent back to front, "
              "then overlays and ends")
    {
        StartEngine();
        RenderFixture k;
        // The objects are attached in an order that differs from the expected drawing order. The
        // near glass comes first here but is drawn last, and the wall overtakes it because it
        // isn't held back.
        k.Add("near glass", 3, 0, 0.5f, true);
        k.Add("wall", 5, 0, 0.5f, false);
        k.Add("far glass", 8, 0, 0.5f, true);
        // At depth 5 the view reaches only 5 × 0.5 = 2.5 to the side, so a sphere of radius 0.5 at
        // 10 is wholly outside. It must leave no trace in the log, not even a plane mask.
        k.Add("outside", 5, 10, 0.5f, false);
        k.spCamera->GetScreenPolygons().Add(new NiScreenPolygon);
        k.spCamera->GetScreenTextures().Add(new NiScreenTexture);
        k.Render();

        // The whole log is compared, so an extra call fails as surely as a missing one. A glass
        // passes through TestGeometry::Display twice: the first pass is deferred and logs nothing,
        // the second, when the accumulator finishes, logs its own plane mask and draw. That is why
        // a mask line stands before each glass as well as before the wall.
        CHECK(k.spRenderer->m_kLog == Log{"SetCameraData", "BeginFrameImpl", "SetPlaneMask 0",
                                          "DrawTriShape wall", "SetPlaneMask 0", "DrawTriShape far glass",
                                          "SetPlaneMask 0", "DrawTriShape near glass", "DrawScreenPolygon",
                                          "DrawScreenTexture", "EndFrameImpl"});
        // Everything is put back: the accumulator idle on the renderer, no frame open, no
        // culling planes installed, all plane bits clear.
        REQUIRE(k.spRenderer->GetAccumulator());
        CHECK(k.spRenderer->GetAccumulator()->GetCamera() == nullptr);
        CHECK(k.spRenderer->GetFrameNesting() == 0);
        CHECK(NiAVObject::GetCullingPlanes() == nullptr);
        CHECK(k.spCamera->GetPlaneBits()[0] == 0);
    }

    TEST_CASE("transparent objects: overlapping ones farthest first, side by side ones each once, none for "
              "an empty finish")
    {
        StartEngine();
        SUBCASE("three overlapping at different depths")
        {
            RenderFixture k;
            // All three spheres lie on the view axis and so cover each other on screen. They are
            // attached as front, back, middle, so neither the attach order nor its reverse would
            // give the expected back, middle, front.
            k.Add("front", 3, 0, 2, true);
            k.Add("back", 9, 0, 2, true);
            k.Add("middle", 6, 0, 2, true);
            k.Render();
            CHECK(Draws(k.spRenderer->m_kLog) == Log{"back", "middle", "front"});
        }
        SUBCASE("side by side")
        {
            RenderFixture k;
            // At depth 5 these spheres cover -2 to -1 and 1 to 2, inside the view limit of 2.5 and
            // apart from each other. Neither can hide the other, so their order is left open.
            k.Add("left", 5, -1.5f, 0.5f, true);
            k.Add("right", 5, 1.5f, 0.5f, true);
            k.Render();
            Log kDraws = Draws(k.spRenderer->m_kLog);
            // Sorting the names removes the dependence on that open order; the check still catches
            // an object drawn twice or not at all.
            std::sort(kDraws.begin(), kDraws.end());
            CHECK(kDraws == Log{"left", "right"});
        }
        SUBCASE("nothing kept")
        {
            RenderFixture k;
            // The opaque wall is refused by the accumulator, which then has to finish with nothing
            // collected: no further draw, and its camera is released as usual.
            k.Add("wall", 5, 0, 0.5f, false);
            k.Render();
            CHECK(Draws(k.spRenderer->m_kLog) == Log{"wall"});
            CHECK(k.spRenderer->GetAccumulator()->GetCamera() == nullptr);
        }
        SUBCASE("a render while the accumulator is busy draws everything at once")
        {
            RenderFixture k;
            k.Add("near glass", 3, 0, 0.5f, true);
            k.Add("far glass", 8, 0, 0.5f, true);
            NiPointer<NiCamera> spOuter = new NiCamera;
            NiAccumulator* pkAccumulator = k.spRenderer->GetAccumulator();
            // Starting it for another camera makes the accumulator busy, so the render below can't
            // start it again.
            REQUIRE(pkAccumulator->StartAccumulating(spOuter));
            k.Render();
            // This is the attach order, not back to front: with the accumulator taken, each glass
            // is drawn as the cull reaches it. The two checks after it show that the inner render
            // neither replaces the renderer's accumulator nor ends the outer camera's pass.
            CHECK(Draws(k.spRenderer->m_kLog) == Log{"near glass", "far glass"});
            CHECK(k.spRenderer->GetAccumulator() == pkAccumulator);
            CHECK(pkAccumulator->GetCamera() == spOuter);
            // The outer pass is ended by hand while spOuter still exists; spOuter is declared
            // after k and is therefore released before it.
            pkAccumulator->FinishAccumulating();
        }
    }

    TEST_CASE("the alpha accumulator keeps only blended objects, and honours the no-sort flag while asked to")
    {
        StartEngine();
        NiPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
        NiPointer<NiCamera> spCamera = new NiCamera;
        spCamera->SetRenderer(spRenderer);
        NiPointer<NiAlphaAccumulator> spAccumulator = new NiAlphaAccumulator;
        struct Case
        {
            const char* pcName;
            int iFlags; // -1: no alpha property of its own (the default, blending off)
            bool bHonour;
            bool bKept;
        };
        // 0x20ED is 0x00ED with the extra bit 0x2000, the no-sort flag. The last two rows use the
        // same flags and differ only in bHonour, so the changed outcome comes from that setting
        // alone.
        const Case akCases[] = {
            {"default alpha", -1, true, false},
            {"blending off", 0x00EC, true, false},
            {"blending on", 0x00ED, true, true},
            {"no-sort flag", 0x20ED, true, false},
            {"no-sort flag ignored", 0x20ED, false, true},
        };
        for (const Case& kCase : akCases)
        {
            CAPTURE(kCase.pcName);
            NiPointer<TestGeometry> spGeometry = new TestGeometry(kCase.pcName, NiPoint3(5, 0, 0), 1);
            // A negative value means the object keeps the state from its constructor; the cast is
            // done only for real flag words, so -1 never becomes 0xFFFF.
            if (kCase.iFlags >= 0)
                spGeometry->SetAlphaFlags(static_cast<unsigned short>(kCase.iFlags));
            spAccumulator->SetObserveNoSortHint(kCase.bHonour);
            REQUIRE(spAccumulator->StartAccumulating(spCamera));
            // A second start is refused even for the same camera. The first one stays in force, as
            // the registration below shows.
            CHECK_FALSE(spAccumulator->StartAccumulating(spCamera));
            // Same order as in TestGeometry::Display: the object's state is made current on the
            // renderer, then the object is offered. Skipping this would leave the previous case's
            // state current.
            spRenderer->SetCurrentPropertyState(spGeometry->GetPropertyState());
            CHECK(spAccumulator->RegisterObject(spGeometry) == kCase.bKept);
            CHECK(spAccumulator->GetCollectedCount() == (kCase.bKept ? 1u : 0u));
            // Cleared just before the finish, so the draws counted afterwards come from the
            // accumulator alone. It was never set on this renderer, so a kept object's Display
            // isn't deferred again and goes on to draw. A refused object isn't drawn here; that is
            // left to whoever offered it.
            spRenderer->Clear();
            spAccumulator->FinishAccumulating();
            CHECK(Draws(spRenderer->m_kLog).size() == (kCase.bKept ? 1u : 0u));
            // The accumulator is shared by all five cases, so it must be empty and startable again
            // after each finish.
            CHECK(spAccumulator->GetCollectedCount() == 0);
        }
    }

    TEST_CASE("conversions give the worked numbers")
    {
        NiPointer<NiCamera> spCamera = new NiCamera;
        float fX = 0, fY = 0;
        // Screen coordinates run from 0 to 1, so a point on the view axis lands at 0.5, 0.5. A
        // point behind the camera is refused. At depth 10 the default side limit is 10 × 0.5 = 5,
        // which puts -5.01 outside and -4.99 inside.
        REQUIRE(spCamera->WorldPointToScreen(NiPoint3(10, 0, 0), fX, fY));
        CHECK(fX == doctest::Approx(0.5f));
        CHECK(fY == doctest::Approx(0.5f));
        CHECK_FALSE(spCamera->WorldPointToScreen(NiPoint3(-5, 0, 0), fX, fY));
        CHECK_FALSE(spCamera->WorldPointToScreen(NiPoint3(10, 0, -5.01f), fX, fY));
        CHECK(spCamera->WorldPointToScreen(NiPoint3(10, 0, -4.99f), fX, fY));

        // A window ray needs a renderer; the centre pixel looks along the view direction.
        NiPoint3 kOrigin, kDir;
        // The window size comes from the renderer, so without one the pixel can't be placed. With
        // the recorder's 640 by 480, pixel 320, 240 is exactly the middle, and the ray starts at
        // the camera's position.
        CHECK_FALSE(spCamera->WindowPointToRay(320, 240, kOrigin, kDir));
        NiPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
        spCamera->SetRenderer(spRenderer);
        REQUIRE(spCamera->WindowPointToRay(320, 240, kOrigin, kDir));
        CHECK(kDir == spCamera->GetWorldDirection());
        CHECK(kOrigin == NiPoint3(0, 0, 0));
        float fFx = 0, fFy = 0;
        // A point outside 0 to 1 gives false, but the output is still written: fFx starts at 0 and
        // comes back as 1. Callers have to look at the returned value, not at whether the output
        // changed.
        CHECK_FALSE(spCamera->ViewportPointToFrustum(1.5f, 0.5f, fFx, fFy));
        CHECK(fFx == doctest::Approx(1.0f));

        struct Fit
        {
            float fAhead, fRadius, fNear, fFar;
        };
        // Near and far become distance minus radius and distance plus radius: 5 and 1 give 4 and
        // 6. For 0.5 and 1 the near value would be -0.5, behind the camera, and comes out as 0.1
        // instead, while far stays 1.5.
        for (const Fit& k : {Fit{5, 1, 4, 6}, Fit{0.5f, 1, 0.1f, 1.5f}, Fit{100000, 1, 99999, 100001}})
        {
            CAPTURE(k.fAhead);
            REQUIRE(spCamera->FitNearFarToBound(NiBound(NiPoint3(k.fAhead, 0, 0), k.fRadius)));
            CHECK(spCamera->GetViewFrustum().m_fNear == doctest::Approx(k.fNear));
            CHECK(spCamera->GetViewFrustum().m_fFar == doctest::Approx(k.fFar));
        }
        const NiFrustum kBefore = spCamera->GetViewFrustum();
        // The sphere reaches from -6 to -4, entirely behind the camera, so there is nothing to
        // fit. The refusal must leave the frustum from the last successful fit untouched.
        CHECK_FALSE(spCamera->FitNearFarToBound(NiBound(NiPoint3(-5, 0, 0), 1)));
        CHECK(spCamera->GetViewFrustum() == kBefore);

        NiFrustum kFrustum;
        // With near at its default of 1, a far of 21 makes the depth range 20 long, which keeps
        // the numbers below round.
        kFrustum.m_fFar = 21;
        spCamera->SetViewFrustum(kFrustum);
        NiPoint3 kMin, kMax;
        // Sideways, radius 1 at depth 10 is 0.1 at distance 1, and 0.1 / 0.5 = 0.2 on a screen
        // running from -1 to 1. Depth is linear from 0 to 1: the sphere spans 9 to 11, so (9 - 1)
        // / 20 = 0.4 and (11 - 1) / 20 = 0.5.
        spCamera->ComputeBoundScreenBox(NiPoint3(10, 0, 0), 1, kMin, kMax);
        CHECK(kMin.x == doctest::Approx(-0.2f));
        CHECK(kMax.x == doctest::Approx(0.2f));
        CHECK(kMin.y == doctest::Approx(-0.2f));
        CHECK(kMax.y == doctest::Approx(0.2f));
        CHECK(kMin.z == doctest::Approx(0.4f));
        CHECK(kMax.z == doctest::Approx(0.5f));
        // A sphere around the camera takes the whole screen.
        spCamera->ComputeBoundScreenBox(NiPoint3(0, 0, 0), 3, kMin, kMax);
        CHECK(kMin.x == -1.0f);
        CHECK(kMax.y == 1.0f);
        CHECK(kMin.z == 0.0f);
    }

    TEST_CASE("LookAtWorldPoint turns the camera and refuses a target at the camera or an up along the view")
    {
        NiPointer<NiCamera> spCamera = new NiCamera;
        const NiMatrix3 kBefore = spCamera->GetRotate();
        // A target at the camera's own position gives no direction, and in the next line the view
        // and up vectors are parallel, so no sideways axis can be derived. Both are refused before
        // the rotation is touched.
        CHECK_FALSE(spCamera->LookAtWorldPoint(NiPoint3(0, 0, 0), NiPoint3(0, 1, 0)));
        CHECK_FALSE(spCamera->LookAtWorldPoint(NiPoint3(0, 5, 0), NiPoint3(0, 1, 0)));
        CHECK(spCamera->GetRotate() == kBefore);

        REQUIRE(spCamera->LookAtWorldPoint(NiPoint3(0, 0, 10), NiPoint3(0, 1, 0)));
        // No Update stands between the turn and these reads, so the world vectors have to be
        // current as soon as LookAtWorldPoint returns.
        CHECK(spCamera->GetWorldDirection().z == doctest::Approx(1.0f));
        CHECK(spCamera->GetWorldUpVector().y == doctest::Approx(1.0f));
        float fX = 0, fY = 0;
        REQUIRE(spCamera->WorldPointToScreen(NiPoint3(0, 0, 10), fX, fY));
        CHECK(fX == doctest::Approx(0.5f));
        CHECK(fY == doctest::Approx(0.5f));
    }

    TEST_CASE("camera records: our writer's round trip, and a 4.0.0.2 record without screen textures")
    {
        StartEngine();
        NiPointer<NiNode> spRoot = new NiNode;
        NiNode* pkStage = new NiNode;
        pkStage->SetName("stage");
        spRoot->AttachChild(pkStage);
        NiCamera* pkCamera = new NiCamera;
        pkCamera->SetViewFrustum(DeepFrustum());
        NiFloatRect kPort;
        kPort.m_fRight = 0.5f;
        pkCamera->SetViewPort(kPort);
        pkCamera->SetLODAdjust(2.0f);
        // The camera's scene is its own sibling, so the saved record must carry a link to another
        // object in the same stream.
        pkCamera->SetScene(pkStage);
        spRoot->AttachChild(pkCamera);

        MemoryBinaryStream kIn(SaveToBytes(spRoot));
        NiStream kStream;
        REQUIRE(kStream.Load(&kIn));
        NiNode* pkLoaded = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        REQUIRE(pkLoaded);
        CHECK(pkLoaded->EqualTo(spRoot));
        NiCamera* pkLoadedCamera = NiDynamicCast<NiCamera>(pkLoaded->GetAt(1));
        REQUIRE(pkLoadedCamera);
        // The link has to lead to the loaded stage, child 0 of the loaded root, and not to the
        // original one.
        CHECK(pkLoadedCamera->GetScene() == pkLoaded->GetAt(0));
        CHECK(pkLoadedCamera->GetViewPort().m_fRight == 0.5f);
        // Changing one camera value must make the roots unequal. This shows that EqualTo compares
        // down into the children, so the equality found above covers the camera too.
        pkLoadedCamera->SetLODAdjust(3.0f);
        CHECK_FALSE(pkLoaded->EqualTo(spRoot));

        const unsigned int uiV = 0x04000002;
        RecordBytes k;
        k.Header(uiV, 1).Str("NiCamera").AVObject(uiV, 0);
        // The order is left, right, top, bottom, near, far, then four viewport values and last the
        // LOD adjustment of 1.5.
        for (float f : {-0.25f, 0.25f, 0.5f, -0.5f, 2.0f, 50.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.5f})
            k.F32(f);
        // Link -1 stands for no scene, and a single zero count ends the camera's record. The next
        // line belongs to the end of the stream: one root, object 0. A loader expecting a screen
        // texture count in this version would take that 1 for it.
        k.I32(-1).U32(0);
        k.U32(1).I32(0);
        MemoryBinaryStream kOld(k.m_kBytes);
        NiStream kOldStream;
        REQUIRE(kOldStream.Load(&kOld));
        NiCamera* pkOld = NiDynamicCast<NiCamera>(kOldStream.GetObjectAt(0));
        REQUIRE(pkOld);
        CHECK(pkOld->GetViewFrustum().m_fFar == 50.0f);
        CHECK(pkOld->GetLODAdjust() == 1.5f);
        CHECK(pkOld->GetScreenTextures().GetSize() == 0);
        CHECK(pkOld->GetScene() == nullptr);

        std::vector<std::string> kLines = DescribeToStrings(*pkOld);
        // The description lists near and far first, unlike the record, so a mixed-up reading order
        // would show here.
        CHECK(std::find(kLines.begin(), kLines.end(),
                        "m_kFrustum = (N=2,F=50,L=-0.25,R=0.25,T=0.5,B=-0.5)") != kLines.end());
    }

    TEST_CASE("a cluster whose comparisons form a cycle is still ordered completely, each object once")
    {
        // A lies wholly before B in depth, B is nearer than C and C nearer than A by their spheres.
        NiPointer<TestGeometry> spA = new TestGeometry("A", NiPoint3(10, 0, 0), 1);
        NiPointer<TestGeometry> spB = new TestGeometry("B", NiPoint3(2, 0, 0), 1);
        NiPointer<TestGeometry> spC = new TestGeometry("C", NiPoint3(5, 0, 0), 1);
        NiDrawOrderEntry akEntries[3];
        // The depth ranges deliberately contradict the spheres. A and B don't overlap in depth, so
        // depth decides and A comes first although its sphere is farther. B and C overlap, as do C
        // and A, so the distances 2, 5 and 10 decide: B before C, C before A.
        const float afDepth[3][2] = {{0.0f, 0.1f}, {0.2f, 0.3f}, {0.0f, 0.3f}};
        TestGeometry* apkGeometry[3] = {spA, spB, spC};
        NiDrawOrderEntry* apkOrder[3];
        for (int i = 0; i < 3; ++i)
        {
            // Fills the world bound that the comparisons read.
            apkGeometry[i]->Update(0.0f);
            akEntries[i].m_pkGeometry = apkGeometry[i];
            // All boxes cover the same screen area, so no pair can be passed over as not
            // overlapping.
            akEntries[i].m_kBox.m_kMin = NiPoint3(-0.5f, -0.5f, afDepth[i][0]);
            akEntries[i].m_kBox.m_kMax = NiPoint3(0.5f, 0.5f, afDepth[i][1]);
            apkOrder[i] = &akEntries[i];
        }
        const NiPoint3 kEye(0, 0, 0);
        // These three checks prove that the cycle really exists (-1 means the first one is nearer)
        // before the graph is asked to cope with it.
        REQUIRE(CompareDrawOrder(akEntries[0].m_kBox, spA->GetWorldBound(), akEntries[1].m_kBox,
                                 spB->GetWorldBound(), kEye) == -1);
        REQUIRE(CompareDrawOrder(akEntries[1].m_kBox, spB->GetWorldBound(), akEntries[2].m_kBox,
                                 spC->GetWorldBound(), kEye) == -1);
        REQUIRE(CompareDrawOrder(akEntries[2].m_kBox, spC->GetWorldBound(), akEntries[0].m_kBox,
                                 spA->GetWorldBound(), kEye) == -1);

        NiDrawOrderGraph kGraph(2); // grows to the cluster
        // True reports that a cycle had to be broken. Which object then comes first isn't fixed,
        // so only completeness is checked. The pointers lead into one array, so sorting them
        // restores the index order.
        CHECK(kGraph.Order(apkOrder, 3, kEye));
        std::vector<NiDrawOrderEntry*> kSorted(apkOrder, apkOrder + 3);
        std::sort(kSorted.begin(), kSorted.end());
        CHECK(kSorted == std::vector<NiDrawOrderEntry*>{&akEntries[0], &akEntries[1], &akEntries[2]});

        // Without a cycle the same graph answers false and puts the nearest first.
        akEntries[2].m_kBox.m_kMin.z = 0.4f;
        akEntries[2].m_kBox.m_kMax.z = 0.5f;
        // C now lies at 0.4 to 0.5, so all three ranges are apart and depth alone decides. The
        // input is reversed, so leaving it as it was would fail.
        NiDrawOrderEntry* apkPlain[3] = {&akEntries[2], &akEntries[1], &akEntries[0]};
        CHECK_FALSE(kGraph.Order(apkPlain, 3, kEye));
        CHECK(apkPlain[0] == &akEntries[0]);
        CHECK(apkPlain[1] == &akEntries[1]);
        CHECK(apkPlain[2] == &akEntries[2]);
    }
}
