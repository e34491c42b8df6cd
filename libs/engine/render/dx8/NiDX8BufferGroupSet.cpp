/*
 * Owns the buffer groups and routes each prepare or release request to the right one. Prepare
 * calls name a group and have it attach renderer data to the object; skinned geometry may first be
 * split into partitions, which then carry the data in place of the geometry. Release calls need no
 * group, because the renderer data records which one made it. When a release leaves a group
 * without users, the group is purged but stays in the set until DestroyGroup or the destructor
 * deletes it.
 */
#include "libs/engine/render/dx8/NiDX8BufferGroupSet.h"

#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriBasedGeomData.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8FreeList.h"

#include <algorithm>

// The bone limit starts at 0, which sends skinned geometry down the unpartitioned path until a
// limit above 3 is set.
NiDX8BufferGroupSet::NiDX8BufferGroupSet(NiDX8Device* pkDevice, NiDX8VertexBufferManager* pkVertexManager)
    : m_pkDevice(pkDevice)
    , m_pkVertexManager(pkVertexManager)
    , m_uiBoneLimit(0)
{
    m_kGroups.reserve(1);
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

// The order matters: deleting the groups puts their block and range records on the process-wide
// free lists, so the lists are emptied only afterwards.
NiDX8BufferGroupSet::~NiDX8BufferGroupSet()
{
    for (NiDX8BufferGroup* pkGroup : m_kGroups)
        delete pkGroup;
    NiDX8FreeList<NiDX8VertexBlock>::Empty();
    NiDX8FreeList<NiDX8BufferRange>::Empty();
    if (m_pkDevice)
        m_pkDevice->Release();
}

// The set keeps ownership of the returned group. An unknown kind gives null and adds nothing.
NiBufferGroup* NiDX8BufferGroupSet::CreateGroup(unsigned int uiKind, unsigned int uiArg)
{
    NiDX8BufferGroup* pkGroup = nullptr;
    switch (uiKind)
    {
        case NiDX8BufferGroup::KIND_POOLED: pkGroup = new NiDX8PooledBufferGroup(m_pkDevice, uiArg); break;
        case NiDX8BufferGroup::KIND_PRIVATE: pkGroup = new NiDX8PrivateBufferGroup(m_pkDevice, uiArg); break;
        case NiDX8BufferGroup::KIND_DYNAMIC: pkGroup = new NiDX8DynamicBufferGroup(m_pkDevice, uiArg); break;
        default: return nullptr;
    }
    m_kGroups.push_back(pkGroup);
    return pkGroup;
}

bool NiDX8BufferGroupSet::DestroyGroup(NiBufferGroup* pkBase)
{
    NiDX8BufferGroup* pkGroup = static_cast<NiDX8BufferGroup*>(pkBase);
    auto kFound = std::find(m_kGroups.begin(), m_kGroups.end(), pkGroup);
    // Membership is tested before the user count is read, so a pointer that is not in the set is
    // not followed. A group with users is refused because objects still hold its data.
    if (!pkGroup || kFound == m_kGroups.end() || pkGroup->GetUserCount() != 0)
        return false;
    *kFound = m_kGroups.back();
    // The last group has been moved into the freed place, so removal is quick but the order of
    // groups is not kept.
    m_kGroups.pop_back();
    delete pkGroup;
    return true;
}

// A null group counts as unused.
bool NiDX8BufferGroupSet::IsGroupUnused(NiBufferGroup* pkGroup)
{
    return !pkGroup || static_cast<NiDX8BufferGroup*>(pkGroup)->GetUserCount() == 0;
}

bool NiDX8BufferGroupSet::PrepareScreenTexture(NiBufferGroup* pkGroup, NiScreenTexture* pkScreenTexture,
                                               unsigned int)
{
    if (!pkGroup || !pkScreenTexture || pkScreenTexture->GetRendererData())
        return false;
    return static_cast<NiDX8BufferGroup*>(pkGroup)->CreateScreenTextureData(pkScreenTexture);
}

bool NiDX8BufferGroupSet::PrepareScreenPolygon(NiBufferGroup* pkGroup, NiScreenPolygon* pkPolygon,
                                               unsigned int)
{
    if (!pkGroup || !pkPolygon || pkPolygon->GetRendererData())
        return false;
    return static_cast<NiDX8BufferGroup*>(pkGroup)->CreateScreenPolygonData(pkPolygon);
}

bool NiDX8BufferGroupSet::PrepareGeometry(NiBufferGroup* pkGroup, NiGeometryData* pkData,
                                          NiSkinInstance* pkSkin, unsigned int uiArg)
{
    return PrepareGeometry(pkGroup, pkData, pkSkin, uiArg, m_uiBoneLimit, m_uiBoneLimit);
}

// Geometry without skin data, or with a bone limit of 3 or less, gets one record for the whole
// mesh. Otherwise each partition gets its own record and the geometry itself gets none. The
// partitions belong to the skin data, so skin instances that share it share them too.
bool NiDX8BufferGroupSet::PrepareGeometry(NiBufferGroup* pkBase, NiGeometryData* pkData,
                                          NiSkinInstance* pkSkin, unsigned int,
                                          unsigned int uiBonesPerPartition, unsigned int uiBonesPerVertex)
{
    NiDX8BufferGroup* pkGroup = static_cast<NiDX8BufferGroup*>(pkBase);
    if (!pkGroup || !pkData)
        return false;
    NiSkinData* pkSkinData = pkSkin ? pkSkin->GetSkinData() : nullptr;
    if (!pkSkinData || m_uiBoneLimit <= 3)
        return pkGroup->CreateGeometryData(pkData, nullptr);

    NiSkinPartition* pkPartitions = pkSkinData->GetSkinPartition();
    if (!pkPartitions)
    {
        const NiTriBasedGeomData* pkTriData = NiDynamicCast<NiTriBasedGeomData>(pkData);
        // Zero means no preference and takes the bone limit.
        if (uiBonesPerPartition == 0)
            uiBonesPerPartition = m_uiBoneLimit;
        if (uiBonesPerVertex == 0)
            uiBonesPerVertex = m_uiBoneLimit;
        // The smart pointer frees the new partitions if they are not attached, as when the
        // geometry is not triangle based or the split fails. The skin data then still has none and
        // the call returns false.
        NiSkinPartitionPtr spMade = new NiSkinPartition();
        if (pkTriData &&
            spMade->MakePartitions(
                pkTriData, pkSkinData,
                static_cast<unsigned char>(uiBonesPerPartition > 255 ? 255 : uiBonesPerPartition),
                static_cast<unsigned char>(uiBonesPerVertex > 255 ? 255 : uiBonesPerVertex)))
            pkSkinData->SetSkinPartition(spMade);
        pkPartitions = pkSkinData->GetSkinPartition();
        if (!pkPartitions)
            return false;
    }
    else if (pkPartitions->GetPartitionCount() && pkPartitions->GetPartitions()[0].m_pvRendererData)
    {
        return false;
    }
    // A partition that already has data is left as it is, and the result of each call is not
    // checked.
    for (unsigned int i = 0; i < pkPartitions->GetPartitionCount(); ++i)
        pkGroup->CreateGeometryData(pkData, &pkPartitions->GetPartitions()[i]);
    return true;
}

void NiDX8BufferGroupSet::PurgeWhenUnused(NiDX8BufferGroup* pkGroup)
{
    if (pkGroup && pkGroup->GetUserCount() == 0)
        pkGroup->Purge();
}

bool NiDX8BufferGroupSet::ReleaseScreenTexture(NiScreenTexture* pkScreenTexture)
{
    NiDX8GeometryBufferData* pkData =
        pkScreenTexture ? static_cast<NiDX8GeometryBufferData*>(pkScreenTexture->GetRendererData()) : nullptr;
    if (!pkData)
        return false;
    // The group is read before the release, because the release deletes the data that names it.
    NiDX8BufferGroup* pkGroup = pkData->m_pkGroup;
    pkGroup->ReleaseScreenTextureData(pkScreenTexture);
    PurgeWhenUnused(pkGroup);
    return true;
}

bool NiDX8BufferGroupSet::ReleaseScreenPolygon(NiScreenPolygon* pkPolygon)
{
    NiDX8GeometryBufferData* pkData =
        pkPolygon ? static_cast<NiDX8GeometryBufferData*>(pkPolygon->GetRendererData()) : nullptr;
    if (!pkData)
        return false;
    NiDX8BufferGroup* pkGroup = pkData->m_pkGroup;
    pkGroup->ReleaseScreenPolygonData(pkPolygon);
    PurgeWhenUnused(pkGroup);
    return true;
}

// Partition data is released first, and the geometry's own record only when no partition had any.
// This mirrors PrepareGeometry, which puts the data in one place or the other.
bool NiDX8BufferGroupSet::ReleaseGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin)
{
    NiSkinData* pkSkinData = pkSkin ? pkSkin->GetSkinData() : nullptr;
    NiSkinPartition* pkPartitions = pkSkinData ? pkSkinData->GetSkinPartition() : nullptr;
    bool bReleased = false;
    if (pkPartitions)
    {
        for (unsigned int i = 0; i < pkPartitions->GetPartitionCount(); ++i)
        {
            NiSkinPartition::Partition& kPartition = pkPartitions->GetPartitions()[i];
            NiDX8GeometryBufferData* pkRecord =
                static_cast<NiDX8GeometryBufferData*>(kPartition.m_pvRendererData);
            if (!pkRecord)
                continue;
            // The group is looked up for each partition, so partitions may belong to different
            // groups.
            NiDX8BufferGroup* pkGroup = pkRecord->m_pkGroup;
            pkGroup->ReleasePartitionData(&kPartition);
            PurgeWhenUnused(pkGroup);
            bReleased = true;
        }
        // Reaching past this point with partitions present means the mesh was prepared whole, for
        // example under a low bone limit.
        if (bReleased)
            return true;
    }
    NiDX8GeometryBufferData* pkRecord =
        pkData ? static_cast<NiDX8GeometryBufferData*>(pkData->GetRendererData()) : nullptr;
    if (!pkRecord)
        return false;
    NiDX8BufferGroup* pkGroup = pkRecord->m_pkGroup;
    pkGroup->ReleaseGeometryData(pkData);
    PurgeWhenUnused(pkGroup);
    return true;
}

// Gives back only the vertex space. The data stays attached and still counts as a user, so the
// group is not purged and a new range can be allocated for it later.
void NiDX8BufferGroupSet::ReleaseRange(NiDX8GeometryBufferData* pkData)
{
    if (!pkData || !pkData->m_pkRange)
        return;
    if (pkData->m_pkGroup)
        pkData->m_pkGroup->FreeRange(pkData->m_pkRange);
    // Clearing the pointer keeps DeleteData from freeing the same range a second time.
    pkData->m_pkRange = nullptr;
}
