/*
 * Builds one grid of flat tiles in two forms: a scene graph with a shape per tile, and a single
 * mesh in world space. Both take positions from TileOrigin and TileVertex and index order from
 * TileIndices, so their triangles match and a change to those helpers reaches both. The graph
 * places a tile by its translation, while the mesh adds the origin to each vertex.
 */
#include "bench/render/support/GridScene.h"

#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/scene/NiNode.h"

#include <algorithm>

namespace
{
// A tile: quads across (z) and down (y), in the plane x = 0 of its own space.
const unsigned int kQuadsAcross = 10;
// 10 x 5 quads of two triangles must equal GridScene::kTrianglesPerObject, 100, because MakeTile
// passes that constant as the length of the index list.
const unsigned int kQuadsDown = 5;
// One more vertex than quads each way, as neighbouring quads share edges: 11 * 6 = 66.
const unsigned int kVertices = (kQuadsAcross + 1) * (kQuadsDown + 1);
const float kTileWidth = 0.14f;
const float kTileHeight = 0.13f;
// The grid fills 95% of the view at this distance.
const float kDistance = 10.0f;
// At distance 10 the view is 8 by 6, and 95% of it is 7.6 = 50 * 0.152 across and 5.7 = 40 *
// 0.1425 down. The pitches exceed the tile sizes, leaving gaps of 0.012 and 0.0125. A change to
// kColumns or kRows needs new pitches.
const float kPitchAcross = 0.152f;
const float kPitchDown = 0.1425f;

NiPoint3 TileOrigin(unsigned int uiRow, unsigned int uiColumn)
{
    // The origin is the tile's corner of lowest y and z, so the grid starts at minus half its
    // extent. Column 49 begins at z = 3.648 and ends at 3.788, inside the view's edge at 4.
    return NiPoint3(kDistance, -2.85f + kPitchDown * static_cast<float>(uiRow),
                    -3.8f + kPitchAcross * static_cast<float>(uiColumn));
}

// Vertices are numbered along z first, 11 to a line: index 12 is across 1, down 1, giving y =
// 0.026 and z = 0.014.
NiPoint3 TileVertex(unsigned int uiIndex)
{
    const unsigned int uiAcross = uiIndex % (kQuadsAcross + 1);
    const unsigned int uiDown = uiIndex / (kQuadsAcross + 1);
    return NiPoint3(0.0f, kTileHeight * static_cast<float>(uiDown) / kQuadsDown,
                    kTileWidth * static_cast<float>(uiAcross) / kQuadsAcross);
}

// The tile's triangle list: two triangles a quad.
std::vector<unsigned short> TileIndices()
{
    std::vector<unsigned short> kIndices;
    for (unsigned int uiDown = 0; uiDown < kQuadsDown; ++uiDown)
    {
        for (unsigned int uiAcross = 0; uiAcross < kQuadsAcross; ++uiAcross)
        {
            // Relies on TileVertex's numbering. The first quad has corner 0 and above 11, giving
            // triangles 0, 1, 11 and 1, 12, 11 with the same winding.
            const auto usCorner = static_cast<unsigned short>(uiDown * (kQuadsAcross + 1) + uiAcross);
            const auto usAbove = static_cast<unsigned short>(usCorner + kQuadsAcross + 1);
            const unsigned short ausQuad[6] = {usCorner,
                                               static_cast<unsigned short>(usCorner + 1),
                                               usAbove,
                                               static_cast<unsigned short>(usCorner + 1),
                                               static_cast<unsigned short>(usAbove + 1),
                                               usAbove};
            kIndices.insert(kIndices.end(), ausQuad, ausQuad + 6);
        }
    }
    return kIndices;
}

NiTriShape* MakeTile(const std::vector<unsigned short>& kIndices)
{
    NiPoint3* pkVertex = new NiPoint3[kVertices];
    for (unsigned int i = 0; i < kVertices; ++i)
        pkVertex[i] = TileVertex(i);
    unsigned short* pusList = new unsigned short[kIndices.size()];
    std::copy(kIndices.begin(), kIndices.end(), pusList);
    return new NiTriShape(static_cast<unsigned short>(kVertices), pkVertex, nullptr, nullptr, nullptr,
                          static_cast<unsigned short>(GridScene::kTrianglesPerObject), pusList);
}
} // namespace

NiFrustum GridScene::Frustum()
{
    NiFrustum kFrustum;
    kFrustum.m_fLeft = -0.4f;
    kFrustum.m_fRight = 0.4f;
    kFrustum.m_fTop = 0.3f;
    kFrustum.m_fBottom = -0.3f;
    kFrustum.m_fNear = 1.0f;
    kFrustum.m_fFar = 100.0f;
    return kFrustum;
}

NiNode* GridScene::Build()
{
    const NiColor akColors[kMaterials] = {{0.9f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.3f}, {0.3f, 0.4f, 0.9f}};
    NiMaterialProperty* apkMaterials[kMaterials];
    for (unsigned int i = 0; i < kMaterials; ++i)
    {
        apkMaterials[i] = new NiMaterialProperty();
        apkMaterials[i]->SetEmittance(akColors[i]);
        apkMaterials[i]->SetDiffuseColor(akColors[i]);
    }

    NiNode* pkRoot = new NiNode();
    NiStencilProperty* pkBothFaces = new NiStencilProperty();
    pkBothFaces->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkRoot->AddProperty(pkBothFaces);
    const std::vector<unsigned short> kIndices = TileIndices();
    for (unsigned int uiRow = 0; uiRow < kRows; ++uiRow)
    {
        NiNode* pkRow = new NiNode();
        pkRow->AddProperty(apkMaterials[uiRow % kMaterials]);
        for (unsigned int uiColumn = 0; uiColumn < kColumns; ++uiColumn)
        {
            NiTriShape* pkTile = MakeTile(kIndices);
            pkTile->SetTranslate(TileOrigin(uiRow, uiColumn));
            pkRow->AttachChild(pkTile);
        }
        pkRoot->AttachChild(pkRow);
    }
    // Both calls wait until the tree is complete, so that they cover each tile and its inherited
    // properties.
    pkRoot->RefreshPropertyState();
    pkRoot->Update(0.0f);
    return pkRoot;
}

GridScene::WorldMesh GridScene::BuildWorldMesh()
{
    const std::vector<unsigned short> kIndices = TileIndices();
    WorldMesh kMesh;
    kMesh.m_kPositions.reserve(kObjects * kVertices * 3);
    kMesh.m_kIndices.reserve(kTriangles * 3);
    for (unsigned int uiRow = 0; uiRow < kRows; ++uiRow)
    {
        for (unsigned int uiColumn = 0; uiColumn < kColumns; ++uiColumn)
        {
            // The vertices stored so far are the offset for this tile: the second starts at 66, so
            // its index 12 becomes 78. The full mesh has 132,000 vertices, too many for 16-bit
            // indices.
            const auto uiFirst = static_cast<unsigned int>(kMesh.m_kPositions.size() / 3);
            const NiPoint3 kOrigin = TileOrigin(uiRow, uiColumn);
            for (unsigned int i = 0; i < kVertices; ++i)
            {
                const NiPoint3 kVertex = kOrigin + TileVertex(i);
                kMesh.m_kPositions.insert(kMesh.m_kPositions.end(), {kVertex.x, kVertex.y, kVertex.z});
            }
            for (unsigned short usIndex : kIndices)
                kMesh.m_kIndices.push_back(uiFirst + usIndex);
        }
    }
    return kMesh;
}
