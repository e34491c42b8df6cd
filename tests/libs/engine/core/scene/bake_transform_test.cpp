// Baking a transform into the model data of a subtree: world positions and normals of a
// whole tree when a node's own transform is moved into its children, the geometry's two
// spaces (own and parent's) with active vertices, normals and bound, and the BSP node's plane.
#include "tests/libs/engine/core/geometry/shape_test_support.h"

#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriShapeDynamicData.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/scene/ScenePicker.h"
#include "libs/engine/core/scene/nodes/NiBSPNode.h"

#include <doctest/doctest.h>

#include <vector>

namespace
{

const NiMatrix3 kIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);

// A turn about the axis (for M x v products).
NiMatrix3 Rotation(float fAngle, float x, float y, float z)
{
    NiMatrix3 kRotate;
    kRotate.MakeRotation(fAngle, x, y, z);
    return kRotate;
}

void CheckNear(const NiPoint3& kActual, const NiPoint3& kExpected)
{
    CHECK(kActual.x == doctest::Approx(kExpected.x).epsilon(1e-4));
    CHECK(kActual.y == doctest::Approx(kExpected.y).epsilon(1e-4));
    CHECK(kActual.z == doctest::Approx(kExpected.z).epsilon(1e-4));
}

NiPoint3 Unit(const NiPoint3& kPoint)
{
    return kPoint * (1.0f / kPoint.Length());
}

// One slanted triangle with distinct normals.
NiTriShape* MakeTriangle()
{
    return new NiTriShape(3, Points({{0, 0, 0}, {1, 0, 0.5f}, {0, 2, 0}}),
                          Points({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}), nullptr, nullptr, 1, Indices({0, 1, 2}));
}

struct WorldData
{
    std::vector<NiPoint3> kPoints;
    std::vector<NiPoint3> kNormals; // unit directions
};

WorldData WorldOf(NiGeometry& kGeometry)
{
    WorldData kData;
    const NiTransform& kWorld = kGeometry.GetWorldTransform();
    const unsigned short usCount = kGeometry.GetModelData()->GetVertexCount();
    for (unsigned short i = 0; i < usCount; ++i)
    {
        kData.kPoints.push_back(kWorld * kGeometry.GetVertices()[i]);
        kData.kNormals.push_back(Unit(kWorld.m_Rotate * kGeometry.GetNormals()[i]));
    }
    return kData;
}

} // namespace

TEST_SUITE("scene graph")
{
    TEST_CASE("a node's own transform baked into its subtree keeps every world position and normal")
    {
        StartEngine();
        // root (turned, moved, scaled by 2) -> inner node (turned, moved, scaled by 0.5) -> shape,
        // and a second shape straight under the root.
        NiPointer<NiNode> spRoot = new NiNode;
        spRoot->SetRotate(Rotation(0.7f, 0, 0, 1));
        spRoot->SetTranslate(NiPoint3(5, -2, 1));
        spRoot->SetScale(2.0f);
        NiNode* pkInner = new NiNode;
        pkInner->SetRotate(Rotation(1.1f, 1, 0, 0));
        pkInner->SetTranslate(NiPoint3(0, 3, 0));
        pkInner->SetScale(0.5f);
        NiTriShape* pkDeep = MakeTriangle();
        pkDeep->SetRotate(Rotation(-0.4f, 0, 1, 0));
        pkDeep->SetTranslate(NiPoint3(1, 1, 1));
        NiTriShape* pkNear = MakeTriangle();
        pkNear->SetTranslate(NiPoint3(-1, 0, 2));
        pkNear->SetScale(3.0f);
        pkInner->AttachChild(pkDeep);
        spRoot->AttachChild(pkInner);
        spRoot->AttachChild(pkNear);
        spRoot->Update(0.0f);
        const WorldData kDeepBefore = WorldOf(*pkDeep);
        const WorldData kNearBefore = WorldOf(*pkNear);
        const NiTransform kInnerLocal = pkInner->GetLocalTransform();
        const NiTransform kDeepLocal = pkDeep->GetLocalTransform();
        const NiTransform kNearLocal = pkNear->GetLocalTransform();

        // The root's rotation with its scale, and its translation, in its own space; then the
        // root becomes the identity.
        spRoot->BakeTransform(spRoot->GetRotate() * spRoot->GetScale(), spRoot->GetTranslate(), false);
        CHECK(spRoot->GetScale() == 2.0f);
        spRoot->SetRotate(kIdentity);
        spRoot->SetTranslate(NiPoint3(0, 0, 0));
        spRoot->SetScale(1.0f);
        spRoot->Update(0.0f);

        // Local transforms below the root are untouched; the world stays where it was.
        CHECK(pkInner->GetLocalTransform() == kInnerLocal);
        CHECK(pkDeep->GetLocalTransform() == kDeepLocal);
        CHECK(pkNear->GetLocalTransform() == kNearLocal);
        const WorldData kDeepAfter = WorldOf(*pkDeep);
        const WorldData kNearAfter = WorldOf(*pkNear);
        for (size_t i = 0; i < 3; ++i)
        {
            CAPTURE(i);
            CheckNear(kDeepAfter.kPoints[i], kDeepBefore.kPoints[i]);
            CheckNear(kNearAfter.kPoints[i], kNearBefore.kPoints[i]);
            CheckNear(kDeepAfter.kNormals[i], kDeepBefore.kNormals[i]);
            CheckNear(kNearAfter.kNormals[i], kNearBefore.kNormals[i]);
        }
        // The bounds were recomputed from the moved data: they hold the same world points.
        for (NiTriShape* pkShape : {pkDeep, pkNear})
        {
            const NiBound& kBound = pkShape->GetWorldBound();
            for (const NiPoint3& kPoint : WorldOf(*pkShape).kPoints)
                CHECK((kPoint - kBound.GetCenter()).Length() <= kBound.GetRadius() * 1.0001f);
        }
    }

    TEST_CASE("a geometry bakes in its own or its parent's space: positions, normals, bound, active vertices")
    {
        StartEngine();
        // Stretching x by 2 turns the normal (1, 1, 0) into (0.5, 1, 0): the inverse transpose,
        // not renormalised.
        const NiMatrix3 kStretch(2, 0, 0, 0, 1, 0, 0, 0, 1);
        struct BakeCase
        {
            const char* pcName;
            NiMatrix3 kRotate;
            NiPoint3 kTranslate;
            bool bRelative;
            NiTransform kLocal;
            NiPoint3 kPoint, kNormal; // what vertex 1, (1, 0, 0) with normal (1, 1, 0), becomes
        };
        const NiTransform kPlain;
        NiTransform kScaled;
        kScaled.m_Translate = NiPoint3(7, 0, 0);
        kScaled.m_fScale = 2.0f;
        NiTransform kTurned;
        kTurned.m_Rotate = NiMatrix3(0, -1, 0, 1, 0, 0, 0, 0, 1); // model x lies along parent y
        kTurned.m_Translate = NiPoint3(0, 0, 3);
        NiTransform kFlat;
        kFlat.m_fScale = 0.0f;
        const BakeCase aCases[] = {
            {"own space", kStretch, NiPoint3(0, 0, 4), false, kScaled, {2, 0, 4}, {0.5f, 1, 0}},
            // Local scale 2 halves the translation applied to the positions; the local
            // translation drops out under an identity rotation.
            {"parent's space, scaled", kIdentity, NiPoint3(4, 0, 0), true, kScaled, {3, 0, 0}, {1, 1, 0}},
            // A stretch of the parent's y is a stretch of the model's x here; the translation is
            // brought into the model's axes.
            {"parent's space, turned",
             NiMatrix3(1, 0, 0, 0, 2, 0, 0, 0, 1),
             NiPoint3(0, 6, 0),
             true,
             kTurned,
             {8, 0, 0},
             {0.5f, 1, 0}},
            // A flattening matrix has no inverse: the positions move, the normals stay.
            {"own space, singular",
             NiMatrix3(2, 0, 0, 0, 1, 0, 0, 0, 0),
             NiPoint3(0, 0, 0),
             false,
             kPlain,
             {2, 0, 0},
             {1, 1, 0}},
            {"parent's space, zero scale: nothing",
             kStretch,
             NiPoint3(1, 1, 1),
             true,
             kFlat,
             {1, 0, 0},
             {1, 1, 0}},
        };
        for (const BakeCase& kCase : aCases)
        {
            INFO(kCase.pcName);
            // Three vertices of which two are in use.
            NiTriShapeDynamicData* pkData = new NiTriShapeDynamicData;
            pkData->ReplaceArrays(3, Points({{0, 0, 0}, {1, 0, 0}, {50, 50, 50}}),
                                  Points({{0, 0, 1}, {1, 1, 0}, {0, 0, 1}}), nullptr, nullptr);
            pkData->SetActiveVertexCount(2);
            NiPointer<NiTriShape> spShape = new NiTriShape(pkData);
            spShape->SetRotate(kCase.kLocal.m_Rotate);
            spShape->SetTranslate(kCase.kLocal.m_Translate);
            spShape->SetScale(kCase.kLocal.m_fScale);

            spShape->BakeTransform(kCase.kRotate, kCase.kTranslate, kCase.bRelative);
            CHECK(spShape->GetLocalTransform() == kCase.kLocal);
            CheckNear(spShape->GetVertices()[1], kCase.kPoint);
            CheckNear(spShape->GetNormals()[1], kCase.kNormal);
            // Past the active vertices nothing moves, and the bound holds the active ones only.
            CHECK(spShape->GetVertices()[2] == NiPoint3(50, 50, 50));
            CHECK(spShape->GetNormals()[2] == NiPoint3(0, 0, 1));
            if (kCase.kLocal.m_fScale == 0.0f)
                continue; // the bound is still the one of all three
            const NiBound& kBound = pkData->GetBound();
            const NiPoint3 kHalfway = (spShape->GetVertices()[0] + spShape->GetVertices()[1]) * 0.5f;
            CheckNear(kBound.GetCenter(), kHalfway);
            CHECK(kBound.GetRadius() ==
                  doctest::Approx((spShape->GetVertices()[1] - kHalfway).Length()).epsilon(1e-4));
        }
    }

    TEST_CASE("baking drops a box tree fitted to the old positions; picks find the moved triangle")
    {
        StartEngine();
        NiPointer<NiTriShape> spShape = MakeTriangle();
        spShape->SetPropagationMode(NiAVObject::PROPAGATE_USE_OBBS);
        spShape->Update(0.0f);
        REQUIRE(spShape->CreateOBBTree(1));
        spShape->BakeTransform(kIdentity, NiPoint3(0, 0, 10), false);
        CHECK(spShape->GetOBBRoot() == nullptr);
        spShape->Update(0.0f);

        ScenePicker kPicker;
        kPicker.m_iIntersectionKind = 1;
        kPicker.m_bAllowBoxTrees = true;
        REQUIRE(spShape->FindRayIntersections(NiPoint3(0.2f, 0.2f, 20), NiPoint3(0, 0, -1), kPicker));
        CHECK(kPicker.GetLastResult()->m_kIntersection.z == doctest::Approx(10.1f));
    }

    TEST_CASE("a BSP node's plane moves with its children")
    {
        StartEngine();
        const NiMatrix3 kQuarterTurn(1, 0, 0, 0, 0, -1, 0, 1, 0);
        struct PlaneCase
        {
            const char* pcName;
            NiMatrix3 kRotate;
            NiPoint3 kTranslate;
            bool bRelative;
            NiPlane kPlane;
        };
        const PlaneCase aCases[] = {
            // The quarter turn takes +z to -y: the plane becomes -y = 1, then y = 2 after the move.
            {"own space", kQuarterTurn, NiPoint3(0, 3, 0), false, NiPlane(NiPoint3(0, -1, 0), -2)},
            // In the parent's space the plane lies at z = 3 and turns to y = -3; the node is only
            // moved along z, so that is -y = 3 in its own space too.
            {"parent's space", kQuarterTurn, NiPoint3(0, 0, 0), true, NiPlane(NiPoint3(0, -1, 0), 3)},
            // Stretching z by 2 halves the normal (inverse transpose): z / 2 = 1 still holds at z = 2.
            {"stretch", NiMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 2), NiPoint3(0, 0, 0), false,
             NiPlane(NiPoint3(0, 0, 0.5f), 1)},
        };
        for (const PlaneCase& kCase : aCases)
        {
            INFO(kCase.pcName);
            // The plane z = 1 between a child above and one below.
            NiPointer<NiBSPNode> spBSP = new NiBSPNode;
            spBSP->SetModelPlane(NiPlane(NiPoint3(0, 0, 1), 1.0f));
            spBSP->SetTranslate(NiPoint3(0, 0, 2));
            NiTriShape* pkAbove = MakeTriangle();
            pkAbove->SetTranslate(NiPoint3(0, 0, 3));
            NiTriShape* pkBelow = MakeTriangle();
            pkBelow->SetTranslate(NiPoint3(0, 0, -3));
            spBSP->AttachChild(pkAbove);
            spBSP->AttachChild(pkBelow);
            const NiPoint3 kAboveBefore = pkAbove->GetVertices()[0];
            spBSP->BakeTransform(kCase.kRotate, kCase.kTranslate, kCase.bRelative);
            CheckNear(spBSP->GetModelPlane().GetNormal(), kCase.kPlane.GetNormal());
            CHECK(spBSP->GetModelPlane().GetConstant() ==
                  doctest::Approx(kCase.kPlane.GetConstant()).epsilon(1e-4));
            CHECK(spBSP->GetTranslate() == NiPoint3(0, 0, 2));
            // The children moved with the plane: each stays on its side.
            CHECK(pkAbove->GetVertices()[0] != kAboveBefore);
            spBSP->Update(0.0f);
            const NiPlane& kWorldPlane = spBSP->GetWorldPlane();
            CHECK(kWorldPlane.Distance(pkAbove->GetWorldTransform() * pkAbove->GetVertices()[0]) > 0.0f);
            CHECK(kWorldPlane.Distance(pkBelow->GetWorldTransform() * pkBelow->GetVertices()[0]) < 0.0f);
        }
    }
}
