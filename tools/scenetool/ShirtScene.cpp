#include "tools/scenetool/ShirtScene.h"

#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/scene/NiNode.h"

namespace
{
// The outline in the camera's picture plane: (right, up), in scene units.
const float kOutline[][2] = {
    {-5.0f, -8.0f}, {5.0f, -8.0f}, {5.0f, 5.5f}, {-5.0f, 5.5f},      // 0-3 the body
    {-5.0f, 6.5f},  {-2.0f, 7.2f}, {0.0f, 5.8f}, {2.0f, 7.2f},       // 4-7 shoulders and collar
    {5.0f, 6.5f},   {-9.5f, 3.6f}, {-8.0f, 0.8f}, {-5.0f, 2.5f},     // 8-11 the left sleeve
    {9.5f, 3.6f},   {8.0f, 0.8f},  {5.0f, 2.5f}};                    // 12-14 the right sleeve
const unsigned short kTriangles[] = {0, 1, 2, 0, 2, 3,                  // body
                                     3, 6, 5, 3, 5, 4, 3, 2, 6, 2, 7, 6, 2, 8, 7, // yoke
                                     4, 9, 10, 4, 10, 11,               // left sleeve
                                     8, 13, 12, 8, 14, 13};             // right sleeve
// The camera looks along +x with y up and z to the right; the shirt stands this far ahead.
const float kDistance = 22.0f;
} // namespace

void BuildShirtScene(std::vector<NiPointer<NiObject>>& kObjects)
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("shirt_view");

    const unsigned short usVertices = static_cast<unsigned short>(sizeof(kOutline) / sizeof(kOutline[0]));
    NiPoint3* pkPoints = new NiPoint3[usVertices];
    NiPoint2* pkUV = new NiPoint2[usVertices];
    for (unsigned short i = 0; i < usVertices; ++i)
    {
        const float fRight = kOutline[i][0];
        const float fUp = kOutline[i][1];
        pkPoints[i] = NiPoint3(kDistance, fUp, fRight);
        // The shirt part of a kit picture is its top left quarter: the collar band at its
        // top (v 0), the hem band at its bottom (v 0.5).
        pkUV[i] = NiPoint2(0.03f + (fRight + 9.5f) / 19.0f * 0.44f, 0.02f + (7.2f - fUp) / 15.2f * 0.47f);
    }
    const unsigned short usTriangles = static_cast<unsigned short>(sizeof(kTriangles) / sizeof(kTriangles[0]) / 3);
    unsigned short* pusList = new unsigned short[usTriangles * 3];
    for (unsigned int i = 0; i < usTriangles * 3u; ++i)
        pusList[i] = kTriangles[i];
    NiTriShape* pkShirt = new NiTriShape(usVertices, pkPoints, nullptr, nullptr, pkUV, usTriangles, pusList);
    pkShirt->SetName("Shirt");
    pkShirt->CalculateNormals();
    // Unlit: the picture replaces the lighting's colour; both faces drawn.
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    pkShirt->AddProperty(pkTexturing);
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    pkShirt->AddProperty(pkMaterial);
    NiStencilProperty* pkFaces = new NiStencilProperty;
    pkFaces->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkShirt->AddProperty(pkFaces);
    pkRoot->AttachChild(pkShirt);

    NiNode* pkHolder = new NiNode;
    pkHolder->SetName("Camera01");
    NiCamera* pkCamera = new NiCamera;
    NiFrustum kFrustum;
    kFrustum.m_fNear = 1.0f;
    kFrustum.m_fFar = 100.0f;
    pkCamera->SetViewFrustum(kFrustum);
    pkHolder->AttachChild(pkCamera);
    pkRoot->AttachChild(pkHolder);
    NiNode* pkTarget = new NiNode;
    pkTarget->SetName("Camera01.Target");
    pkTarget->SetTranslate(NiPoint3(kDistance, 0.0f, 0.0f));
    pkRoot->AttachChild(pkTarget);
    kObjects.push_back(pkRoot);
    kObjects.push_back(pkCamera);
}
