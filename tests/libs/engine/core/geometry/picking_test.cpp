// Ray picks against triangle geometry: a table of rays (hits on front and back faces, misses
// beside the triangles and along their plane, hits on a shared and an outer edge) reporting
// triangle, point and normal in world coordinates, interpolated values, bounds-only picks and
// picks through a node.
#include "tests/libs/engine/core/geometry/shape_test_support.h"

#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriStrips.h"
#include "libs/engine/core/collision/OBBTree.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/scene/ScenePicker.h"
#include "libs/engine/core/scene/nodes/NiCollisionSwitch.h"
#include "libs/engine/core/scene/nodes/NiSwitchNode.h"

#include <doctest/doctest.h>

#include <algorithm>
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
        // Red is a quarter of the vertex number while the other channels are constant, so an
        // interpolated red tells how the corners were weighted.
        pkColors[i] = NiColorA(0.25f * i, 0.5f, 1.0f, 1.0f);
        pkUV[i] = NiPoint2(float(i & 1), float(i >> 1));
        // Vertices 1 and 3 get (1, 0, 1), which is longer than a unit vector, so a smooth pick has
        // to normalise its blend.
        pkNormals[i] = NiPoint3(i & 1 ? 1.0f : 0.0f, 0.0f, 1.0f);
    }
    // Both triangles run counter-clockwise seen from +z, so they face the same way, and they share
    // the edge between vertices 1 and 2.
    return new NiTriShape(4, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), pkNormals, pkColors, pkUV,
                          2, Indices({0, 1, 2, 2, 1, 3}));
}

// The square placed at (10, 0, 0), scaled by 2 and turned a quarter about x: model (x, y, z)
// lies at world (10 + 2x, -2z, 2y), so the face looks along world -y.
NiTriShape* MakePlacedSquare()
{
    NiTriShape* pkShape = MakeSquare();
    NiMatrix3 kRotate;
    // The columns are where the model axes end up: x stays x, y becomes world z, and z becomes
    // world -y. With scale and translation, model (0.25, 0.25, 0) lands at world (10.5, 0, 0.5),
    // the point many rays below aim at.
    kRotate.SetColumns(NiPoint3(1, 0, 0), NiPoint3(0, 0, 1), NiPoint3(0, -1, 0));
    pkShape->SetRotate(kRotate);
    pkShape->SetTranslate(NiPoint3(10, 0, 0));
    pkShape->SetScale(2.0f);
    // Lets picks go down to the triangles of this shape instead of ending at its bound.
    pkShape->SetPropagationMode(NiAVObject::PROPAGATE_USE_TRIANGLES);
    // The setters above change local values only. Picking works in world space, so a shape that is
    // moved later needs another Update before it is picked.
    pkShape->Update(0.0f);
    return pkShape;
}

void AskTriangles(ScenePicker& kPicker)
{
    // A picker left at its default kind reports bounds only, which the bounds checks further down
    // rely on.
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
            // Describes the first record only; for a ray with two hits the second is covered by
            // the count. Rows without hits leave this and the fields after it at zero.
            unsigned short usTriangle;
            NiPoint3 kPoint;
            // Measured in lengths of kDir, not in world units. The same 5 units of travel give 5
            // for a unit direction and 2.5 for one of length 2.
            float fDistance;
        };
        // The square lies in the world plane y = 0 and looks along -y, so a ray going up from y =
        // -5 meets its front and one going down from y = 5 meets its back.
        const NiPoint3 kUp(0, 1, 0), kDown(0, -1, 0);
        // The square covers x 10 to 12 and z 0 to 2, and its diagonal runs where (x - 10) + z = 2.
        // Point (10.5, 0.5) sums to 1 and lies in triangle 0, (11.5, 1.5) sums to 3 and lies in
        // triangle 1, and (11, 1) is on the diagonal and belongs to both. At z = -0.2 a ray passes
        // 1.2 from the centre (11, 0, 1), within the radius of about 1.41 but outside the
        // triangles.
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
            // A new picker for each ray keeps the records and settings of one row out of the next.
            ScenePicker kPicker;
            AskTriangles(kPicker);
            kPicker.m_bFrontOnly = kRay.bFrontOnly;
            // Stopping at the first hit takes both settings; the first one alone has a different
            // effect, shown in the bounds picks of the node test.
            kPicker.m_iFirstSetting = kPicker.m_iSecondSetting = kRay.bStopAtFirst ? 1 : 0;
            const bool bFound = spSquare->FindRayIntersections(kRay.kOrigin, kRay.kDir, kPicker);
            CHECK(bFound == (kRay.uiHits != 0));
            // Ends the case on a wrong count, so the reads by index below stay within the results.
            REQUIRE(kPicker.GetResultCount() == kRay.uiHits);
            if (!kRay.uiHits)
                continue;
            const ScenePickResult* pkHit = kPicker.GetResultAt(0);
            CHECK(kPicker.GetLastResult() == kPicker.GetResultAt(kRay.uiHits - 1));
            CHECK(pkHit->m_spObject == spSquare);
            // On the shared edge triangle 0 is expected in the first record, so a plain pick must
            // report triangles in the order of the index list.
            CHECK(pkHit->m_usTriangle == kRay.usTriangle);
            CHECK(pkHit->m_kIntersection.x == doctest::Approx(kRay.kPoint.x));
            CHECK(pkHit->m_kIntersection.y == doctest::Approx(kRay.kPoint.y));
            CHECK(pkHit->m_kIntersection.z == doctest::Approx(kRay.kPoint.z));
            CHECK(pkHit->m_fDistance == doctest::Approx(kRay.fDistance));
            // The face normal turned to the world: the model's +z looks along world -y.
            CHECK(pkHit->m_kNormal.x == doctest::Approx(0.0f));
            // The back face row expects this same normal: it belongs to the triangle and is not
            // turned towards the ray. It also has unit length despite the scale of 2.
            CHECK(pkHit->m_kNormal.y == doctest::Approx(-1.0f));
            CHECK(pkHit->m_kNormal.z == doctest::Approx(0.0f));
            // Values not asked for keep their defaults.
            CHECK(pkHit->m_kColor == NiColorA(1, 1, 1, 1));
            CHECK(pkHit->m_kTexture == NiPoint2(0, 0));
        }

        // Triangle 1 is (2 1 3): its corners are reported in that order.
        ScenePicker kPicker;
        AskTriangles(kPicker);
        // This point is model (0.75, 0.75), past the diagonal, so only triangle 1 can be hit.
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
        // Vertices 1 and 2 have texture coordinates (1, 0) and (0, 1); at a weight of 0.25 each
        // they add up to (0.25, 0.25), and vertex 0 adds nothing.
        CHECK(pkHit->m_kTexture.x == doctest::Approx(0.25f));
        CHECK(pkHit->m_kTexture.y == doctest::Approx(0.25f));
        // Red is 0.5 * 0 + 0.25 * 0.25 + 0.25 * 0.5 = 0.1875. Green is 0.5 at each vertex and must
        // come out unchanged.
        CHECK(pkHit->m_kColor.r == doctest::Approx(0.1875f));
        CHECK(pkHit->m_kColor.g == doctest::Approx(0.5f));
        // Smooth: (0.25, 0, 1) made unit, then turned to the world.
        const float fLength = NiPoint3(0.25f, 0, 1).Length();
        // The length is about 1.031. The x part is kept by the quarter turn, while the model's z
        // part of 1 becomes world -y, hence the minus sign in the next check.
        CHECK(pkHit->m_kNormal.x == doctest::Approx(0.25f / fLength));
        CHECK(pkHit->m_kNormal.y == doctest::Approx(-1.0f / fLength));

        // In model coordinates the point is half as far from the origin, t the same.
        ScenePicker kModel;
        AskTriangles(kModel);
        // Kind 0 asks for model coordinates; the picker above was left at its default and answered
        // in world coordinates. The ray itself is still given in world space.
        kModel.m_iCoordinateKind = 0;
        REQUIRE(spSquare->FindRayIntersections(NiPoint3(10.5f, -5, 0.5f), NiPoint3(0, 1, 0), kModel));
        CHECK(kModel.GetLastResult()->m_kIntersection.x == doctest::Approx(0.25f));
        CHECK(kModel.GetLastResult()->m_kIntersection.y == doctest::Approx(0.25f));
        CHECK(kModel.GetLastResult()->m_kIntersection.z == doctest::Approx(0.0f));
        // Smooth normals were not requested from this picker, so this is the plain face normal,
        // left in model space.
        CHECK(kModel.GetLastResult()->m_kNormal.z == doctest::Approx(1.0f));
        CHECK(kModel.GetLastResult()->m_fDistance == doctest::Approx(5.0f));
    }

    TEST_CASE("picks through a node: bounds only, culled objects skipped, first hit, strips")
    {
        StartEngine();
        NiPointer<NiNode> spRoot = new NiNode;
        NiTriShape* pkSquare = MakePlacedSquare();
        NiTriShape* pkBehind = MakePlacedSquare();
        // Replaces the translation set by the helper, so this copy lies 3 units further along the
        // rays used below. The change takes effect with the Update of the root.
        pkBehind->SetTranslate(NiPoint3(10, 3, 0));
        // One strip of four indices gives two triangles: (0 1 2) as it stands and (1 2 3), whose
        // first two corners are swapped to keep the facing. It is placed at z = 50, out of reach
        // of the rays aimed at the squares.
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
        // PickObjects starts its search at this node, unlike the direct calls on a single shape in
        // the cases above.
        kPicker.m_spRoot = spRoot;
        AskTriangles(kPicker);
        REQUIRE(kPicker.PickObjects(NiPoint3(10.5f, -5, 0.5f), NiPoint3(0, 1, 0)));
        REQUIRE(kPicker.GetResultCount() == 2);
        // Results follow the order of the children, which here is also the order of distance: 5 to
        // the first square and 5 + 3 = 8 to the one behind.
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
        // Both settings go back to 0. Otherwise a single result would only show that the pick
        // stopped early, not that the culled square was skipped.
        kPicker.m_iFirstSetting = kPicker.m_iSecondSetting = 0;
        pkSquare->SetAppCulled(true);
        REQUIRE(kPicker.PickObjects(NiPoint3(10.5f, -5, 0.5f), NiPoint3(0, 1, 0)));
        CHECK(kPicker.GetResultCount() == 1);
        CHECK(kPicker.GetResultAt(0)->m_spObject == pkBehind);
        // Undone so that the bounds picks at the end find both squares again.
        pkSquare->SetAppCulled(false);

        // Strips: the second triangle (2 1 3 after the swap) is found by its own index.
        kPicker.ClearResults();
        REQUIRE(kPicker.PickObjects(NiPoint3(0.75f, 0.75f, 60), NiPoint3(0, 0, -1)));
        REQUIRE(kPicker.GetResultCount() == 1);
        CHECK(kPicker.GetLastResult()->m_usTriangle == 1);
        CHECK(kPicker.GetLastResult()->m_kIntersection.z == doctest::Approx(50.0f));
        // Taken without the swap, corners 1, 2, 3 would run clockwise and give -z, so this check
        // confirms the facing as well as the hit.
        CHECK(kPicker.GetLastResult()->m_kNormal.z == doctest::Approx(1.0f));

        // Bounds only: one record per geometry whose sphere the ray meets, colour cleared; a
        // node asked to collect objects answers with itself.
        ScenePicker kBounds;
        kBounds.m_spRoot = spRoot;
        // The ray runs through the middle of both squares' spheres, while the strips, 50 units
        // away in z, are missed; that makes two records.
        REQUIRE(kBounds.PickObjects(NiPoint3(11, -5, 1), NiPoint3(0, 1, 0)));
        CHECK(kBounds.GetResultCount() == 2);
        CHECK(kBounds.GetResultAt(0)->m_kColor == NiColorA(0, 0, 0, 0));
        kBounds.ClearResults();
        // Only the first setting changes; the second stays at 0, so the single record below comes
        // from collecting the node and not from stopping early.
        kBounds.m_iFirstSetting = 1;
        REQUIRE(kBounds.PickObjects(NiPoint3(11, -5, 1), NiPoint3(0, 1, 0)));
        REQUIRE(kBounds.GetResultCount() == 1);
        CHECK(kBounds.GetResultAt(0)->m_spObject == spRoot);
    }

    TEST_CASE("box trees: picks through the tree give the plain picks' hits; the tree follows its data")
    {
        StartEngine();
        NiPointer<NiTriShape> spSquare = MakePlacedSquare();
        struct PickOptions
        {
            bool bFrontOnly;
            bool bStopAtFirst;
            int iCoords;
            bool bExtras; // texture coordinates, colours and smooth normals
        };
        // The records sorted by triangle.
        auto Pick = [&](const NiPoint3& kOrigin, const NiPoint3& kDir, bool bTree,
                        const PickOptions& kOptions, bool& bFound)
        {
            // The propagation mode is the only thing that differs between a tree pick and a plain
            // one; box trees are allowed on the picker in both cases, so any difference in the
            // hits comes from the tree.
            spSquare->SetPropagationMode(bTree ? NiAVObject::PROPAGATE_USE_OBBS
                                               : NiAVObject::PROPAGATE_USE_TRIANGLES);
            ScenePicker kPicker;
            AskTriangles(kPicker);
            kPicker.m_bAllowBoxTrees = true;
            kPicker.m_bFrontOnly = kOptions.bFrontOnly;
            kPicker.m_iFirstSetting = kPicker.m_iSecondSetting = kOptions.bStopAtFirst ? 1 : 0;
            kPicker.m_iCoordinateKind = kOptions.iCoords;
            kPicker.m_bReturnTexture = kPicker.m_bReturnColor = kPicker.m_bSmoothNormal = kOptions.bExtras;
            bFound = spSquare->FindRayIntersections(kOrigin, kDir, kPicker);
            // The records are copied because the picker that owns them ends with this function.
            std::vector<ScenePickResult> kHits;
            for (unsigned int i = 0; i < kPicker.GetResultCount(); ++i)
                kHits.push_back(*kPicker.GetResultAt(i));
            // A tree may reach the triangles in another order than the index list, so sorting lets
            // the two result lists be compared entry by entry.
            std::sort(kHits.begin(), kHits.end(),
                      [](const ScenePickResult& a, const ScenePickResult& b)
                      { return a.m_usTriangle < b.m_usTriangle; });
            return kHits;
        };
        auto CheckSame = [](const ScenePickResult& kTree, const ScenePickResult& kPlain)
        {
            // Object, triangle and corners must match exactly, whereas positions, normals and
            // interpolated values may differ by rounding and are compared approximately.
            CHECK(kTree.m_spObject == kPlain.m_spObject);
            CHECK(kTree.m_usTriangle == kPlain.m_usTriangle);
            for (int c = 0; c < 3; ++c)
                CHECK(kTree.m_ausVertex[c] == kPlain.m_ausVertex[c]);
            CHECK(kTree.m_fDistance == doctest::Approx(kPlain.m_fDistance));
            const NiPoint3 akPoints[][2] = {{kTree.m_kIntersection, kPlain.m_kIntersection},
                                            {kTree.m_kNormal, kPlain.m_kNormal}};
            for (const auto& akPair : akPoints)
            {
                CHECK(akPair[0].x == doctest::Approx(akPair[1].x));
                CHECK(akPair[0].y == doctest::Approx(akPair[1].y));
                CHECK(akPair[0].z == doctest::Approx(akPair[1].z));
            }
            CHECK(kTree.m_kTexture.x == doctest::Approx(kPlain.m_kTexture.x));
            CHECK(kTree.m_kTexture.y == doctest::Approx(kPlain.m_kTexture.y));
            CHECK(kTree.m_kColor.r == doctest::Approx(kPlain.m_kColor.r));
            CHECK(kTree.m_kColor.g == doctest::Approx(kPlain.m_kColor.g));
            CHECK(kTree.m_kColor.b == doctest::Approx(kPlain.m_kColor.b));
            CHECK(kTree.m_kColor.a == doctest::Approx(kPlain.m_kColor.a));
        };
        struct Ray
        {
            const char* pcName;
            NiPoint3 kOrigin, kDir;
            bool bFrontOnly;
            bool bStopAtFirst;
            unsigned int uiHits;
        };
        const NiPoint3 kUp(0, 1, 0), kDown(0, -1, 0);
        // No points or distances are listed, since the plain pick is the reference. The first
        // slanted ray reaches the plane after t = 4 at (11, 0, 1.2), where 1 + 1.2 exceeds 2, so
        // it meets triangle 1. The second arrives at (10.8, 0, 1), where 0.8 + 1 stays below 2, so
        // it meets triangle 0.
        const Ray akRays[] = {
            {"front face", {10.5f, -5, 0.5f}, kUp, false, false, 1},
            {"back face", {11.5f, 5, 1.5f}, kDown, false, false, 1},
            {"back face, front only", {11.5f, 5, 1.5f}, kDown, true, false, 0},
            {"long direction", {10.5f, -5, 0.5f}, kUp * 2.0f, false, false, 1},
            {"beside the triangles", {11, -5, -0.2f}, kUp, false, false, 0},
            {"along the plane", {9.5f, 0, 0.5f}, NiPoint3(1, 0, 0), false, false, 0},
            {"pointing away", {10.5f, -5, 0.5f}, kDown, false, false, 0},
            {"shared edge: both triangles", {11, -5, 1}, kUp, false, false, 2},
            {"shared edge, stop at the first hit", {11, -5, 1}, kUp, false, true, 1},
            {"slanted", {10, -4, 0.2f}, NiPoint3(0.25f, 1, 0.25f), false, false, 1},
            {"slanted into the first triangle", {9.8f, -4, 0}, NiPoint3(0.25f, 1, 0.25f), false, false, 1},
        };
        for (const Ray& kRay : akRays)
        {
            INFO(kRay.pcName);
            // The low bit of the variant selects model (0) or world (1) coordinates and the next
            // bit turns the extra values on. Variant 2, for example, is model space with extras.
            for (int iVariant = 0; iVariant < 4; ++iVariant)
            {
                const PickOptions kOptions = {kRay.bFrontOnly, kRay.bStopAtFirst, iVariant & 1,
                                              (iVariant & 2) != 0};
                CAPTURE(kOptions.iCoords);
                CAPTURE(kOptions.bExtras);
                bool bPlainFound = false, bTreeFound = false;
                const std::vector<ScenePickResult> kPlain =
                    Pick(kRay.kOrigin, kRay.kDir, false, kOptions, bPlainFound);
                const std::vector<ScenePickResult> kTree =
                    Pick(kRay.kOrigin, kRay.kDir, true, kOptions, bTreeFound);
                // The plain result is checked against the table first; otherwise both ways could
                // miss together and still agree.
                CHECK(bPlainFound == (kRay.uiHits != 0));
                CHECK(bTreeFound == bPlainFound);
                REQUIRE(kPlain.size() == kRay.uiHits);
                REQUIRE(kTree.size() == kPlain.size());
                if (kRay.bStopAtFirst)
                    continue; // either triangle of the edge may come first
                for (size_t i = 0; i < kPlain.size(); ++i)
                    CheckSame(kTree[i], kPlain[i]);
            }
        }
        // Nothing above built the tree explicitly; it came into being through the picks in box
        // tree mode.
        OBBTree* pkTree = spSquare->GetOBBRoot();
        REQUIRE(pkTree);
        // Asking for a tree when one exists returns the existing one instead of building another.
        CHECK(spSquare->CreateOBBTree(1) == pkTree);
        // The stamp is still 1 after 44 tree picks, so it does not count picks. It goes to 2
        // below, when the shape has moved and is picked again.
        CHECK(pkTree->GetStamp() == 1);

        // A moved geometry is picked at its new place through the same tree.
        spSquare->SetTranslate(NiPoint3(20, 0, 0));
        // Without this the world transform would still be the old one and the ray at x = 20.5
        // would pass the square by.
        spSquare->Update(0.0f);
        bool bFound = false;
        const PickOptions kWorldPick = {false, false, 1, false};
        std::vector<ScenePickResult> kMoved = Pick(NiPoint3(20.5f, -5, 0.5f), kUp, true, kWorldPick, bFound);
        REQUIRE(kMoved.size() == 1);
        CHECK(kMoved[0].m_kIntersection.x == doctest::Approx(20.5f));
        // Moving the shape must bring the existing tree up to date, not replace it.
        CHECK(spSquare->GetOBBRoot() == pkTree);
        CHECK(pkTree->GetStamp() == 2);

        // A clone of a geometry with a tree gets its own.
        NiPointer<NiObject> spClone = spSquare->Clone();
        NiTriShape* pkClone = NiDynamicCast<NiTriShape>(spClone.Get());
        REQUIRE(pkClone);
        CHECK(pkClone->GetOBBRoot() != nullptr);
        // A shared tree would tie the clone to world vertices that belong to the source.
        CHECK(pkClone->GetOBBRoot() != pkTree);

        // The leaves point into the world vertices: a new array means a new tree, which picks
        // from the new array.
        spSquare->DestroyWorldVertices();
        // The tree has to go together with the array, or its leaves would point at freed memory.
        CHECK(spSquare->GetOBBRoot() == nullptr);
        // The pick itself must bring back whatever it needs; no Update or CreateOBBTree is called
        // in between.
        kMoved = Pick(NiPoint3(20.5f, -5, 0.5f), kUp, true, kWorldPick, bFound);
        CHECK(kMoved.size() == 1);
        CHECK(spSquare->GetOBBRoot() != nullptr);

        // New data with another vertex count reallocates the world vertices and drops the tree.
        NiPointer<NiTriShape> spTriangle = new NiTriShape(3, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                                          nullptr, nullptr, nullptr, 1, Indices({0, 1, 2}));
        // The square now uses the data of spTriangle, with three vertices instead of four and only
        // the first triangle, while keeping its own transform.
        spSquare->SetModelData(spTriangle->GetModelData());
        CHECK(spSquare->GetOBBRoot() == nullptr);
        spSquare->Update(0.0f);
        kMoved = Pick(NiPoint3(20.5f, -5, 0.5f), kUp, true, kWorldPick, bFound);
        CHECK(kMoved.size() == 1);
        // This point lay in the second triangle, which the new data lacks. A hit here would mean
        // that the old tree or the old vertices were still in use.
        kMoved = Pick(NiPoint3(21.5f, -5, 1.5f), kUp, true, kWorldPick, bFound);
        CHECK(kMoved.empty());
    }

    TEST_CASE("special nodes: a switch picks only its active child, a collision switch nothing while off")
    {
        StartEngine();
        // Two squares on the same spot, one under each slot of the switch.
        NiPointer<NiSwitchNode> spSwitch = new NiSwitchNode;
        NiPointer<NiTriShape> spFirst = MakeSquare();
        NiPointer<NiTriShape> spSecond = MakeSquare();
        spSwitch->AttachChild(spFirst);
        spSwitch->AttachChild(spSecond);
        // Both children must get world data from the single Update below. The cases switch the
        // index without updating again, so a child skipped for being inactive would later be
        // picked with stale data.
        spSwitch->SetUpdateOnlyActive(false);
        // The collision switch sits above the switch node, so turning it off must block the picks
        // whatever the index is.
        NiPointer<NiCollisionSwitch> spGate = new NiCollisionSwitch;
        spGate->AttachChild(spSwitch);
        spGate->Update(0.0f);

        struct PickCase
        {
            const char* pcName;
            int iIndex;
            bool bPropagate;
            // Null means that the ray is expected to hit nothing.
            NiTriShape* pkExpected;
        };
        // Indices 0 and 1 are the two children, -1 selects none and 2 is one past the end. The
        // last case uses the valid index 0, so only the collision switch can be what stops the
        // pick.
        const PickCase aCases[] = {
            {"first active", 0, true, spFirst},          {"second active", 1, true, spSecond},
            {"none active", -1, true, nullptr},          {"index past the children", 2, true, nullptr},
            {"collision switch off", 0, false, nullptr},
        };
        for (const PickCase& kCase : aCases)
        {
            CAPTURE(kCase.pcName);
            // Both nodes are shared by all cases, so index and propagation are set each time and
            // nothing carries over from the case before.
            spSwitch->SetIndex(kCase.iIndex);
            spGate->SetPropagate(kCase.bPropagate);
            ScenePicker kPicker;
            AskTriangles(kPicker);
            kPicker.m_spRoot = spGate;
            // The ray comes down on (0.25, 0.25), inside triangle 0 of both squares. The geometry
            // cannot tell them apart, so the outcome depends on the switches alone.
            CHECK(kPicker.PickObjects(NiPoint3(0.25f, 0.25f, 5), NiPoint3(0, 0, -1)) ==
                  (kCase.pkExpected != nullptr));
            if (!kCase.pkExpected)
            {
                CHECK(kPicker.GetResultCount() == 0);
                continue;
            }
            // Exactly one record shows that the inactive square on the same spot was not reported
            // too.
            REQUIRE(kPicker.GetResultCount() == 1);
            CHECK(kPicker.GetResultAt(0)->m_spObject == kCase.pkExpected);
        }
    }
}
