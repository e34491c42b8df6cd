/*
 * Makes a flat textured quad of two triangles from four corners and one shared normal.
 */
#include "tools/scenetool/QuadShape.h"

#include "libs/engine/core/geometry/NiTriShape.h"

NiTriShape* BuildQuad(const NiPoint3 (&akCorners)[4], const NiPoint3& kNormal)
{
    NiPoint3* pkVertices = new NiPoint3[4]{akCorners[0], akCorners[1], akCorners[2], akCorners[3]};
    NiPoint3* pkNormals = new NiPoint3[4]{kNormal, kNormal, kNormal, kNormal};
    NiPoint2* pkTexture = new NiPoint2[4]{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The triangles share the diagonal from corner 0 to corner 2, so the corners must be given in
    // order around the edge.
    return new NiTriShape(4, pkVertices, pkNormals, nullptr, pkTexture, 2,
                          new unsigned short[6]{0, 1, 2, 0, 2, 3});
}
