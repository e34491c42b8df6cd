// Triangle geometry: tri shapes and strips through a scene file in memory, bad records that
// must fail to load, normals per layout, shared effect states and drawing through the camera
// (opaque during culling, alpha-blended ones deferred and back to front).
#include "tests/libs/engine/core/render/recording_renderer.h"
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriStrips.h"
#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"

#include <doctest/doctest.h>

#include <map>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace
{

// Copies the points into a new[] array, the raw form the shape constructors take. The length is
// not passed along, so the vertex count given next to it must match.
NiPoint3* Points(const std::vector<NiPoint3>& kPoints)
{
    NiPoint3* pkArray = new NiPoint3[kPoints.size()];
    for (size_t i = 0; i < kPoints.size(); ++i)
        pkArray[i] = kPoints[i];
    return pkArray;
}

// The same for index lists. The caller states the matching counts: six indices for two triangles,
// or the sum of the strip lengths.
unsigned short* Indices(const std::vector<unsigned short>& kIndices)
{
    unsigned short* pusArray = new unsigned short[kIndices.size()];
    for (size_t i = 0; i < kIndices.size(); ++i)
        pusArray[i] = kIndices[i];
    return pusArray;
}

// A unit square in the z = 0 plane as two triangles, with colours and one texture set.
NiTriShape* MakeSquareShape()
{
    // The red part differs from vertex to vertex, 0.25 * 3 = 0.75 at the last, so colours that
    // change places on loading would show.
    NiColorA* pkColors = new NiColorA[4];
    NiPoint2* pkUV = new NiPoint2[4];
    for (int i = 0; i < 4; ++i)
    {
        pkColors[i] = NiColorA(0.25f * i, 0.5f, 1.0f, 1.0f);
        pkUV[i] = NiPoint2(float(i & 1), float(i >> 1));
    }
    // Both triangles turn counter-clockwise seen from +z, which gives them normals along +z. No
    // normals are passed; the tests that need them call CalculateNormals.
    NiTriShape* pkShape = new NiTriShape(4, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), nullptr,
                                         pkColors, pkUV, 2, Indices({0, 1, 2, 2, 1, 3}));
    pkShape->SetName("square");
    return pkShape;
}

// Two strips over five vertices: (0 1 2 3) holds two triangles, (3 4) none, (2 3 4) one.
NiTriStrips* MakeStrips()
{
    // The strip lengths 4 + 2 + 3 cover the nine indices, and each strip holds its length minus
    // two triangles: 2 + 0 + 1 = 3, the triangle count passed.
    NiTriStrips* pkStrips =
        new NiTriStrips(5, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}}), nullptr, nullptr,
                        nullptr, 3, 3, Indices({4, 2, 3}), Indices({0, 1, 2, 3, 3, 4, 2, 3, 4}));
    pkStrips->SetName("strips");
    return pkStrips;
}

std::vector<unsigned char> SaveObject(NiObject* pkObject)
{
    return SaveToBytes(pkObject);
}

bool LoadBytes(const std::vector<unsigned char>& kBytes, NiStream& kStream)
{
    MemoryBinaryStream kIn(kBytes);
    return kStream.Load(&kIn);
}

// The record of a tri-shape data object of the current version: one vertex count, positions,
// then the triangle part given by the caller.
RecordBytes ShapeDataFile(unsigned int uiVertices, const char* pcClass)
{
    // The record stays open: a caller appends its triangle part and then the top-level list before
    // loading it.
    RecordBytes k;
    k.Header(0x04020200, 1).Str(pcClass);
    k.U16(uiVertices).U8(1);
    for (unsigned int i = 0; i < uiVertices; ++i)
        k.F32(float(i)).F32(0).F32(0);
    k.U8(0);                       // no normals
    k.F32(0).F32(0).F32(0).F32(1); // bound
    k.U8(0);                       // no colours
    k.U16(0);                      // no texture sets
    return k;
}

// Names what is drawn by the data it draws.
class GeometryRecorder : public RecordingRenderer
{
public:
    // Keyed by the address of the data object, so shapes that share data would share a name. Data
    // without an entry gets an empty name, since operator[] adds one.
    std::map<const void*, std::string> m_kNames;
    bool DrawTriShape(NiTriShapeData* pkData, NiSkinInstance*, const NiTransform&, const NiBound&) override
    {
        Log("DrawTriShape " + m_kNames[pkData]);
        return true;
    }
    bool DrawTriStrips(NiTriStripsData* pkData, NiSkinInstance*, const NiTransform&, const NiBound&) override
    {
        Log("DrawTriStrips " + m_kNames[pkData]);
        return true;
    }
};

} // namespace

TEST_SUITE("geometry")
{
    TEST_CASE("tri shapes and strips survive a scene file in memory, sharing data between users")
    {
        StartEngine();
        NiPointer<NiNode> spRoot = new NiNode;
        NiPointer<NiTriShape> spShape = MakeSquareShape();
        NiPointer<NiTriStrips> spStrips = MakeStrips();
        // The twin uses the very data object of spShape, which gives the file two links to one
        // object.
        NiPointer<NiTriShape> spTwin = new NiTriShape(static_cast<NiTriShapeData*>(spShape->GetModelData()));
        spRoot->AttachChild(spShape);
        spRoot->AttachChild(spStrips);
        spRoot->AttachChild(spTwin);

        NiStream kStream;
        REQUIRE(LoadBytes(SaveObject(spRoot), kStream));
        NiNode* pkLoaded = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        REQUIRE(pkLoaded);
        CHECK(pkLoaded->EqualTo(spRoot));
        NiTriShape* pkShape = NiDynamicCast<NiTriShape>(pkLoaded->GetAt(0));
        NiTriStrips* pkStrips = NiDynamicCast<NiTriStrips>(pkLoaded->GetAt(1));
        NiTriShape* pkTwin = NiDynamicCast<NiTriShape>(pkLoaded->GetAt(2));
        REQUIRE((pkShape && pkStrips && pkTwin));
        CHECK(pkShape->EqualTo(spShape));
        CHECK(pkStrips->EqualTo(spStrips));
        // Equal addresses, not just equal contents: both shapes were linked to one loaded data
        // object again.
        CHECK(pkTwin->GetModelData() == pkShape->GetModelData());
        CHECK(pkShape->GetModelData()->GetTextureSets() == 1);
        CHECK(pkShape->GetColors()[3] == NiColorA(0.75f, 0.5f, 1.0f, 1.0f));

        // A clone shares the data.
        NiPointer<NiObject> spClone = spShape->Clone();
        CHECK(static_cast<NiTriShape*>(static_cast<NiObject*>(spClone))->GetModelData() ==
              spShape->GetModelData());

        // A changed index makes the shapes differ.
        static_cast<NiTriShapeData*>(pkShape->GetModelData())->GetTriList()[5] = 0;
        CHECK_FALSE(pkShape->EqualTo(spShape));
    }

    TEST_CASE("bad geometry records fail to load")
    {
        StartEngine();
        struct Case
        {
            const char* pcName;
            RecordBytes kBytes;
        };
        // After the part from ShapeDataFile, shape records go on with triangle count, index list
        // length, indices and group count; strip records with triangle count, strip count, strip
        // lengths and indices.
        std::vector<Case> kCases;
        // Shape data: 3 vertices, one triangle.
        kCases.push_back({"index past the vertices",
                          ShapeDataFile(3, "NiTriShapeData").U16(1).U32(3).U16(0).U16(1).U16(3).U16(0)});
        kCases.push_back({"list length not three per triangle",
                          ShapeDataFile(3, "NiTriShapeData").U16(1).U32(2).U16(0).U16(1).U16(0)});
        // 0x17FFD is 3 * 0x7FFF, so the two counts agree; what gives the record away is that no
        // such amount of indices follows.
        kCases.push_back(
            {"list longer than the file", ShapeDataFile(3, "NiTriShapeData").U16(0x7FFF).U32(0x17FFD)});
        // The triangle 0 1 2 is good; the one group has one entry, 9, while the vertices end at 2.
        kCases.push_back(
            {"group index past the vertices",
             ShapeDataFile(3, "NiTriShapeData").U16(1).U32(3).U16(0).U16(1).U16(2).U16(1).U16(1).U16(9)});
        kCases.push_back(
            {"group longer than the file", ShapeDataFile(3, "NiTriShapeData").U16(0).U32(0).U16(1).U16(500)});
        // Strips data: 3 vertices, one triangle.
        kCases.push_back(
            {"strip lengths not matching the triangles",
             ShapeDataFile(3, "NiTriStripsData").U16(1).U16(1).U16(4).U16(0).U16(1).U16(2).U16(0)});
        // A strip holds its length minus two triangles, so length 1 would give -1, or a huge
        // number in unsigned arithmetic.
        kCases.push_back(
            {"strip of one index", ShapeDataFile(3, "NiTriStripsData").U16(0).U16(1).U16(1).U16(0)});
        kCases.push_back({"strip index past the vertices",
                          ShapeDataFile(3, "NiTriStripsData").U16(1).U16(1).U16(3).U16(0).U16(1).U16(7)});
        // Built without ShapeDataFile, which would write the positions in full. 60000 vertices of
        // three floats need 720000 bytes, and one float follows.
        kCases.push_back({"positions longer than the file",
                          RecordBytes().Header(0x04020200, 1).Str("NiTriShapeData").U16(60000).U8(1).F32(0)});
        for (Case& kCase : kCases)
        {
            CAPTURE(kCase.pcName);
            kCase.kBytes.U32(1).I32(0); // top-level list: the one object
            NiStream kStream;
            CHECK_FALSE(LoadBytes(kCase.kBytes.m_kBytes, kStream));
            // A failed load must leave no half-read objects behind.
            CHECK(kStream.GetObjectCount() == 0);
        }

        // The good forms of the same records load.
        RecordBytes kGood =
            ShapeDataFile(3, "NiTriStripsData").U16(1).U16(1).U16(3).U16(0).U16(1).U16(2).U32(1).I32(0);
        // The record differs from the row with strip index 7 only by a 2 in its place, so that
        // failure comes from the bad value and not from the way the records are built.
        NiStream kStream;
        CHECK(LoadBytes(kGood.m_kBytes, kStream));
    }

    TEST_CASE(
        "normals: shapes average corner faces, strips swap odd triangles and a two-index strip holds none")
    {
        StartEngine();
        NiPointer<NiTriShape> spShape = MakeSquareShape();
        spShape->CalculateNormals();
        NiGeometryData* pkData = spShape->GetModelData();
        CHECK((pkData->GetChangeFlags() & NiGeometryData::CHANGED_NORMALS) != 0);
        for (int i = 0; i < 4; ++i)
            CHECK(spShape->GetNormals()[i].z == doctest::Approx(1.0f));

        // Strips: every triangle faces +z once the odd ones are swapped; the two-index
        // strip (3 4) between them holds none.
        NiPointer<NiTriStrips> spStrips = MakeStrips();
        NiTriStripsData* pkStrips = static_cast<NiTriStripsData*>(spStrips->GetModelData());
        unsigned short i0, i1, i2;
        // Triangles are numbered through the strips. Number 1 is the second one of (0 1 2 3), with
        // indices 1 2 3; its first two are swapped because neighbours in a strip turn opposite
        // ways.
        pkStrips->GetTriangleIndices(1, i0, i1, i2);
        CHECK((i0 == 2 && i1 == 1 && i2 == 3));
        // Strip (3 4) adds nothing to the numbering, so number 2 is the first triangle of (2 3 4)
        // and keeps its order.
        pkStrips->GetTriangleIndices(2, i0, i1, i2);
        CHECK((i0 == 2 && i1 == 3 && i2 == 4));
        pkStrips->GetTriangleIndices(0, i0, i1, i2);
        CHECK((i0 == 0 && i1 == 1 && i2 == 2));
        spStrips->CalculateNormals();
        for (int i = 0; i < 5; ++i)
        {
            CAPTURE(i);
            // Without the swap, triangle 1 would face -z and cancel triangle 0 at vertex 1, which
            // belongs to no other triangle.
            CHECK(spStrips->GetNormals()[i].z == doctest::Approx(1.0f));
        }
    }

    TEST_CASE("world arrays follow the transform and the data; equal effect states are shared")
    {
        StartEngine();
        NiPointer<NiTriShape> spShape = MakeSquareShape();
        spShape->SetTranslate(NiPoint3(10, 0, 0));
        REQUIRE(spShape->CreateWorldVertices());
        // Update brings the world transform and bound up to date, and UpdateWorldVertices then
        // applies that transform, so the order matters.
        spShape->Update(0.0f);
        spShape->UpdateWorldVertices();
        CHECK(spShape->GetWorldVertices()[3] == NiPoint3(11, 1, 0));
        CHECK(spShape->GetWorldBound().GetCenter().x == doctest::Approx(10.5f));

        // New data with more vertices makes the world array anew at its size.
        NiPointer<NiTriStrips> spStrips = MakeStrips();
        spShape->SetModelData(spStrips->GetModelData());
        // The strips bring five vertices, one more than the old array was made for. Index 4
        // already holds (2, 2, 0) moved by 10 along x, without another update call.
        CHECK(spShape->GetWorldVertices()[4] == NiPoint3(12, 2, 0));
        // Null is not taken as new data; the shape keeps what it had.
        spShape->SetModelData(nullptr);
        CHECK(spShape->GetModelData() == spStrips->GetModelData());

        // An empty data object has the zero bound and no world array.
        NiPointer<NiTriShape> spEmpty = new NiTriShape(0, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
        CHECK(spEmpty->CreateWorldVertices() == nullptr);
        CHECK(spEmpty->GetModelData()->GetBound().GetRadius() == 0.0f);

        NiPointer<NiDynamicEffectState> spA = new NiDynamicEffectState;
        NiPointer<NiDynamicEffectState> spB = new NiDynamicEffectState;
        spShape->UpdateEffectState(spA);
        spStrips->UpdateEffectState(spB);
        // Two equal states went in as separate objects; equal addresses show that both geometries
        // ended up with the same one.
        CHECK(spStrips->GetEffectState() == spShape->GetEffectState());
        spStrips->UpdateEffectState(nullptr);
        CHECK(spStrips->GetEffectState() == nullptr);
    }

    TEST_CASE("a node hands world arrays and box trees down to every geometry below it")
    {
        StartEngine();
        NiPointer<NiNode> spRoot = new NiNode;
        NiPointer<NiNode> spInner = new NiNode;
        NiPointer<NiTriShape> spShape = MakeSquareShape();
        NiPointer<NiTriStrips> spStrips = MakeStrips();
        // Neither shape comes with normals; the strips get theirs here, ahead of the world normals
        // checked below.
        spStrips->CalculateNormals();
        NiPointer<NiNode> spGone = new NiNode;
        spRoot->AttachChild(spGone);
        spRoot->AttachChild(spInner);
        spRoot->DetachChild(spGone); // leaves an empty slot before the inner node
        spInner->AttachChild(spShape);
        spRoot->AttachChild(spStrips);
        spRoot->SetTranslate(NiPoint3(0, 0, 5));
        spRoot->Update(0.0f);

        NiAVObject& kRoot = *spRoot;
        // Null here is not a failure: the shapes below got their arrays, as the checks after it
        // show.
        CHECK(kRoot.CreateWorldVertices() == nullptr); // a node keeps none itself
        CHECK(kRoot.CreateWorldNormals() == nullptr);
        REQUIRE(spShape->GetWorldVertices());
        REQUIRE(spStrips->GetWorldVertices());
        REQUIRE(spStrips->GetWorldNormals());
        kRoot.UpdateWorldVertices();
        kRoot.UpdateWorldNormals();
        CHECK(spShape->GetWorldVertices()[3] == NiPoint3(1, 1, 5));
        CHECK(spStrips->GetWorldVertices()[4] == NiPoint3(2, 2, 5));
        CHECK(spStrips->GetWorldNormals()[0].z == doctest::Approx(1.0f));

        CHECK(kRoot.CreateOBBTree(1) == nullptr);
        CHECK(spShape->GetOBBRoot() != nullptr);
        CHECK(spStrips->GetOBBRoot() != nullptr);
        kRoot.DestroyOBBTree();
        CHECK(spShape->GetOBBRoot() == nullptr);
        CHECK(spStrips->GetOBBRoot() == nullptr);

        // Normals and vertices are dropped separately; the vertex arrays outlive this call.
        kRoot.DestroyWorldNormals();
        CHECK(spStrips->GetWorldNormals() == nullptr);
        CHECK(spStrips->GetWorldVertices() != nullptr);
        kRoot.DestroyWorldVertices();
        CHECK(spShape->GetWorldVertices() == nullptr);
        CHECK(spStrips->GetWorldVertices() == nullptr);
    }

    TEST_CASE("the camera draws opaque geometry during culling and alpha geometry after, back to front")
    {
        StartEngine();
        NiPointer<GeometryRecorder> spRenderer = new GeometryRecorder;
        NiPointer<NiCamera> spCamera = new NiCamera;
        NiPointer<NiNode> spScene = new NiNode;
        NiFrustum kFrustum;
        kFrustum.m_fNear = 1.0f;
        kFrustum.m_fFar = 100.0f;
        spCamera->SetViewFrustum(kFrustum);
        spCamera->SetRenderer(spRenderer);
        spCamera->SetScene(spScene);
        spRenderer->SetAccumulator(new NiAlphaAccumulator);

        // Names the geometry by its data, which works because the Make functions create a new data
        // object per call. A larger fX puts it farther from the camera, and a large fZ moves it
        // out of view.
        auto Add = [&](NiGeometry* pkGeometry, const char* pcName, float fX, float fZ, bool bAlpha)
        {
            pkGeometry->SetTranslate(NiPoint3(fX, 0, fZ));
            if (bAlpha)
            {
                NiAlphaProperty* pkAlpha = new NiAlphaProperty;
                pkAlpha->SetFlags(0x00ED);
                pkGeometry->AddProperty(pkAlpha);
            }
            spRenderer->m_kNames[pkGeometry->GetModelData()] = pcName;
            spScene->AttachChild(pkGeometry);
        };
        // The near glass is attached first and must be drawn last, so the order in the log cannot
        // come from the order of attaching.
        Add(MakeSquareShape(), "near glass", 3, 0, true);
        Add(MakeStrips(), "wall", 5, 0, false);
        Add(MakeSquareShape(), "far glass", 8, 0, true);
        Add(MakeSquareShape(), "outside", 5, 20, false);
        // Has to come before Render: it derives world positions and bounds from the translations
        // just set, and culling and sorting rest on them.
        spScene->Update(0.0f);
        spScene->RefreshPropertyState();
        spCamera->Render();
        spCamera->SetScene(nullptr);

        // The wall is drawn at once while culling, and the two glasses follow from the
        // accumulator, farthest first. The shape named outside, at z = 20, has no line because
        // culling dropped it.
        CHECK(spRenderer->m_kLog == Log{"SetCameraData", "BeginFrameImpl", "SetPlaneMask 0",
                                        "DrawTriStrips wall", "SetPlaneMask 0", "DrawTriShape far glass",
                                        "SetPlaneMask 0", "DrawTriShape near glass", "EndFrameImpl"});
    }
}
