/*
 * Makes a box as an eight-vertex, twelve-triangle shape around its own origin and hangs it under a
 * named node that carries the place.
 */
#include "tools/scenetool/BoxShape.h"

#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/scene/NiNode.h"

NiNode* BuildBox(const char* pcName, const NiPoint3& kPlace, float fHalf, const NiColorA& kColor)
{
    NiPoint3* pkVertex = new NiPoint3[8];
    NiColorA* pkColor = new NiColorA[8];
    for (unsigned int i = 0; i < 8; ++i)
    {
        // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 gives (+fHalf, -fHalf,
        // +fHalf). The index list below relies on this numbering.
        pkVertex[i] = NiPoint3(i & 1 ? fHalf : -fHalf, i & 2 ? fHalf : -fHalf, i & 4 ? fHalf : -fHalf);
        pkColor[i] = kColor;
    }
    // Two triangles for each face.
    unsigned short* pusIndex = new unsigned short[36]{0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                      2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    NiTriShape* pkShape = new NiTriShape(8, pkVertex, nullptr, pkColor, nullptr, 12, pusIndex);
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    pkNode->SetTranslate(kPlace);
    pkNode->AttachChild(pkShape);
    return pkNode;
}
