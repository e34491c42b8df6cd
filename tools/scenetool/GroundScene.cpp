/*
 * Builds a flat quad under a root node that carries the draw properties, which the quad inherits.
 */
#include "tools/scenetool/GroundScene.h"

#include "tools/scenetool/QuadShape.h"

#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/scene/NiNode.h"

NiNode* BuildGroundScene()
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("ground");
    const NiPoint3 akCorners[4] = {{-6, 0, -4}, {6, 0, -4}, {6, 0, 4}, {-6, 0, 4}};
    NiTriShape* pkQuad = BuildQuad(akCorners, NiPoint3(0, 1, 0));
    pkQuad->SetName("ground_quad");
    pkRoot->AttachChild(pkQuad);

    NiStencilProperty* pkSides = new NiStencilProperty;
    // The corners run counter-clockwise seen from below, against the upward normal, so face
    // culling could hide the plane from above; drawing both sides prevents that.
    pkSides->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkRoot->AddProperty(pkSides);
    NiMaterialProperty* pkGrey = new NiMaterialProperty;
    pkGrey->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    pkGrey->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    // With black ambient and diffuse colours this emittance is the whole colour.
    pkGrey->SetEmittance(NiColor(0.7f, 0.7f, 0.7f));
    pkRoot->AddProperty(pkGrey);
    return pkRoot;
}
