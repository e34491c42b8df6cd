/*
 * Assembles a small animated figure in which different controllers drive different targets over
 * the same two seconds. BuildFigureScene makes the bones first, since the skin and the
 * level-of-detail controller need pointers to them, then adds the skinned body, the shirt and the
 * ball. The helpers fill a data object with keys, give it to a controller and attach that
 * controller to its node, shape or property. Key arrays are allocated for each data object and
 * handed over, not kept here.
 */
#include "tools/scenetool/FigureScene.h"

#include "libs/engine/anim/controllers/NiAlphaController.h"
#include "libs/engine/anim/controllers/NiBoneLODController.h"
#include "libs/engine/anim/controllers/NiFlipController.h"
#include "libs/engine/anim/controllers/NiGeomMorpherController.h"
#include "libs/engine/anim/controllers/NiKeyframeController.h"
#include "libs/engine/anim/controllers/NiPathController.h"
#include "libs/engine/anim/controllers/NiUVController.h"
#include "libs/engine/anim/controllers/NiVisController.h"
#include "libs/engine/anim/data/NiFloatData.h"
#include "libs/engine/anim/data/NiKeyframeData.h"
#include "libs/engine/anim/data/NiMorphData.h"
#include "libs/engine/anim/data/NiPosData.h"
#include "libs/engine/anim/data/NiUVData.h"
#include "libs/engine/anim/data/NiVisData.h"
#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiPosKey.h"
#include "libs/engine/anim/keys/NiRotKey.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

namespace
{

NiNode* AddNode(const char* pcName, NiNode* pkParent)
{
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    pkParent->AttachChild(pkNode);
    return pkNode;
}

// One triangle in the x-z plane. Texture coordinates, when given, must be an array of three from
// new, which goes to the shape along with the vertices; by default the shape has none.
NiTriShape* AddTriangle(const char* pcName, NiNode* pkParent, NiPoint2* pkUV = nullptr)
{
    NiPoint3* pkVerts = new NiPoint3[3]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 0, 1)};
    NiTriShape* pkShape =
        new NiTriShape(3, pkVerts, nullptr, nullptr, pkUV, 1, new unsigned short[3]{0, 1, 2});
    pkShape->SetName(pcName);
    pkParent->AttachChild(pkShape);
    return pkShape;
}

// A linear float curve from fStart at time 0 to fEnd at time 2.
NiFloatKey* Ramp(float fStart, float fEnd)
{
    // At time 1 the curve is halfway: Ramp(1, 3) gives 2. Each call allocates a new array, so no
    // two data objects hold the same keys.
    return new NiFloatKey[2]{NiFloatKey(0.0f, fStart), NiFloatKey(2.0f, fEnd)};
}

NiFloatData* RampData(float fStart, float fEnd)
{
    NiFloatData* pkData = new NiFloatData;
    pkData->ReplaceKeys(Ramp(fStart, fEnd), 2, NiAnimationKey::KEY_LINEAR);
    return pkData;
}

void AnimateBones(NiNode* pkPelvis, NiNode* pkSpine)
{
    NiKeyframeData* pkFrames = new NiKeyframeData;
    pkFrames->ReplacePositionKeys(
        new NiPosKey[2]{NiPosKey(0.0f, NiPoint3(0, 0, 0)), NiPosKey(2.0f, NiPoint3(0, 0, 2))}, 2,
        NiAnimationKey::KEY_LINEAR);
    // Scalar part first: a quaternion holds half the angle, and cos 45 and sin 45 degrees are both
    // 0.7071, so this is 90 degrees about z.
    const NiQuaternion kQuarterTurn(0.70710678f, 0.0f, 0.0f, 0.70710678f);
    pkFrames->ReplaceRotationKeys(
        new NiRotKey[2]{NiRotKey(0.0f, kIdentityQuaternion), NiRotKey(2.0f, kQuarterTurn)}, 2,
        NiAnimationKey::KEY_LINEAR);
    pkFrames->ReplaceScaleKeys(Ramp(1.0f, 3.0f), 2, NiAnimationKey::KEY_LINEAR);
    NiKeyframeController* pkFrameController = new NiKeyframeController;
    pkFrameController->SetData(pkFrames);
    pkFrameController->AttachToTarget(pkPelvis);

    NiVisData* pkVis = new NiVisData;
    pkVis->ReplaceKeys(new NiBoolKey[3]{NiBoolKey(0.0f, true), NiBoolKey(1.0f, false), NiBoolKey(1.5f, true)},
                       3);
    NiVisController* pkVisController = new NiVisController;
    pkVisController->SetVisData(pkVis);
    // The last key is at 1.5 s, so the range is given by hand to run the full 2 s.
    pkVisController->SetKeyTimeRange(0.0f, 2.0f);
    pkVisController->AttachToTarget(pkSpine);
}

// The body in the figure's space: each bone's record undoes the bone's rest place.
NiSkinInstance* SkinBody(NiNode* pkRoot, NiNode* pkPelvis, NiNode* pkSpine)
{
    NiSkinData* pkData = new NiSkinData(NiTransform(), 2);
    const NiSkinData::VertexWeight akPelvis[] = {{0, 1.0f}, {1, 1.0f}};
    const NiSkinData::VertexWeight akSpine[] = {{2, 1.0f}};
    pkData->SetBoneWeights(0, 2, akPelvis);
    pkData->SetBoneWeights(1, 1, akSpine);
    NiSkinData::BoneData* pkBones = pkData->GetBoneData();
    pkBones[0].m_kBound = NiBound(NiPoint3(0.5f, 0.0f, 0.0f), 1.0f);
    // The spine rests at (0, 0, 1), so vertex 2 at (0, 0, 1) becomes (0, 0, 0) in the bone's space
    // and the bone puts it back at rest. This must change together with the spine's place in
    // BuildFigureScene. The pelvis rests at the origin and needs no offset.
    pkBones[1].m_kSkinToBone.m_Translate = NiPoint3(0.0f, 0.0f, -1.0f);
    pkBones[1].m_kBound = NiBound(NiPoint3(0.0f, 0.0f, 0.0f), 1.0f);
    NiSkinInstance* pkSkin = new NiSkinInstance(pkData, pkRoot);
    pkSkin->SetBone(0, pkPelvis);
    pkSkin->SetBone(1, pkSpine);
    return pkSkin;
}

void AnimateShirt(NiTriShape* pkShirt)
{
    const NiPoint3* pkVerts = pkShirt->GetVertices();
    NiMorphData* pkMorph = new NiMorphData;
    pkMorph->SetTargets(2, 3);
    // Target 0 holds the shirt's own vertices; with relative targets, target 1 holds offsets from
    // them. At time 1 its weight is 0.5, so a vertex sits 0.5 higher on z.
    pkMorph->SetRelativeTargets(true);
    for (unsigned int k = 0; k < 3; ++k)
    {
        pkMorph->GetTarget(0)->m_pkVertices[k] = pkVerts[k];
        pkMorph->GetTarget(1)->m_pkVertices[k] = NiPoint3(0, 0, 1);
    }
    pkMorph->GetTarget(1)->m_kWeights.Replace(NiAnimationKey::FLOATKEY, Ramp(0.0f, 1.0f), 2,
                                              NiAnimationKey::KEY_LINEAR);
    NiGeomMorpherController* pkMorpher = new NiGeomMorpherController(pkMorph);
    pkMorpher->AttachToTarget(pkShirt);

    NiUVData* pkUVData = new NiUVData;
    pkUVData->ReplaceKeys(NiUVData::U_TILING, Ramp(1.0f, 3.0f), 2, NiAnimationKey::KEY_LINEAR);
    NiUVController* pkUVController = new NiUVController;
    pkUVController->SetUVData(pkUVData);
    // Takes the range from the keys, 0 to 2 s, so the data has to be set first.
    pkUVController->ComputeKeyTimeRange();
    pkUVController->AttachToTarget(pkShirt);

    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkShirt->AddProperty(pkMaterial);
    NiAlphaController* pkAlpha = new NiAlphaController;
    pkAlpha->SetFloatData(RampData(1.0f, 0.0f));
    pkAlpha->SetKeyTimeRange(0.0f, 2.0f);
    pkAlpha->AttachToTarget(pkMaterial);

    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetMap(NiTexturingProperty::BASE_INDEX, new NiTexturingProperty::Map);
    pkShirt->AddProperty(pkTexturing);
    NiFlipController* pkFlip = new NiFlipController;
    for (const char* pcName : {"shirt0.tga", "shirt1.tga", "shirt2.tga", "shirt3.tga"})
        pkFlip->AttachTexture(NiSourceTexture::CreateFromFile(pcName));
    // Four textures at 0.5 s make one round of 2 s, as long as the other curves on the shirt.
    pkFlip->SetSecondsPerTexture(0.5f);
    pkFlip->SetStartTime(0.0f);
    pkFlip->AttachToTarget(pkTexturing);
}

} // namespace

NiNode* BuildFigureScene()
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("figure");
    NiNode* pkPelvis = AddNode("pelvis", pkRoot);
    NiNode* pkSpine = AddNode("spine", pkPelvis);
    pkSpine->SetTranslate(NiPoint3(0.0f, 0.0f, 1.0f));
    AnimateBones(pkPelvis, pkSpine);

    NiTriShape* pkBody = AddTriangle("body", pkRoot);
    NiSkinInstance* pkSkin = SkinBody(pkRoot, pkPelvis, pkSpine);
    pkBody->SetSkinInstance(pkSkin);

    NiPoint2* pkUV = new NiPoint2[3]{NiPoint2(0.25f, 0.5f), NiPoint2(0.75f, 0.5f), NiPoint2(0.5f, 0.5f)};
    NiTriShape* pkShirt = AddTriangle("shirt", pkRoot, pkUV);
    AnimateShirt(pkShirt);

    NiNode* pkBall = AddNode("ball", pkRoot);
    NiPosData* pkPath = new NiPosData;
    pkPath->ReplaceKeys(
        new NiPosKey[2]{NiPosKey(0.0f, NiPoint3(0, 0, 0)), NiPosKey(1.0f, NiPoint3(10, 0, 0))}, 2,
        NiAnimationKey::KEY_LINEAR);
    // The second curve turns time into a fraction of the path: at 1 s it gives 0.5, which is (5,
    // 0, 0). The path's own keys run from 0 to 1 for this reason, not in seconds.
    NiPathController* pkPathController = new NiPathController(pkPath, RampData(0.0f, 1.0f));
    pkPathController->SetKeyTimeRange(0.0f, 2.0f);
    pkPathController->AttachToTarget(pkBall);

    // Level 0 updates both bones and shows the body; level 1 (coarse) keeps the pelvis only.
    NiBoneLODController* pkLOD = new NiBoneLODController;
    pkLOD->SetNumLODs(2);
    pkLOD->AddBone(0, pkSpine);
    pkLOD->AddBone(1, pkPelvis);
    pkLOD->AddSkinRecord(0, pkBody, pkSkin);
    pkLOD->AddShape(pkBody);
    pkLOD->AttachToTarget(pkRoot);
    pkLOD->SetLOD(0);

    // Works out world transforms for the whole tree at time 0, so the figure is returned with its
    // parts in place.
    pkRoot->Update(0.0f);
    return pkRoot;
}
