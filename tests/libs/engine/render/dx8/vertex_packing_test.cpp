/*
 * Checks the bytes that geometry, skins, partitions, screen shapes and index lists leave in
 * buffers of a fake device. For shapes and partitions, the arrays present decide a vertex format
 * and stride, a range comes from the buffer group named in the holder, the buffer is locked and
 * written, and the range is returned. Callers pass that range back to reuse it and free it through
 * the group. Most cases keep managers and groups in an inner scope, because they must be gone
 * before the device's last Release.
 */
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/render/dx8/NiDX8BufferGroup.h"
#include "libs/engine/render/dx8/NiDX8IndexBufferManager.h"
#include "libs/engine/render/dx8/NiDX8VertexBufferManager.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>

using namespace NiD3D;

namespace
{
// A triangle with the arrays asked for; texture sets laid out set after set.
NiTriShapeData* MakeTriangle(bool bNormals, bool bColors, unsigned short usSets)
{
    // The arrays are allocated with new[] and handed to the shape data; nothing in these tests
    // deletes them. Vertex i has x = 3i + 1, so 1, 4 or 7 at an offset tells which vertex landed
    // there.
    NiPoint3* pkVertex = new NiPoint3[3]{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    NiPoint3* pkNormal = bNormals ? new NiPoint3[3]{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}} : nullptr;
    NiColorA* pkColor =
        bColors ? new NiColorA[3]{{1.0f, 0.5f, 0.0f, 1.0f}, {0, 0, 0, 0}, {0.2f, 0.4f, 0.6f, 0.8f}} : nullptr;
    NiPoint2* pkTexture = nullptr;
    if (usSets)
    {
        // Vertex v of set s sits at index 3s + v and holds (index, 100 + index). Vertex 2 has (2,
        // 102) in the first set and (5, 105) in the second, so a mix-up of sets shows in the
        // values.
        pkTexture = new NiPoint2[3 * usSets];
        for (unsigned int i = 0; i < 3u * usSets; ++i)
            pkTexture[i] = NiPoint2(static_cast<float>(i), 100.0f + i);
    }
    NiTriShapeData* pkData =
        new NiTriShapeData(3, pkVertex, pkNormal, pkColor, pkTexture, 1, new unsigned short[3]{0, 1, 2});
    // The constructor is not told how many sets the array holds, so the count has to be set
    // separately.
    pkData->SetTextureSets(usSets);
    return pkData;
}

// Reads 16-bit indices, hence the step of two bytes.
std::vector<unsigned short> Indices(FakeIndexBuffer* pkBuffer, unsigned int uiCount)
{
    std::vector<unsigned short> kIndices;
    for (unsigned int i = 0; i < uiCount; ++i)
        kIndices.push_back(pkBuffer->At<unsigned short>(2 * i));
    return kIndices;
}
} // namespace

// The stride is the sum of the parts: 12 bytes of position, 4 per blend weight, 12 of normal, 4 of
// colour and 8 per texture set. With three weights, a normal, a colour and one set that is 12 + 12
// + 12 + 4 + 8 = 48.
TEST_CASE("vertex layout: the arrays present choose the format, the stride and the offsets")
{
    FakeDevice* pkDevice = new FakeDevice(64, 64, FMT_X8R8G8B8, 0);
    NiDX8VertexBufferManagerPtr spManager = new NiDX8VertexBufferManager(pkDevice);
    // Caps the sets in the layout, which is why the row with four sets expects two: 12 + 2 * 8 =
    // 28 bytes.
    spManager->SetMaxTextureSets(2);
    struct Case
    {
        bool bNormals, bColors;
        unsigned short usSets;
        unsigned short usWeights; // 0: no partition
        unsigned int uiFVF, uiStride;
    };
    // The format keeps the number of texture sets from bit 8 upwards, so 2u << 8 means two sets
    // where FVF_TEX1 means one.
    const Case kCases[] = {
        {false, false, 0, 0, FVF_XYZ | FVF_TEX1, 20}, // no texture set still reserves one
        {true, false, 1, 0, FVF_XYZ | FVF_NORMAL | FVF_TEX1, 32},
        {true, true, 1, 0, FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE | FVF_TEX1, 36},
        {false, true, 2, 0, FVF_XYZ | FVF_DIFFUSE | 2u << 8, 32},
        {false, false, 4, 0, FVF_XYZ | 2u << 8, 28}, // at most the stages per pass
        {true, true, 1, 3, FVF_XYZB3 | FVF_NORMAL | FVF_DIFFUSE | FVF_TEX1, 48},
        {false, false, 1, 0xFFFF, FVF_XYZ | FVF_TEX1, 20}, // a partition without weights
    };
    for (const Case& kCase : kCases)
    {
        CAPTURE(kCase.uiFVF);
        NiPointer<NiTriShapeData> spData = MakeTriangle(kCase.bNormals, kCase.bColors, kCase.usSets);
        NiSkinPartition::Partition kPartition;
        // 0xFFFF is a marker of this table: it asks for a partition that exists but has zero bones
        // per vertex, as opposed to 0, which passes no partition.
        kPartition.m_usBonesPerVertex = kCase.usWeights == 0xFFFF ? 0 : kCase.usWeights;
        const NiDX8VertexBufferManager::Layout kLayout =
            spManager->ComputeLayout(spData, kCase.usWeights ? &kPartition : nullptr);
        CHECK(kLayout.m_uiFVF == kCase.uiFVF);
        CHECK(kLayout.m_uiStride == kCase.uiStride);
    }
    // Drops the manager by hand, as this case has no inner scope to end its life before the device
    // is released.
    spManager = nullptr;
    pkDevice->Release();
}

// With one set allowed, a vertex is position at 0, normal at 12, colour at 24 and texture
// coordinates at 28, 36 bytes in total. Vertex 2 therefore starts at byte 72.
TEST_CASE("geometry packing: bytes at their offsets, only the layout's texture sets, colours as ARGB")
{
    FakeDevice* pkDevice = new FakeDevice(64, 64, FMT_X8R8G8B8, 0);
    {
        NiDX8VertexBufferManagerPtr spManager = new NiDX8VertexBufferManager(pkDevice);
        spManager->SetMaxTextureSets(1);
        NiDX8PrivateBufferGroup kGroup(pkDevice, 0);
        // Three sets in the data against one in the layout: the packer has to skip the other two
        // in the source array.
        NiPointer<NiTriShapeData> spData = MakeTriangle(true, true, 3);
        NiDX8GeometryBufferData kHolder;
        kHolder.m_pkGroup = &kGroup;
        NiDX8BufferRange* pkRange =
            spManager->PackGeometry(spData, nullptr, true, &kHolder, nullptr, nullptr);
        REQUIRE(pkRange);
        // The packer writes the chosen format and stride into the holder, where drawing code can
        // find them.
        CHECK(kHolder.m_uiFVF == (FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE | FVF_TEX1));
        CHECK(kHolder.m_uiStride == 36);
        FakeVertexBuffer* pkBuffer = pkDevice->m_kVertexBuffers.back();
        REQUIRE(pkBuffer->m_kBytes.size() == 3 * 36);
        // A buffer left locked could not be drawn from, so the packer must unlock before it
        // returns.
        CHECK_FALSE(pkBuffer->m_bLocked);
        // Vertex 2: position, normal, colour, then the first texture set only.
        CHECK(pkBuffer->At<float>(72) == 7.0f);
        CHECK(pkBuffer->At<float>(80) == 9.0f);
        CHECK(pkBuffer->At<float>(84) == 1.0f);
        // Colour floats become bytes in the order alpha, red, green, blue. Vertex 0 has 0.5 green,
        // and 0.5 * 255 = 127.5 is rounded up to 0x80. Vertex 2 gives 0.8 = CC, 0.2 = 33, 0.4 = 66
        // and 0.6 = 99.
        CHECK(pkBuffer->At<unsigned int>(24) == 0xFFFF8000u);
        CHECK(pkBuffer->At<unsigned int>(96) == 0xCC336699u);
        CHECK(pkBuffer->At<float>(100) == 2.0f);
        CHECK(pkBuffer->At<float>(104) == 102.0f);
        // The second set would have landed on the next vertex.
        CHECK(pkBuffer->At<float>(36) == 4.0f);

        // Unchanged layout: the same range is reused; a failed lock packs nothing.
        CHECK(spManager->PackGeometry(spData, nullptr, true, &kHolder, pkRange, nullptr) == pkRange);
        CHECK(pkDevice->m_kVertexBuffers.size() == 1);
        pkBuffer->m_bFailLock = true;
        // The null result reports the failed lock, but the range passed in is still the caller's:
        // it is freed two lines further down.
        CHECK_FALSE(spManager->PackGeometry(spData, nullptr, true, &kHolder, pkRange, nullptr));
        pkBuffer->m_bFailLock = false;
        kGroup.FreeRange(pkRange);

        // Into a destination: no lock of its own.
        std::vector<unsigned char> kMemory(3 * 36, 0);
        NiDX8GeometryBufferData kOther;
        kOther.m_pkGroup = &kGroup;
        // With a destination given, null is the normal result, as no range is made. Callers cannot
        // read it as a failure here; the written bytes are the proof.
        CHECK(spManager->PackGeometry(spData, nullptr, true, &kOther, nullptr, kMemory.data()) == nullptr);
        float fX = 0.0f;
        // Byte 36 is the start of vertex 1, whose x is 4.
        std::memcpy(&fX, kMemory.data() + 36, 4);
        CHECK(fX == 4.0f);
    }
    pkDevice->Release();
}

// The first pack succeeds and keeps the shared block alive; the second then gets a range from the
// same block and fails at the lock. Nobody else knows of that new range, so the packer itself must
// return it or the space is lost.
TEST_CASE("geometry packing: a range made for a pack whose lock fails goes back to its pool")
{
    FakeDevice* pkDevice = new FakeDevice(64, 64, FMT_X8R8G8B8, 0);
    {
        NiDX8VertexBufferManagerPtr spManager = new NiDX8VertexBufferManager(pkDevice);
        NiDX8PooledBufferGroup kGroup(pkDevice, 0);
        NiPointer<NiTriShapeData> spData = MakeTriangle(true, true, 1);
        NiDX8GeometryBufferData kFirst;
        kFirst.m_pkGroup = &kGroup;
        NiDX8BufferRange* pkFirst = spManager->PackGeometry(spData, nullptr, true, &kFirst, nullptr, nullptr);
        REQUIRE(pkFirst);
        NiDX8VertexBlock* pkBlock = pkFirst->m_pkBlock;
        // Taken after the first pack, as the level the block must fall back to.
        const unsigned int uiTop = pkBlock->m_uiTop;

        pkDevice->m_kVertexBuffers.back()->m_bFailLock = true;
        NiDX8GeometryBufferData kSecond;
        kSecond.m_pkGroup = &kGroup;
        CHECK_FALSE(spManager->PackGeometry(spData, nullptr, true, &kSecond, nullptr, nullptr));
        // One live range is the first pack's. The top is compared too, since a range could be
        // uncounted while its space stayed taken.
        CHECK(pkBlock->m_uiLive == 1);
        CHECK(pkBlock->m_uiTop == uiTop);
        pkDevice->m_kVertexBuffers.back()->m_bFailLock = false;
        kGroup.FreeRange(pkFirst);
        // The group is still in scope, so it was freeing the last range that released the buffer,
        // not the group's destruction.
        CHECK(pkDevice->LiveVertexBuffers() == 0);
    }
    pkDevice->Release();
}

// Deforming a skin is costly, so it is tied to the manager's frame count: the skin records the
// frame it was last deformed in, and a pack in that same frame skips the work.
TEST_CASE("skinned packing: the skin is deformed once per frame, again after the frame count moves")
{
    FakeDevice* pkDevice = new FakeDevice(64, 64, FMT_X8R8G8B8, 0);
    {
        NiDX8VertexBufferManagerPtr spManager = new NiDX8VertexBufferManager(pkDevice);
        NiDX8PrivateBufferGroup kGroup(pkDevice, 0);
        NiPointer<NiTriShapeData> spData = MakeTriangle(false, false, 1);
        NiSkinDataPtr spSkinData = new NiSkinData(NiTransform(), 1);
        // All three vertices hang fully on bone 0, and neither the bone nor the skin data is given
        // a transform, so the deformed positions equal the source ones.
        const NiSkinData::VertexWeight akWeights[3] = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}};
        spSkinData->SetBoneWeights(0, 3, akWeights);
        NiPointer<NiNode> spBone = new NiNode();
        NiSkinInstancePtr spSkin = new NiSkinInstance(spSkinData, nullptr);
        spSkin->SetBone(0, spBone);

        NiDX8GeometryBufferData kHolder;
        kHolder.m_pkGroup = &kGroup;
        NiDX8BufferRange* pkRange = spManager->PackGeometry(spData, spSkin, true, &kHolder, nullptr, nullptr);
        REQUIRE(pkRange);
        FakeVertexBuffer* pkBuffer = pkDevice->m_kVertexBuffers.back();
        // Position plus one texture set is 20 bytes, so byte 20 is the x of vertex 1.
        CHECK(pkBuffer->At<float>(20) == 4.0f);
        CHECK(spSkin->GetLastDeformedFrame() == 0);

        // A second pack in the same frame leaves the positions alone.
        const float fMarker = -1.0f;
        // Overwrites that x behind the packer's back. If the marker survives the next pack, the
        // positions were not written again; after NextFrame the 4 must come back.
        std::memcpy(pkBuffer->m_kBytes.data() + 20, &fMarker, 4);
        CHECK(spManager->PackGeometry(spData, spSkin, false, &kHolder, pkRange, nullptr) == pkRange);
        CHECK(pkBuffer->At<float>(20) == -1.0f);
        spManager->NextFrame();
        CHECK(spManager->PackGeometry(spData, spSkin, false, &kHolder, pkRange, nullptr) == pkRange);
        CHECK(pkBuffer->At<float>(20) == 4.0f);
        CHECK(spSkin->GetLastDeformedFrame() == 1);
        kGroup.FreeRange(pkRange);
    }
    pkDevice->Release();
}

TEST_CASE("partition packing: positions through the vertex map, blend weights, the weight-sum warning")
{
    char acText[96];
    const float afBad[4] = {0.3f, 0.3f, 0.2f, 0.1f};
    // True means a warning was written. The weights add up to 0.9, and the figure in brackets is
    // the 0.1 missing from 1.
    REQUIRE(NiDX8VertexBufferManager::FormatWeightWarning(7, afBad, 4, acText, sizeof(acText)));
    CHECK(std::string(acText) == "ILLEGAL WEIGHTS! Vertex    7 - Weight Sum  0.90000  ( 0.10000)\n");
    const float afGood[2] = {0.25f, 0.75f};
    CHECK_FALSE(NiDX8VertexBufferManager::FormatWeightWarning(0, afGood, 2, acText, sizeof(acText)));

    FakeDevice* pkDevice = new FakeDevice(64, 64, FMT_X8R8G8B8, 0);
    {
        NiDX8VertexBufferManagerPtr spManager = new NiDX8VertexBufferManager(pkDevice);
        NiDX8PrivateBufferGroup kGroup(pkDevice, 0);
        NiPointer<NiTriShapeData> spData = MakeTriangle(false, false, 0);
        struct Case
        {
            unsigned short usWeights;
            std::vector<float> kWeights; // of the one vertex
            float afExpected[3];
        };
        // The format has room for three weights whatever the bone count. Direct3D takes the last
        // weight as 1 minus the others: with two bones 0.75 is left out and its place is 0, with
        // four the 0.1 has no place and follows from 1 - 0.9.
        const Case kCases[] = {{1, {1.0f}, {1.0f, 0, 0}},
                               {2, {0.25f, 0.75f}, {0.25f, 0, 0}},
                               {3, {0.5f, 0.25f, 0.25f}, {0.5f, 0.25f, 0.25f}},
                               {4, {0.4f, 0.3f, 0.2f, 0.1f}, {0.4f, 0.3f, 0.2f}}};
        for (const Case& kCase : kCases)
        {
            CAPTURE(kCase.usWeights);
            NiSkinPartition::Partition kPartition;
            kPartition.m_usVertices = 1;
            kPartition.m_usBonesPerVertex = kCase.usWeights;
            // The partition's vertex 0 is vertex 2 of the shape, so an x of 7 proves that the
            // position went through the map, while the weights are read by partition index.
            kPartition.m_kVertexMap = {2};
            kPartition.m_kWeights = kCase.kWeights;
            NiDX8GeometryBufferData kHolder;
            kHolder.m_pkGroup = &kGroup;
            NiDX8BufferRange* pkRange =
                spManager->PackSkinPartition(spData, nullptr, &kPartition, &kHolder, nullptr, nullptr);
            REQUIRE(pkRange);
            // The shape has no texture set, yet one is reserved, as in the layout test. The
            // weights come straight after the position, from byte 12.
            CHECK(kHolder.m_uiFVF == (FVF_XYZB3 | FVF_TEX1));
            FakeVertexBuffer* pkBuffer = pkDevice->m_kVertexBuffers.back();
            CHECK(pkBuffer->At<float>(0) == 7.0f);
            for (unsigned int w = 0; w < 3; ++w)
                CHECK(pkBuffer->At<float>(12 + 4 * w) == doctest::Approx(kCase.afExpected[w]));
            // Each row uses a new holder and range, so the range is given back before the next
            // one.
            kGroup.FreeRange(pkRange);
        }
        // A partition whose vertex map is shorter than its vertex count is refused.
        NiSkinPartition::Partition kBroken;
        // Four vertices with a map of one entry: packing would have to read past the end of the
        // map, so no range may come back.
        kBroken.m_usVertices = 4;
        kBroken.m_kVertexMap = {0};
        NiDX8GeometryBufferData kHolder;
        kHolder.m_pkGroup = &kGroup;
        CHECK_FALSE(spManager->PackSkinPartition(spData, nullptr, &kBroken, &kHolder, nullptr, nullptr));
    }
    pkDevice->Release();
}

namespace
{
// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble in
// a byte array.
float FloatAt(const std::vector<unsigned char>& kBytes, unsigned int uiOffset)
{
    float f = 0.0f;
    std::memcpy(&f, kBytes.data() + uiOffset, 4);
    return f;
}

unsigned int WordAt(const std::vector<unsigned char>& kBytes, unsigned int uiOffset)
{
    unsigned int ui = 0;
    std::memcpy(&ui, kBytes.data() + uiOffset, 4);
    return ui;
}
} // namespace

// Both packers write into memory supplied by the test, so the holders need no buffer group and
// receive just the format, stride and count.
TEST_CASE("screen packing: positions, then the colour and the texture coordinates only when given")
{
    FakeDevice* pkDevice = new FakeDevice(64, 64, FMT_X8R8G8B8, 0);
    {
        NiDX8VertexBufferManagerPtr spManager = new NiDX8VertexBufferManager(pkDevice);
        const NiPoint3 akVertex[2] = {{1, 2, 0}, {3, 4, 2}};
        const NiPoint2 akTexture[2] = {{0.25f, 0.5f}, {0.75f, 1.0f}};
        const NiColorA akColor[2] = {{0, 0, 0, 0}, {1.0f, 0.5f, 0.0f, 1.0f}};
        // Flat x, y pairs, two floats per vertex: vertex 1 is (30, 40), and its texture
        // coordinates are (0.3, 0.4).
        const float afPositions[4] = {10, 20, 30, 40};
        const float afTextures[4] = {0.1f, 0.2f, 0.3f, 0.4f};
        struct Case
        {
            bool bColors, bTextures;
            unsigned int uiPolygonFVF, uiPolygonStride, uiScreenFVF, uiScreenStride;
        };
        // The screen strides are 4 bytes larger than the polygon ones, since a pre-transformed
        // position has four floats instead of three. Colour adds 4 bytes and a texture set 8 in
        // both.
        const Case kCases[] = {
            {false, false, FVF_XYZ, 12, FVF_XYZRHW, 16},
            {true, false, FVF_XYZ | FVF_DIFFUSE, 16, FVF_XYZRHW | FVF_DIFFUSE, 20},
            {false, true, FVF_XYZ | FVF_TEX1, 20, FVF_XYZRHW | FVF_TEX1, 24},
            {true, true, FVF_XYZ | FVF_DIFFUSE | FVF_TEX1, 24, FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1, 28},
        };
        for (const Case& kCase : kCases)
        {
            CAPTURE(kCase.bColors);
            CAPTURE(kCase.bTextures);
            // Screen polygon: w = 0.5 + 0.25 z, positions scaled by it.
            NiPointer<NiScreenPolygon> spPolygon = new NiScreenPolygon(
                2, akVertex, kCase.bTextures ? akTexture : nullptr, kCase.bColors ? akColor : nullptr, true);
            // Sized for exactly the two vertices at the expected stride.
            std::vector<unsigned char> kPolygon(2 * kCase.uiPolygonStride, 0);
            NiDX8GeometryBufferData kHolder;
            spManager->PackScreenPolygon(spPolygon, 0.5f, 0.25f, &kHolder, nullptr, kPolygon.data());
            CHECK(kHolder.m_uiFVF == kCase.uiPolygonFVF);
            CHECK(kHolder.m_uiStride == kCase.uiPolygonStride);
            CHECK(kHolder.m_uiVertexCount == 2);
            const unsigned int uiPolygon = kCase.uiPolygonStride;
            // Vertex 1 is (3, 4, 2), so w = 0.5 + 0.25 * 2 = 1 and x and y keep their values. The
            // third float holds w, not the source z of 2.
            CHECK(FloatAt(kPolygon, uiPolygon) == 3.0f);
            CHECK(FloatAt(kPolygon, uiPolygon + 4) == 4.0f);
            CHECK(FloatAt(kPolygon, uiPolygon + 8) == 1.0f);
            if (kCase.bColors)
                CHECK(WordAt(kPolygon, uiPolygon + 12) == 0xFFFF8000u);
            // The last float of the second vertex is its v coordinate, wherever the optional
            // colour has moved it.
            if (kCase.bTextures)
                CHECK(FloatAt(kPolygon, 2 * uiPolygon - 4) == 1.0f);

            // Screen texture: pre-transformed (x, y, 0, 1).
            std::vector<unsigned char> kScreen(2 * kCase.uiScreenStride, 0);
            NiDX8GeometryBufferData kScreenHolder;
            spManager->PackScreenTexture(&kScreenHolder, 2, afPositions, kCase.bColors ? akColor : nullptr,
                                         kCase.bTextures ? afTextures : nullptr, nullptr, kScreen.data());
            CHECK(kScreenHolder.m_uiFVF == kCase.uiScreenFVF);
            CHECK(kScreenHolder.m_uiStride == kCase.uiScreenStride);
            const unsigned int uiScreen = kCase.uiScreenStride;
            CHECK(FloatAt(kScreen, uiScreen) == 30.0f);
            CHECK(FloatAt(kScreen, uiScreen + 4) == 40.0f);
            CHECK(FloatAt(kScreen, uiScreen + 8) == 0.0f);
            CHECK(FloatAt(kScreen, uiScreen + 12) == 1.0f);
            if (kCase.bColors)
                CHECK(WordAt(kScreen, uiScreen + 16) == 0xFFFF8000u);
            // Eight bytes before the end is the u of the second vertex; 0.3 has no exact float
            // form, hence the approximate comparison.
            if (kCase.bTextures)
                CHECK(FloatAt(kScreen, 2 * uiScreen - 8) == doctest::Approx(0.3f));
        }
    }
    pkDevice->Release();
}

// The connectivity lists are kept by the manager and reused by later calls, whereas a buffer from
// PackBuffer belongs to the caller, who has to release it.
TEST_CASE("index buffers: connectivity lists, reuse while they fit and growth")
{
    FakeDevice* pkDevice = new FakeDevice(64, 64, FMT_X8R8G8B8, 0);
    {
        NiDX8IndexBufferManagerPtr spManager = new NiDX8IndexBufferManager(pkDevice);
        NiDX8IndexBuffer* pkQuads =
            spManager->ResizeTempPointConnectivity(2, true, USAGE_WRITEONLY, POOL_MANAGED);
        REQUIRE(pkQuads);
        // Quad q has the corners 4q to 4q + 3 and is split along the diagonal from its first to
        // its third corner, giving six indices per quad.
        CHECK(Indices(static_cast<FakeIndexBuffer*>(pkQuads), 12) ==
              std::vector<unsigned short>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
        // Fewer quads reuse the kept buffer; more grow it.
        CHECK(spManager->ResizeTempPointConnectivity(1, false, USAGE_WRITEONLY, POOL_MANAGED) == pkQuads);
        // Three quads need 18 indices, more than the 12 the kept buffer was made for.
        CHECK(spManager->ResizeTempPointConnectivity(3, false, USAGE_WRITEONLY, POOL_MANAGED) != pkQuads);

        const unsigned char aucFlags[4] = {1, 0, 1, 1};
        // Starts at a value no call here should produce, so an untouched count would be noticed.
        unsigned int uiCount = 99;
        NiDX8IndexBuffer* pkLines =
            spManager->ResizeTempLineConnectivity(4, aucFlags, uiCount, USAGE_WRITEONLY, POOL_MANAGED);
        REQUIRE(pkLines);
        CHECK(uiCount == 6);
        CHECK(Indices(static_cast<FakeIndexBuffer*>(pkLines), 6) ==
              std::vector<unsigned short>{0, 1, 2, 3, 3, 0});
        CHECK_FALSE(
            spManager->ResizeTempLineConnectivity(0, aucFlags, uiCount, USAGE_WRITEONLY, POOL_MANAGED));
        // The count is cleared along with the null result, so a caller that looks at the count
        // alone draws nothing.
        CHECK(uiCount == 0);

        const unsigned short ausList[6] = {5, 4, 3, 2, 1, 0};
        unsigned int uiSize = 0;
        NiDX8IndexBuffer* pkPacked =
            spManager->PackBuffer(ausList, 6, nullptr, uiSize, POOL_MANAGED, USAGE_WRITEONLY);
        REQUIRE(pkPacked);
        // The size is in bytes: six indices of two bytes.
        CHECK(uiSize == 12);
        CHECK(Indices(static_cast<FakeIndexBuffer*>(pkPacked), 6) ==
              std::vector<unsigned short>(ausList, ausList + 6));
        // Three indices fit into the 12 bytes and the pool is the same, so the given buffer comes
        // back.
        CHECK(spManager->PackBuffer(ausList, 3, pkPacked, uiSize, POOL_MANAGED, USAGE_WRITEONLY) == pkPacked);
        // Another pool does not fit: a new buffer, the given one left to the caller.
        NiDX8IndexBuffer* pkOther =
            spManager->PackBuffer(ausList, 3, pkPacked, uiSize, POOL_DEFAULT, USAGE_WRITEONLY);
        REQUIRE(pkOther);
        CHECK(pkOther != pkPacked);
        // With no source list there is nothing to copy, and null is returned.
        CHECK_FALSE(spManager->PackBuffer(nullptr, 3, nullptr, uiSize, POOL_MANAGED, USAGE_WRITEONLY));
        static_cast<FakeIndexBuffer*>(pkOther)->m_bFailLock = true;
        // Size and pool match, so the call gets as far as the lock and fails there. The buffer
        // stays with the caller, who still releases it below.
        CHECK_FALSE(spManager->PackBuffer(ausList, 3, pkOther, uiSize, POOL_DEFAULT, USAGE_WRITEONLY));
        pkPacked->Release();
        pkOther->Release();

        // Before a reset the kept lists go.
        spManager->ReleaseAll();
        CHECK(pkDevice->LiveIndexBuffers() == 0);
    }
    pkDevice->Release();
}
