/*
 * Checks how vertex buffer space is handed out and taken back, against a fake device that logs its
 * calls and counts the buffers still in use. The first two cases ask a pooled and a dynamic group
 * for ranges directly; the later ones work through a group set, which attaches renderer data to
 * shapes, strips, polygons and skin partitions. Requests carry sizes and formats but no vertices,
 * so expected offsets and log lines can be worked out by hand. The groups live in an inner scope
 * that ends before the test's own Release of the device they were built on.
 */
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/geometry/NiTriStripsData.h"
#include "libs/engine/render/dx8/NiDX8BufferGroupSet.h"
#include "libs/engine/render/dx8/NiDX8FreeList.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

using namespace NiD3D;

namespace
{
// Depth format 0 gives a device without a depth surface. The device starts with one reference,
// which the test must drop with Release.
FakeDevice* MakeDevice()
{
    return new FakeDevice(64, 64, FMT_X8R8G8B8, 0);
}

// A holder asking for uiBytes in one vertex format.
NiDX8GeometryBufferData Request(NiDX8BufferGroup* pkGroup, unsigned int uiBytes, unsigned int uiStride = 4)
{
    // The vertex count is the byte size divided by the stride, so 1000 bytes at stride 4 ask for
    // 250 vertices. A size that is not a multiple of the stride would be rounded down. The stride
    // need not fit the format, since these tests write no vertices through such a request.
    NiDX8GeometryBufferData kData;
    kData.m_pkGroup = pkGroup;
    kData.m_uiFVF = FVF_XYZ;
    kData.m_uiStride = uiStride;
    kData.m_uiVertexCount = uiBytes / uiStride;
    return kData;
}

// Both arrays are made with new[] and handed to the shape data; nothing here deletes them
// afterwards. The caller should put the result in an NiPointer at once, as the tests below do.
NiTriShapeData* MakeTriangle()
{
    NiPoint3* pkVertex = new NiPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    unsigned short* pusList = new unsigned short[3]{0, 1, 2};
    return new NiTriShapeData(3, pkVertex, nullptr, nullptr, nullptr, 1, pusList);
}
} // namespace

TEST_CASE("pooled group: ranges come from shared 64 KB blocks and a block goes when its last range does")
{
    FakeDevice* pkDevice = MakeDevice();
    {
        NiDX8PooledBufferGroup kGroup(pkDevice, 0);
        NiDX8GeometryBufferData kFirst = Request(&kGroup, 1000);
        NiDX8GeometryBufferData kSecond = Request(&kGroup, 1000);
        NiDX8BufferRange* pkLow = kGroup.AllocateRange(&kFirst);
        NiDX8BufferRange* pkHigh = kGroup.AllocateRange(&kSecond);
        REQUIRE(pkLow);
        REQUIRE(pkHigh);
        // The second range starts where the first ends, at byte 1000, which at stride 4 is vertex
        // 250. Both lie in one device buffer, so only one creation is logged: length, usage,
        // vertex format, pool.
        CHECK(pkLow->m_uiOffset == 0);
        CHECK(pkHigh->m_uiOffset == 1000);
        CHECK(kSecond.m_uiFirstVertex == 250);
        CHECK(pkLow->m_pkBuffer == pkHigh->m_pkBuffer);
        CHECK(pkDevice->Lines("CreateVertexBuffer") ==
              std::vector<std::string>{"CreateVertexBuffer 65536 8 " + FakeDevice::Num(FVF_XYZ) + " 1"});

        // Freeing the lower range leaves the top where it is; the upper one empties the block.
        NiDX8VertexBlock* pkBlock = pkLow->m_pkBlock;
        // The block pointer was fetched beforehand because the range's record is given up here and
        // must not be read again. The top stays at 1000 + 1000 = 2000.
        kGroup.FreeRange(pkLow);
        CHECK(pkBlock->m_uiTop == 2000);
        CHECK(kGroup.GetPool(FVF_XYZ)->GetBlockCount() == 1);
        kGroup.FreeRange(pkHigh);
        CHECK(kGroup.GetPool(FVF_XYZ)->GetBlockCount() == 0);
        // The fake keeps a reference to each buffer it made, so zero live buffers means that the
        // group has dropped its own.
        CHECK(pkDevice->LiveVertexBuffers() == 0);

        // A request above the minimum gets a block of exactly its size.
        NiDX8GeometryBufferData kLarge = Request(&kGroup, 70000);
        NiDX8BufferRange* pkLarge = kGroup.AllocateRange(&kLarge);
        REQUIRE(pkLarge);
        CHECK(pkDevice->Lines("CreateVertexBuffer").back() == "CreateVertexBuffer 70000 8 2 1");
        kGroup.FreeRange(pkLarge);

        // No block is left at this point, so even a request for 100 bytes has to create a buffer
        // and runs into the refusal. The group reports that as a null range.
        pkDevice->m_bFailBuffers = true;
        NiDX8GeometryBufferData kRefused = Request(&kGroup, 100);
        CHECK_FALSE(kGroup.AllocateRange(&kRefused));
    }
    pkDevice->Release();
}

TEST_CASE("dynamic group: one ring per format, discard on wrap, no-overwrite while it fits, growth by 16")
{
    FakeDevice* pkDevice = MakeDevice();
    {
        NiDX8DynamicBufferGroup kGroup(pkDevice, 0);
        struct Step
        {
            // The size to ask for, then the offset and lock flags expected of the range and the
            // ring's size afterwards.
            unsigned int uiBytes, uiOffset, uiFlags, uiRing;
        };
        // The first two requests fill bytes 0 to 199 of a 2048-byte ring, the second without
        // disturbing the first. 3000 bytes cannot fit in 2048, so a larger ring is made and
        // filling starts at 0 again. Another 32 bytes would end at 3032, past 3024, so the last
        // request goes back to offset 0 in the same ring.
        const Step kSteps[] = {{100, 0, LOCK_DISCARD, 2048},
                               {100, 100, LOCK_NOOVERWRITE, 2048},
                               {3000, 0, LOCK_DISCARD, 3024},
                               {32, 0, LOCK_DISCARD, 3024}};
        unsigned int uiStep = 0;
        for (const Step& kStep : kSteps)
        {
            CAPTURE(uiStep++);
            NiDX8GeometryBufferData kData = Request(&kGroup, kStep.uiBytes);
            if (uiStep == 4)
                kData = Request(&kGroup, 32, 32); // 32 bytes on a full ring: it wraps
            NiDX8BufferRange* pkRange = kGroup.AllocateRange(&kData);
            REQUIRE(pkRange);
            if (uiStep < 4)
            {
                CHECK(pkRange->m_uiOffset == kStep.uiOffset);
                CHECK(pkRange->m_uiLockFlags == kStep.uiFlags);
            }
            CHECK(kGroup.GetRingSize(FVF_XYZ) == kStep.uiRing);
        }
        // Four requests make only two buffers: going back to the start discards the old contents
        // but keeps the buffer.
        CHECK(pkDevice->Lines("CreateVertexBuffer") ==
              std::vector<std::string>{"CreateVertexBuffer 2048 520 2 0", "CreateVertexBuffer 3024 520 2 0"});

        // Another vertex format gets a ring of its own. Both grown sizes fit the request rounded
        // up to a multiple of 16 plus 16 more: 2049 gives 2064 and then 2080, as 3000 gave 3008
        // and then 3024.
        NiDX8GeometryBufferData kOdd = Request(&kGroup, 2049, 1);
        kOdd.m_uiFVF = FVF_XYZ | FVF_DIFFUSE;
        REQUIRE(kGroup.AllocateRange(&kOdd));
        CHECK(kGroup.GetRingSize(FVF_XYZ | FVF_DIFFUSE) == 2080);
        CHECK(kGroup.IsDynamic());

        // A purge (before a device reset) lets every ring buffer go.
        kGroup.Purge();
        CHECK(pkDevice->LiveVertexBuffers() == 0);
    }
    pkDevice->Release();
}

TEST_CASE("buffer-group set: kinds, users, destruction and the primitive description of each object kind")
{
    FakeDevice* pkDevice = MakeDevice();
    {
        NiDX8BufferGroupSet kSet(pkDevice, nullptr);
        // A kind the set does not know yields null rather than a default group.
        CHECK_FALSE(kSet.CreateGroup(3, 0));
        NiBufferGroup* pkPrivate = kSet.CreateGroup(NiDX8BufferGroup::KIND_PRIVATE, 0);
        NiBufferGroup* pkPooled = kSet.CreateGroup(NiDX8BufferGroup::KIND_POOLED, 0);
        REQUIRE(pkPrivate);
        REQUIRE(pkPooled);
        CHECK(kSet.GetGroupCount() == 2);

        NiPointer<NiTriShapeData> spShape = MakeTriangle();
        CHECK(kSet.PrepareGeometry(pkPrivate, spShape, nullptr, 0));
        // The result tells whether anything was prepared. The shape already has its data from the
        // call above, so false here does not mean that something went wrong.
        CHECK_FALSE(kSet.PrepareGeometry(pkPrivate, spShape, nullptr, 0));
        const NiDX8GeometryBufferData* pkData =
            static_cast<NiDX8GeometryBufferData*>(spShape->GetRendererData());
        REQUIRE(pkData);
        CHECK(pkData->m_uiPrimitiveType == PT_TRIANGLELIST);
        CHECK(pkData->m_uiPrimitiveCount == 1);
        // The record points at the shape's own index list instead of a copy, so that list has to
        // outlive the record.
        CHECK(pkData->m_pusIndexList == spShape->GetTriList());
        // As long as the shape uses the group, the set refuses to destroy it.
        CHECK_FALSE(kSet.IsGroupUnused(pkPrivate));
        CHECK_FALSE(kSet.DestroyGroup(pkPrivate));

        // Two strips of 4 and 3 indices share one list of 7. A strip of n indices makes n - 2
        // triangles, so they give 2 + 1 = 3, the triangle count passed below.
        unsigned short* pusLengths = new unsigned short[2]{4, 3};
        unsigned short* pusLists = new unsigned short[7]{0, 1, 2, 3, 0, 2, 3};
        NiPoint3* pkVertex = new NiPoint3[4]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        NiPointer<NiTriStripsData> spStrips =
            new NiTriStripsData(4, pkVertex, nullptr, nullptr, nullptr, 3, 2, pusLengths, pusLists);
        CHECK(kSet.PrepareGeometry(pkPooled, spStrips, nullptr, 0));
        const NiDX8GeometryBufferData* pkStrips =
            static_cast<NiDX8GeometryBufferData*>(spStrips->GetRendererData());
        CHECK(pkStrips->m_uiPrimitiveType == PT_TRIANGLESTRIP);
        CHECK(pkStrips->m_uiStripCount == 2);
        CHECK(pkStrips->m_pusStripLengths == pusLengths);

        // Four corners drawn as a fan make 4 - 2 = 2 triangles.
        NiPoint3 akCorners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        NiScreenPolygonPtr spPolygon = new NiScreenPolygon(4, akCorners, nullptr, nullptr, true);
        CHECK(kSet.PrepareScreenPolygon(pkPrivate, spPolygon, 0));
        const NiDX8GeometryBufferData* pkFan =
            static_cast<NiDX8GeometryBufferData*>(spPolygon->GetRendererData());
        CHECK(pkFan->m_uiPrimitiveType == PT_TRIANGLEFAN);
        CHECK(pkFan->m_uiPrimitiveCount == 2);

        // Releasing the last user of the pooled group lets it be destroyed.
        CHECK(kSet.ReleaseGeometry(spStrips, nullptr));
        CHECK_FALSE(spStrips->GetRendererData());
        // With the data already gone there is nothing to release, and the second call says so.
        CHECK_FALSE(kSet.ReleaseGeometry(spStrips, nullptr));
        CHECK(kSet.IsGroupUnused(pkPooled));
        CHECK(kSet.DestroyGroup(pkPooled));
        CHECK(kSet.GetGroupCount() == 1);

        // Whatever still holds data when the set goes loses it, rather than keep a dangling record.
        NiPointer<NiTriShapeData> spOther = MakeTriangle();
        {
            // This set ends with its inner scope while spOther still holds data prepared through
            // it.
            NiDX8BufferGroupSet kShortLived(pkDevice, nullptr);
            NiBufferGroup* pkGroup = kShortLived.CreateGroup(NiDX8BufferGroup::KIND_PRIVATE, 0);
            kShortLived.PrepareGeometry(pkGroup, spOther, nullptr, 0);
            REQUIRE(spOther->GetRendererData());
        }
        CHECK_FALSE(spOther->GetRendererData());
        CHECK(kSet.ReleaseGeometry(spShape, nullptr));
        CHECK(kSet.ReleaseScreenPolygon(spPolygon));
    }
    pkDevice->Release();
}

TEST_CASE("buffer-group set: skinned geometry is partitioned only above a bone limit of 3")
{
    FakeDevice* pkDevice = MakeDevice();
    {
        NiDX8BufferGroupSet kSet(pkDevice, nullptr);
        NiBufferGroup* pkGroup = kSet.CreateGroup(NiDX8BufferGroup::KIND_PRIVATE, 0);
        for (unsigned int uiLimit : {3u, 4u})
        {
            CAPTURE(uiLimit);
            // Both rounds use the same set and group; only the limit and the freshly made shape
            // and skin differ.
            kSet.SetBoneLimit(uiLimit);
            NiPointer<NiTriShapeData> spShape = MakeTriangle();
            // Two bones: the first moves all three vertices and the second only vertex 1. The
            // weights of vertex 1 are 0.5 + 0.5, so they add up to 1 for each vertex.
            NiSkinDataPtr spSkinData = new NiSkinData(NiTransform(), 2);
            const NiSkinData::VertexWeight akFirst[3] = {{0, 1.0f}, {1, 0.5f}, {2, 1.0f}};
            const NiSkinData::VertexWeight akSecond[1] = {{1, 0.5f}};
            spSkinData->SetBoneWeights(0, 3, akFirst);
            spSkinData->SetBoneWeights(1, 1, akSecond);
            NiSkinInstancePtr spSkin = new NiSkinInstance(spSkinData, nullptr);
            CHECK(kSet.PrepareGeometry(pkGroup, spShape, spSkin, 0));
            if (uiLimit == 3)
            {
                // At a limit of 3 the shape is prepared whole, as if it had no skin, and no
                // partition is made.
                CHECK(spShape->GetRendererData());
                CHECK_FALSE(spSkinData->GetSkinPartition());
            }
            else
            {
                // At 4 the data hangs on the partitions instead, and the shape itself gets none.
                // One partition is enough for the two bones.
                CHECK_FALSE(spShape->GetRendererData());
                NiSkinPartition* pkPartitions = spSkinData->GetSkinPartition();
                REQUIRE(pkPartitions);
                REQUIRE(pkPartitions->GetPartitionCount() == 1);
                CHECK(pkPartitions->GetPartitions()[0].m_pvRendererData);
                // Prepared once: a second call finds the partitions' data.
                CHECK_FALSE(kSet.PrepareGeometry(pkGroup, spShape, spSkin, 0));
                CHECK(kSet.ReleaseGeometry(spShape, spSkin));
                CHECK_FALSE(pkPartitions->GetPartitions()[0].m_pvRendererData);
            }
            // This drops the data the shape got at limit 3. At limit 4 the shape has none, so the
            // result is not checked.
            kSet.ReleaseGeometry(spShape, nullptr);
        }
    }
    pkDevice->Release();
}

TEST_CASE(
    "buffer records: blocks and ranges are recycled through free lists of 32, which a set's end empties")
{
    using Ranges = NiDX8FreeList<NiDX8BufferRange>;
    using Blocks = NiDX8FreeList<NiDX8VertexBlock>;
    // The lists are shared by the whole process, so records left by earlier tests would upset the
    // counts below. Both start empty.
    Ranges::Empty();
    Blocks::Empty();
    FakeDevice* pkDevice = MakeDevice();
    {
        NiDX8BufferGroupSet kSet(pkDevice, nullptr);
        auto* pkPooled = static_cast<NiDX8BufferGroup*>(kSet.CreateGroup(NiDX8BufferGroup::KIND_POOLED, 0));
        auto* pkPrivate = static_cast<NiDX8BufferGroup*>(kSet.CreateGroup(NiDX8BufferGroup::KIND_PRIVATE, 0));
        NiDX8GeometryBufferData kData = Request(pkPooled, 1000);
        // This range is taken straight from the group, not through PrepareGeometry. DestroyGroup
        // later accepts the group although a range is still live.
        NiDX8BufferRange* pkFirst = pkPooled->AllocateRange(&kData);
        REQUIRE(pkFirst);
        // The first request fills each empty list with 32 records and takes one, which leaves 31.
        CHECK(Ranges::GetFreeCount() == 31);
        CHECK(Blocks::GetFreeCount() == 31);

        // The emptied block gives back its descriptor and the range its record; both come
        // back reset for the next request.
        NiDX8VertexBlock* pkBlock = pkFirst->m_pkBlock;
        pkPooled->FreeRange(pkFirst);
        CHECK(Ranges::GetFreeCount() == 32);
        CHECK(Blocks::GetFreeCount() == 32);
        NiDX8GeometryBufferData kSmaller = Request(pkPooled, 400);
        NiDX8BufferRange* pkAgain = pkPooled->AllocateRange(&kSmaller);
        REQUIRE(pkAgain);
        // The record returned last is handed out first, so the same addresses come back. Size, top
        // and live count must show only the new request of 400 bytes, with nothing left of the
        // 1000 before.
        CHECK(pkAgain == pkFirst);
        CHECK(pkAgain->m_pkBlock == pkBlock);
        CHECK(pkAgain->m_uiOffset == 0);
        CHECK(pkAgain->m_uiSize == 400);
        CHECK(pkBlock->m_uiTop == 400);
        CHECK(pkBlock->m_uiLive == 1);

        // The private group's records come from the same list.
        NiDX8GeometryBufferData kOwn = Request(pkPrivate, 64);
        NiDX8BufferRange* pkOwn = pkPrivate->AllocateRange(&kOwn);
        REQUIRE(pkOwn);
        // A private range has no block behind it, so only the range list shrinks: 31 after
        // pkAgain, 30 after this one.
        CHECK(pkOwn->m_pkBlock == nullptr);
        CHECK(Ranges::GetFreeCount() == 30);
        pkPrivate->FreeRange(pkOwn);
        CHECK(Ranges::GetFreeCount() == 31);

        // A pooled group going with a live range gives everything back.
        CHECK(kSet.DestroyGroup(pkPooled));
        CHECK(Ranges::GetFreeCount() == 32);
        CHECK(Blocks::GetFreeCount() == 32);
        CHECK(pkDevice->LiveVertexBuffers() == 0);
    }
    // The set's end frees the spare records too, so the counts fall from 32 to 0.
    CHECK(Ranges::GetFreeCount() == 0);
    CHECK(Blocks::GetFreeCount() == 0);
    pkDevice->Release();
}
