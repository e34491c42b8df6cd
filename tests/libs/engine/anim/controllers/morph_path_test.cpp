// Morph and path controllers: blends of relative and absolute targets, the old record without
// the update flag, targets that are not geometry, fewer target vertices than the shape; path
// segments, arc-length steps, frames and banking, and a clone's banking.
#include "tests/libs/engine/anim/figure_support.h"

#include "libs/engine/anim/controllers/NiGeomMorpherController.h"
#include "libs/engine/anim/controllers/NiPathController.h"
#include "libs/engine/anim/data/NiMorphData.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/math/NiMath.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace
{

// Tests the morph and path controllers on small shapes and curves, mostly by calling them directly
// instead of updating a scene. MakeShape fills its vertices with (9, 9, 9), a value no blend here
// produces, so a vertex that was not written shows up. MakeMorph supplies two targets with zero
// weights, which separates relative from absolute blending. For morphs, AnimateTarget marks a
// blend as due and DrawShape carries it out. For paths, a time curve gives a fraction, FindSegment
// turns it into a segment, and ComputeRotation builds the frame there. A last test compares the
// engine's arc tangent with reference values.
NiTriShape* MakeShape(unsigned short usVertices)
{
    NiPoint3* pkVerts = new NiPoint3[usVertices];
    for (unsigned short i = 0; i < usVertices; ++i)
        pkVerts[i] = NiPoint3(9, 9, 9);
    return new NiTriShape(new NiTriShapeData(usVertices, pkVerts, nullptr, nullptr, nullptr, 0, nullptr));
}

// Two targets of uiVerts vertices: target 0 at (1,2,3) and target 1 at (10,0,0), weights 0.
NiMorphData* MakeMorph(bool bRelative, unsigned int uiVerts)
{
    NiMorphData* pkData = new NiMorphData;
    pkData->SetTargets(2, uiVerts);
    pkData->SetRelativeTargets(bRelative);
    for (unsigned int k = 0; k < uiVerts; ++k)
    {
        pkData->GetTarget(0)->m_pkVertices[k] = NiPoint3(1, 2, 3);
        pkData->GetTarget(1)->m_pkVertices[k] = NiPoint3(10, 0, 0);
    }
    // The single key at time 0 gives a range of no length, so every later time clamps to 0.
    for (unsigned int i = 0; i < 2; ++i)
        pkData->GetTarget(i)->m_kWeights.Replace(NiAnimationKey::FLOATKEY, MakeFloatKeys({{0.0f, 0.0f}}), 1,
                                                 NiAnimationKey::KEY_LINEAR);
    return pkData;
}

} // namespace

TEST_CASE(
    "morph controller: relative and absolute blends at weight 0, fewer target vertices, one blend per time")
{
    StartAnimation();
    struct Case
    {
        bool bRelative;
        unsigned int uiTargetVerts;
        NiPoint3 kFirst;
    };
    // At zero weights a relative blend leaves target 0 in full, (1, 2, 3), while an absolute one
    // sums 0 * (1, 2, 3) + 0 * (10, 0, 0) = (0, 0, 0). The last case has one target vertex fewer
    // than the shape.
    for (const Case& kCase : {Case{true, 3, NiPoint3(1, 2, 3)}, Case{false, 3, NiPoint3(0, 0, 0)},
                              Case{true, 2, NiPoint3(1, 2, 3)}})
    {
        CAPTURE(kCase.bRelative);
        CAPTURE(kCase.uiTargetVerts);
        NiPointer<NiTriShape> spShape = MakeShape(3);
        NiPointer<NiGeomMorpherController> spMorph =
            new NiGeomMorpherController(MakeMorph(kCase.bRelative, kCase.uiTargetVerts));
        spMorph->AttachToTarget(spShape);
        spMorph->AnimateTarget(0.0f);
        // Animating only marks the blend; the vertices change when the shape is drawn, which also
        // clears the mark.
        CHECK(spMorph->IsBlendDue());
        DrawShape(spShape);
        CHECK(spShape->GetVertices()[0] == kCase.kFirst);
        // A shape vertex no target has is left at zero, never read past the targets.
        CHECK(spShape->GetVertices()[2] == (kCase.uiTargetVerts == 3 ? kCase.kFirst : NiPoint3(0, 0, 0)));
        CHECK_FALSE(spMorph->IsBlendDue());
        // The same key time again must not ask for a second blend.
        spMorph->AnimateTarget(0.0f);
        CHECK_FALSE(spMorph->IsBlendDue());
        spMorph->AnimateTarget(0.5f); // clamped to the same key time
        CHECK_FALSE(spMorph->IsBlendDue());
    }

    NiPointer<NiNode> spNode = MakeNode("NotAShape");
    NiPointer<NiGeomMorpherController> spMorph = new NiGeomMorpherController(MakeMorph(true, 3));
    spMorph->AttachToTarget(spNode);
    // The controller turns down a target that is not geometry, and neither side may keep a link to
    // the other.
    CHECK(spMorph->GetTarget() == nullptr);
    CHECK(spNode->GetFirstController() == nullptr);
}

TEST_CASE("morph controller: the record with and without the update flag, and the bound over every target")
{
    StartAnimation();
    for (const char* pcVersion : {"4.2.2.0", "4.0.0.1"})
    {
        CAPTURE(pcVersion);
        NiPointer<NiTriShape> spShape = MakeShape(3);
        NiPointer<NiGeomMorpherController> spMorph = new NiGeomMorpherController(MakeMorph(true, 3));
        // Set to true so that a flag lost on the way shows: the older record has to load as false.
        spMorph->SetAlwaysUpdate(true);
        spMorph->AttachToTarget(spShape);
        const NiBound& kBound = spShape->GetModelData()->GetBound();
        // Attaching must have grown the bound already; nothing has been animated or drawn at this
        // point.
        for (const NiPoint3& kPoint : {NiPoint3(1, 2, 3), NiPoint3(10, 0, 0)})
            CHECK((kPoint - kBound.GetCenter()).Length() <= kBound.GetRadius() + 1e-4f);
        const bool bNew = strcmp(pcVersion, "4.2.2.0") == 0;
        // The controller alone (no target), so that only its own record depends on the version.
        NiPointer<NiGeomMorpherController> spAlone = new NiGeomMorpherController(spMorph->GetMorphData());
        spAlone->SetAlwaysUpdate(true);
        std::vector<unsigned char> kBytes = SaveObjects({spAlone.operator NiGeomMorpherController*()});
        if (!bNew)
        {
            // The older record has no flag byte: drop the one our writer put after the data link.
            kBytes = WithVersion(kBytes, NiStream::PackVersion(pcVersion));
            // The search leaves out the array's closing zero, and the first match is taken as the
            // start of the record.
            const char acName[] = "NiGeomMorpherController";
            auto it = std::search(kBytes.begin(), kBytes.end(), acName, acName + sizeof(acName) - 1);
            REQUIRE(it != kBytes.end());
            // name, then next link 4, flags 2, four floats 16, target 4, data link 4: the flag.
            const size_t uiFlag =
                static_cast<size_t>(it - kBytes.begin()) + sizeof(acName) - 1 + 4 + 2 + 16 + 4 + 4;
            // The flag is one byte, 4 + 2 + 16 + 4 + 4 = 30 bytes past the end of the name. Left
            // in place, it would be a surplus byte that a reader of the older layout does not
            // expect.
            kBytes.erase(kBytes.begin() + static_cast<long>(uiFlag));
        }
        std::vector<NiPointer<NiObject>> kLoaded;
        REQUIRE(LoadObjects(kBytes, kLoaded));
        NiGeomMorpherController* pkLoaded =
            NiDynamicCast<NiGeomMorpherController>(static_cast<NiObject*>(kLoaded[0]));
        REQUIRE(pkLoaded);
        CHECK(pkLoaded->GetAlwaysUpdate() == bNew);
        // Equality is asked only of the newer record, as the older one comes back with another
        // flag value.
        if (bNew)
            CHECK(pkLoaded->EqualTo(spAlone));
    }
}

TEST_CASE("path controller: segments by percent, wrap of a negative percent, ends on the end keys")
{
    StartAnimation();
    NiPointer<NiPathController> spPath = new NiPathController(
        MakePosData({{0.0f, NiPoint3(0, 0, 0)}, {0.5f, NiPoint3(1, 0, 0)}, {1.0f, NiPoint3(1, 1, 0)}}),
        MakeFloatData({{0.0f, 0.0f}}));
    struct Case
    {
        float fPercent;
        unsigned int i;
        float u;
    };
    // A fraction of -0.25 wraps to 0.75, which lies in segment 1 at (0.75 - 0.5) / 0.5 = 0.5. A
    // fraction of 1.0 must stay at the end of the last segment and not wrap to 0, and 0.5 on the
    // middle key belongs to the segment that starts there.
    for (const Case& kCase : {Case{-0.25f, 1, 0.5f}, Case{0.0f, 0, 0.0f}, Case{1.0f, 1, 1.0f},
                              Case{0.25f, 0, 0.5f}, Case{0.5f, 1, 0.0f}})
    {
        CAPTURE(kCase.fPercent);
        // The starting values 9 and -1 match no expected result, so an output left unset fails the
        // checks.
        unsigned int i = 9, j = 9;
        float u = -1.0f;
        spPath->FindSegment(kCase.fPercent, i, j, u);
        CHECK(i == kCase.i);
        CHECK(j == kCase.i + 1);
        CHECK(Near(u, kCase.u));
    }
}

TEST_CASE("path controller: constant velocity takes equal arc steps on unevenly keyed paths")
{
    StartAnimation();
    NiPointer<NiNode> spNode = MakeNode("Ball");
    // Three keys along x, the first segment a ninth of the path.
    NiPointer<NiPathController> spPath = new NiPathController(
        MakePosData({{0.0f, NiPoint3(0, 0, 0)}, {0.5f, NiPoint3(1, 0, 0)}, {1.0f, NiPoint3(9, 0, 0)}}),
        MakeFloatData({{0.0f, 0.0f}, {1.0f, 1.0f}}));
    // Without this flag the fraction would be spread by key time: at 0.25 the ball would be
    // halfway along the first segment, at x = 0.5, and not at a quarter of the length, 2.25.
    spPath->SetFlagBit(NiPathController::CONSTANT_VELOCITY, true);
    spPath->SetKeyTimeRange(0.0f, 1.0f);
    spPath->AttachToTarget(spNode);
    for (int k = 0; k <= 4; ++k)
    {
        CAPTURE(k);
        spPath->AnimateTarget(0.25f * static_cast<float>(k));
        CHECK(Near(spNode->GetTranslate().x, 2.25f * static_cast<float>(k), 1e-3f));
    }
    CHECK(Near(spPath->GetTotalLength(), 9.0f, 1e-4f));
}

TEST_CASE("path controller: a straight path along z has no side axes; banking and a clone's banking")
{
    StartAnimation();
    NiPointer<NiPathController> spStraight = new NiPathController(
        MakePosData({{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(0, 0, 5)}}), MakeFloatData({{0.0f, 0.0f}}));
    const NiMatrix3 kRot = spStraight->ComputeRotation(0, 1, 0.5f);
    // Column 0 is the direction of travel. With travel along z the other two columns are expected
    // to be zero, so this matrix is not a full rotation.
    CHECK(Near(kRot.GetCol(0), NiPoint3(0, 0, 1)));
    CHECK(kRot.GetCol(1) == NiPoint3(0, 0, 0));
    CHECK(kRot.GetCol(2) == NiPoint3(0, 0, 0));

    // A bend: tangent keys make a curve whose curvature reaches the maximum somewhere.
    NiPosData* pkBend = new NiPosData;
    NiTangentPosKey* pkKeys = new NiTangentPosKey[3]{
        NiTangentPosKey(0.0f, NiPoint3(0, 0, 0), NiPoint3(4, 0, 0), NiPoint3(4, 0, 0)),
        NiTangentPosKey(0.5f, NiPoint3(4, 4, 0), NiPoint3(0, 4, 0), NiPoint3(0, 4, 0)),
        NiTangentPosKey(1.0f, NiPoint3(0, 8, 0), NiPoint3(-4, 0, 0), NiPoint3(-4, 0, 0))};
    // Fills in the values that the curve evaluation derives from the tangents, so it has to run on
    // the keys before they are handed over.
    NiAnimationKey::GetFillDerived(NiAnimationKey::POSKEY, NiAnimationKey::KEY_TANGENT)(pkKeys, 3);
    pkBend->ReplaceKeys(pkKeys, 3, NiAnimationKey::KEY_TANGENT);
    NiPointer<NiPathController> spBank = new NiPathController(pkBend, MakeFloatData({{0.0f, 0.0f}}));
    // Needed before banking, because the bank angle is scaled by the curvature relative to this
    // maximum; the REQUIRE makes sure that it is not zero.
    spBank->ComputeMaxCurvature();
    REQUIRE(spBank->GetMaxCurvature() > 0.0f);
    spBank->SetFlagBit(NiPathController::BANK, true);
    spBank->SetMaxBankAngle(0.5f);
    NiPointer<NiPathController> spCopy = static_cast<NiPathController*>(spBank->CopyForClone());
    // The copy must carry the maximum over, as nothing here computes it again for the copy.
    CHECK(spCopy->GetMaxCurvature() == spBank->GetMaxCurvature());
    // At the start of the first segment the curvature is below the maximum: a partial bank,
    // the same on the copy.
    const NiMatrix3 kA = spBank->ComputeRotation(0, 1, 0.0f);
    const NiMatrix3 kB = spCopy->ComputeRotation(0, 1, 0.0f);
    CHECK(kA == kB);
    spBank->SetFlagBit(NiPathController::BANK, false);
    const NiMatrix3 kFlat = spBank->ComputeRotation(0, 1, 0.0f);
    // Shows that the banked frame really was tilted; without this check, two frames that both
    // ignored the bank would also compare equal.
    CHECK_FALSE(kA == kFlat);
}

TEST_CASE("engine arc tangent: reference values and symmetry")
{
    const struct
    {
        float fX;
        double dAtan;
    } aCases[] = {{0.0f, 0.0},
                  {0.25f, 0.24497866312686414},
                  {0.5f, 0.46364760900080611},
                  {1.0f, 0.78539816339744831},
                  {2.0f, 1.1071487177940904},
                  {100.0f, 1.5607966601082315},
                  {-3.0f, -1.2490457723982544}};
    // The comparison is exact: the engine's result must equal the reference rounded to float, with
    // no tolerance. The -3 case covers the odd symmetry and 100 the approach to a quarter turn.
    for (const auto& kCase : aCases)
    {
        CAPTURE(kCase.fX);
        CHECK(NiATan(kCase.fX) == static_cast<float>(kCase.dAtan));
    }
}
