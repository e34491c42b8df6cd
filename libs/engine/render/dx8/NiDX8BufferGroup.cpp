/*
 * Gives drawable objects their renderer data and finds vertex buffer space for that data in one of
 * three ways. A Create method builds the data and records its owner. The caller then fills in
 * format, stride and vertex count, calls AllocateRange and keeps the returned range in the data. A
 * Release method clears the owner's pointer, after which DeleteData returns the range through the
 * group's own FreeRange. Pooled groups pass requests on to a pool of blocks, private groups make
 * one buffer per request, and dynamic groups hand out a single shared range record over a ring.
 */
#include "libs/engine/render/dx8/NiDX8BufferGroup.h"

#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/geometry/NiTriStripData.h"
#include "libs/engine/core/geometry/NiTriStripsData.h"
#include "libs/engine/core/geometry/NiTrianglesData.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8FreeList.h"

#include <algorithm>

using namespace NiD3D;

// Only the index buffer is released here. The vertex range has to go back through its group first,
// which DeleteData sees to.
NiDX8GeometryBufferData::~NiDX8GeometryBufferData()
{
    if (m_pkIndexBuffer)
        m_pkIndexBuffer->Release();
}

// The group holds its own device reference, which the pools of a pooled group rely on.
NiDX8BufferGroup::NiDX8BufferGroup(NiDX8Device* pkDevice, unsigned int uiArg)
    : m_uiUsers(0)
    , m_uiArg(uiArg)
    , m_pkDevice(pkDevice)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

NiDX8BufferGroup::~NiDX8BufferGroup()
{
    if (m_pkDevice)
        m_pkDevice->Release();
}

// The user count and the owner map grow together here and shrink together in DeleteData. The owner
// is stored as a plain pointer, so it has to stay valid until its data is released or DropAllData
// has run.
NiDX8GeometryBufferData* NiDX8BufferGroup::NewData(OwnerKind eKind, void* pvOwner)
{
    NiDX8GeometryBufferData* pkData = new NiDX8GeometryBufferData();
    pkData->m_pkGroup = this;
    ++m_uiUsers;
    m_kOwners[pkData] = {eKind, pvOwner};
    return pkData;
}

// Must run from a derived destructor: DeleteData calls FreeRange, which is pure virtual in the
// base class and has no body to reach once the derived part is gone. Taking the first entry each
// time works because DeleteData erases it, so no iterator is kept across the erase.
void NiDX8BufferGroup::DropAllData()
{
    while (!m_kOwners.empty())
    {
        NiDX8GeometryBufferData* pkData = m_kOwners.begin()->first;
        void* pvOwner = m_kOwners.begin()->second.second;
        // The kind tells which type the untyped pointer had when NewData stored it. The cast has
        // to name that same type, so a new owner kind needs its own case here, or its owner would
        // keep a pointer to deleted data.
        switch (m_kOwners.begin()->second.first)
        {
            case OWNER_GEOMETRY: static_cast<NiGeometryData*>(pvOwner)->SetRendererData(nullptr); break;
            case OWNER_PARTITION:
                static_cast<NiSkinPartition::Partition*>(pvOwner)->m_pvRendererData = nullptr;
                break;
            case OWNER_SCREEN_POLYGON:
                static_cast<NiScreenPolygon*>(pvOwner)->SetRendererData(nullptr);
                break;
            case OWNER_SCREEN_TEXTURE:
                static_cast<NiScreenTexture*>(pvOwner)->SetRendererData(nullptr);
                break;
        }
        DeleteData(pkData);
    }
}

// The caller clears the owner's pointer first, because the data is gone on return. The data must
// also belong to this group, since the count, the owner map and FreeRange used here are this
// group's own.
void NiDX8BufferGroup::DeleteData(NiDX8GeometryBufferData* pkData)
{
    if (m_uiUsers)
        --m_uiUsers;
    m_kOwners.erase(pkData);
    if (pkData->m_pkRange)
        FreeRange(pkData->m_pkRange);
    pkData->m_pkRange = nullptr;
    delete pkData;
}

bool NiDX8BufferGroup::CreateScreenTextureData(NiScreenTexture* pkScreenTexture)
{
    if (pkScreenTexture->GetRendererData())
        return false;
    NiDX8GeometryBufferData* pkData = NewData(OWNER_SCREEN_TEXTURE, pkScreenTexture);
    pkData->m_uiPrimitiveType = PT_TRIANGLELIST;
    // Two triangles for each screen rectangle, so 3 rectangles give 6 primitives.
    pkData->m_uiPrimitiveCount = 2 * pkScreenTexture->GetNumScreenRects();
    pkData->m_uiStripCount = 1;
    // A dynamic range does not keep its contents from draw to draw, so the object is marked as
    // wholly changed.
    if (IsDynamic())
        pkScreenTexture->SetChangeFlags(0xFFFF);
    pkScreenTexture->SetRendererData(pkData);
    return true;
}

bool NiDX8BufferGroup::CreateScreenPolygonData(NiScreenPolygon* pkPolygon)
{
    if (pkPolygon->GetRendererData())
        return false;
    NiDX8GeometryBufferData* pkData = NewData(OWNER_SCREEN_POLYGON, pkPolygon);
    pkData->m_uiPrimitiveType = PT_TRIANGLEFAN;
    // A fan of n vertices has n - 2 triangles: 5 vertices give 3. The test keeps 0 or 1 vertices
    // from wrapping around to a huge unsigned count.
    pkData->m_uiPrimitiveCount = pkPolygon->GetVertexCount() >= 2 ? pkPolygon->GetVertexCount() - 2u : 0u;
    pkData->m_uiStripCount = 1;
    if (IsDynamic())
        pkPolygon->SetChanged(0xFFFF);
    pkPolygon->SetRendererData(pkData);
    return true;
}

// The data describes primitives only; vertex count, stride and format are left for later. Index
// lists and strip lengths are borrowed pointers into the geometry or partition, so those arrays
// must not move or be freed while the data is in use.
bool NiDX8BufferGroup::CreateGeometryData(NiGeometryData* pkGeometry, NiSkinPartition::Partition* pkPartition)
{
    if (pkPartition)
    {
        if (pkPartition->m_pvRendererData)
            return false;
        NiDX8GeometryBufferData* pkData = NewData(OWNER_PARTITION, pkPartition);
        pkData->m_uiPrimitiveCount = pkPartition->m_usTriangles;
        // The same list serves strips and plain triangles; the strip count below decides how it is
        // read.
        pkData->m_pusIndexList = pkPartition->m_kTriList.empty() ? nullptr : pkPartition->m_kTriList.data();
        if (pkPartition->m_usStrips)
        {
            pkData->m_uiPrimitiveType = PT_TRIANGLESTRIP;
            pkData->m_uiStripCount = pkPartition->m_usStrips;
            pkData->m_pusStripLengths = pkPartition->m_kStripLengths.data();
        }
        else
        {
            pkData->m_uiPrimitiveType = PT_TRIANGLELIST;
            pkData->m_uiStripCount = 1;
        }
        // The partition has no vertices of its own to mark here, so the change goes to the
        // geometry it was cut from.
        if (IsDynamic() && pkGeometry)
            pkGeometry->MarkChanged(0xFFFF);
        pkPartition->m_pvRendererData = pkData;
        return true;
    }

    if (!pkGeometry || pkGeometry->GetRendererData())
        return false;
    NiDX8GeometryBufferData* pkData = NewData(OWNER_GEOMETRY, pkGeometry);
    // The first cast that succeeds decides the primitive type. Geometry of another type still gets
    // data and a true result, but keeps the initial primitive description. The last two types set
    // no index list.
    if (NiTriShapeData* pkShape = NiDynamicCast<NiTriShapeData>(pkGeometry))
    {
        pkData->m_uiPrimitiveType = PT_TRIANGLELIST;
        pkData->m_uiPrimitiveCount = pkShape->GetTriangleCount();
        pkData->m_uiStripCount = 1;
        pkData->m_pusIndexList = pkShape->GetTriList();
    }
    else if (NiTriStripsData* pkStrips = NiDynamicCast<NiTriStripsData>(pkGeometry))
    {
        pkData->m_uiPrimitiveType = PT_TRIANGLESTRIP;
        pkData->m_uiPrimitiveCount = pkStrips->GetTriangleCount();
        pkData->m_uiStripCount = pkStrips->GetStripCount();
        pkData->m_pusStripLengths = pkStrips->GetStripLengths();
        pkData->m_pusIndexList = pkStrips->GetStripLists();
    }
    else if (NiTrianglesData* pkTriangles = NiDynamicCast<NiTrianglesData>(pkGeometry))
    {
        pkData->m_uiPrimitiveType = PT_TRIANGLELIST;
        pkData->m_uiPrimitiveCount = pkTriangles->GetTriangleCount();
        pkData->m_uiStripCount = 1;
    }
    else if (NiTriStripData* pkStrip = NiDynamicCast<NiTriStripData>(pkGeometry))
    {
        pkData->m_uiPrimitiveType = PT_TRIANGLESTRIP;
        pkData->m_uiPrimitiveCount = pkStrip->GetTriangleCount();
        pkData->m_uiStripCount = 1;
    }
    if (IsDynamic())
        pkGeometry->MarkChanged(0xFFFF);
    pkGeometry->SetRendererData(pkData);
    return true;
}

// The four Release methods share one pattern: clear the owner's pointer, then delete, so that the
// owner is not left pointing at freed data. False means there was nothing to release.
bool NiDX8BufferGroup::ReleaseScreenTextureData(NiScreenTexture* pkScreenTexture)
{
    NiDX8GeometryBufferData* pkData =
        static_cast<NiDX8GeometryBufferData*>(pkScreenTexture->GetRendererData());
    if (!pkData)
        return false;
    pkScreenTexture->SetRendererData(nullptr);
    DeleteData(pkData);
    return true;
}

bool NiDX8BufferGroup::ReleaseScreenPolygonData(NiScreenPolygon* pkPolygon)
{
    NiDX8GeometryBufferData* pkData = static_cast<NiDX8GeometryBufferData*>(pkPolygon->GetRendererData());
    if (!pkData)
        return false;
    pkPolygon->SetRendererData(nullptr);
    DeleteData(pkData);
    return true;
}

bool NiDX8BufferGroup::ReleasePartitionData(NiSkinPartition::Partition* pkPartition)
{
    NiDX8GeometryBufferData* pkData = static_cast<NiDX8GeometryBufferData*>(pkPartition->m_pvRendererData);
    if (!pkData)
        return false;
    pkPartition->m_pvRendererData = nullptr;
    DeleteData(pkData);
    return true;
}

bool NiDX8BufferGroup::ReleaseGeometryData(NiGeometryData* pkGeometry)
{
    NiDX8GeometryBufferData* pkData = static_cast<NiDX8GeometryBufferData*>(pkGeometry->GetRendererData());
    if (!pkData)
        return false;
    pkGeometry->SetRendererData(nullptr);
    DeleteData(pkData);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Pooled group

NiDX8VertexBlock* NiDX8VertexBlock::Take(unsigned int uiSlot, NiDX8VertexBuffer* pkBuffer,
                                         unsigned int uiSize)
{
    // Descriptors are recycled, so each field is set again here; an old value would otherwise
    // carry over from the block's previous use.
    NiDX8VertexBlock* pkBlock = NiDX8FreeList<NiDX8VertexBlock>::Take();
    pkBlock->m_uiSlot = uiSlot;
    pkBlock->m_pkBuffer = pkBuffer;
    pkBlock->m_uiSize = uiSize;
    pkBlock->m_uiTop = 0;
    pkBlock->m_uiFreeAbove = uiSize;
    pkBlock->m_uiTotalFree = uiSize;
    pkBlock->m_uiLive = 0;
    pkBlock->m_kRanges.clear();
    return pkBlock;
}

void NiDX8VertexBlock::Give(NiDX8VertexBlock* pkBlock)
{
    for (NiDX8BufferRange* pkRange : pkBlock->m_kRanges)
        NiDX8FreeList<NiDX8BufferRange>::Give(pkRange);
    pkBlock->m_kRanges.clear();
    if (pkBlock->m_pkBuffer)
        pkBlock->m_pkBuffer->Release();
    pkBlock->m_pkBuffer = nullptr;
    NiDX8FreeList<NiDX8VertexBlock>::Give(pkBlock);
}

// The caller must have checked that m_uiFreeAbove covers the size, because the subtractions are
// unsigned and would wrap. The range borrows the block's buffer pointer without adding a
// reference.
NiDX8BufferRange* NiDX8VertexBlock::Allocate(unsigned int uiSize)
{
    NiDX8BufferRange* pkRange = NiDX8FreeList<NiDX8BufferRange>::Take();
    *pkRange = NiDX8BufferRange();
    pkRange->m_pkBlock = this;
    pkRange->m_pkBuffer = m_pkBuffer;
    pkRange->m_uiOffset = m_uiTop;
    pkRange->m_uiSize = uiSize;
    m_uiTop += uiSize;
    m_uiFreeAbove -= uiSize;
    m_uiTotalFree -= uiSize;
    // Reusing an empty slot keeps the list short, but slot order then no longer follows offset
    // order.
    auto kEmpty = std::find(m_kRanges.begin(), m_kRanges.end(), nullptr);
    pkRange->m_uiSlot = static_cast<unsigned int>(kEmpty - m_kRanges.begin());
    if (kEmpty == m_kRanges.end())
        m_kRanges.push_back(pkRange);
    else
        *kEmpty = pkRange;
    ++m_uiLive;
    return pkRange;
}

// Space is reclaimed only from the top. Take ranges A at 0 to 100, B at 100 to 300 and C at 300 to
// 600. Freeing B leaves the top at 600 and returns false, though the total free space grows by
// 200. Freeing C then drops the top to 100, the end of A, which also recovers B's gap, and returns
// true.
bool NiDX8VertexBlock::Free(NiDX8BufferRange* pkRange)
{
    // A range that does not sit in its own slot is refused and nothing changes.
    if (pkRange->m_uiSlot >= m_kRanges.size() || m_kRanges[pkRange->m_uiSlot] != pkRange)
        return false;
    m_kRanges[pkRange->m_uiSlot] = nullptr;
    --m_uiLive;
    const unsigned int uiOldFree = m_uiFreeAbove;
    if (pkRange->m_uiOffset + pkRange->m_uiSize == m_uiTop)
    {
        m_uiTop = 0;
        // Slots are not sorted by offset, so the new top is found by looking at each live range.
        for (const NiDX8BufferRange* pkLive : m_kRanges)
        {
            if (pkLive && pkLive->m_uiOffset + pkLive->m_uiSize > m_uiTop)
                m_uiTop = pkLive->m_uiOffset + pkLive->m_uiSize;
        }
    }
    m_uiFreeAbove = m_uiSize - m_uiTop;
    m_uiTotalFree += pkRange->m_uiSize;
    NiDX8FreeList<NiDX8BufferRange>::Give(pkRange);
    return m_uiFreeAbove != uiOldFree;
}

// The device pointer is borrowed. The pools are members of the derived group, so they are
// destroyed before the base destructor releases the device.
NiDX8VertexPool::NiDX8VertexPool(NiDX8Device* pkDevice, unsigned int uiFVF)
    : m_uiFVF(uiFVF)
    , m_pkDevice(pkDevice)
{
}

NiDX8VertexPool::~NiDX8VertexPool()
{
    for (NiDX8VertexBlock* pkBlock : m_kBlocks)
    {
        if (pkBlock)
            NiDX8VertexBlock::Give(pkBlock);
    }
}

// Emptied slots stay in the list as nulls, so they are subtracted: 3 slots with one emptied count
// as 2.
unsigned int NiDX8VertexPool::GetBlockCount() const
{
    return static_cast<unsigned int>(m_kBlocks.size() -
                                     std::count(m_kBlocks.begin(), m_kBlocks.end(), nullptr));
}

// The list must be sorted when this runs, so a block whose free space has changed has to be taken
// out before it is put back.
void NiDX8VertexPool::InsertFree(NiDX8VertexBlock* pkBlock)
{
    auto kAfter = std::upper_bound(m_kFreeList.begin(), m_kFreeList.end(), pkBlock->m_uiFreeAbove,
                                   [](unsigned int uiFree, const NiDX8VertexBlock* pkOther)
                                   { return uiFree < pkOther->m_uiFreeAbove; });
    m_kFreeList.insert(kAfter, pkBlock);
}

// Searches by pointer, not by size, because the block's free space may already differ from the
// value it was sorted by. A block that was not listed is no error.
void NiDX8VertexPool::RemoveFree(NiDX8VertexBlock* pkBlock)
{
    auto kFound = std::find(m_kFreeList.begin(), m_kFreeList.end(), pkBlock);
    if (kFound != m_kFreeList.end())
        m_kFreeList.erase(kFound);
}

// The list is in ascending order, so the first block that fits is also the tightest fit. With 200,
// 900 and 5000 bytes free, a request for 500 takes the 900 block. The block leaves the list here
// because its free space is about to shrink.
NiDX8BufferRange* NiDX8VertexPool::Allocate(unsigned int uiSize)
{
    NiDX8VertexBlock* pkBlock = nullptr;
    for (auto kEntry = m_kFreeList.begin(); kEntry != m_kFreeList.end(); ++kEntry)
    {
        if ((*kEntry)->m_uiFreeAbove >= uiSize)
        {
            pkBlock = *kEntry;
            m_kFreeList.erase(kEntry);
            break;
        }
    }
    if (!pkBlock)
    {
        // A request above 65536 bytes gets a block of exactly its own size, which is full at once.
        const unsigned int uiBlockSize =
            uiSize > MIN_BLOCK_SIZE ? uiSize : static_cast<unsigned int>(MIN_BLOCK_SIZE);
        NiDX8VertexBuffer* pkBuffer = nullptr;
        if (!m_pkDevice ||
            Failed(m_pkDevice->CreateVertexBuffer(uiBlockSize, USAGE_WRITEONLY, m_uiFVF, POOL_MANAGED,
                                                  pkBuffer)) ||
            !pkBuffer)
            return nullptr;
        // Blocks remember their slot number, so a gap is refilled and the others are not shifted.
        auto kEmpty = std::find(m_kBlocks.begin(), m_kBlocks.end(), nullptr);
        const unsigned int uiSlot = static_cast<unsigned int>(kEmpty - m_kBlocks.begin());
        pkBlock = NiDX8VertexBlock::Take(uiSlot, pkBuffer, uiBlockSize);
        if (kEmpty == m_kBlocks.end())
            m_kBlocks.push_back(pkBlock);
        else
            *kEmpty = pkBlock;
    }
    NiDX8BufferRange* pkRange = pkBlock->Allocate(uiSize);
    // A block with 128 bytes or less left stays off the list. A request for 65410 bytes in a new
    // 65536 block leaves 126, so the block is not searched again until Free changes its top.
    if (pkBlock->m_uiFreeAbove > FREE_LIST_THRESHOLD)
        InsertFree(pkBlock);
    return pkRange;
}

void NiDX8VertexPool::Free(NiDX8BufferRange* pkRange)
{
    NiDX8VertexBlock* pkBlock = pkRange->m_pkBlock;
    if (!pkBlock || pkBlock->m_uiSlot >= m_kBlocks.size() || m_kBlocks[pkBlock->m_uiSlot] != pkBlock)
        return;
    // False means the block's place in the list is still right. It also means the block is not
    // empty, because the last live range always ends at the top and freeing it changes the free
    // space.
    if (!pkBlock->Free(pkRange))
        return;
    RemoveFree(pkBlock);
    if (pkBlock->IsEmpty())
    {
        // The slot is nulled, not erased, so the slot numbers of the other blocks stay valid.
        m_kBlocks[pkBlock->m_uiSlot] = nullptr;
        NiDX8VertexBlock::Give(pkBlock);
        return;
    }
    InsertFree(pkBlock);
}

NiDX8PooledBufferGroup::~NiDX8PooledBufferGroup()
{
    DropAllData();
}

// Clearing the pools gives back the blocks with their range records, so this must wait until no
// data can still point at one.
void NiDX8PooledBufferGroup::Purge()
{
    if (m_uiUsers == 0)
        m_kPools.clear();
}

NiDX8BufferRange* NiDX8PooledBufferGroup::AllocateRange(NiDX8GeometryBufferData* pkData)
{
    const unsigned int uiSize = pkData->m_uiVertexCount * pkData->m_uiStride;
    // Besides refusing empty data, this rules out a stride of zero for the division below.
    if (uiSize == 0)
        return nullptr;
    std::unique_ptr<NiDX8VertexPool>& spPool = m_kPools[pkData->m_uiFVF];
    if (!spPool)
        spPool.reset(new NiDX8VertexPool(m_pkDevice, pkData->m_uiFVF));
    NiDX8BufferRange* pkRange = spPool->Allocate(uiSize);
    // Offsets are in bytes and the first vertex is an index: offset 640 with a stride of 32 gives
    // vertex 20. The division is exact when the ranges of a format share one stride.
    if (pkRange)
        pkData->m_uiFirstVertex = pkRange->m_uiOffset / pkData->m_uiStride;
    return pkRange;
}

// A block does not know its pool, so the pools are searched for it. Only pointers are compared, so
// a range whose block is in none of them is ignored.
void NiDX8PooledBufferGroup::FreeRange(NiDX8BufferRange* pkRange)
{
    if (!pkRange)
        return;
    for (auto& kEntry : m_kPools)
    {
        for (NiDX8VertexBlock* pkBlock : kEntry.second->GetBlocks())
        {
            if (pkBlock && pkBlock == pkRange->m_pkBlock)
            {
                kEntry.second->Free(pkRange);
                return;
            }
        }
    }
}

const NiDX8VertexPool* NiDX8PooledBufferGroup::GetPool(unsigned int uiFVF) const
{
    auto kFound = m_kPools.find(uiFVF);
    return kFound == m_kPools.end() ? nullptr : kFound->second.get();
}

// ---------------------------------------------------------------------------------------------
// Private group

NiDX8PrivateBufferGroup::~NiDX8PrivateBufferGroup()
{
    DropAllData();
}

// The range takes over the new buffer's reference and has no block. It starts at offset 0, so the
// first vertex is 0 as well.
NiDX8BufferRange* NiDX8PrivateBufferGroup::AllocateRange(NiDX8GeometryBufferData* pkData)
{
    const unsigned int uiSize = pkData->m_uiVertexCount * pkData->m_uiStride;
    NiDX8VertexBuffer* pkBuffer = nullptr;
    if (uiSize == 0 || !m_pkDevice ||
        Failed(m_pkDevice->CreateVertexBuffer(uiSize, USAGE_WRITEONLY, pkData->m_uiFVF, POOL_MANAGED,
                                              pkBuffer)) ||
        !pkBuffer)
        return nullptr;
    NiDX8BufferRange* pkRange = NiDX8FreeList<NiDX8BufferRange>::Take();
    *pkRange = NiDX8BufferRange();
    pkRange->m_pkBuffer = pkBuffer;
    pkRange->m_uiSize = uiSize;
    pkData->m_uiFirstVertex = 0;
    return pkRange;
}

// The buffer belongs to this range alone, so it is released along with the record.
void NiDX8PrivateBufferGroup::FreeRange(NiDX8BufferRange* pkRange)
{
    if (!pkRange)
        return;
    if (pkRange->m_pkBuffer)
        pkRange->m_pkBuffer->Release();
    NiDX8FreeList<NiDX8BufferRange>::Give(pkRange);
}

// ---------------------------------------------------------------------------------------------
// Dynamic group

NiDX8DynamicBufferGroup::~NiDX8DynamicBufferGroup()
{
    // FreeRange does nothing in this group, so the ring buffers have to be released separately
    // afterwards.
    DropAllData();
    for (auto& kEntry : m_kRings)
    {
        if (kEntry.second.m_pkBuffer)
            kEntry.second.m_pkBuffer->Release();
    }
}

// Unlike the pooled version this does not look at the user count. The shared range is reset too,
// so it holds no pointer to a released buffer.
void NiDX8DynamicBufferGroup::Purge()
{
    // The rings live in the default pool: they go before a device reset and come back on demand.
    for (auto& kEntry : m_kRings)
    {
        if (kEntry.second.m_pkBuffer)
            kEntry.second.m_pkBuffer->Release();
    }
    m_kRings.clear();
    m_kRange = NiDX8BufferRange();
}

unsigned int NiDX8DynamicBufferGroup::GetRingSize(unsigned int uiFVF) const
{
    auto kFound = m_kRings.find(uiFVF);
    return kFound == m_kRings.end() ? 0 : kFound->second.m_uiSize;
}

// The returned record is shared by the whole group and is overwritten by the next call, so it has
// to be used before then.
NiDX8BufferRange* NiDX8DynamicBufferGroup::AllocateRange(NiDX8GeometryBufferData* pkData)
{
    const unsigned int uiRequest = pkData->m_uiVertexCount * pkData->m_uiStride;
    if (uiRequest == 0 || !m_pkDevice)
        return nullptr;
    Ring& kRing = m_kRings[pkData->m_uiFVF];
    if (kRing.m_uiSize < uiRequest)
    {
        if (kRing.m_pkBuffer)
            kRing.m_pkBuffer->Release();
        kRing.m_pkBuffer = nullptr;
        // A size that is not a multiple of 16 is rounded down and 32 is added: 2050 becomes 2048 +
        // 32 = 2080. A multiple of 16 is kept as it is.
        kRing.m_uiSize = (uiRequest % 16 == 0) ? uiRequest : (uiRequest & ~15u) + 32;
    }
    if (!kRing.m_pkBuffer)
    {
        if (Failed(m_pkDevice->CreateVertexBuffer(kRing.m_uiSize, USAGE_WRITEONLY | USAGE_DYNAMIC,
                                                  pkData->m_uiFVF, POOL_DEFAULT, kRing.m_pkBuffer)) ||
            !kRing.m_pkBuffer)
        {
            // The ring keeps its size but has no buffer, so the next request tries to create it
            // again.
            kRing.m_pkBuffer = nullptr;
            return nullptr;
        }
        kRing.m_uiUsed = 0;
    }
    unsigned int uiOffset = 0;
    unsigned int uiFlags = LOCK_DISCARD;
    // With 2048 bytes and 1500 used, a request for 600 does not fit in the remaining 548. It
    // restarts at offset 0 with a discard lock, which lets the driver supply fresh memory while
    // earlier draws finish.
    if (kRing.m_uiSize - kRing.m_uiUsed < uiRequest)
    {
        kRing.m_uiUsed = uiRequest;
    }
    else
    {
        uiOffset = kRing.m_uiUsed;
        kRing.m_uiUsed += uiRequest;
        // Past offset 0 the range is appended behind data the device may still be reading, and the
        // flag promises to leave that data alone. Offset 0 means a new buffer, so it keeps the
        // discard lock.
        if (uiOffset != 0)
            uiFlags = LOCK_NOOVERWRITE;
    }
    m_kRange.m_pkBuffer = kRing.m_pkBuffer;
    m_kRange.m_uiOffset = uiOffset;
    m_kRange.m_uiSize = uiRequest;
    m_kRange.m_uiLockFlags = uiFlags;
    pkData->m_uiFirstVertex = uiOffset / pkData->m_uiStride;
    return &m_kRange;
}
