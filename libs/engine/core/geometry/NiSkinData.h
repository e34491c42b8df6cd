// NiSkinData: what the artist bound to a skinned mesh: the transform from the skeleton root's
// space to the skin's model space and, per bone, the transform from model space to bone space,
// a bound in bone space and the vertices the bone moves with their weights. It may also carry
// the partitioned form that hardware skinning draws. Clones share it.
#pragma once

#include "libs/engine/core/geometry/NiSkinPartition.h"
#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiTransform.h"
#include "libs/engine/core/object/NiObject.h"

#include <memory>
#include <vector>

class NiSkinData : public NiObject
{
    NiDeclareTypeRecord

        public : NiSkinData();

    // One vertex a bone moves, with the share of the bone in it.
    struct VertexWeight
    {
        unsigned short m_usVert;
        float m_fWeight;
    };

    struct BoneData
    {
        NiTransform m_kSkinToBone;
        NiBound m_kBound;
        unsigned short m_usVerts = 0;
        // m_usVerts entries; none once freed or when the file had none.
        std::unique_ptr<VertexWeight[]> m_pkBoneVertData;
    };

    // uiBones records with identity transforms, zero bounds and no weights.
    NiSkinData(const NiTransform& kRootParentToSkin, unsigned int uiBones);
    ~NiSkinData() override;
    static NiObject* CreateObject();

    // Shared between clones.
    NiObject* CopyForClone() override { return this; }
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;

    const NiTransform& GetRootParentToSkin() const { return m_kRootParentToSkin; }
    void SetRootParentToSkin(const NiTransform& kTransform) { m_kRootParentToSkin = kTransform; }
    unsigned int GetBoneCount() const { return m_uiBones; }
    BoneData* GetBoneData() { return m_pkBoneData.get(); }
    const BoneData* GetBoneData() const { return m_pkBoneData.get(); }
    // Copies the weights into bone uiBone's record (a bone outside the records is ignored).
    void SetBoneWeights(unsigned int uiBone, unsigned short usCount, const VertexWeight* pkWeights);
    // Frees every bone's weight array; the renderer does this once the skin is partitioned.
    void FreeVertexWeights();

    NiSkinPartition* GetSkinPartition() const { return m_spSkinPartition; }
    void SetSkinPartition(NiSkinPartition* pkPartition) { m_spSkinPartition = pkPartition; }

    // Whether every weight and every partition vertex names one of usVertices vertices.
    bool FitsVertexCount(unsigned short usVertices) const;
    // Loading: a geometry of usVertices vertices uses this skin. The weights are checked now,
    // the partition when it is linked.
    void RequireVertexCount(NiStream& kStream, unsigned short usVertices);

private:
    NiPointer<NiSkinPartition> m_spSkinPartition;
    NiTransform m_kRootParentToSkin;
    unsigned int m_uiBones;
    std::unique_ptr<BoneData[]> m_pkBoneData;
    // The smallest vertex count required while loading (0x10000 for none).
    unsigned int m_uiPendingVertexCount;
};

typedef NiPointer<NiSkinData> NiSkinDataPtr;
