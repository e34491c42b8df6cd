/*
 * Builds an arm of two bones and a flat sleeve that bends with them. The bones are plain nodes;
 * the skin data says how strongly each pulls on which vertices, and the skin instance ties that
 * data to the actual nodes. Bone numbers link the two: index 0 is the upper arm and 1 the forearm
 * in the weights, the bone records and the SetBone calls alike.
 */
#include "tools/scenetool/SkinnedScene.h"

#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/scene/NiNode.h"

NiNode* BuildSkinnedScene()
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("arm");
    NiNode* pkUpper = new NiNode;
    pkUpper->SetName("upper_arm");
    pkRoot->AttachChild(pkUpper);
    NiNode* pkFore = new NiNode;
    pkFore->SetName("forearm");
    pkFore->SetTranslate(NiPoint3(2.0f, 0.0f, 0.0f));
    NiMatrix3 kBend;
    kBend.MakeZRotation(0.5f);
    pkFore->SetRotate(kBend);
    pkUpper->AttachChild(pkFore);

    // Three pairs of vertices along x: the upper pair follows the upper arm, the elbow pair
    // both bones, the last pair the forearm.
    const unsigned short usVertices = 6;
    NiPoint3* pkPoints = new NiPoint3[usVertices];
    // Integer division pairs the vertices: i = 2 and 3 both get x = 2, with y = -0.5 for the even
    // and 0.5 for the odd one.
    for (unsigned short i = 0; i < usVertices; ++i)
        pkPoints[i] = NiPoint3(float(i / 2) * 2.0f, (i & 1) ? 0.5f : -0.5f, 0.0f);
    unsigned short* pusTriangles = new unsigned short[12]{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5};
    NiTriShape* pkSleeve = new NiTriShape(usVertices, pkPoints, nullptr, nullptr, nullptr, 4, pusTriangles);
    pkSleeve->SetName("sleeve");
    pkSleeve->CalculateNormals();
    pkRoot->AttachChild(pkSleeve);

    // Model space is the arm's space: each bone's record undoes the bone's rest place.
    NiSkinData* pkData = new NiSkinData(NiTransform(), 2);
    // For each vertex the weights over both bones must add up to 1: vertex 2 has 0.5 here and 0.5
    // in akFore.
    const NiSkinData::VertexWeight akUpper[] = {{0, 1.0f}, {1, 1.0f}, {2, 0.5f}, {3, 0.5f}};
    const NiSkinData::VertexWeight akFore[] = {{2, 0.5f}, {3, 0.5f}, {4, 1.0f}, {5, 1.0f}};
    pkData->SetBoneWeights(0, 4, akUpper);
    pkData->SetBoneWeights(1, 4, akFore);
    NiSkinData::BoneData* pkBones = pkData->GetBoneData();
    // Bone 0 rests at the origin and keeps its default transform. The bound is in bone space: its
    // vertices have x from 0 to 2, at most about 1.12 from the centre.
    pkBones[0].m_kBound = NiBound(NiPoint3(1.0f, 0.0f, 0.0f), 1.5f);
    // Only the forearm's offset is undone, not its turn of 0.5 radians, so the sleeve is modelled
    // straight and the turn shows as the bend at the elbow.
    pkBones[1].m_kSkinToBone.m_Translate = NiPoint3(-2.0f, 0.0f, 0.0f);
    pkBones[1].m_kBound = NiBound(NiPoint3(1.0f, 0.0f, 0.0f), 1.5f);

    NiSkinInstance* pkSkin = new NiSkinInstance(pkData, pkRoot);
    pkSkin->SetBone(0, pkUpper);
    pkSkin->SetBone(1, pkFore);
    pkSleeve->SetSkinInstance(pkSkin);

    // Held by a smart pointer so that the partition is released when MakePartitions fails and the
    // skin data does not take it.
    NiPointer<NiSkinPartition> spPartition = new NiSkinPartition;
    if (spPartition->MakePartitions(static_cast<NiTriBasedGeomData*>(pkSleeve->GetModelData()), pkData, 4, 2))
        pkData->SetSkinPartition(spPartition);
    pkRoot->Update(0.0f);
    return pkRoot;
}
