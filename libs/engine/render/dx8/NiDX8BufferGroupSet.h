// NiDX8BufferGroupSet: makes and destroys the renderer's buffer groups and gives drawable
// objects their renderer data in a group. A skin drawn by hardware blending is split into
// partitions first, each with its own renderer data. Deleting a set empties the free lists
// of block descriptors and range records.
#pragma once

#include "libs/engine/core/render/NiBufferGroupSetBase.h"
#include "libs/engine/render/dx8/NiDX8BufferGroup.h"

#include <vector>

class NiDX8Device;
class NiDX8VertexBufferManager;

class NiDX8BufferGroupSet : public NiBufferGroupSetBase
{
public:
    NiDX8BufferGroupSet(NiDX8Device* pkDevice, NiDX8VertexBufferManager* pkVertexManager);
    ~NiDX8BufferGroupSet() override;

    // Kinds 0-2 (NiDX8BufferGroup::KIND_*); none for any other.
    NiBufferGroup* CreateGroup(unsigned int uiKind, unsigned int uiArg) override;
    // Only a group with no users is destroyed.
    bool DestroyGroup(NiBufferGroup* pkGroup) override;
    bool IsGroupUnused(NiBufferGroup* pkGroup) override;
    bool PrepareScreenTexture(NiBufferGroup* pkGroup, NiScreenTexture* pkScreenTexture,
                              unsigned int uiArg) override;
    bool PrepareScreenPolygon(NiBufferGroup* pkGroup, NiScreenPolygon* pkPolygon,
                              unsigned int uiArg) override;
    bool PrepareGeometry(NiBufferGroup* pkGroup, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                         unsigned int uiArg) override;
    // Bone numbers of 0 take the bone limit.
    bool PrepareGeometry(NiBufferGroup* pkGroup, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                         unsigned int uiArg, unsigned int uiBonesPerPartition, unsigned int uiBonesPerVertex);
    bool ReleaseScreenTexture(NiScreenTexture* pkScreenTexture) override;
    bool ReleaseScreenPolygon(NiScreenPolygon* pkPolygon) override;
    bool ReleaseGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin) override;
    // Frees the data's vertex range in its group; the data keeps no range.
    static void ReleaseRange(NiDX8GeometryBufferData* pkData);

    void SetBoneLimit(unsigned int uiLimit) { m_uiBoneLimit = uiLimit; }
    unsigned int GetBoneLimit() const { return m_uiBoneLimit; }
    NiDX8VertexBufferManager* GetVertexManager() const { return m_pkVertexManager; }
    unsigned int GetGroupCount() const { return static_cast<unsigned int>(m_kGroups.size()); }

private:
    static void PurgeWhenUnused(NiDX8BufferGroup* pkGroup);

    std::vector<NiDX8BufferGroup*> m_kGroups;
    NiDX8Device* m_pkDevice;
    NiDX8VertexBufferManager* m_pkVertexManager;
    unsigned int m_uiBoneLimit;
};
