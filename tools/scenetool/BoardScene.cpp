/*
 * Builds a one-quad scene graph whose root carries the whole tree, with the colour coming from the
 * vertices and two properties on the quad setting how it is drawn.
 */
#include "tools/scenetool/BoardScene.h"

#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/scene/NiNode.h"

NiNode* BuildBoardScene()
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("board");

    NiPoint3* pkCorners = new NiPoint3[4]{{0, -1, -1}, {0, 1, -1}, {0, -1, 1}, {0, 1, 1}};
    NiColorA* pkColors = new NiColorA[4]{kBoardColor, kBoardColor, kBoardColor, kBoardColor};
    // Triangles 0 1 2 and 2 1 3 share the edge from corner 1 to corner 2, so four corners cover
    // the square; normals and texture coordinates are null since nothing here is lit or textured.
    NiTriShape* pkFace =
        new NiTriShape(4, pkCorners, nullptr, pkColors, nullptr, 2, new unsigned short[6]{0, 1, 2, 2, 1, 3});
    pkFace->SetName("board_face");

    // Unlit: the vertex colours are the emitted light, whatever lights there are.
    NiVertexColorProperty* pkUnlit = new NiVertexColorProperty;
    pkUnlit->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkUnlit->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkFace->AddProperty(pkUnlit);
    NiStencilProperty* pkBothFaces = new NiStencilProperty;
    pkBothFaces->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkFace->AddProperty(pkBothFaces);

    pkRoot->AttachChild(pkFace);
    return pkRoot;
}
