#include "tools/scenetool/ModelViewScene.h"

#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"

namespace
{

// A box of the given half size around its node, every vertex of one colour.
NiNode* MakeBox(const char* pcName, const NiPoint3& kPlace, float fHalf, const NiColorA& kColor)
{
    NiPoint3* pkVertex = new NiPoint3[8];
    NiColorA* pkColor = new NiColorA[8];
    for (unsigned int i = 0; i < 8; ++i)
    {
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

} // namespace

void BuildModelViewScene(std::vector<NiPointer<NiObject>>& kObjects)
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("model_view");
    // Vertex colours as they are, unlit, both faces drawn.
    NiVertexColorProperty* pkColors = new NiVertexColorProperty;
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkRoot->AddProperty(pkColors);
    NiStencilProperty* pkFaces = new NiStencilProperty;
    pkFaces->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkRoot->AddProperty(pkFaces);

    pkRoot->AttachChild(MakeBox("TW1", NiPoint3(0.0f, 6.0f, 3.0f), 3.0f, NiColorA(1.0f, 0.0f, 0.0f, 1.0f)));
    pkRoot->AttachChild(MakeBox("TW2", NiPoint3(0.0f, -6.0f, 3.0f), 3.0f, NiColorA(0.0f, 0.0f, 1.0f, 1.0f)));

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
    kObjects.push_back(pkCamera);
}
