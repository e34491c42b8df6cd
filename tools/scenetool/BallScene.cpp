/*
 * Builds a small scene for a ball: a root node with one sphere mesh below it, a texture and a
 * white material. BuildSphere computes the vertices and triangles, and BuildBallScene names the
 * nodes and hangs both properties on the root, from which the mesh inherits them. While it works,
 * the global setting for preparing textures is switched off, and it is put back before the root is
 * returned.
 */
#include "tools/scenetool/BallScene.h"

#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

namespace
{

// These give 13 * 17 = 221 vertices and 384 triangles. Vertex indices are unsigned short, so finer
// values must keep the vertex count within 65536.
constexpr unsigned int kStacks = 12;
constexpr unsigned int kSlices = 16;
constexpr float kRadius = 0.5f;

NiTriShape* BuildSphere()
{
    // One more column than slices: the last lies on the first, but with texture coordinate 1 in
    // place of 0, so the skin does not run backwards across the seam.
    const unsigned int uiVertices = (kStacks + 1) * (kSlices + 1);
    NiPoint3* pkVertices = new NiPoint3[uiVertices];
    NiPoint3* pkNormals = new NiPoint3[uiVertices];
    NiPoint2* pkTexture = new NiPoint2[uiVertices];
    unsigned int k = 0;
    for (unsigned int i = 0; i <= kStacks; ++i)
    {
        // Runs from pole to pole along y: row 0 is the top, row 6 the equator, row 12 the bottom.
        const float fTheta = kPi * static_cast<float>(i) / static_cast<float>(kStacks);
        for (unsigned int j = 0; j <= kSlices; ++j)
        {
            const float fPhi = kTwoPi * static_cast<float>(j) / static_cast<float>(kSlices);
            const NiPoint3 kNormal(NiSin(fPhi) * NiSin(fTheta), NiCos(fTheta), NiCos(fPhi) * NiSin(fTheta));
            // Already of unit length, so it serves as the normal and, scaled by the radius, as the
            // position.
            pkNormals[k] = kNormal;
            pkVertices[k] = kNormal * kRadius;
            pkTexture[k] = NiPoint2(static_cast<float>(j) / static_cast<float>(kSlices),
                                    static_cast<float>(i) / static_cast<float>(kStacks));
            ++k;
        }
    }
    // Two triangles per stack and slice, wound the same way round the outside.
    const unsigned int uiTriangles = 2 * kStacks * kSlices;
    unsigned short* pusList = new unsigned short[3 * uiTriangles];
    unsigned int n = 0;
    for (unsigned int i = 0; i < kStacks; ++i)
    {
        for (unsigned int j = 0; j < kSlices; ++j)
        {
            // For i = 1, j = 2 this is 19 and the vertex below it 36, giving the triangles 19, 36,
            // 20 and 20, 36, 37.
            const unsigned short usA = static_cast<unsigned short>(i * (kSlices + 1) + j);
            const unsigned short usB = static_cast<unsigned short>(usA + kSlices + 1);
            const unsigned short ausCorners[6] = {usA,
                                                  usB,
                                                  static_cast<unsigned short>(usA + 1),
                                                  static_cast<unsigned short>(usA + 1),
                                                  usB,
                                                  static_cast<unsigned short>(usB + 1)};
            for (unsigned short usCorner : ausCorners)
                pusList[n++] = usCorner;
        }
    }
    return new NiTriShape(static_cast<unsigned short>(uiVertices), pkVertices, pkNormals, nullptr, pkTexture,
                          static_cast<unsigned short>(uiTriangles), pusList);
}

} // namespace

NiNode* BuildBallScene()
{
    // Made for writing: no renderer is asked for a device copy of the skin.
    const bool bPrepare = NiSourceTexture::GetPrepareAtCreation();
    // Must precede CreateFromFile, which is where the setting takes effect.
    NiSourceTexture::SetPrepareAtCreation(false);

    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("ball");
    NiTriShape* pkMesh = BuildSphere();
    pkMesh->SetName("ball_mesh");
    pkRoot->AttachChild(pkMesh);

    NiTexturingProperty* pkSkin = new NiTexturingProperty;
    pkSkin->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map;
    pkBase->m_spTexture = NiSourceTexture::CreateFromFile("ball.tga");
    pkBase->m_eFilter = NiTexturingProperty::FILTER_BILERP;
    pkSkin->SetMap(NiTexturingProperty::BASE_INDEX, pkBase);
    pkRoot->AddProperty(pkSkin);
    NiMaterialProperty* pkWhite = new NiMaterialProperty;
    pkWhite->SetAmbientColor(NiColor(0.2f, 0.2f, 0.2f));
    pkWhite->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    pkWhite->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    pkRoot->AddProperty(pkWhite);

    // Restores the caller's value, which need not have been true.
    NiSourceTexture::SetPrepareAtCreation(bPrepare);
    return pkRoot;
}
