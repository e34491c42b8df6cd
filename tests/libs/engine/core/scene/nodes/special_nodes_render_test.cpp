// The special nodes through a camera render with the recording renderer: which children a
// switch, a frame animation, a level-of-detail node and a BSP node draw and in what order, how a
// billboard faces the camera in each mode, and how a sort-adjust node changes the accumulator.
#include "tests/libs/engine/core/render/recording_renderer.h"
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "libs/engine/core/scene/nodes/NiBSPNode.h"
#include "libs/engine/core/scene/nodes/NiBillboardNode.h"
#include "libs/engine/core/scene/nodes/NiFltAnimationNode.h"
#include "libs/engine/core/scene/nodes/NiLODNode.h"
#include "libs/engine/core/scene/nodes/NiSortAdjustNode.h"
#include "libs/engine/core/scene/nodes/NiSwitchNode.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace
{

// The camera sits at the origin looking along +x (its identity rotation).
struct NodeRenderFixture
{
    // Members are released in the reverse of their declaration, so the scene goes first, then the
    // camera, and the renderer last. Tests hang raw node pointers under spScene and leave their
    // release to this tree.
    NiPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    NiPointer<NiCamera> spCamera = new NiCamera;
    NiPointer<NiNode> spScene = new NiNode;

    // The nodes under test stand between about 3 and 100 units from the camera, well inside the
    // depth range of 1 to 1000. A shape missing from the log was therefore left out by its node,
    // not cut off by the near or far plane.
    NodeRenderFixture()
    {
        NiFrustum kFrustum;
        kFrustum.m_fNear = 1.0f;
        kFrustum.m_fFar = 1000.0f;
        spCamera->SetViewFrustum(kFrustum);
        spCamera->SetRenderer(spRenderer);
        spCamera->SetScene(spScene);
        // This is the outer accumulator that the sort-adjust cases compare against. Shapes without
        // alpha are not held back by it, so the BSP cases can read the node's own child order
        // straight from the log.
        spRenderer->SetAccumulator(new NiAlphaAccumulator);
    }
    // Unlinks the scene while both objects are still alive; otherwise the camera would still have
    // it set when spScene, the last member, is released first.
    ~NodeRenderFixture() { spCamera->SetScene(nullptr); }

    // The names drawn by one render at the time.
    Log Render(float fTime = 0.0f)
    {
        // World values must be current before drawing: a test's SetTranslate or SetRotate changes
        // local values, and Update carries them into the world. The log is cleared after both
        // updates, so it holds this one render and nothing from an earlier call.
        spCamera->Update(0.0f);
        spScene->Update(fTime);
        spRenderer->Clear();
        spCamera->Render();
        Log kDraws;
        // rfind with position 0 can match at the start only, which makes it a prefix test. The
        // prefix has 13 characters including its space, so substr(13) turns "DrawTriShape near"
        // into "near".
        for (const std::string& k : spRenderer->m_kLog)
            if (k.rfind("DrawTriShape ", 0) == 0)
                kDraws.push_back(k.substr(13));
        return kDraws;
    }
};

// Makes a shape with radius 0.5 at fX. With bAlpha the accumulator holds it back for sorting;
// without it the shape is drawn as soon as it is reached, as the wall in the sort-adjust cases
// shows. The caller attaches the result, or stores it in a smart pointer.
TestGeometry* Geometry(const char* pcName, float fX = 0.0f, bool bAlpha = false)
{
    TestGeometry* pkGeometry = new TestGeometry(pcName, NiPoint3(fX, 0, 0), 0.5f);
    if (bAlpha)
        pkGeometry->SetAlphaFlags(0x00ED);
    return pkGeometry;
}

void CheckPoint(const NiPoint3& kActual, const NiPoint3& kExpected)
{
    // Approx scales its tolerance by one plus the larger magnitude, so an expected 0 still allows
    // an error of about 1e-5. A purely relative tolerance would reject the rounding left over in
    // rotated axes.
    CHECK(kActual.x == doctest::Approx(kExpected.x).epsilon(1e-5));
    CHECK(kActual.y == doctest::Approx(kExpected.y).epsilon(1e-5));
    CHECK(kActual.z == doctest::Approx(kExpected.z).epsilon(1e-5));
}

} // namespace

TEST_SUITE("special nodes")
{
    TEST_CASE("a switch draws its active child only; an index outside the slots draws nothing")
    {
        StartEngine();
        NodeRenderFixture k;
        NiSwitchNode* pkSwitch = new NiSwitchNode;
        pkSwitch->SetTranslate(NiPoint3(5, 0, 0));
        pkSwitch->AttachChild(Geometry("a"));
        pkSwitch->AttachChild(Geometry("b"));
        pkSwitch->AttachChild(Geometry("c"));
        k.spScene->AttachChild(pkSwitch);

        // A new switch has no active child until SetIndex is called, even though three are
        // attached.
        CHECK(k.Render() == Log{});
        pkSwitch->SetIndex(1);
        CHECK(k.Render() == Log{"b"});
        // Three children fill slots 0 to 2, so 3 is the first index past the end, 1000 is far past
        // it and -7 lies below the first slot. SetIndex accepts them at run time, while the loader
        // refuses such an index in a scene file.
        for (int iIndex : {3, 1000, -7})
        {
            CAPTURE(iIndex);
            pkSwitch->SetIndex(iIndex);
            CHECK(k.Render() == Log{});
        }

        // All children updated as by a plain node once the flag is cleared; still one drawn.
        pkSwitch->SetUpdateOnlyActive(false);
        // Also shows that the bad index -7 left no lasting effect: a valid index draws again.
        pkSwitch->SetIndex(2);
        CHECK(k.Render() == Log{"c"});

        // Detaching the active last child moves the index to the last of those left.
        NiPointer<NiAVObject> spC = pkSwitch->DetachChildAt(2);
        // With "c" gone the slots are 0 and 1, so index 2 would point past the end and drops to 1.
        // The returned smart pointer keeps the detached child alive for the rest of the test.
        CHECK(pkSwitch->GetIndex() == 1);
        CHECK(k.Render() == Log{"b"});
        // The same rule by pointer instead of by slot: removing the child at index 1 leaves one
        // slot, and the index becomes 0.
        NiPointer<NiAVObject> spB = pkSwitch->DetachChild(pkSwitch->GetAt(1));
        CHECK(pkSwitch->GetIndex() == 0);
        CHECK(k.Render() == Log{"a"});
    }

    TEST_CASE("a child activated after the last update catches up with the saved time when drawn")
    {
        StartEngine();
        NodeRenderFixture k;
        NiSwitchNode* pkSwitch = new NiSwitchNode;
        TestGeometry* pkA = Geometry("a");
        TestGeometry* pkB = Geometry("b");
        pkSwitch->AttachChild(pkA);
        pkSwitch->AttachChild(pkB);
        pkSwitch->SetIndex(0);
        k.spScene->AttachChild(pkSwitch);

        pkSwitch->SetTranslate(NiPoint3(6, 0, 0));
        // One update with child 0 active. It brings "a" to x = 6 and stamps it with the switch's
        // update count, while "b" keeps its old world position and a stamp of 0.
        k.spScene->Update(0.0f);
        CHECK(pkA->GetWorldTranslate() == NiPoint3(6, 0, 0));
        CHECK(pkB->GetWorldTranslate() == NiPoint3(0, 0, 0)); // inactive: not updated
        // The bound centre is that of the active child alone; counting "b", still at the origin,
        // would pull it away from x = 6.
        CHECK(pkSwitch->GetWorldBound().GetCenter() == NiPoint3(6, 0, 0));
        CHECK(pkSwitch->GetChildStamp(0) == pkSwitch->GetUpdateCount());
        CHECK(pkSwitch->GetChildStamp(1) == 0);

        pkSwitch->SetIndex(1);
        // The camera is called directly because the fixture's Render would update the scene first
        // and hide what is tested here. The switch has to notice during drawing that the stamp of
        // "b" is behind, and update it before it is drawn.
        k.spRenderer->Clear();
        k.spCamera->Render();
        CHECK(pkB->GetWorldTranslate() == NiPoint3(6, 0, 0));
        CHECK(pkSwitch->GetChildStamp(1) == pkSwitch->GetUpdateCount());
        // The catch-up update happens in the middle of a frame, so the log must still end with the
        // frame being closed.
        CHECK(k.spRenderer->m_kLog.back() == "EndFrameImpl");
        CHECK(std::find(k.spRenderer->m_kLog.begin(), k.spRenderer->m_kLog.end(), "DrawTriShape b") !=
              k.spRenderer->m_kLog.end());
    }

    TEST_CASE("a frame animation flips through its children over the period, with and without bounce")
    {
        StartEngine();
        NodeRenderFixture k;
        NiFltAnimationNode* pkFrames = new NiFltAnimationNode;
        pkFrames->SetTranslate(NiPoint3(5, 0, 0));
        pkFrames->AttachChild(Geometry("f0"));
        // Unlike a plain switch, which starts with no active child, this node selects the first
        // one as it is attached.
        CHECK(pkFrames->GetIndex() == 0); // the first child is shown at once
        pkFrames->AttachChild(Geometry("f1"));
        pkFrames->AttachChild(Geometry("f2"));
        pkFrames->AttachChild(Geometry("f3"));
        pkFrames->SetPeriod(2.0f);
        k.spScene->AttachChild(pkFrames);

        struct Case
        {
            float fTime;
            bool bBounce;
            const char* pcDrawn;
        };
        // With period 2 and four children, a frame lasts 0.5. Time 2.5 wraps to 0.5 and gives
        // frame 1; -0.5 wraps up to 1.5 and gives frame 3. With bounce the expected frames fit a
        // phase that runs up and back: 0.25 is 1/8 of the period, doubled to 1/4, times 4 gives
        // frame 1; 1.75 is 7/8, folded back to 1/4, again frame 1; 1.0 is the turning point and
        // stays on frame 3.
        const Case kCases[] = {{0.0f, false, "f0"},  {2.5f, false, "f1"}, {-0.5f, false, "f3"},
                               {1.99f, false, "f3"}, {1.75f, true, "f1"}, {1.0f, true, "f3"},
                               {0.25f, true, "f1"},  {4.0f, true, "f0"},  {-1.75f, true, "f1"}};
        for (const Case& kCase : kCases)
        {
            CAPTURE(kCase.fTime);
            CAPTURE(kCase.bBounce);
            pkFrames->SetBounce(kCase.bBounce);
            CHECK(k.Render(kCase.fTime) == Log{kCase.pcDrawn});
        }

        // A period that is not a positive number keeps the last frame.
        for (float fPeriod : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        {
            // The last table case left "f1" on show, so that is the frame to keep. A zero period
            // would divide by zero, and NaN fails every ordered comparison, so a test for "period
            // <= 0" alone would let it through.
            pkFrames->SetPeriod(fPeriod);
            CHECK(k.Render(0.25f) == Log{"f1"});
        }
        pkFrames->SetPeriod(2.0f);
        // An infinite time has no remainder within the period, so no frame can be derived from it
        // even though the period is valid again.
        CHECK(k.Render(std::numeric_limits<float>::infinity()) == Log{"f1"});
    }

    TEST_CASE("a level-of-detail node shows the highest child whose range holds the scaled distance")
    {
        StartEngine();
        NodeRenderFixture k;
        NiLODNode* pkLOD = new NiLODNode;
        pkLOD->AttachChild(Geometry("near"));
        pkLOD->AttachChild(Geometry("far"));
        pkLOD->SetRange(0, 0.0f, 10.0f);
        pkLOD->SetRange(1, 10.0f, 100.0f);
        k.spScene->AttachChild(pkLOD);

        struct Case
        {
            float fDistance;
            float fScale;
            float fLODAdjust;
            Log kDrawn;
        };
        // The tested value is distance times LOD adjust, against ranges multiplied by the node's
        // scale. At exactly 10 "far" is drawn, and at exactly 100 nothing is, so the far end is
        // outside the range. Distance 5 with adjust 2 counts as 10 and gives "far"; 60 counts as
        // 120 and gives nothing. At scale 2 the first range reaches to 20, so distance 15 is still
        // "near".
        const Case kCases[] = {
            {5.0f, 1.0f, 1.0f, {"near"}},  {10.0f, 1.0f, 1.0f, {"far"}}, {99.0f, 1.0f, 1.0f, {"far"}},
            {100.0f, 1.0f, 1.0f, {}},      {5.0f, 1.0f, 2.0f, {"far"}},  {60.0f, 1.0f, 2.0f, {}},
            {15.0f, 2.0f, 1.0f, {"near"}}, // ranges scale with the node
        };
        for (const Case& kCase : kCases)
        {
            CAPTURE(kCase.fDistance);
            CAPTURE(kCase.fLODAdjust);
            pkLOD->SetTranslate(NiPoint3(kCase.fDistance, 0, 0));
            pkLOD->SetScale(kCase.fScale);
            k.spCamera->SetLODAdjust(kCase.fLODAdjust);
            CHECK(k.Render() == Log{kCase.kDrawn});
        }

        // The centre is in the node's space: moved 50 along the node's x at scale 1.
        pkLOD->SetScale(1.0f);
        // The table leaves scale and adjust at its last values; both are reset so that only the
        // centre decides the next result.
        k.spCamera->SetLODAdjust(1.0f);
        pkLOD->SetTranslate(NiPoint3(5, 0, 0));
        // The distance is measured to the world centre, 5 + 50 = 55, which lies in the second
        // range. Measured to the node itself it would be 5 and give "near".
        pkLOD->SetCenter(NiPoint3(50, 0, 0));
        CHECK(k.Render() == Log{"far"});
        CheckPoint(pkLOD->GetWorldCenter(), NiPoint3(55, 0, 0));
    }

    TEST_CASE("level of detail with fewer ranges than children, or more, walks only the pairs")
    {
        StartEngine();
        NodeRenderFixture k;
        NiLODNode* pkLOD = new NiLODNode;
        pkLOD->SetTranslate(NiPoint3(50, 0, 0));
        pkLOD->AttachChild(Geometry("c0"));
        pkLOD->AttachChild(Geometry("c1"));
        pkLOD->AttachChild(Geometry("c2"));
        k.spScene->AttachChild(pkLOD);

        // The default single range {0, 0} holds nothing; children 1 and 2 have no range.
        REQUIRE(pkLOD->GetRangeCount() == 1);
        CHECK(k.Render() == Log{});
        // The node is 50 away, inside the new range, so the one child that has a range is drawn.
        pkLOD->SetRange(0, 0.0f, 1000.0f);
        CHECK(k.Render() == Log{"c0"});

        // Five ranges for three children: ranges 3 and 4 are never used (nor updated).
        pkLOD->SetRange(4, 0.0f, 1000.0f);
        // Ranges 0 and 2 now both hold the distance of 50, and the higher index wins. Range 1 was
        // never set and holds nothing.
        pkLOD->SetRange(2, 0.0f, 1000.0f);
        CHECK(k.Render() == Log{"c2"});
        // World ranges are kept squared: 1000 squared is 1000000. Range 4 was given the same far
        // value but has no child, so its world value remains 0.
        CHECK(pkLOD->GetRange(2).m_fWorldFarSqr == 1000000.0f);
        CHECK(pkLOD->GetRange(4).m_fWorldFarSqr == 0.0f);
        NiPointer<NiAVObject> spC2 = pkLOD->DetachChildAt(2);
        // Range 2 still holds the distance but lost its child, so the choice falls back to child
        // 0.
        CHECK(k.Render() == Log{"c0"});
    }

    TEST_CASE("a BSP node draws the child on the camera's side first")
    {
        StartEngine();
        struct Case
        {
            const char* pcName;
            NiPoint3 kNormal;
            float fConstant;
            float fNodeX;
            Log kDrawn;
        };
        // Child 0 ("plus") sits at node x + 7, child 1 ("minus") at node x + 3; the camera is at
        // the origin looking along +x.
        const Case kCases[] = {
            {"camera on the negative side", NiPoint3(1, 0, 0), 5.0f, 0.0f, {"minus", "plus"}},
            {"camera on the positive side", NiPoint3(-1, 0, 0), -5.0f, 0.0f, {"plus", "minus"}},
            {"plane moved with the node", NiPoint3(1, 0, 0), -1.0f, 3.0f, {"minus", "plus"}},
            {"on the plane, looking along the normal", NiPoint3(1, 0, 0), 0.0f, 0.0f, {"plus", "minus"}},
            {"on the plane, looking against the normal", NiPoint3(-1, 0, 0), 0.0f, 0.0f, {"minus", "plus"}},
            {"on the plane, looking along it", NiPoint3(0, 1, 0), 0.0f, 0.0f, {"plus", "minus"}},
        };
        for (const Case& kCase : kCases)
        {
            CAPTURE(kCase.pcName);
            NodeRenderFixture k;
            NiBSPNode* pkBSP = new NiBSPNode;
            pkBSP->SetTranslate(NiPoint3(kCase.fNodeX, 0, 0));
            pkBSP->SetModelPlane(NiPlane(kCase.kNormal, kCase.fConstant));
            pkBSP->AttachChild(Geometry("plus", 7.0f));
            pkBSP->AttachChild(Geometry("minus", 3.0f));
            k.spScene->AttachChild(pkBSP);
            CHECK(k.Render() == kCase.kDrawn);
        }

        // An empty side draws what exists.
        NodeRenderFixture k;
        NiBSPNode* pkBSP = new NiBSPNode;
        pkBSP->SetModelPlane(NiPlane(NiPoint3(1, 0, 0), 5.0f));
        // SetAt fills slot 1 and leaves slot 0 empty, so the traversal has to skip a null child.
        pkBSP->SetAt(1, Geometry("minus", 3.0f));
        k.spScene->AttachChild(pkBSP);
        CHECK(k.Render() == Log{"minus"});

        // A third child is held (never drawn), so its parent link stays true.
        NiPointer<TestGeometry> spExtra = Geometry("extra", 4.0f);
        pkBSP->AttachChild(spExtra);
        // The new child is appended in slot 2 and does not fill the empty slot 0, where it would
        // have been drawn as the "plus" side.
        CHECK(pkBSP->GetArrayCount() == 3);
        CHECK(spExtra->GetParent() == pkBSP);
        CHECK(k.Render() == Log{"minus"});
        CHECK(pkBSP->DetachChild(spExtra) == spExtra.Get());
    }

    TEST_CASE("billboards turn their children to the camera in each mode")
    {
        StartEngine();
        // A camera at (0, -2, 3) turned about z: its axes are the columns of its rotation.
        NiMatrix3 kCameraRotation;
        kCameraRotation.MakeZRotation(0.3f);
        const NiPoint3 kD = kCameraRotation.GetCol(0);
        const NiPoint3 kU = kCameraRotation.GetCol(1);
        const NiPoint3 kK = kCameraRotation.GetCol(2);
        const NiPoint3 kCameraAt(0, -2, 3);
        // The node is 8 ahead of the camera and 0.5 off its axis. That offset makes the direction
        // back to the camera differ from the reversed view direction by about 3.6 degrees, so the
        // camera-facing and centre-facing modes cannot pass for each other.
        const NiPoint3 kNodeAt = kCameraAt + kD * 8.0f + kU * 0.5f;
        NiPoint3 kToCamera = kCameraAt - kNodeAt;
        kToCamera.Normalize();

        struct Case
        {
            NiBillboardNode::FaceMode eMode;
            NiPoint3 kFacing; // the world rotation's third column
        };
        const Case kCases[] = {{NiBillboardNode::ALWAYS_FACE_CAMERA, -kD},
                               {NiBillboardNode::RIGID_FACE_CAMERA, -kD},
                               {NiBillboardNode::ALWAYS_FACE_CENTER, kToCamera},
                               {NiBillboardNode::RIGID_FACE_CENTER, kToCamera},
                               {NiBillboardNode::ROTATE_ABOUT_UP, NiPoint3(0, 0, 1)}};
        for (const Case& kCase : kCases)
        {
            CAPTURE(static_cast<int>(kCase.eMode));
            NodeRenderFixture k;
            k.spCamera->SetRotate(kCameraRotation);
            k.spCamera->SetTranslate(kCameraAt);
            NiBillboardNode* pkBillboard = new NiBillboardNode;
            pkBillboard->SetMode(kCase.eMode);
            pkBillboard->SetTranslate(kNodeAt);
            TestGeometry* pkSprite = Geometry("sprite");
            pkBillboard->AttachChild(pkSprite);
            k.spScene->AttachChild(pkBillboard);

            CHECK(k.Render() == Log{"sprite"});
            // The child drawn took the turned rotation.
            const NiMatrix3& kTurned = pkSprite->GetWorldRotate();
            // The rotation is settled during drawing, after the scene's update, so the child must
            // be updated again below it. It has no rotation of its own and must match exactly.
            CHECK(kTurned == pkBillboard->GetWorldRotate());
            CheckPoint(kTurned.GetCol(2), kCase.kFacing);
            // One matching column does not rule out a mirrored matrix; a determinant of +1 does.
            CHECK(kTurned.Determinant() == doctest::Approx(1.0f).epsilon(1e-5));
            // This mode fixes the roll as well: columns 0 and 1 are the camera's own third and
            // second axes. For the other camera-facing modes the table checks the facing column
            // alone.
            if (kCase.eMode == NiBillboardNode::RIGID_FACE_CAMERA)
            {
                CheckPoint(kTurned.GetCol(0), kK);
                CheckPoint(kTurned.GetCol(1), kU);
            }
            if (kCase.eMode == NiBillboardNode::ROTATE_ABOUT_UP)
            {
                // The y axis points away from the camera in the ground plane.
                NiPoint3 kAway(-kToCamera.x, -kToCamera.y, 0.0f);
                // A matrix column has unit length, so the flattened direction must be normalised
                // before the two can be compared.
                kAway.Normalize();
                CheckPoint(kTurned.GetCol(1), kAway);
            }
        }
    }

    TEST_CASE("a billboard about its up axis with the camera straight above keeps its rotation")
    {
        StartEngine();
        NodeRenderFixture k;
        // Looking down -z from above the node.
        NiMatrix3 kDown;
        // The columns are the view direction, up and right, and the third is the cross product of
        // the first two, so this is a proper rotation. The view runs down -z onto the node 10
        // units below.
        kDown.SetColumns(NiPoint3(0, 0, -1), NiPoint3(1, 0, 0), NiPoint3(0, -1, 0));
        k.spCamera->SetRotate(kDown);
        k.spCamera->SetTranslate(NiPoint3(5, 0, 10));
        NiBillboardNode* pkBillboard = new NiBillboardNode;
        NiMatrix3 kTilt;
        kTilt.MakeZRotation(0.5f);
        pkBillboard->SetRotate(kTilt);
        pkBillboard->SetTranslate(NiPoint3(5, 0, 0));
        pkBillboard->AttachChild(Geometry("sprite"));
        k.spScene->AttachChild(pkBillboard);
        CHECK(k.Render() == Log{"sprite"});
        // The direction to the camera is (0, 0, 10), whose part in the ground plane is zero, so
        // there is no heading to turn to. The comparison is exact because the rotation must stay
        // untouched, not be rebuilt.
        CHECK(pkBillboard->GetWorldRotate() == kTilt);

        // The bound holds every turn: centred on the node, widened by the child's offset.
        pkBillboard->DetachChildAt(0);
        pkBillboard->AttachChild(Geometry("offset", 2.0f));
        // An update without a render is enough here, since the bound has to be ready before the
        // billboard is turned.
        k.spScene->Update(0.0f);
        CHECK(pkBillboard->GetWorldBound().GetCenter() == NiPoint3(5, 0, 0));
        // The child's offset of 2 plus its radius of 0.5. A bound around the child's present place
        // would be smaller and centred at x = 7, and could be culled wrongly once the child swings
        // round.
        CHECK(pkBillboard->GetWorldBound().GetRadius() == doctest::Approx(2.5f));
    }

    TEST_CASE("a sort-adjust node draws its subtree sorted, at once or with its own accumulator")
    {
        StartEngine();
        struct Case
        {
            const char* pcName;
            unsigned int uiMode;
            bool bOwnAccumulator;
            Log kDrawn;
        };
        // The node holds two transparent children (near first); an opaque wall follows it.
        const Case kCases[] = {
            {"the renderer's accumulator", NiSortAdjustNode::SORTING_INHERIT, false, {"wall", "far", "near"}},
            {"an unknown mode", 7, true, {"wall", "far", "near"}},
            {"no accumulator", NiSortAdjustNode::SORTING_OFF, true, {"near", "far", "wall"}},
            {"its own accumulator", NiSortAdjustNode::SORTING_SUBSORT, true, {"far", "near", "wall"}},
            {"its own mode without one", NiSortAdjustNode::SORTING_SUBSORT, false, {"near", "far", "wall"}},
        };
        for (const Case& kCase : kCases)
        {
            CAPTURE(kCase.pcName);
            NodeRenderFixture k;
            NiSortAdjustNode* pkSort = new NiSortAdjustNode;
            pkSort->SetSortingMode(kCase.uiMode);
            if (kCase.bOwnAccumulator)
                pkSort->SetAccumulator(new NiAlphaAccumulator);
            pkSort->AttachChild(Geometry("near", 3.0f, true));
            pkSort->AttachChild(Geometry("far", 8.0f, true));
            k.spScene->AttachChild(pkSort);
            k.spScene->AttachChild(Geometry("wall", 5.0f));

            NiAccumulator* pkOuter = k.spRenderer->GetAccumulator();
            CHECK(k.Render() == kCase.kDrawn);
            // The node swaps the renderer's accumulator during its subtree and must put the outer
            // one back, or the shapes after it would go to the wrong accumulator.
            CHECK(k.spRenderer->GetAccumulator() == pkOuter);
            // Once the frame is over, the node's accumulator must not hold on to the camera, which
            // may be gone before the node is.
            if (pkSort->GetAccumulator())
                CHECK(pkSort->GetAccumulator()->GetCamera() == nullptr);
        }
    }
}
