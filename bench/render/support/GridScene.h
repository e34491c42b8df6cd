// The render benchmark's scene: 2,000 flat tiles of 100 triangles each (a 10 x 5 grid of quads),
// 50 across and 40 down, facing the camera at a distance that keeps every tile in view. Each row
// of tiles hangs under its own node carrying one of three shared materials in turn, so materials
// change between rows, not between tiles. Tiles show both faces.
#pragma once

#include "libs/engine/core/render/NiFrustum.h"

#include <vector>

class NiNode;

namespace GridScene
{
const unsigned int kColumns = 50;
const unsigned int kRows = 40;
const unsigned int kObjects = kColumns * kRows;
const unsigned int kTrianglesPerObject = 100;
const unsigned int kTriangles = kObjects * kTrianglesPerObject;
const unsigned int kMaterials = 3;

// The camera's view volume, for a 4:3 target; the camera sits at the origin looking along +x.
NiFrustum Frustum();
// The scene root, with every shape's own data (no shared geometry).
NiNode* Build();
// The same triangles as one mesh in world space: every tile's vertices (x, y, z each) and one
// 32-bit index list over all of them.
struct WorldMesh
{
    std::vector<float> m_kPositions;
    std::vector<unsigned int> m_kIndices;
};
WorldMesh BuildWorldMesh();
} // namespace GridScene
