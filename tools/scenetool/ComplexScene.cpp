/*
 * Lays out a scene from coloured boxes: BuildComplexScene makes the root, places rows and stands
 * on it through AddRow and AddStand, then adds single boxes and a camera. Both helpers number
 * their boxes from 1 and attach them straight to the root, so each part can be found by name. The
 * drawing properties sit on the root once and hold for the boxes below it. The finished root and
 * the camera are appended to the caller's list.
 */
#include "tools/scenetool/ComplexScene.h"
#include "tools/scenetool/BoxShape.h"

#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/scene/NiNode.h"

#include <cstdio>

namespace
{
const NiColorA kPitch(0.106f, 0.369f, 0.247f, 1.0f);
const NiColorA kStand(0.122f, 0.227f, 0.420f, 1.0f);
const NiColorA kStandExtension(0.078f, 0.157f, 0.302f, 1.0f);
const NiColorA kBuilding(0.949f, 0.663f, 0.231f, 1.0f);
const NiColorA kChalk(0.957f, 0.945f, 0.910f, 1.0f);
const NiColorA kAlert(0.851f, 0.282f, 0.231f, 1.0f);
const NiColorA kGo(0.361f, 0.796f, 0.431f, 1.0f);

// A row of count boxes named prefix1.., from the start along the step.
void AddRow(NiNode* pkRoot, const char* pcPrefix, int iCount, const NiPoint3& kStart, const NiPoint3& kStep,
            float fHalf, const NiColorA& kColor)
{
    for (int i = 0; i < iCount; ++i)
    {
        // Room for 15 characters and the end mark: with a one-digit number the prefix may have 14,
        // and snprintf cuts anything longer, which would change the name.
        char acName[16];
        std::snprintf(acName, sizeof(acName), "%s%d", pcPrefix, i + 1);
        pkRoot->AttachChild(BuildBox(acName, kStart + kStep * static_cast<float>(i), fHalf, kColor));
    }
}

// A stand: its plain level 0 ("1") on the pitch side and three extensions ("2".."4") rising
// behind it.
void AddStand(NiNode* pkRoot, const char* pcPrefix, const NiPoint3& kPlace, const NiPoint3& kOutward)
{
    char acName[16];
    std::snprintf(acName, sizeof(acName), "%s1", pcPrefix);
    pkRoot->AttachChild(BuildBox(acName, kPlace, 3.0f, kStand));
    for (int i = 2; i <= 4; ++i)
    {
        std::snprintf(acName, sizeof(acName), "%s%d", pcPrefix, i);
        // Each extension goes 3 further out and 2 higher than the one before: "TW" at (-30, 0, 0)
        // with outward (-1, 0, 0) puts "TW2" at (-33, 0, 2) and "TW4" at (-39, 0, 6). The boxes
        // are 6 wide, so neighbours overlap and leave no gap.
        const NiPoint3 kAt = kPlace + kOutward * (3.0f * static_cast<float>(i - 1)) +
                             NiPoint3(0.0f, 0.0f, 2.0f * static_cast<float>(i - 1));
        pkRoot->AttachChild(BuildBox(acName, kAt, 3.0f, kStandExtension));
    }
}
} // namespace

void BuildComplexScene(std::vector<NiPointer<NiObject>>& kObjects)
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("complex");
    // Vertex colours as they are, unlit, both faces drawn.
    NiVertexColorProperty* pkColors = new NiVertexColorProperty;
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkRoot->AddProperty(pkColors);
    NiStencilProperty* pkFaces = new NiStencilProperty;
    pkFaces->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkRoot->AddProperty(pkFaces);

    // The pitch: a flat slab of boxes.
    AddRow(pkRoot, "PITCH", 3, NiPoint3(-16.0f, 0.0f, -8.0f), NiPoint3(16.0f, 0.0f, 0.0f), 8.0f, kPitch);
    AddStand(pkRoot, "TW", NiPoint3(-30.0f, 0.0f, 0.0f), NiPoint3(-1.0f, 0.0f, 0.0f));
    AddStand(pkRoot, "TO", NiPoint3(30.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f));
    AddStand(pkRoot, "TN", NiPoint3(0.0f, 14.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    AddStand(pkRoot, "TZ", NiPoint3(0.0f, -14.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f));
    AddRow(pkRoot, "SH", 4, NiPoint3(-36.0f, 26.0f, 2.0f), NiPoint3(6.0f, 0.0f, 0.0f), 2.0f, kChalk);
    AddRow(pkRoot, "F", 3, NiPoint3(16.0f, 26.0f, 2.0f), NiPoint3(6.0f, 0.0f, 0.0f), 2.0f, kAlert);
    AddRow(pkRoot, "CK", 3, NiPoint3(-36.0f, -26.0f, 2.0f), NiPoint3(6.0f, 0.0f, 0.0f), 2.0f, kBuilding);
    AddRow(pkRoot, "TV", 3, NiPoint3(16.0f, -26.0f, 2.0f), NiPoint3(6.0f, 0.0f, 0.0f), 2.0f, kGo);
    AddRow(pkRoot, "COMA", 3, NiPoint3(46.0f, -12.0f, 2.0f), NiPoint3(0.0f, 6.0f, 0.0f), 2.0f, kBuilding);
    AddRow(pkRoot, "COMB", 3, NiPoint3(-46.0f, -12.0f, 2.0f), NiPoint3(0.0f, 6.0f, 0.0f), 2.0f, kBuilding);
    // Never shown: the centre the camera circles, the label and the light sphere.
    pkRoot->AttachChild(BuildBox("CVDW", NiPoint3(0.0f, 0.0f, 0.0f), 3.0f, kChalk));
    pkRoot->AttachChild(BuildBox("SHLABEL", NiPoint3(-27.0f, 30.0f, 6.0f), 1.0f, kChalk));
    pkRoot->AttachChild(BuildBox("LSPHERE", NiPoint3(0.0f, 0.0f, 60.0f), 2.0f, kChalk));

    NiNode* pkHolder = new NiNode;
    pkHolder->SetName("Camera01");
    NiCamera* pkCamera = new NiCamera;
    NiFrustum kFrustum;
    // Only the near and far distances are set here; the other sides of the view keep what
    // NiFrustum starts with.
    kFrustum.m_fNear = 1.0f;
    kFrustum.m_fFar = 1000.0f;
    pkCamera->SetViewFrustum(kFrustum);
    pkCamera->SetTranslate(NiPoint3(60.0f, 60.0f, 110.0f));
    pkHolder->AttachChild(pkCamera);
    pkRoot->AttachChild(pkHolder);
    // The camera is reachable twice, below its holder and as an entry of its own, so a user of the
    // list need not search the tree for it. Entries already in the list stay, and the root comes
    // before the camera.
    kObjects.push_back(pkRoot);
    kObjects.push_back(pkCamera);
}
