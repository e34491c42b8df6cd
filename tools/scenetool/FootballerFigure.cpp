/*
 * Builds the whole figure as a scene tree in memory: a root, a node that turns the front, the bone
 * nodes, two skinned bodies and the ball's node. BuildFootballerFigure hangs the bones by the
 * skeleton's table, then calls BuildBody once per level of detail. BuildBody has a BodyBuilder
 * turn each entry of the part table into a prism, copies the gathered vectors into the shape's
 * arrays and ties the vertices to the bones through the skin data. Part coordinates and bone rest
 * places share one space, that of the facing node, so the two tables must change together.
 */
#include "tools/scenetool/FootballerFigure.h"

#include "tools/scenetool/FootballerSkeleton.h"

#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiSkinPartition.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

#include <cmath>
#include <vector>

using namespace FootballerSkeleton;

namespace
{
// Regions of the shirt picture, in texture coordinates (v down), a pixel inside their edges.
struct Region
{
    float u0, v0, u1, v1;
};
const float kPi = 3.14159265f;
// One pixel of the 64-pixel picture. The inset keeps bilinear filtering at a region's edge from
// mixing in its neighbour: the shirt spans u from 1/64 = 0.0156 to 31/64 = 0.4844.
const float kPixel = 1.0f / 64.0f;
const Region kShirt = {kPixel, kPixel, 0.5f - kPixel, 0.5f - kPixel};
const Region kSkin = {0.5f + kPixel, kPixel, 1.0f - kPixel, 0.5f - kPixel};
const Region kShorts = {kPixel, 0.5f + kPixel, 0.5f - kPixel, 0.75f - kPixel};
const Region kHead = {0.5f + kPixel, 0.5f + kPixel, 1.0f - kPixel, 0.75f - kPixel};
const Region kSocks = {kPixel, 0.75f + kPixel, 0.5f - kPixel, 1.0f - kPixel};
const Region kBoots = {0.5f + kPixel, 0.75f + kPixel, 1.0f - kPixel, 1.0f - kPixel};

// A body part: an upright prism of elliptic section around (x, y) from z0 to z1 in model
// space, moved by one bone.
struct Part
{
    int iJoint;
    float fX, fY, fZ0, fZ1, fRadiusX, fRadiusY;
    const Region* pkRegion;
};

// Each joint has exactly one entry, and BuildBody relies on it: a second entry for a joint would
// overwrite the bound of the first. Some neighbours overlap, such as the thighs reaching up to 36
// while the hips start at 33, which covers the joint when the leg turns.
const Part kParts[] = {
    {HIPS, 0.0f, 0.0f, 33.0f, 41.0f, 7.0f, 4.5f, &kShorts},
    {SPINE, 0.0f, 0.0f, 41.0f, 61.0f, 7.5f, 4.5f, &kShirt},
    {NECK, 0.0f, 0.0f, 60.0f, 64.5f, 2.0f, 2.0f, &kSkin},
    {HEAD, 0.0f, 0.3f, 64.0f, 73.0f, 4.0f, 4.5f, &kHead},
    {L_UPPERARM, -9.0f, 0.0f, 48.0f, 61.0f, 2.3f, 2.3f, &kShirt},
    {L_FOREARM, -9.0f, 0.0f, 38.0f, 48.0f, 1.9f, 1.9f, &kSkin},
    {L_HAND, -9.0f, 0.0f, 34.0f, 38.0f, 1.6f, 1.2f, &kSkin},
    {R_UPPERARM, 9.0f, 0.0f, 48.0f, 61.0f, 2.3f, 2.3f, &kShirt},
    {R_FOREARM, 9.0f, 0.0f, 38.0f, 48.0f, 1.9f, 1.9f, &kSkin},
    {R_HAND, 9.0f, 0.0f, 34.0f, 38.0f, 1.6f, 1.2f, &kSkin},
    {L_THIGH, -4.0f, 0.0f, 19.0f, 36.0f, 3.0f, 3.2f, &kShorts},
    {L_CALF, -4.0f, 0.0f, 3.0f, 19.0f, 2.3f, 2.4f, &kSocks},
    {L_FOOT, -4.0f, 2.5f, 0.0f, 3.0f, 2.0f, 4.5f, &kBoots},
    {R_THIGH, 4.0f, 0.0f, 19.0f, 36.0f, 3.0f, 3.2f, &kShorts},
    {R_CALF, 4.0f, 0.0f, 3.0f, 19.0f, 2.3f, 2.4f, &kSocks},
    {R_FOOT, 4.0f, 2.5f, 0.0f, 3.0f, 2.0f, 4.5f, &kBoots},
};

struct BodyBuilder
{
    std::vector<NiPoint3> kPoints;
    std::vector<NiPoint2> kUV;
    std::vector<unsigned short> kTriangles;
    // Gathered by bone rather than by vertex, because SetBoneWeights takes the list of one bone at
    // a time.
    std::vector<NiSkinData::VertexWeight> akWeights[JOINT_COUNT];

    unsigned short AddVertex(const NiPoint3& kPoint, float fU, float fV, int iJoint)
    {
        // Taken before the push, so it is the place the new vertex gets. Indices are 16 bits wide,
        // which limits a whole body to 65536 vertices; the eight-sided one has 16 * 20 = 320.
        const unsigned short usIndex = static_cast<unsigned short>(kPoints.size());
        kPoints.push_back(kPoint);
        kUV.push_back(NiPoint2(fU, fV));
        akWeights[iJoint].push_back(NiSkinData::VertexWeight{usIndex, 1.0f});
        return usIndex;
    }

    void AddTriangle(unsigned short a, unsigned short b, unsigned short c)
    {
        kTriangles.push_back(a);
        kTriangles.push_back(b);
        kTriangles.push_back(c);
    }

    // Rings of `uiSides` corners at both ends (the seam vertex doubled for the wrap of the
    // picture) and a centre on each cap; outward faces counter-clockwise.
    void AddPart(const Part& k, unsigned int uiSides)
    {
        const Region& r = *k.pkRegion;
        // The part's own indices count from here, since all parts share the same vectors. With
        // four sides a part adds 2 * 5 + 2 = 12 vertices, so the second part starts at 12.
        const unsigned short usFirst = static_cast<unsigned short>(kPoints.size());
        // Runs one step past the last side: the extra pair lies where the first pair does but has
        // u1 instead of u0. Without it the last side would squeeze the whole picture backwards
        // into its width.
        for (unsigned int i = 0; i <= uiSides; ++i)
        {
            // Start at the back so the seam is out of the camera's usual view.
            const float fAngle = -0.5f * kPi + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(uiSides);
            const float fX = k.fX + k.fRadiusX * NiCos(fAngle);
            const float fY = k.fY + k.fRadiusY * NiSin(fAngle);
            const float fU = r.u0 + (r.u1 - r.u0) * static_cast<float>(i) / static_cast<float>(uiSides);
            // Bottom first, then top: the index arithmetic below depends on this alternation. As v
            // runs down, the bottom ring takes v1 and the top ring v0.
            AddVertex(NiPoint3(fX, fY, k.fZ0), fU, r.v1, k.iJoint);
            AddVertex(NiPoint3(fX, fY, k.fZ1), fU, r.v0, k.iJoint);
        }
        // The cap centres keep the v of their ring, so a cap is coloured from the region's border
        // row alone.
        const float fMidU = 0.5f * (r.u0 + r.u1);
        const unsigned short usBottom = AddVertex(NiPoint3(k.fX, k.fY, k.fZ0), fMidU, r.v1, k.iJoint);
        const unsigned short usTop = AddVertex(NiPoint3(k.fX, k.fY, k.fZ1), fMidU, r.v0, k.iJoint);
        // Each side gives two wall triangles and one on each cap. For side 0 of the first part b0,
        // t0, b1 and t1 are 0, 1, 2 and 3; with four sides, side 3 ends on the seam copies 8 and
        // 9.
        for (unsigned int i = 0; i < uiSides; ++i)
        {
            const unsigned short b0 = static_cast<unsigned short>(usFirst + 2 * i);
            const unsigned short t0 = static_cast<unsigned short>(b0 + 1);
            const unsigned short b1 = static_cast<unsigned short>(b0 + 2);
            const unsigned short t1 = static_cast<unsigned short>(b0 + 3);
            AddTriangle(b0, b1, t1);
            AddTriangle(b0, t1, t0);
            // The ring order turns round here because the bottom cap faces down; the top cap keeps
            // the direction of the angle.
            AddTriangle(usBottom, b1, b0);
            AddTriangle(usTop, t0, t1);
        }
    }
};

NiTriShape* BuildBody(const char* pcName, unsigned int uiSides, NiNode* pkRoot, NiNode* const* ppkBones)
{
    BodyBuilder kBody;
    for (const Part& kPart : kParts)
        kBody.AddPart(kPart, uiSides);

    const unsigned short usVertices = static_cast<unsigned short>(kBody.kPoints.size());
    // These arrays and the index list below are handed to the shape and not freed here.
    NiPoint3* pkPoints = new NiPoint3[usVertices];
    NiPoint2* pkUV = new NiPoint2[usVertices];
    for (unsigned short i = 0; i < usVertices; ++i)
    {
        pkPoints[i] = kBody.kPoints[i];
        pkUV[i] = kBody.kUV[i];
    }
    const unsigned short usTriangles = static_cast<unsigned short>(kBody.kTriangles.size() / 3);
    unsigned short* pusList = new unsigned short[kBody.kTriangles.size()];
    for (size_t i = 0; i < kBody.kTriangles.size(); ++i)
        pusList[i] = kBody.kTriangles[i];
    NiTriShape* pkShape = new NiTriShape(usVertices, pkPoints, nullptr, nullptr, pkUV, usTriangles, pusList);
    pkShape->SetName(pcName);
    // The shape was made without normals, so they are worked out from the triangles; this needs
    // the winding of AddPart to be consistent.
    pkShape->CalculateNormals();

    // Model space is the figure's space: each bone's record undoes the bone's rest place.
    NiSkinData* pkData = new NiSkinData(NiTransform(), JOINT_COUNT);
    NiSkinData::BoneData* pkBones = pkData->GetBoneData();
    for (int iJoint = 0; iJoint < JOINT_COUNT; ++iJoint)
    {
        const std::vector<NiSkinData::VertexWeight>& kWeights = kBody.akWeights[iJoint];
        pkData->SetBoneWeights(static_cast<unsigned int>(iJoint), static_cast<unsigned short>(kWeights.size()),
                               kWeights.data());
        const NiPoint3 kRest = RestPosition(iJoint);
        // Bones rest without a turn, so undoing the rest place is a plain shift. The left upper
        // arm rests at (-8, 0, 60), so its vertices move by (8, 0, -60) into the bone's space.
        pkBones[iJoint].m_kSkinToBone.m_Translate = NiPoint3(-kRest.x, -kRest.y, -kRest.z);
        for (const Part& kPart : kParts)
            if (kPart.iJoint == iJoint)
            {
                // The sphere reaches the corner of the box around the prism and its centre is
                // given relative to the bone. For the left upper arm that is (-1, 0, -5.5) with a
                // radius of sqrt(6.5^2 + 2.3^2 + 2.3^2), about 7.27.
                const NiPoint3 kCentre(kPart.fX, kPart.fY, 0.5f * (kPart.fZ0 + kPart.fZ1));
                const float fHalf = 0.5f * (kPart.fZ1 - kPart.fZ0);
                const float fRadius = std::sqrt(fHalf * fHalf + kPart.fRadiusX * kPart.fRadiusX +
                                                kPart.fRadiusY * kPart.fRadiusY);
                pkBones[iJoint].m_kBound = NiBound(kCentre - kRest, fRadius);
            }
    }
    NiSkinInstance* pkSkin = new NiSkinInstance(pkData, pkRoot);
    // Bones are bound by joint number, the same index the weights and bone records above were
    // stored under; another order would move the wrong vertices.
    for (int iJoint = 0; iJoint < JOINT_COUNT; ++iJoint)
        pkSkin->SetBone(static_cast<unsigned int>(iJoint), ppkBones[iJoint]);
    pkShape->SetSkinInstance(pkSkin);
    NiPointer<NiSkinPartition> spPartition = new NiSkinPartition;
    // The partition is kept only if it could be made. Otherwise the smart pointer lets it go and
    // the skin data stays without one.
    if (spPartition->MakePartitions(static_cast<NiTriBasedGeomData*>(pkShape->GetModelData()), pkData, 4, 1))
        pkData->SetSkinPartition(spPartition);

    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map;
    pkBase->m_spTexture = NiSourceTexture::CreateFromFile("shirt_home_skin0.tga");
    pkBase->m_eFilter = NiTexturingProperty::FILTER_BILERP;
    pkTexturing->SetMap(NiTexturingProperty::BASE_INDEX, pkBase);
    pkShape->AddProperty(pkTexturing);
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    // White ambient and diffuse colours leave the tint to the picture, which is multiplied with
    // the lit colour.
    pkMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    pkMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    pkMaterial->SetEmittance(NiColor(0.2f, 0.2f, 0.2f));
    pkShape->AddProperty(pkMaterial);
    pkRoot->AttachChild(pkShape);
    return pkShape;
}
} // namespace

NiNode* BuildFootballerFigure()
{
    // Made for writing: no renderer is asked for a device copy of the shirt.
    const bool bPrepare = NiSourceTexture::GetPrepareAtCreation();
    // This setting is shared by all source textures, so the old value is put back once both bodies
    // have made theirs. A return added in between would have to restore it too.
    NiSourceTexture::SetPrepareAtCreation(false);

    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("player1");
    // The sources face +y; the game turns a figure whose front is its +x, so everything
    // hangs under a node that turns +y there.
    NiNode* pkFacing = new NiNode;
    pkFacing->SetName(kFootballerFacingNode);
    // Takes (x, y, z) to (y, -x, z): the front (0, 1, 0) becomes (1, 0, 0) and the figure's right
    // becomes -y.
    pkFacing->SetRotate(NiMatrix3(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    pkRoot->AttachChild(pkFacing);
    NiNode* apkBones[JOINT_COUNT] = {};
    for (int iJoint = 0; iJoint < JOINT_COUNT; ++iJoint)
    {
        apkBones[iJoint] = new NiNode;
        apkBones[iJoint]->SetName(BoneName(iJoint));
        apkBones[iJoint]->SetTranslate(RestOffset(iJoint));
        // The parent's node must already exist here, which holds because every parent has a lower
        // joint number than its children. The hips, with parent -1, go under the facing node.
        const int iParent = Parent(iJoint);
        (iParent < 0 ? pkFacing : apkBones[iParent])->AttachChild(apkBones[iJoint]);
    }
    BuildBody("Footballer_Low01", 4, pkFacing, apkBones);
    BuildBody("Footballer_Med01", 8, pkFacing, apkBones);

    NiNode* pkBall = new NiNode;
    pkBall->SetName("ball");
    // In the space of the facing node, where the feet end at y = 2.5 + 4.5 = 7. Seen from the root
    // the ball is at (10, 0, 4.4).
    pkBall->SetTranslate(NiPoint3(0.0f, 10.0f, 4.4f));
    pkFacing->AttachChild(pkBall);

    NiSourceTexture::SetPrepareAtCreation(bPrepare);
    // Comes after everything is attached, so that the world transforms and bounds cover the
    // complete tree.
    pkRoot->Update(0.0f);
    return pkRoot;
}
