/*
 * Turns a scene name into a tree of engine objects built in code. BuildScene compares the name
 * with a fixed list and either builds the tree here (the stadium frame and the benchmark grid) or
 * hands over to a builder from another header. BuildSceneObjects sits on top of it: it first tries
 * the names whose builders fill an object list themselves, then falls back to BuildScene and
 * appends the one root it gets. SceneNames lists the names of both functions by hand, so a new
 * scene needs a branch in one of them and an entry there.
 */
#include "tools/scenetool/SceneBuilder.h"
#include "tools/scenetool/BoardScene.h"
#include "tools/scenetool/SpecialNodesScene.h"
#include "tools/scenetool/TexturedScene.h"
#include "tools/scenetool/SkinnedScene.h"
#include "tools/scenetool/ShapesScene.h"
#include "tools/scenetool/ModelViewScene.h"
#include "tools/scenetool/ShirtScene.h"
#include "tools/scenetool/ComplexScene.h"

#include "tools/scenetool/KeyScene.h"
#include "tools/scenetool/ParticleScene.h"
#include "tools/scenetool/FigureScene.h"
#include "tools/scenetool/BallScene.h"
#include "tools/scenetool/GroundScene.h"
#include "tools/scenetool/PaneScene.h"

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/effects/NiAmbientLight.h"
#include "libs/engine/core/effects/NiDirectionalLight.h"
#include "libs/engine/core/properties/NiDitherProperty.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/properties/NiRendererSpecificProperty.h"
#include "libs/engine/core/properties/NiShadeProperty.h"
#include "libs/engine/core/properties/NiSpecularProperty.h"
#include "libs/engine/core/effects/NiSpotLight.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/object/NiStringExtraData.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/object/NiVertWeightsExtraData.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/properties/NiWireframeProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"

#include <cstdio>
#include <cstring>

namespace
{

// A stadium frame: pitch, two goals, four stands and floodlights, with every property kind,
// the four light kinds, a shadow projection and extra data the game can look up.
NiNode* BuildStadium()
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("stadium");

    // These properties go on the root so that the nodes below inherit them; the pitch and the
    // goals add only what they need on top.
    NiZBufferProperty* pkDepth = new NiZBufferProperty;
    pkRoot->AddProperty(pkDepth);
    pkRoot->AddProperty(new NiShadeProperty);
    pkRoot->AddProperty(new NiDitherProperty);
    NiFogProperty* pkFog = new NiFogProperty;
    pkFog->SetFogColor(NiColor(0.6f, 0.65f, 0.7f));
    pkFog->SetDepth(0.8f);
    pkRoot->AddProperty(pkFog);
    pkRoot->AddProperty(new NiSpecularProperty);
    pkRoot->AddProperty(new NiWireframeProperty);
    pkRoot->AddProperty(new NiRendererSpecificProperty);
    pkRoot->AddProperty(new NiVertexColorProperty);

    NiNode* pkPitch = new NiNode;
    pkPitch->SetName("pitch");
    NiMaterialProperty* pkGrass = new NiMaterialProperty;
    pkGrass->SetDiffuseColor(NiColor(0.2f, 0.6f, 0.2f));
    pkPitch->AddProperty(pkGrass);
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    // The map carries a filter setting but no texture, so a reader of the scene must cope with a
    // base map whose texture is null.
    NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map;
    pkBase->m_eFilter = NiTexturingProperty::FILTER_TRILERP;
    pkTexturing->SetMap(NiTexturingProperty::BASE_INDEX, pkBase);
    pkPitch->AddProperty(pkTexturing);
    NiStencilProperty* pkStencil = new NiStencilProperty;
    pkStencil->SetStencilOn(true);
    pkPitch->AddProperty(pkStencil);
    pkRoot->AttachChild(pkPitch);

    for (int i = 0; i < 2; ++i)
    {
        NiNode* pkGoal = new NiNode;
        pkGoal->SetName(i == 0 ? "goal_home" : "goal_away");
        // The pitch is centred on the origin, so with a length of 105 the two goal lines lie at x
        // = -52.5 and x = 52.5.
        pkGoal->SetTranslate(NiPoint3(i == 0 ? -52.5f : 52.5f, 0.0f, 0.0f));
        NiAlphaProperty* pkNet = new NiAlphaProperty;
        pkNet->SetAlphaBlending(true);
        pkGoal->AddProperty(pkNet);
        pkPitch->AttachChild(pkGoal);
    }

    NiNode* pkStands = new NiNode;
    pkStands->SetName("stands");
    pkRoot->AttachChild(pkStands);
    for (int i = 0; i < 4; ++i)
    {
        NiNode* pkStand = new NiNode;
        char acName[16];
        snprintf(acName, sizeof(acName), "stand_%d", i);
        pkStand->SetName(acName);
        NiMatrix3 kTurn;
        // Quarter turns about z: stand 0 is not turned, stand 2 is turned by half a circle. The
        // same matrix turns the offset (60, 0, 0), so stand 2 lands at about (-60, 0, 0), and each
        // stand keeps the same attitude towards the centre.
        kTurn.MakeZRotation(kHalfPi * static_cast<float>(i));
        pkStand->SetRotate(kTurn);
        pkStand->SetTranslate(kTurn * NiPoint3(60.0f, 0.0f, 0.0f));
        pkStands->AttachChild(pkStand);

        NiSpotLight* pkFlood = new NiSpotLight;
        pkFlood->SetName("floodlight");
        pkFlood->SetSpotAngle(35.0f);
        // Relative to the stand, so the light moves and turns with it and hangs 30 above its
        // origin.
        pkFlood->SetTranslate(NiPoint3(0.0f, 0.0f, 30.0f));
        pkStand->AttachChild(pkFlood);
        // The two attachments do different jobs: as a child of the stand the light gets its place,
        // as an effect of the pitch it lights the pitch and what hangs below it, not the stand.
        pkPitch->AttachEffect(pkFlood);
    }

    NiAmbientLight* pkAmbient = new NiAmbientLight;
    pkAmbient->SetDimmer(0.4f);
    NiDirectionalLight* pkSun = new NiDirectionalLight;
    pkSun->SetName("sun");
    NiPointLight* pkTunnel = new NiPointLight;
    pkTunnel->SetName("tunnel_light");
    NiTextureEffect* pkShadow = new NiTextureEffect;
    pkShadow->SetName("roof_shadow");
    pkShadow->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    // Both calls in the loop are needed: as children the effects get a transform in the graph, as
    // effects of the root they act on the whole tree.
    NiDynamicEffect* apkEffects[] = {pkAmbient, pkSun, pkTunnel, pkShadow};
    for (NiDynamicEffect* pkEffect : apkEffects)
    {
        pkRoot->AttachChild(pkEffect);
        pkRoot->AttachEffect(pkEffect);
    }

    NiStringExtraData* pkInfo = new NiStringExtraData;
    pkInfo->SetValue("pitch 105 x 68");
    NiVertWeightsExtraData* pkWeights = new NiVertWeightsExtraData;
    const float afWeights[] = {1.0f, 0.5f, 0.25f};
    pkWeights->SetWeights(3, afWeights);
    // Extra data forms a linked chain. The root is given only the head, the string, and the
    // weights are reached through its next link.
    pkInfo->SetNext(pkWeights);
    pkRoot->SetExtraData(pkInfo);
    return pkRoot;
}

// A deep and wide tree of plain nodes for load benchmarks.
NiNode* BuildGrid(unsigned int uiNodes)
{
    // Three levels: the root, the rows below it and the remaining nodes below their rows. The root
    // counts as one of uiNodes, which is why the loop starts at 1: 5000 gives the root, 100 rows
    // (i = 1, 51, ... 4951) and 4899 nodes below them.
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("grid");
    NiNode* pkRow = nullptr;
    for (unsigned int i = 1; i < uiNodes; ++i)
    {
        NiNode* pkNode = new NiNode;
        pkNode->SetTranslate(NiPoint3(static_cast<float>(i % 50), static_cast<float>(i / 50), 0.0f));
        // The first pass has i = 1 and so makes a row, which sets pkRow before the other branch
        // uses it. Testing for 0 instead would send i = 1 to the other branch while pkRow is still
        // null. Row 1 thus takes i = 2 to 50 as its children.
        if (i % 50 == 1)
        {
            pkNode->SetName("row");
            pkRoot->AttachChild(pkNode);
            pkRow = pkNode;
        }
        else
        {
            pkRow->AttachChild(pkNode);
        }
    }
    return pkRoot;
}

} // namespace

// Matches the whole name, case included. "keys", "model_view", "complex" and "shirt" are not known
// here and give null, because their builders fill an object list instead of returning a root.
NiNode* BuildScene(const char* pcName)
{
    // strcmp must not be given a null pointer, so this test comes before the comparisons.
    if (!pcName)
        return nullptr;
    if (strcmp(pcName, "stadium") == 0)
        return BuildStadium();
    if (strcmp(pcName, "grid5000") == 0)
        return BuildGrid(5000);
    if (strcmp(pcName, "textured") == 0)
        return BuildTexturedScene();
    if (strcmp(pcName, "nodes") == 0)
        return BuildSpecialNodesScene();
    if (strcmp(pcName, "skinned") == 0)
        return BuildSkinnedScene();
    if (strcmp(pcName, "shapes") == 0)
        return BuildShapesScene();
    if (strcmp(pcName, "particles") == 0)
        return BuildParticleScene();
    if (strcmp(pcName, "figure") == 0)
        return BuildFigureScene();
    if (strcmp(pcName, "board") == 0)
        return BuildBoardScene();
    if (strcmp(pcName, "ground") == 0)
        return BuildGroundScene();
    if (strcmp(pcName, "ball") == 0)
        return BuildBallScene();
    if (strcmp(pcName, "pane") == 0)
        return BuildPaneScene();
    return nullptr;
}

// Appends to kObjects without clearing it, so what the caller already gathered stays in front. On
// false nothing has been added.
bool BuildSceneObjects(const char* pcName, std::vector<NiPointer<NiObject>>& kObjects)
{
    // Each of these tests checks for null itself; a null name passes them all, and BuildScene then
    // answers null, which ends as false.
    if (pcName && strcmp(pcName, "keys") == 0)
    {
        BuildKeyScene(kObjects);
        return true;
    }
    if (pcName && strcmp(pcName, "model_view") == 0)
    {
        BuildModelViewScene(kObjects);
        return true;
    }
    if (pcName && strcmp(pcName, "complex") == 0)
    {
        BuildComplexScene(kObjects);
        return true;
    }
    if (pcName && strcmp(pcName, "shirt") == 0)
    {
        BuildShirtScene(kObjects);
        return true;
    }
    NiNode* pkRoot = BuildScene(pcName);
    if (!pkRoot)
        return false;
    // The root arrives with a count of 0; the smart pointer in the list takes the first reference
    // and keeps the tree alive.
    kObjects.push_back(pkRoot);
    return true;
}

const char* SceneNames()
{
    return "stadium, grid5000, textured, shapes, nodes, keys, skinned, particles, figure, model_view, complex, shirt, "
           "board, "
           "ground, ball, pane";
}
