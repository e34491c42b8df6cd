// Single strips, independent triangles and dynamic triangle lists: scene files in memory, active
// counts, index lists, normals per layout, and bad records that must fail to load.
#include "tests/libs/engine/core/geometry/shape_test_support.h"

#include "libs/engine/core/geometry/NiLines.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriShapeDynamicData.h"
#include "libs/engine/core/geometry/NiTriStrip.h"
#include "libs/engine/core/geometry/NiTriStrips.h"
#include "libs/engine/core/geometry/NiTriangles.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/scene/ScenePicker.h"

#include <doctest/doctest.h>

#include <string>

namespace
{

// Loads the one data object of a hand-made record; none when it fails.
template <class T>
NiPointer<T> LoadData(RecordBytes kBytes)
{
    // The closing list added here holds a count of 1 and index 0. The record is taken by value, so
    // the caller's own bytes are not extended.
    kBytes.U32(1).I32(0); // top-level list: the one object
    NiStream kStream;
    if (!LoadBytes(kBytes.m_kBytes, kStream))
        return nullptr;
    // Null comes back both for a failed load and for an object of another type, so null alone does
    // not tell which. The returned NiPointer is made before kStream goes out of scope and keeps
    // the object alive from then on.
    return NiDynamicCast<T>(kStream.GetObjectAt(0));
}

// A strip over 5 vertices (i, i % 2, 0): three triangles, all in use.
NiPointer<NiTriStripData> MakeStripData()
{
    // The two trailing values are the triangles the strip has and the triangles in use. A strip of
    // n vertices holds n - 2 triangles, so 5 vertices allow 3.
    return LoadData<NiTriStripData>(GeometryDataFile("NiTriStripData", 5).U16(3).U16(3));
}

// Four vertices, two triangles (0 1 2) and (2 1 3), one of each in use.
NiPointer<NiTriShapeDynamicData> MakeDynamicData()
{
    // After the vertices come the triangle count 2, the index count 2 * 3 = 6 and the six indices.
    // The last two values are the vertices in use, 3, and the triangles in use, 1. Both are lower
    // than the array sizes 4 and 2, so mixing up the two kinds of count shows in the checks.
    return LoadData<NiTriShapeDynamicData>(GeometryDataFile("NiTriShapeDynamicData", 4)
                                               .U16(2)
                                               .U32(6)
                                               .U16(0)
                                               .U16(1)
                                               .U16(2)
                                               .U16(2)
                                               .U16(1)
                                               .U16(3)
                                               .U16(0)
                                               .U16(3)
                                               .U16(1));
}

// Two triangles standing in different planes: z = 0 facing +z, x = 5 facing +x.
NiTriangles* MakeTriangles()
{
    // The object is returned raw, so the caller has to give it an owner through a NiPointer or
    // AttachChild. The corner order fixes the facing: (1,0,0) x (0,1,0) is +z for the first
    // triangle, (0,1,0) x (0,0,1) is +x for the second.
    return new NiTriangles(Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {5, 1, 0}, {5, 0, 1}}),
                           nullptr, nullptr, nullptr, 2);
}

} // namespace

TEST_SUITE("geometry")
{
    TEST_CASE("single strips, triangles and dynamic lists survive a scene file in memory")
    {
        StartEngine();
        NiPointer<NiTriStripData> spStripData = MakeStripData();
        NiPointer<NiTriShapeDynamicData> spDynamic = MakeDynamicData();
        // The inner parentheses turn the condition into one bool first, because doctest cannot
        // take apart an expression joined with &&.
        REQUIRE((spStripData && spDynamic));
        NiPointer<NiNode> spRoot = new NiNode;
        spRoot->AttachChild(new NiTriStrip(spStripData));
        spRoot->AttachChild(MakeTriangles());
        spRoot->AttachChild(new NiTriShape(spDynamic));

        NiStream kStream;
        NiNode* pkLoaded = NiDynamicCast<NiNode>(RoundTrip(spRoot, kStream));
        REQUIRE(pkLoaded);
        // The whole scene is compared before pkDynamic is changed below, since that change makes
        // the loaded scene differ on purpose.
        CHECK(pkLoaded->EqualTo(spRoot));
        NiTriStrip* pkStrip = NiDynamicCast<NiTriStrip>(pkLoaded->GetAt(0));
        NiTriangles* pkTriangles = NiDynamicCast<NiTriangles>(pkLoaded->GetAt(1));
        NiTriShape* pkShape = NiDynamicCast<NiTriShape>(pkLoaded->GetAt(2));
        REQUIRE((pkStrip && pkTriangles && pkShape));
        NiTriShapeDynamicData* pkDynamic = NiDynamicCast<NiTriShapeDynamicData>(pkShape->GetModelData());
        REQUIRE(pkDynamic);
        // The counts in use must come back as 3 and 1. Had the full array sizes been saved or
        // restored instead, these would read 4 and 2.
        CHECK(pkDynamic->GetActiveVertexCount() == 3);
        CHECK(pkDynamic->GetActiveTriangleCount() == 1);
        CHECK(pkTriangles->GetTriData()->GetActiveTriangleCount() == 2);

        // A different active count makes the dynamic data differ.
        pkDynamic->SetActiveTriangleCount(2);
        CHECK_FALSE(pkShape->GetModelData()->EqualTo(spDynamic));

        // Clones of every kind share the data.
        NiPointer<NiObject> spClone = pkStrip->Clone();
        // Addresses are compared here, not contents, so a deep copy with equal data would fail.
        CHECK(NiDynamicCast<NiTriStrip>(spClone.Get())->GetModelData() == pkStrip->GetModelData());
    }

    TEST_CASE("active counts stay within the arrays and the index lists follow them")
    {
        StartEngine();
        NiPointer<NiTriStripData> spStrip = MakeStripData();
        REQUIRE(spStrip);
        struct StripCase
        {
            unsigned short usSetVertices;
            unsigned short usTriangles, usVertices;
        };
        // The cases run in order on one object, so a low count must not limit a later, higher one.
        // Setting 4 vertices gives 4 - 2 = 2 triangles. Setting 2 is too few for a triangle, so
        // both counts become 0. Setting 9 is cut to the 5 vertices in the array, which gives 3
        // triangles.
        for (const StripCase& k : {StripCase{4, 2, 4}, StripCase{2, 0, 0}, StripCase{3, 1, 3},
                                   StripCase{5, 3, 5}, StripCase{9, 3, 5}})
        {
            CAPTURE(k.usSetVertices);
            spStrip->SetActiveVertexCount(k.usSetVertices);
            CHECK(spStrip->GetActiveTriangleCount() == k.usTriangles);
            CHECK(spStrip->GetActiveVertexCount() == k.usVertices);
        }
        spStrip->SetActiveTriangleCount(7);
        CHECK(spStrip->GetActiveTriangleCount() == 3);

        NiPointer<NiTriangles> spTriangles = MakeTriangles();
        NiTriBasedGeomData* pkTriangles = spTriangles->GetTriData();
        // Independent triangles own three vertices each, so 5 / 3 leaves one whole triangle and
        // the vertex count falls back to 3, not 5.
        pkTriangles->SetActiveVertexCount(5);
        CHECK(pkTriangles->GetActiveTriangleCount() == 1);
        CHECK(pkTriangles->GetActiveVertexCount() == 3);
        pkTriangles->SetActiveTriangleCount(9);
        CHECK(pkTriangles->GetActiveTriangleCount() == 2);

        // Dynamic lists are cut to their arrays, and draw only the used triangles.
        NiPointer<NiTriShapeDynamicData> spDynamic = MakeDynamicData();
        REQUIRE(spDynamic);
        // For dynamic data the two counts are set separately, and each is cut to its own array: 9
        // becomes 2 triangles and 60000 becomes 4 vertices.
        spDynamic->SetActiveTriangleCount(9);
        spDynamic->SetActiveVertexCount(60000);
        CHECK(spDynamic->GetActiveTriangleCount() == 2);
        CHECK(spDynamic->GetActiveVertexCount() == 4);
        spDynamic->SetActiveTriangleCount(1);
        unsigned short usLists = 0;
        unsigned short* pusLengths = nullptr;
        unsigned short* pusIndices = nullptr;
        unsigned int uiIndices = 0;
        // One triangle in use gives 1 * 3 = 3 indices out of the 6 stored. There is a single list,
        // so the total serves as its length and no length array is returned. The indices are the
        // data's own array, not a copy.
        spDynamic->GetIndexLists(usLists, pusLengths, pusIndices, uiIndices);
        CHECK(usLists == 1);
        CHECK(pusLengths == nullptr);
        CHECK(pusIndices == spDynamic->GetTriList());
        CHECK(uiIndices == 3);
    }

    TEST_CASE("remapping vertices moves every array and keeps the texture sets; the index list stays")
    {
        StartEngine();
        NiColorA* pkColors = new NiColorA[4];
        // The sets lie one after the other, not interleaved: vertex i of set 1 is at 4 + i.
        NiPoint2* pkUV = new NiPoint2[8]; // two sets
        for (int i = 0; i < 4; ++i)
        {
            pkColors[i] = NiColorA(0.25f * i, 0, 0, 1);
            pkUV[i] = NiPoint2(float(i), 0);
            pkUV[4 + i] = NiPoint2(0, float(i));
        }
        NiPointer<NiTriShape> spShape =
            new NiTriShape(4, Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), nullptr, pkColors, pkUV,
                           1, Indices({0, 1, 2}));
        NiGeometryData* pkData = spShape->GetModelData();
        // The set count is not among the constructor's arguments and has to be set before the
        // remap, which would otherwise have no way to know that pkUV holds a second set.
        pkData->SetTextureSets(2);
        // Vertex 1 is dropped; 5 points past the new arrays and is dropped too.
        const int aiMap[4] = {2, -1, 0, 5};
        // The map is indexed by the old vertex and gives its new place: old 0 goes to 2 and old 2
        // goes to 0. Colour 0 is therefore old colour 2, with red 0.25 * 2 = 0.5.
        spShape->RemapVertices(3, aiMap);
        CHECK(pkData->GetVertexCount() == 3);
        CHECK(pkData->GetVertices()[0] == NiPoint3(2, 0, 0));
        CHECK(pkData->GetVertices()[2] == NiPoint3(0, 0, 0));
        CHECK(pkData->GetColors()[0].r == 0.5f);
        CHECK(pkData->GetNormals() == nullptr);
        CHECK(pkData->GetTextureSets() == 2);
        CHECK(pkData->GetTextureSet(0)[0] == NiPoint2(2, 0));
        CHECK(pkData->GetTextureSet(1)[2] == NiPoint2(0, 0));
        CHECK(pkData->GetTextureSet(1)[0] == NiPoint2(0, 2));
        // The list still names index 1 although old vertex 1 was dropped. Whoever remaps the
        // vertices has to renumber the triangles as well.
        CHECK(static_cast<NiTriShapeData*>(pkData)->GetTriList()[1] == 1);
        // The bound follows the moved points: x now runs from 0 to 2, with its centre at 1, where
        // the old points 0 to 3 would give 1.5.
        CHECK(pkData->GetBound().GetCenter().x == doctest::Approx(1.0f));
    }

    TEST_CASE("normals: triangles are flat, strips swap odd corners and skip degenerate and unused ones")
    {
        StartEngine();
        NiPointer<NiTriangles> spTriangles = MakeTriangles();
        spTriangles->CalculateNormals();
        const NiPoint3* pkNormal = spTriangles->GetNormals();
        for (int i = 0; i < 3; ++i)
        {
            CAPTURE(i);
            CHECK(pkNormal[i].z == doctest::Approx(1.0f));
            CHECK(pkNormal[3 + i].x == doctest::Approx(1.0f));
        }
        // New normals must also raise their change flag, or code that looks at the flags alone
        // would keep using the old ones.
        CHECK((spTriangles->GetModelData()->GetChangeFlags() & NiGeometryData::CHANGED_NORMALS) != 0);

        // Strip (0,0) (1,1) (2,0) (3,1) (4,0): every triangle, odd ones swapped, faces the
        // same way.
        NiPointer<NiTriStripData> spStrip = MakeStripData();
        REQUIRE(spStrip);
        // Triangle (0 1 2) has edges (1,1) and (2,0), whose cross product is 1*0 - 1*2 = -2, so it
        // faces -z. Triangle (1 2 3) gives +2 in plain order. Without the swap it would work
        // against its neighbours in the sums at the shared vertices.
        spStrip->CalculateNormals();
        for (int i = 0; i < 5; ++i)
        {
            CAPTURE(i);
            CHECK(spStrip->GetNormals()[i].z == doctest::Approx(-1.0f));
        }

        // A strip whose second triangle repeats a vertex: that triangle adds nothing, and a
        // vertex only it uses keeps a zero normal.
        NiPointer<NiTriStripData> spDegenerate = LoadData<NiTriStripData>(RecordBytes()
                                                                              .Header(0x04020200, 1)
                                                                              .Str("NiTriStripData")
                                                                              .U16(4)
                                                                              .U8(1)
                                                                              .F32(0)
                                                                              .F32(0)
                                                                              .F32(0)
                                                                              .F32(1)
                                                                              .F32(0)
                                                                              .F32(0)
                                                                              .F32(0)
                                                                              .F32(1)
                                                                              .F32(0)
                                                                              .F32(0)
                                                                              .F32(1)
                                                                              .F32(0)
                                                                              .U8(0)
                                                                              .F32(0)
                                                                              .F32(0)
                                                                              .F32(0)
                                                                              .F32(1)
                                                                              .U8(0)
                                                                              .U16(0)
                                                                              .U16(2)
                                                                              .U16(2));
        REQUIRE(spDegenerate);
        // Points 2 and 3 are both (0,1,0), so triangle (1 2 3) has no area. Vertices 0 and 1 get
        // +z from triangle (0 1 2) alone.
        spDegenerate->CalculateNormals();
        CHECK(spDegenerate->GetNormals()[0].z == doctest::Approx(1.0f));
        CHECK(spDegenerate->GetNormals()[1].z == doctest::Approx(1.0f));
        // The sum for vertex 3 has zero length. Dividing by that length would give NaN, which this
        // exact comparison would catch.
        CHECK(spDegenerate->GetNormals()[3] == NiPoint3(0, 0, 0));

        // Dynamic data: only the triangle in use counts.
        NiPointer<NiTriShapeDynamicData> spDynamic = MakeDynamicData();
        REQUIRE(spDynamic);
        spDynamic->CalculateNormals();
        // Only (0 1 2) is in use. Vertex 3 belongs to the unused triangle (2 1 3) and so must stay
        // at zero.
        CHECK(spDynamic->GetNormals()[0].z == doctest::Approx(-1.0f));
        CHECK(spDynamic->GetNormals()[3] == NiPoint3(0, 0, 0));
    }

    TEST_CASE("bad triangle layout records fail to load")
    {
        StartEngine();
        struct Case
        {
            const char* pcName;
            RecordBytes kBytes;
        };
        // Each record breaks one count rule. A strip of 3 vertices holds 1 triangle, not 2, and
        // two independent triangles need 6 vertices, not 5. In the other records a count in use is
        // one above what the data has.
        const Case akCases[] = {
            {"strip with more triangles than its vertices hold",
             GeometryDataFile("NiTriStripData", 3).U16(2).U16(2)},
            {"strip with more triangles in use than it has",
             GeometryDataFile("NiTriStripData", 5).U16(3).U16(4)},
            {"triangles without three vertices each", GeometryDataFile("NiTrianglesData", 5).U16(2).U16(2)},
            {"triangles with more in use than they have",
             GeometryDataFile("NiTrianglesData", 6).U16(2).U16(3)},
            {"dynamic list with more vertices in use than it has",
             GeometryDataFile("NiTriShapeDynamicData", 3)
                 .U16(1)
                 .U32(3)
                 .U16(0)
                 .U16(1)
                 .U16(2)
                 .U16(0)
                 .U16(4)
                 .U16(1)},
            {"dynamic list with more triangles in use than it has",
             GeometryDataFile("NiTriShapeDynamicData", 3)
                 .U16(1)
                 .U32(3)
                 .U16(0)
                 .U16(1)
                 .U16(2)
                 .U16(0)
                 .U16(3)
                 .U16(2)},
        };
        for (const Case& kCase : akCases)
        {
            const std::string kName = kCase.pcName;
            CAPTURE(kName);
            RecordBytes kBytes = kCase.kBytes;
            // The closing list is the same one LoadData adds. Without it the record would end too
            // early, and a failed load would say nothing about the counts.
            kBytes.U32(1).I32(0);
            NiStream kStream;
            CHECK_FALSE(LoadBytes(kBytes.m_kBytes, kStream));
            // A refused file must not leave a half-read object in the stream.
            CHECK(kStream.GetObjectCount() == 0);
        }
        // The sound forms load.
        CHECK(LoadData<NiTrianglesData>(GeometryDataFile("NiTrianglesData", 6).U16(2).U16(2)));
        CHECK(LoadData<NiTriStripData>(GeometryDataFile("NiTriStripData", 4).U16(2).U16(1)));
    }

    TEST_CASE("mutated copies of a scene with every layout, lines and screen objects never crash or leak")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        std::vector<unsigned char> kFull;
        {
            // The source scene lives only in this block. It is released before the live objects
            // are counted, and just its bytes are kept.
            NiPointer<NiNode> spRoot = new NiNode;
            spRoot->AttachChild(new NiTriStrip(MakeStripData()));
            spRoot->AttachChild(MakeTriangles());
            spRoot->AttachChild(new NiTriShape(MakeDynamicData()));
            // Strips of 4 and 3 indices hold 2 + 1 = 3 triangles and take 4 + 3 = 7 indices, which
            // matches the counts passed in.
            spRoot->AttachChild(
                new NiTriStrips(5, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}}), nullptr,
                                nullptr, nullptr, 3, 2, Indices({4, 3}), Indices({0, 1, 2, 3, 2, 3, 4})));
            spRoot->AttachChild(
                new NiLines(3, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), nullptr, nullptr, nullptr));
            NiCamera* pkCamera = new NiCamera;
            NiPoint3 akCorner[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
            pkCamera->GetScreenPolygons().Add(new NiScreenPolygon(3, akCorner, nullptr, nullptr, true));
            NiScreenTexture* pkText = new NiScreenTexture(nullptr);
            pkText->AddScreenRect(1, 2, 3, 4, 5, 6);
            pkCamera->GetScreenTextures().Add(pkText);
            spRoot->AttachChild(pkCamera);
            kFull = SaveToBytes(spRoot);
        }
        // This count is the baseline for every run, so it is taken after the default properties
        // and the source scene have been dealt with.
        const int iLiveBefore = NiRefObject::GetTotalObjectCount();
        unsigned int uiSeed = 4242;
        // The fixed seed makes a failing run repeatable. The low 8 bits are shifted out because
        // they repeat after short periods in a generator of this kind.
        auto Next = [&uiSeed]()
        {
            uiSeed = uiSeed * 1103515245u + 12345u;
            return (uiSeed >> 8) & 0xFFFFFF;
        };
        const size_t uiBodyStart = 40; // past the header
        for (int iRun = 0; iRun < 2000; ++iRun)
        {
            std::vector<unsigned char> kCopy = kFull;
            for (int i = 1 + static_cast<int>(Next() % 3); i > 0; --i)
            {
                const size_t uiAt = uiBodyStart + Next() % (kCopy.size() - uiBodyStart);
                // A random byte or 0xFF is written, chosen by one bit. 0xFF in a count or an index
                // tends to make it huge or negative.
                kCopy[uiAt] = (Next() & 1) ? static_cast<unsigned char>(Next()) : 0xFF;
            }
            {
                NiStream kStream;
                // A refused copy skips the count check below, but the baseline never moves, so an
                // object it left alive shows in the next run that gets there.
                if (!LoadBytes(kCopy, kStream))
                    continue;
                NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
                if (!pkRoot)
                    continue;
                // Whatever loaded can be updated, walked for normals and picked.
                pkRoot->Update(0.0f);
                for (unsigned int i = 0; i < pkRoot->GetArrayCount(); ++i)
                {
                    // The cast passes over children that are not geometry, such as the camera.
                    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkRoot->GetAt(i)))
                        pkGeometry->CalculateNormals();
                }
                ScenePicker kPicker;
                kPicker.m_spRoot = pkRoot;
                kPicker.m_iIntersectionKind = 1;
                kPicker.m_bReturnNormal = kPicker.m_bReturnColor = kPicker.m_bReturnTexture = true;
                // The ray goes down through (0.25, 0.25), inside the undamaged triangle (0,0)
                // (1,0) (0,1), so picking has a surface to work on in many copies.
                kPicker.PickObjects(NiPoint3(0.25f, 0.25f, 10), NiPoint3(0, 0, -1));
            }
            // The stream and the picker are gone by now, so the count must be back at the
            // baseline. REQUIRE stops at the first leak, as later runs would only report it again.
            REQUIRE(NiRefObject::GetTotalObjectCount() == iLiveBefore);
        }
    }
}
