/*
 * Builds a single quad under a root node whose properties make it two-sided and blended.
 */
#include "tools/scenetool/PaneScene.h"

#include "tools/scenetool/QuadShape.h"

#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/scene/NiNode.h"

NiNode* BuildPaneScene()
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("pane");
    const NiPoint3 akCorners[4] = {{0, -0.5f, -0.5f}, {0, 0.5f, -0.5f}, {0, 0.5f, 0.5f}, {0, -0.5f, 0.5f}};
    NiTriShape* pkQuad = BuildQuad(akCorners, NiPoint3(-1, 0, 0));
    pkQuad->SetName("pane_quad");
    pkRoot->AttachChild(pkQuad);

    // The corners run counter-clockwise seen from +x, against the normal towards -x, so the pane
    // needs both sides drawn to show from either direction.
    NiStencilProperty* pkSides = new NiStencilProperty;
    pkSides->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkRoot->AddProperty(pkSides);
    NiAlphaProperty* pkBlend = new NiAlphaProperty;
    pkBlend->SetAlphaBlending(true);
    // The result is source * a + background * (1 - a): at an alpha of 0.25 a quarter comes from
    // the pane and three quarters from what was drawn before it.
    pkBlend->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkBlend->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    pkRoot->AddProperty(pkBlend);
    return pkRoot;
}
