// NiDX8Renderer's batches (tri shapes and strips drawn with one property state) and geometry
// precaching: buffers made ready at once and filled at the next frame start, after which the
// geometry may let its own arrays go.
#include "libs/engine/core/geometry/NiGeometry.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/geometry/NiTriStrips.h"
#include "libs/engine/core/geometry/NiTriStripsData.h"
#include "libs/engine/render/dx8/NiDX8BufferGroupSet.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "libs/engine/render/dx8/NiDX8RendererSpecificData.h"

#include <algorithm>

using namespace NiD3D;

namespace
{
// Draws geometry that shares one property and effect state, and fills vertex buffers ahead of use.
// Nodes gathered in m_kBatch between BeginBatch and EndBatch are drawn with the pipeline's passes
// as the outer loop and the nodes as the inner one, so a pass is set up once for the whole batch.
// On the precaching side, PrecacheGeometry reserves a range for each holder and queues a record,
// and ApplyPendingPacks later writes the vertices and indices and lets go of the arrays the caller
// gave up. Both sides meet in the holder attached to the geometry or skin partition, whose
// m_pkRange tells whether it has vertex space.
enum : unsigned int
{
    DRAW_NOTHING = 0x40000000,
    SKIP_LIGHTS = 0x10000000,
    // Shares its value with DRAW_NOTHING but is tested on another word: this one on the result of
    // SetupPass, that one on the result of BeginDraw.
    SKIP_PASS = 0x40000000,
    SKIP_PACKING = 0x02000000,
    SKIP_BONES = 0x00800000,
    SKIP_VERTEX_BLEND = 0x00400000,
    // Covers the low 16 bits of SetupPass's result; EndBatch runs another pass while any of them
    // is set.
    PASSES_FOLLOWING = 0xFFFF
};

// Pack flags of PrecacheGeometry.
enum : unsigned int
{
    // Without this bit the KEEP bits have no effect and every array stays. With it, whatever has
    // no KEEP bit is let go: 0x011 keeps the positions but drops normals, colors, texture
    // coordinates and indices.
    PACK_RELEASE_ARRAYS = 0x001,
    PACK_KEEP_POSITIONS = 0x010,
    PACK_KEEP_NORMALS = 0x020,
    PACK_KEEP_COLORS = 0x040,
    PACK_KEEP_TEXTURES = 0x080,
    PACK_KEEP_INDICES = 0x100,
    PACK_KEEP_WEIGHTS = 0x200
};

typedef NiDX8GeometryBufferData Holder;

// Gives the number of indices to upload for a holder. Strip lengths win when present, so strips of
// 5 and 4 indices give 9; otherwise the count comes from the primitives, where 4 triangles take 12
// indices as a list or 6 as a single strip.
unsigned int StripIndexCount(const Holder* pkHolder)
{
    if (pkHolder->m_pusStripLengths && pkHolder->m_uiStripCount)
    {
        unsigned int uiCount = 0;
        for (unsigned int i = 0; i < pkHolder->m_uiStripCount; ++i)
            uiCount += pkHolder->m_pusStripLengths[i];
        return uiCount;
    }
    if (pkHolder->m_uiPrimitiveType == PT_TRIANGLELIST)
        return 3 * pkHolder->m_uiPrimitiveCount;
    return pkHolder->m_uiPrimitiveCount + 2;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Batches

void NiDX8Renderer::BeginBatch(NiPropertyState* pkProperties, NiDynamicEffectState* pkEffects)
{
    m_pkBatchProperties = pkProperties;
    m_pkBatchEffects = pkEffects;
    // Nodes left from a batch that was never ended are dropped here, so they cannot be drawn with
    // the new properties.
    m_kBatch.clear();
}

// Shapes and strips take the same path, because the primitive type is read from the holder and not
// from the call. The result of BatchGeometry is dropped, so geometry that cannot be batched is
// left out silently.
void NiDX8Renderer::BatchTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                  const NiBound& kWorldBound)
{
    BatchGeometry(pkData, pkSkin, kWorld, kWorldBound);
}

void NiDX8Renderer::BatchTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                   const NiBound& kWorldBound)
{
    BatchGeometry(pkData, pkSkin, kWorld, kWorldBound);
}

// Adds one node per skin partition under hardware skinning, otherwise a single node. False means
// empty data or no holder; the skinned path returns true even when no partition had a holder and
// nothing was added.
bool NiDX8Renderer::BatchGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                  const NiBound& kBound)
{
    if (!pkData || pkData->GetActiveVertexCount() == 0)
        return false;
    // Must come before the holders are read below, so that the batch refers to what is attached
    // after preparation.
    PrepareGeometry(pkData, pkSkin);
    if (UsesHardwareSkinning(pkSkin))
    {
        NiSkinPartition* pkPartitions = pkSkin->GetSkinData()->GetSkinPartition();
        for (unsigned int i = 0; pkPartitions && i < pkPartitions->GetPartitionCount(); ++i)
        {
            NiSkinPartition::Partition& kPartition = pkPartitions->GetPartitions()[i];
            if (kPartition.m_pvRendererData)
                m_kBatch.push_back({pkData, pkSkin, kWorld, kBound, &kPartition,
                                    static_cast<Holder*>(kPartition.m_pvRendererData)});
        }
        return true;
    }
    Holder* pkHolder = static_cast<Holder*>(pkData->GetRendererData());
    if (!pkHolder)
        return false;
    // The null partition marks the node as undivided; EndBatch picks the packer and the transforms
    // by it.
    m_kBatch.push_back({pkData, pkSkin, kWorld, kBound, nullptr, pkHolder});
    return true;
}

// Draws the collected nodes and empties the batch on every path. Outside a scene, or without a
// pipeline manager, the nodes are discarded undrawn and their change flags stay as they were.
void NiDX8Renderer::EndBatch()
{
    if (m_kBatch.empty() || !m_bInScene || !m_spPipelineManager)
    {
        m_kBatch.clear();
        m_pkBatchProperties = nullptr;
        m_pkBatchEffects = nullptr;
        return;
    }
    // The first node speaks for the whole batch: its normals and texture sets go to BeginDraw, so
    // the geometries batched together are expected to have a like vertex layout.
    const BatchNode& kFirst = m_kBatch.front();
    bool bNormals = false;
    unsigned int uiSets = 0;
    DescribeVertices(kFirst.m_pkData, kFirst.m_pkHolder, bNormals, uiSets);
    const unsigned int uiObject = BeginDraw(m_pkBatchProperties, m_pkBatchEffects, bNormals, uiSets);
    if (!(uiObject & SKIP_LIGHTS))
        ApplyLights(m_pkBatchEffects);
    if (!(uiObject & DRAW_NOTHING))
    {
        bool bFirst = true;
        unsigned int uiPass = 0;
        do
        {
            uiPass = m_spPipelineManager->SetupPass();
            // In a do-while loop, continue jumps to the condition, so a skipped pass still lets
            // the following ones run. It also leaves bFirst set, which moves the packing to the
            // first pass that really draws.
            if (uiPass & SKIP_PASS)
                continue;
            for (BatchNode& kNode : m_kBatch)
            {
                Holder* pkHolder = kNode.m_pkHolder;
                // Buffers are filled at most once per batch, in the first pass that is not
                // skipped; later passes reuse the same ranges.
                if (bFirst && !(uiPass & SKIP_PACKING))
                {
                    const bool bPacked = kNode.m_pkPartition
                                             ? PackPartitionBuffers(kNode.m_pkData, kNode.m_pkSkin,
                                                                    kNode.m_pkPartition, pkHolder)
                                             : PackGeometryBuffers(kNode.m_pkData, kNode.m_pkSkin, pkHolder);
                    if (!bPacked)
                        continue;
                }
                // When packing was skipped, this check is what keeps a node without vertex space
                // from being submitted.
                if (!pkHolder->m_pkRange)
                    continue;
                if (kNode.m_pkPartition)
                {
                    if (!(uiPass & SKIP_VERTEX_BLEND))
                        SetVertexBlend(kNode.m_pkPartition->m_usBonesPerVertex);
                    if (!(uiPass & SKIP_BONES))
                        SetBoneTransforms(kNode.m_pkSkin, *kNode.m_pkPartition);
                }
                else
                {
                    // A skinned node drawn just before may have left blending on, so it is
                    // switched off explicitly for a rigid one.
                    SetVertexBlend(0);
                    if (!(uiPass & SKIP_BONES))
                        SetWorldTransform(kNode.m_kWorld);
                }
                if (!(uiPass & SKIP_BONES))
                    m_kCurrentBound = kNode.m_kBound;
                SubmitPrimitives(pkHolder, uiPass);
            }
            bFirst = false;
        } while (uiPass & PASSES_FOLLOWING);
    }
    // Flags are cleared after all nodes are done because the partitions of one skinned geometry
    // share a data object; clearing them inside the loop would take them away before the later
    // partitions were packed.
    for (BatchNode& kNode : m_kBatch)
        kNode.m_pkData->SetChangeFlags(0);
    m_spPipelineManager->EndDraw();
    m_kBatch.clear();
    m_pkBatchProperties = nullptr;
    m_pkBatchEffects = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Precaching

bool NiDX8Renderer::PrecacheGeometry(NiAVObject* pkObject, unsigned int uiPackFlags,
                                     NiRendererSpecificProperty* pkProperty, unsigned int uiBonesPerPartition,
                                     unsigned int uiBonesPerVertex)
{
    const NiDX8RendererSpecificData* pkSpecific = NiDX8RendererSpecificData::Of(pkProperty);
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject);
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // False covers objects that are no geometry, geometry without model data, and a renderer
    // without buffer groups.
    if (!pkData || !m_pkBufferGroups)
        return false;
    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    m_pkBufferGroups->PrepareGeometry(m_pkPrivateGroup, pkData, pkSkin, 0, uiBonesPerPartition,
                                      uiBonesPerVertex);
    if (!pkSkin || !pkSkin->GetSkinData())
    {
        if (!NiDynamicCast<NiTriShape>(pkObject) && !NiDynamicCast<NiTriStrips>(pkObject))
            return false;
        // A missing holder, or one that already has a range, is ignored by QueuePack, so the true
        // returned here does not promise that anything was queued.
        QueuePack(pkData, nullptr, nullptr, static_cast<Holder*>(pkData->GetRendererData()), uiPackFlags,
                  pkSpecific);
        return true;
    }
    // Skinned geometry is precached just when the device can blend at least four matrices per
    // vertex.
    if (m_uiMaxVertexBlendMatrices < 4)
        return false;
    NiSkinPartition* pkPartitions = pkSkin->GetSkinData()->GetSkinPartition();
    if (!pkPartitions)
        return true;
    // Each partition has its own holder, and so gets its own range and its own record.
    for (unsigned int i = 0; i < pkPartitions->GetPartitionCount(); ++i)
    {
        NiSkinPartition::Partition& kPartition = pkPartitions->GetPartitions()[i];
        QueuePack(pkData, pkSkin, &kPartition, static_cast<Holder*>(kPartition.m_pvRendererData), uiPackFlags,
                  pkSpecific);
    }
    return true;
}

// Reserves the vertex range at once but leaves the writing to ApplyPendingPacks. A holder that
// already has a range is passed over, so precaching the same geometry twice queues it once.
void NiDX8Renderer::QueuePack(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                              NiSkinPartition::Partition* pkPartition, Holder* pkHolder,
                              unsigned int uiPackFlags, const NiDX8RendererSpecificData* pkSpecific)
{
    if (!pkHolder || pkHolder->m_pkRange)
        return;
    NiDX8VertexShader* pkShader =
        pkSpecific ? dynamic_cast<NiDX8VertexShader*>(pkSpecific->GetVertexShader()) : nullptr;
    unsigned int uiHandle = 0;
    unsigned int uiStride = 0;
    if (pkShader && pkShader->GetStreamHandle(uiHandle, uiStride, 0))
    {
        // Direct3D 8 takes vertex shader handles and FVF codes through the same call, which lets
        // one field hold either.
        pkHolder->m_uiFVF = uiHandle;
        pkHolder->m_uiStride = uiStride;
    }
    else
    {
        m_spVertexManager->ComputeLayout(pkHolder, pkData, pkPartition);
    }
    pkHolder->m_uiVertexCount = pkPartition ? pkPartition->m_usVertices : pkData->GetActiveVertexCount();
    const unsigned int uiSets = pkData->GetTextures() ? pkData->GetTextureSets() : 0;
    // Replaces the old status; of the caller's flags just the low 23 bits are taken over.
    pkHolder->m_uiStatus = (uiPackFlags & 0x007FFFFFu) | (pkData->GetNormals() ? Holder::HAS_NORMALS : 0u);
    pkHolder->SetTextureSets(uiSets);
    // AllocateRange is given nothing but the holder, so layout, vertex count and texture sets have
    // to be in it by now. On failure the holder stays without a range and a later call can try
    // again.
    NiDX8BufferRange* pkRange = m_spVertexManager->AllocateRange(pkHolder);
    if (!pkRange)
        return;
    pkHolder->m_pkRange = pkRange;
    PackRecord kRecord;
    kRecord.m_pkData = pkData;
    kRecord.m_pkSkin = pkSkin;
    kRecord.m_pkPartition = pkPartition;
    kRecord.m_pkHolder = pkHolder;
    kRecord.m_uiPackFlags = uiPackFlags;
    // Remembered apart from the holder so that WritePack can notice when the holder has moved to
    // another range in the meantime.
    kRecord.m_pkRange = pkRange;
    kRecord.m_spData = pkData;
    kRecord.m_spSkin = pkSkin;
    kRecord.m_spShader = pkShader;
    kRecord.m_spArgument = pkSpecific ? pkSpecific->GetConverterArgument() : nullptr;
    std::vector<PackRecord>& kList = m_kPendingPacks[pkRange->m_pkBlock];
    // Inserting at the front means a block's records are written in the reverse of the order they
    // were queued.
    kList.insert(kList.begin(), kRecord);
}

// Counts records and not geometries: a skin with three queued partitions adds three.
unsigned int NiDX8Renderer::GetPendingPackCount() const
{
    unsigned int uiCount = 0;
    for (const auto& kEntry : m_kPendingPacks)
        uiCount += static_cast<unsigned int>(kEntry.second.size());
    return uiCount;
}

// Forgets the queued writes without doing them; the ranges already handed to the holders are not
// taken back here.
void NiDX8Renderer::FreePendingPacks()
{
    m_kPendingPacks.clear();
}

// Fills the range of one record and uploads its indices. A non-null pvDestination points into a
// region the caller has locked; null leaves the locking to the packer.
void NiDX8Renderer::WritePack(PackRecord& kRecord, void* pvDestination)
{
    Holder* pkHolder = kRecord.m_pkHolder;
    // The object may have lost this data since it was queued.
    const void* pvCurrent =
        kRecord.m_pkPartition ? kRecord.m_pkPartition->m_pvRendererData : kRecord.m_pkData->GetRendererData();
    // The order of the tests matters: the holder is looked into once it is known to be still
    // attached, since a detached one may already be gone.
    if (pvCurrent != pkHolder || pkHolder->m_pkRange != kRecord.m_pkRange)
        return;
    NiDX8BufferRange* pkRange = nullptr;
    // A shader packs by itself into the range, which was sized for its stride; when it writes
    // nothing, the standard packers take over with their own lock as well, since their layout
    // need not fit that range.
    if (kRecord.m_spShader)
    {
        pkRange = kRecord.m_spShader->PackShaderStreams(kRecord.m_pkData, kRecord.m_pkSkin,
                                                        kRecord.m_pkPartition, kRecord.m_spArgument, pkHolder,
                                                        pkHolder->m_pkRange, 0, nullptr);
        pvDestination = nullptr;
    }
    const unsigned short* pusIndices = nullptr;
    if (kRecord.m_pkPartition)
    {
        if (!pkRange)
            pkRange = m_spVertexManager->PackSkinPartition(kRecord.m_pkData, kRecord.m_pkSkin,
                                                           kRecord.m_pkPartition, pkHolder,
                                                           pkHolder->m_pkRange, pvDestination);
        if (!kRecord.m_pkPartition->m_kTriList.empty())
            pusIndices = kRecord.m_pkPartition->m_kTriList.data();
    }
    else
    {
        if (!pkRange)
            pkRange = m_spVertexManager->PackGeometry(kRecord.m_pkData, kRecord.m_pkSkin, true, pkHolder,
                                                      pkHolder->m_pkRange, pvDestination);
        if (NiTriShapeData* pkShape = NiDynamicCast<NiTriShapeData>(kRecord.m_pkData))
            pusIndices = pkShape->GetTriList();
        else if (NiTriStripsData* pkStrips = NiDynamicCast<NiTriStripsData>(kRecord.m_pkData))
            pusIndices = pkStrips->GetStripLists();
        else
            pusIndices = pkHolder->m_pusIndexList;
    }
    // When packing fails the holder keeps its old range, and no indices are uploaded.
    if (!pkRange)
        return;
    if (pkRange != pkHolder->m_pkRange)
    {
        // ReleaseRange finds the old range through the holder, so it has to run before the new one
        // is stored there.
        NiDX8BufferGroupSet::ReleaseRange(pkHolder);
        pkHolder->m_pkRange = pkRange;
        kRecord.m_pkRange = pkRange;
    }
    if (pusIndices)
    {
        const unsigned int uiCount = StripIndexCount(pkHolder);
        // A partition's list knows its size, so it is checked: 12 triangles as a list need 36
        // indices, and a list of 30 is not uploaded. Geometry hands out a bare pointer, so there
        // the count stands in for the size and the test passes.
        const std::size_t uiAvailable = kRecord.m_pkPartition ? kRecord.m_pkPartition->m_kTriList.size()
                                                              : static_cast<std::size_t>(uiCount);
        if (uiCount && uiAvailable >= uiCount)
        {
            PackIndices(pusIndices, uiCount, pkHolder);
            pkHolder->m_uiIndexCount = uiCount;
        }
    }
}

// Works in two rounds: first every block is written, then the arrays no longer wanted are let go.
void NiDX8Renderer::ApplyPendingPacks()
{
    if (m_kPendingPacks.empty())
        return;
    std::map<NiDX8VertexBlock*, std::vector<PackRecord>> kPending;
    // Swapping leaves the member empty, so a pack queued while this runs goes to the next call and
    // does not disturb the iteration.
    kPending.swap(m_kPendingPacks);
    for (auto& kEntry : kPending)
    {
        std::vector<PackRecord>& kList = kEntry.second;
        // Ranges that belong to no block have no common region to lock, so each is written with a
        // lock of its own.
        if (!kEntry.first)
        {
            for (PackRecord& kRecord : kList)
                WritePack(kRecord, nullptr);
            continue;
        }
        // Shader packs lock by themselves, before the region is locked; one lock covers the
        // region of the others.
        unsigned int uiLow = 0xFFFFFFFFu;
        unsigned int uiHigh = 0;
        const PackRecord* pkFirst = nullptr;
        for (PackRecord& kRecord : kList)
        {
            if (kRecord.m_spShader)
            {
                WritePack(kRecord, nullptr);
                continue;
            }
            if (!pkFirst)
                pkFirst = &kRecord;
            // Widens the region to span all ranges of the block. Ranges at 256 with size 128 and
            // at 1024 with size 64 give a lock of 832 bytes from 256, and the second is then
            // written 768 bytes into it.
            uiLow = std::min(uiLow, kRecord.m_pkRange->m_uiOffset);
            uiHigh = std::max(uiHigh, kRecord.m_pkRange->m_uiOffset + kRecord.m_pkRange->m_uiSize);
        }
        if (!pkFirst)
            continue;
        NiDX8VertexBuffer* pkBuffer = pkFirst->m_pkRange->m_pkBuffer;
        unsigned char* pucRegion = static_cast<unsigned char*>(
            m_spVertexManager->LockRange(pkBuffer, uiLow, uiHigh - uiLow, pkFirst->m_pkRange->m_uiLockFlags));
        if (!pucRegion)
            continue;
        for (PackRecord& kRecord : kList)
        {
            if (!kRecord.m_spShader)
                WritePack(kRecord, pucRegion + (kRecord.m_pkRange->m_uiOffset - uiLow));
        }
        m_spVertexManager->UnlockRange(pkBuffer);
    }

    // Arrays are let go after all blocks are written, because partitions that share one data
    // object may lie in different blocks and would otherwise find their source gone.
    for (auto& kEntry : kPending)
    {
        for (PackRecord& kRecord : kEntry.second)
        {
            if (!(kRecord.m_uiPackFlags & PACK_RELEASE_ARRAYS))
                continue;
            NiGeometryData* pkData = kRecord.m_pkData;
            const unsigned int uiFlags = kRecord.m_uiPackFlags;
            const NiBound kBound = pkData->GetBound();
            // ReplaceArrays takes no set count, so the count is saved here and put back when the
            // texture coordinates stay.
            const unsigned short usSets = pkData->GetTextureSets();
            NiPoint2* pkTextures = (uiFlags & PACK_KEEP_TEXTURES) ? pkData->GetTextures() : nullptr;
            pkData->ReplaceArrays(pkData->GetVertexCount(),
                                  (uiFlags & PACK_KEEP_POSITIONS) ? pkData->GetVertices() : nullptr,
                                  (uiFlags & PACK_KEEP_NORMALS) ? pkData->GetNormals() : nullptr,
                                  (uiFlags & PACK_KEEP_COLORS) ? pkData->GetColors() : nullptr, pkTextures);
            // The bound stays that of the positions uploaded, whether or not they were kept.
            pkData->SetBound(kBound);
            if (pkTextures)
                pkData->SetTextureSets(usSets);
            if (kRecord.m_pkPartition)
            {
                // Weights belong to the skin data and not to the geometry, hence their own flag. A
                // partition's indices come from its own list, so the index step below is left out
                // for it.
                if (!(uiFlags & PACK_KEEP_WEIGHTS) && kRecord.m_pkSkin && kRecord.m_pkSkin->GetSkinData())
                    kRecord.m_pkSkin->GetSkinData()->FreeVertexWeights();
                continue;
            }
            if (uiFlags & PACK_KEEP_INDICES)
                continue;
            // The triangle count is passed on unchanged while the list goes, so the geometry still
            // reports its size.
            if (NiTriShapeData* pkShape = NiDynamicCast<NiTriShapeData>(pkData))
                pkShape->SetTriangles(pkShape->GetTriangleCount(), nullptr);
            else if (NiTriStripsData* pkStrips = NiDynamicCast<NiTriStripsData>(pkData))
                pkStrips->SetStrips(pkStrips->GetStripCount(), pkStrips->GetStripLengths(), nullptr);
            // The holder must not keep pointing at the list just freed.
            if (kRecord.m_pkHolder == pkData->GetRendererData())
                kRecord.m_pkHolder->m_pusIndexList = nullptr;
        }
    }
}
