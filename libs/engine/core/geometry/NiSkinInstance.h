// NiSkinInstance: binds skin data to the bone objects of one skeleton and to the skeleton's
// root parent, and deforms the skinned mesh's vertices by the bones' world transforms. It
// holds the bones and the root without counting them; the scene graph owns them.
#pragma once

#include "libs/engine/core/geometry/NiSkinData.h"

class NiAVObject;

class NiSkinInstance : public NiObject
{
    NiDeclareTypeRecord

        public : NiSkinInstance();
    // Bone array sized for the data's bones, all none until set.
    NiSkinInstance(NiSkinData* pkSkinData, NiAVObject* pkRootParent);
    ~NiSkinInstance() override;
    static NiObject* CreateObject();

    // A new instance over the cloned root and bones when any of them was cloned; otherwise
    // this instance, shared.
    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    // Its root and bones belong to the scene.
    void GetUnheldLinks(std::vector<const NiObject*>& kLinks) const override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Writes usVertices deformed positions (and, when both normal arrays are given, unit
    // normals) every uiStride bytes; 12 is a packed array. Weights naming a vertex past the
    // count are passed over.
    void DeformVertices(const NiPoint3* pkPositionsIn, const NiPoint3* pkNormalsIn, unsigned short usVertices,
                        NiPoint3* pkPositionsOut, NiPoint3* pkNormalsOut, unsigned int uiStride) const;
    // The model-space bound of the bones' bounds where the bones stand now.
    void UpdateModelBound(NiBound& kBound) const;

    NiSkinData* GetSkinData() const { return m_spSkinData; }
    NiAVObject* GetRootParent() const { return m_pkRootParent; }
    void SetRootParent(NiAVObject* pkRoot) { m_pkRootParent = pkRoot; }
    // The data's bone count entries.
    NiAVObject* const* GetBones() const { return m_ppkBones; }
    unsigned int GetBoneCount() const { return m_spSkinData ? m_spSkinData->GetBoneCount() : 0; }
    void SetBone(unsigned int uiBone, NiAVObject* pkBone);

    // The renderer's frame counter at the last deformation; -1 when made.
    int GetLastDeformedFrame() const { return m_iLastDeformedFrame; }
    void SetLastDeformedFrame(int iFrame) { m_iLastDeformedFrame = iFrame; }

    // Loading: a geometry of usVertices vertices uses this instance. Its data must fit them;
    // the check runs now or, while the data is not linked yet, when it is.
    void RequireVertexCount(NiStream& kStream, unsigned short usVertices);

private:
    // Skin transform after the inverse of the root's world transform: world to model space.
    NiTransform GetWorldToSkin() const;

    NiPointer<NiSkinData> m_spSkinData;
    NiAVObject* m_pkRootParent;
    NiAVObject** m_ppkBones;
    int m_iLastDeformedFrame;
    // The smallest vertex count of the geometries that named this instance before it linked
    // its data (0x10000 for none); used only while loading.
    unsigned int m_uiPendingVertexCount;
};

typedef NiPointer<NiSkinInstance> NiSkinInstancePtr;
