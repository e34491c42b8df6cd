/*
 * Builds one tree with two coloured boxes, a camera under a holder node and a target node, then
 * lists the root and the camera for the caller. The colour and face settings sit on the root and
 * reach both boxes by inheritance.
 */
#include "tools/scenetool/ModelViewScene.h"
#include "tools/scenetool/BoxShape.h"

#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"

void BuildModelViewScene(std::vector<NiPointer<NiObject>>& kObjects)
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("model_view");
    // Vertex colours as they are, unlit, both faces drawn.
    NiVertexColorProperty* pkColors = new NiVertexColorProperty;
    // The vertex colour stands in for the emissive colour and only that term is used, so the boxes
    // show pure red and blue whatever lights there are.
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkRoot->AddProperty(pkColors);
    NiStencilProperty* pkFaces = new NiStencilProperty;
    pkFaces->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkRoot->AddProperty(pkFaces);

    pkRoot->AttachChild(BuildBox("TW1", NiPoint3(0.0f, 6.0f, 3.0f), 3.0f, NiColorA(1.0f, 0.0f, 0.0f, 1.0f)));
    pkRoot->AttachChild(BuildBox("TW2", NiPoint3(0.0f, -6.0f, 3.0f), 3.0f, NiColorA(0.0f, 0.0f, 1.0f, 1.0f)));

    NiNode* pkHolder = new NiNode;
    pkHolder->SetName("Camera01");
    NiCamera* pkCamera = new NiCamera;
    NiFrustum kFrustum;
    kFrustum.m_fNear = 1.0f;
    kFrustum.m_fFar = 500.0f;
    pkCamera->SetViewFrustum(kFrustum);
    pkHolder->AttachChild(pkCamera);
    pkRoot->AttachChild(pkHolder);
    NiNode* pkTarget = new NiNode;
    pkTarget->SetName("Camera01.Target");
    pkRoot->AttachChild(pkTarget);
    kObjects.push_back(pkRoot);
    // The camera is already a child of its holder; this second entry points to the same object,
    // not to a copy.
    kObjects.push_back(pkCamera);
}
