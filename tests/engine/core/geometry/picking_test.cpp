// Ray picks against triangle geometry: a table of rays (hits on front and back faces, misses
// beside the triangles and along their plane, hits on a shared and an outer edge) reporting
// triangle, point and normal in world coordinates, interpolated values, bounds-only picks and
// picks through a node.
#include "tests/engine/core/geometry/shape_test_support.h"

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/geometry/OBBRoot.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/ScenePicker.h"

#include <doctest/doctest.h>

#include <vector>

namespace
{

// The unit square (0 1 2) (2 1 3) in the model plane z = 0, facing +z; vertex colours and
// texture coordinates (i & 1, i >> 1), smooth normals leaning towards +x.
NiTriShape* MakeSquare()
{
    NiColorA* pkColors = new NiColorA[4];
    NiPoint2* pkUV = new NiPoint2[4];
    NiPoint3* pkNormals = new NiPoint3[4];
    for (int i = 0; i < 4; ++i)
    {
        pkColors[i] = NiColorA(0.25f * i, 0.5f, 1.0f, 1.0f);
        pkUV[i] = NiPoint2(float(i & 1), float(i >> 1));
        pkNormals[i] = NiPoint3(i & 1 ? 1.0f : 0.0f, 0.0f, 1.0f);
    }
    return new NiTriShape(4, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), pkNormals, pkColors, pkUV,
                          2, Indices({0, 1, 2, 2, 1, 3}));
}

// The square placed at (10, 0, 0), scaled by 2 and turned a quarter about x: model (x, y, z)
// lies at world (10 + 2x, -2z, 2y), so the face looks along world -y.
NiTriShape* MakePlacedSquare()
{
    NiTriShape* pkShape = MakeSquare();
    NiMatrix3 kRotate;
    kRotate.SetColumns(NiPoint3(1, 0, 0), NiPoint3(0, 0, 1), NiPoint3(0, -1, 0));
    pkShape->SetRotate(kRotate);
    pkShape->SetTranslate(NiPoint3(10, 0, 0));
    pkShape->SetScale(2.0f);
    pkShape->SetPropagationMode(NiAVObject::PROPAGATE_USE_TRIANGLES);
    pkShape->Update(0.0f);
    return pkShape;
}

void AskTriangles(ScenePicker& kPicker)
{
    kPicker.m_iIntersectionKind = 1;
    kPicker.m_bReturnNormal = true;
}

} // namespace

TEST_SUITE("picking")
{
    TEST_CASE("ray picks report triangle, point, distance and normal in world coordinates")
    {
        StartEngine();
        NiPointer<NiTriShape> spSquare = MakePlacedSquare();
        struct Ray
        {
            const char* pcName;
            NiPoint3 kOrigin, kDir;
            bool bFrontOnly;
            bool bStopAtFirst;
            unsigned int uiHits;
            unsigned short usTriangle;
            NiPoint3 kPoint;
            float fDistance;
        };
        const NiPoint3 kUp(0, 1, 0), kDown(0, -1, 0);
        const Ray akRays[] = {
            {"front face", {10.5f, -5, 0.5f}, kUp, false, false, 1, 0, {10.5f, 0, 0.5f}, 5},
            {"front face, front only", {10.5f, -5, 0.5f}, kUp, true, false, 1, 0, {10.5f, 0, 0.5f}, 5},
            {"back face", {11.5f, 5, 1.5f}, kDown, false, false, 1, 1, {11.5f, 0, 1.5f}, 5},
            {"back face, front only", {11.5f, 5, 1.5f}, kDown, true, false, 0, 0, {}, 0},
            {"long direction keeps t in its units",
             {10.5f, -5, 0.5f},
             kUp * 2.0f,
             false,
             false,
             1,
             0,
             {10.5f, 0, 0.5f},
             2.5f},
            {"beside the triangles, inside the bound", {11, -5, -0.2f}, kUp, false, false, 0, 0, {}, 0},
            {"along the plane", {9.5f, 0, 0.5f}, NiPoint3(1, 0, 0), false, false, 0, 0, {}, 0},
            {"pointing away", {10.5f, -5, 0.5f}, kDown, false, false, 0, 0, {}, 0},
            {"shared edge: both triangles", {11, -5, 1}, kUp, false, false, 2, 0, {11, 0, 1}, 5},
            {"shared edge, stop at the first hit", {11, -5, 1}, kUp, false, true, 1, 0, {11, 0, 1}, 5},
            {"outer edge", {11, -5, 0}, kUp, false, false, 1, 0, {11, 0, 0}, 5},
        };
        for (const Ray& kRay : akRays)
        {
            CAPTURE(kRay.pcName);
            ScenePicker kPicker;
            AskTriangles(kPicker);
            kPicker.m_bFrontOnly = kRay.bFrontOnly;
            kPicker.m_iFirstSetting = kPicker.m_iSecondSetting = kRay.bStopAtFirst ? 1 : 0;
            const bool bFound = spSquare->FindRayIntersections(kRay.kOrigin, kRay.kDir, kPicker);
            CHECK(bFound == (kRay.uiHits != 0));
            REQUIRE(kPicker.GetResultCount() == kRay.uiHits);
            if (!kRay.uiHits)
                continue;
            const ScenePickResult* pkHit = kPicker.GetResultAt(0);
            CHECK(kPicker.GetLastResult() == kPicker.GetResultAt(kRay.uiHits - 1));
            CHECK(pkHit->m_spObject == spSquare);
            CHECK(pkHit->m_usTriangle == kRay.usTriangle);
            CHECK(pkHit->m_kIntersection.x == doctest::Approx(kRay.kPoint.x));
            CHECK(pkHit->m_kIntersection.y == doctest::Approx(kRay.kPoint.y));
            CHECK(pkHit->m_kIntersection.z == doctest::Approx(kRay.kPoint.z));
            CHECK(pkHit->m_fDistance == doctest::Approx(kRay.fDistance));
            // The face normal turned to the world: the model's +z looks along world -y.
            CHECK(pkHit->m_kNormal.x == doctest::Approx(0.0f));
            CHECK(pkHit->m_kNormal.y == doctest::Approx(-1.0f));
            CHECK(pkHit->m_kNormal.z == doctest::Approx(0.0f));
            // Values not asked for keep their defaults.
            CHECK(pkHit->m_kColor == NiColorA(1, 1, 1, 1));
            CHECK(pkHit->m_kTexture == NiPoint2(0, 0));
        }

        // Triangle 1 is (2 1 3): its corners are reported in that order.
        ScenePicker kPicker;
        AskTriangles(kPicker);
        REQUIRE(spSquare->FindRayIntersections(NiPoint3(11.5f, -5, 1.5f), kUp, kPicker));
        const unsigned short* pusCorners = kPicker.GetLastResult()->m_ausVertex;
        CHECK(std::vector<unsigned short>(pusCorners, pusCorners + 3) ==
              std::vector<unsigned short>{2, 1, 3});
    }

    TEST_CASE("picks interpolate texture coordinates, colours and smooth normals, in model or world space")
    {
        StartEngine();
        NiPointer<NiTriShape> spSquare = MakePlacedSquare();
        ScenePicker kPicker;
        AskTriangles(kPicker);
        kPicker.m_bReturnTexture = kPicker.m_bReturnColor = kPicker.m_bSmoothNormal = true;
        // Model point (0.25, 0.25): weights 0.5, 0.25, 0.25 on vertices 0, 1, 2.
        REQUIRE(spSquare->FindRayIntersections(NiPoint3(10.5f, -5, 0.5f), NiPoint3(0, 1, 0), kPicker));
        const ScenePickResult* pkHit = kPicker.GetLastResult();
        CHECK(pkHit->m_kTexture.x == doctest::Approx(0.25f));
        CHECK(pkHit->m_kTexture.y == doctest::Approx(0.25f));
        CHECK(pkHit->m_kColor.r == doctest::Approx(0.1875f));
        CHECK(pkHit->m_kColor.g == doctest::Approx(0.5f));
        // Smooth: (0.25, 0, 1) made unit, then turned to the world.
        const float fLength = NiPoint3(0.25f, 0, 1).Length();
        CHECK(pkHit->m_kNormal.x == doctest::Approx(0.25f / fLength));
        CHECK(pkHit->m_kNormal.y == doctest::Approx(-1.0f / fLength));

        // In model coordinates the point is half as far from the origin, t the same.
        ScenePicker kModel;
        AskTriangles(kModel);
        kModel.m_iCoordinateKind = 0;
        REQUIRE(spSquare->FindRayIntersections(NiPoint3(10.5f, -5, 0.5f), NiPoint3(0, 1, 0), kModel));
        CHECK(kModel.GetLastResult()->m_kIntersection.x == doctest::Approx(0.25f));
        CHECK(kModel.GetLastResult()->m_kIntersection.y == doctest::Approx(0.25f));
        CHECK(kModel.GetLastResult()->m_kIntersection.z == doctest::Approx(0.0f));
        CHECK(kModel.GetLastResult()->m_kNormal.z == doctest::Approx(1.0f));
        CHECK(kModel.GetLastResult()->m_fDistance == doctest::Approx(5.0f));
    }

    TEST_CASE("picks through a node: bounds only, culled objects skipped, first hit, strips")
    {
        StartEngine();
        NiPointer<NiNode> spRoot = new NiNode;
        NiTriShape* pkSquare = MakePlacedSquare();
        NiTriShape* pkBehind = MakePlacedSquare();
        pkBehind->SetTranslate(NiPoint3(10, 3, 0));
        NiTriStrips* pkStrips =
            new NiTriStrips(4, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), nullptr, nullptr,
                            nullptr, 2, 1, Indices({4}), Indices({0, 1, 2, 3}));
        pkStrips->SetTranslate(NiPoint3(0, 0, 50));
        pkStrips->SetPropagationMode(NiAVObject::PROPAGATE_USE_TRIANGLES);
        spRoot->AttachChild(pkSquare);
        spRoot->AttachChild(pkBehind);
        spRoot->AttachChild(pkStrips);
        spRoot->Update(0.0f);

        ScenePicker kPicker;
        kPicker.m_spRoot = spRoot;
        AskTriangles(kPicker);
        REQUIRE(kPicker.PickObjects(NiPoint3(10.5f, -5, 0.5f), NiPoint3(0, 1, 0)));
        REQUIRE(kPicker.GetResultCount() == 2);
        CHECK(kPicker.GetResultAt(0)->m_spObject == pkSquare);
        CHECK(kPicker.GetResultAt(1)->m_spObject == pkBehind);
        CHECK(kPicker.GetResultAt(1)->m_fDistance == doctest::Approx(8.0f));

        // Stopping at the first hit leaves the second object unasked.
        kPicker.ClearResults();
        kPicker.m_iFirstSetting = kPicker.m_iSecondSetting = 1;
        REQUIRE(kPicker.PickObjects(NiPoint3(10.5f, -5, 0.5f), NiPoint3(0, 1, 0)));
        CHECK(kPicker.GetResultCount() == 1);

        // App-culled objects are skipped while the picker observes culling.
        kPicker.ClearResults();
        kPicker.m_iFirstSetting = kPicker.m_iSecondSetting = 0;
        pkSquare->SetAppCulled(true);
        REQUIRE(kPicker.PickObjects(NiPoint3(10.5f, -5, 0.5f), NiPoint3(0, 1, 0)));
        CHECK(kPicker.GetResultCount() == 1);
        CHECK(kPicker.GetResultAt(0)->m_spObject == pkBehind);
        pkSquare->SetAppCulled(false);

        // Strips: the second triangle (2 1 3 after the swap) is found by its own index.
        kPicker.ClearResults();
        REQUIRE(kPicker.PickObjects(NiPoint3(0.75f, 0.75f, 60), NiPoint3(0, 0, -1)));
        REQUIRE(kPicker.GetResultCount() == 1);
        CHECK(kPicker.GetLastResult()->m_usTriangle == 1);
        CHECK(kPicker.GetLastResult()->m_kIntersection.z == doctest::Approx(50.0f));
        CHECK(kPicker.GetLastResult()->m_kNormal.z == doctest::Approx(1.0f));

        // Bounds only: one record per geometry whose sphere the ray meets, colour cleared; a
        // node asked to collect objects answers with itself.
        ScenePicker kBounds;
        kBounds.m_spRoot = spRoot;
        REQUIRE(kBounds.PickObjects(NiPoint3(11, -5, 1), NiPoint3(0, 1, 0)));
        CHECK(kBounds.GetResultCount() == 2);
        CHECK(kBounds.GetResultAt(0)->m_kColor == NiColorA(0, 0, 0, 0));
        kBounds.ClearResults();
        kBounds.m_iFirstSetting = 1;
        REQUIRE(kBounds.PickObjects(NiPoint3(11, -5, 1), NiPoint3(0, 1, 0)));
        REQUIRE(kBounds.GetResultCount() == 1);
        CHECK(kBounds.GetResultAt(0)->m_spObject == spRoot);
    }

    TEST_CASE("box trees: made on request, dropped with the data, revision raised by new transforms")
    {
        StartEngine();
        NiPointer<NiTriShape> spSquare = MakePlacedSquare();
        OBBRoot* pkRoot = spSquare->CreateOBBTree(1);
        REQUIRE(pkRoot);
        CHECK(spSquare->CreateOBBTree(1) == pkRoot);
        CHECK(spSquare->GetWorldVertices() != nullptr);
        CHECK(pkRoot->GetRevision() == 0);
        pkRoot->SetTransform(spSquare->GetWorldTransform());
        CHECK(pkRoot->GetRevision() == 1);
        pkRoot->SetTransform(spSquare->GetWorldTransform());
        CHECK(pkRoot->GetRevision() == 1);
        CHECK_FALSE(pkRoot->TestCollision(pkRoot, 0, 0));

        // A clone of a geometry with a tree gets its own.
        NiPointer<NiObject> spClone = spSquare->Clone();
        NiTriShape* pkClone = NiDynamicCast<NiTriShape>(spClone.Get());
        REQUIRE(pkClone);
        CHECK(pkClone->GetOBBRoot() != nullptr);
        CHECK(pkClone->GetOBBRoot() != pkRoot);

        NiPointer<NiTriShape> spOther = MakeSquare();
        spSquare->SetModelData(spOther->GetModelData());
        CHECK(spSquare->GetOBBRoot() == nullptr);
    }
}
