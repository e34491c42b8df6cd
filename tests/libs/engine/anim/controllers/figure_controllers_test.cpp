// A figure made in code with key-frame, visibility, texture-coordinate, flip, alpha, morph and
// path controllers: the values after updates at a table of times, the same after the figure
// went through a scene file in memory, and after cloning.
#include "tests/libs/engine/anim/figure_support.h"

#include "libs/engine/anim/controllers/NiAlphaController.h"
#include "libs/engine/anim/controllers/NiFlipController.h"
#include "libs/engine/anim/controllers/NiGeomMorpherController.h"
#include "libs/engine/anim/controllers/NiPathController.h"
#include "libs/engine/anim/controllers/NiUVController.h"
#include "libs/engine/anim/controllers/NiVisController.h"
#include "libs/engine/anim/data/NiMorphData.h"
#include "libs/engine/anim/data/NiUVData.h"
#include "libs/engine/anim/data/NiVisData.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

#include <doctest/doctest.h>

namespace
{

// Checks that controllers give the same values on a figure built in code, on one reloaded from
// bytes and on a clone. BuildFigure wires up curves that run over two seconds, and kTimes holds
// the results to expect at six times. CheckFigureOverTime finds the objects by name, updates the
// root at each time in rising order, draws the shirt so that its morph is blended, and compares.
// It leaves the figure in its last pose, so the tests save, compare or clone before they play it.
const unsigned int kFlipTextures = 4;

// Root "Figure": "Pelvis" (key frames) with child "Spine" (visibility), the shape "Shirt"
// (morph, texture coordinates; material with alpha, texturing with flip) and "Ball" (path).
NiNode* BuildFigure()
{
    NiNode* pkRoot = MakeNode("Figure");
    NiNode* pkPelvis = MakeNode("Pelvis", pkRoot);
    NiNode* pkSpine = MakeNode("Spine", pkPelvis);

    NiKeyframeData* pkFrames = new NiKeyframeData;
    pkFrames->ReplacePositionKeys(MakePosKeys({{0.0f, NiPoint3(0, 0, 0)}, {2.0f, NiPoint3(0, 0, 2)}}), 2,
                                  NiAnimationKey::KEY_LINEAR);
    // The parts are w, x, y, z; cos and sin of 45 degrees make a 90 degree turn about z.
    const NiQuaternion kQuarterTurn(0.70710678f, 0.0f, 0.0f, 0.70710678f);
    pkFrames->ReplaceRotationKeys(MakeRotKeys({{0.0f, kIdentityQuaternion}, {2.0f, kQuarterTurn}}), 2,
                                  NiAnimationKey::KEY_LINEAR);
    // The curve runs through zero into negative values, while the node is expected to take the
    // magnitude: at 1.0 the curve gives 1 - 4 * 0.5 = -1 and the table holds 1.
    pkFrames->ReplaceScaleKeys(MakeFloatKeys({{0.0f, 1.0f}, {2.0f, -3.0f}}), 2, NiAnimationKey::KEY_LINEAR);
    NiKeyframeController* pkFrameController = new NiKeyframeController;
    pkFrameController->SetData(pkFrames);
    pkFrameController->AttachToTarget(pkPelvis);

    NiVisData* pkVis = new NiVisData;
    // A visibility key holds until the next one, without blending: hidden from 1.0 up to 1.5, then
    // shown again.
    pkVis->ReplaceKeys(new NiBoolKey[3]{NiBoolKey(0.0f, true), NiBoolKey(1.0f, false), NiBoolKey(1.5f, true)},
                       3);
    NiVisController* pkVisController = new NiVisController;
    pkVisController->SetVisData(pkVis);
    // The range goes on past the last key at 1.5, so that 2.0 still lies inside it.
    pkVisController->SetKeyTimeRange(0.0f, 2.0f);
    pkVisController->AttachToTarget(pkSpine);

    // Three vertices with their texture coordinates; the morph lifts them by half the time.
    NiPoint3* pkVerts = new NiPoint3[3]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)};
    // Tiling scales u about 0.5: under tiling 2 a u of 0.25 becomes 0.5 + (0.25 - 0.5) * 2 = 0.
    // The third vertex lies on that centre and has to stay put.
    NiPoint2* pkUV = new NiPoint2[3]{NiPoint2(0.25f, 0.5f), NiPoint2(0.75f, 0.5f), NiPoint2(0.5f, 0.5f)};
    unsigned short* pusTriangles = new unsigned short[3]{0, 1, 2};
    NiTriShape* pkShirt =
        new NiTriShape(new NiTriShapeData(3, pkVerts, nullptr, nullptr, pkUV, 1, pusTriangles));
    pkShirt->SetName("Shirt");
    pkRoot->AttachChild(pkShirt);

    NiMorphData* pkMorph = new NiMorphData;
    pkMorph->SetTargets(2, 3);
    // With relative targets, target 0 is the base shape taken in full and target 1 an offset
    // scaled by its weight, so only target 1 gets weight keys.
    pkMorph->SetRelativeTargets(true);
    for (unsigned int k = 0; k < 3; ++k)
    {
        pkMorph->GetTarget(0)->m_pkVertices[k] = pkVerts[k];
        pkMorph->GetTarget(1)->m_pkVertices[k] = NiPoint3(0, 0, 1);
    }
    pkMorph->GetTarget(1)->m_kWeights.Replace(
        NiAnimationKey::FLOATKEY, MakeFloatKeys({{0.0f, 0.0f}, {2.0f, 1.0f}}), 2, NiAnimationKey::KEY_LINEAR);
    NiGeomMorpherController* pkMorpher = new NiGeomMorpherController(pkMorph);
    pkMorpher->AttachToTarget(pkShirt);

    NiUVData* pkUVData = new NiUVData;
    pkUVData->ReplaceKeys(NiUVData::U_TILING, MakeFloatKeys({{0.0f, 1.0f}, {2.0f, 3.0f}}), 2,
                          NiAnimationKey::KEY_LINEAR);
    NiUVController* pkUVController = new NiUVController;
    pkUVController->SetUVData(pkUVData);
    // Takes the range from the keys, so it has to follow ReplaceKeys and SetUVData.
    pkUVController->ComputeKeyTimeRange();
    pkUVController->AttachToTarget(pkShirt);

    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkShirt->AddProperty(pkMaterial);
    NiAlphaController* pkAlpha = new NiAlphaController;
    pkAlpha->SetFloatData(MakeFloatData({{0.0f, 1.0f}, {2.0f, 0.0f}}));
    pkAlpha->SetKeyTimeRange(0.0f, 2.0f);
    pkAlpha->AttachToTarget(pkMaterial);

    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map;
    pkTexturing->SetMap(NiTexturingProperty::BASE_INDEX, pkBase);
    pkShirt->AddProperty(pkTexturing);
    NiFlipController* pkFlip = new NiFlipController;
    const char* apcNames[kFlipTextures] = {"flip0.tga", "flip1.tga", "flip2.tga", "flip3.tga"};
    // The order of attachment sets the index by which uiFlipIndex picks a texture.
    for (const char* pcName : apcNames)
        pkFlip->AttachTexture(NiSourceTexture::CreateFromFile(pcName));
    // Four textures of half a second fill two seconds: 0.5 shows index 1 and 1.5 shows index 3.
    // From 2.0 on the last one is expected to stay, with no return to the first.
    pkFlip->SetSecondsPerTexture(0.5f);
    pkFlip->SetStartTime(0.0f);
    pkFlip->AttachToTarget(pkTexturing);

    NiNode* pkBall = MakeNode("Ball", pkRoot);
    // The first curve gives positions over a path fraction from 0 to 1, the second turns time into
    // that fraction: at 1.5 it is 0.75, which puts the ball at x = 7.5.
    NiPathController* pkPath =
        new NiPathController(MakePosData({{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(10, 0, 0)}}),
                             MakeFloatData({{0.0f, 0.0f}, {2.0f, 1.0f}}));
    pkPath->SetKeyTimeRange(0.0f, 2.0f);
    pkPath->AttachToTarget(pkBall);
    return pkRoot;
}

// Looks an object up by name and casts it with a type check; a wrong type comes back as null,
// which CheckFigureOverTime stops on with REQUIRE.
template <class T>
T* Find(NiNode* pkRoot, const char* pcName)
{
    return NiDynamicCast<T>(pkRoot->FindByName(pcName));
}

struct Expected
{
    float fTime;
    float fPelvisZ;
    float fPelvisScale;
    bool bSpineShown;
    float fAlpha;
    unsigned int uiFlipIndex;
    float fFirstU; // u of the vertex whose file u is 0.25
    float fLift;   // morph offset along z
    float fBallX;
};

// The row for 3.0 repeats the one for 2.0, because a time past the end of the curves is held at
// their end.
const Expected kTimes[] = {
    {0.0f, 0.0f, 1.0f, true, 1.0f, 0, 0.25f, 0.0f, 0.0f},
    {0.5f, 0.5f, 0.0f, true, 0.75f, 1, 0.125f, 0.25f, 2.5f},
    {1.0f, 1.0f, 1.0f, false, 0.5f, 2, 0.0f, 0.5f, 5.0f},
    {1.5f, 1.5f, 2.0f, true, 0.25f, 3, -0.125f, 0.75f, 7.5f},
    {2.0f, 2.0f, 3.0f, true, 0.0f, 3, -0.25f, 1.0f, 10.0f},
    {3.0f, 2.0f, 3.0f, true, 0.0f, 3, -0.25f, 1.0f, 10.0f},
};

void CheckFigureOverTime(NiNode* pkRoot)
{
    NiNode* pkPelvis = Find<NiNode>(pkRoot, "Pelvis");
    NiNode* pkSpine = Find<NiNode>(pkRoot, "Spine");
    NiNode* pkBall = Find<NiNode>(pkRoot, "Ball");
    NiTriShape* pkShirt = Find<NiTriShape>(pkRoot, "Shirt");
    REQUIRE(pkPelvis);
    REQUIRE(pkSpine);
    REQUIRE(pkBall);
    REQUIRE(pkShirt);
    // A null result stays null through the cast, so the REQUIRE further down still catches it.
    NiMaterialProperty* pkMaterial =
        static_cast<NiMaterialProperty*>(pkShirt->FindPropertyByType(NiProperty::MATERIAL));
    NiTexturingProperty* pkTexturing =
        static_cast<NiTexturingProperty*>(pkShirt->FindPropertyByType(NiProperty::TEXTURING));
    REQUIRE(pkMaterial);
    REQUIRE(pkTexturing);
    NiFlipController* pkFlip = NiDynamicCast<NiFlipController>(pkTexturing->GetFirstController());
    REQUIRE(pkFlip);
    REQUIRE(pkFlip->GetTextureCount() == kFlipTextures);

    for (const Expected& k : kTimes)
    {
        CAPTURE(k.fTime);
        // Read before the update, so that the check below sees only what this one step added.
        const unsigned int uiRevision = pkMaterial->GetRevisionID();
        pkRoot->Update(k.fTime);
        // The update only marks the morph as due; drawing blends it into the vertices read below.
        DrawShape(pkShirt);
        CHECK(Near(pkPelvis->GetTranslate(), NiPoint3(0, 0, k.fPelvisZ)));
        CHECK(Near(pkPelvis->GetScale(), k.fPelvisScale));
        CHECK(pkSpine->GetAppCulled() == !k.bSpineShown);
        CHECK(Near(pkMaterial->GetAlpha(), k.fAlpha));
        // Each new key time writes the alpha once and raises the revision by one. At 3.0 the time
        // is clamped to 2.0, which the step before already applied, so nothing is written; the
        // rows must stay in rising order for this to hold.
        CHECK(pkMaterial->GetRevisionID() == uiRevision + (k.fTime <= 2.0f ? 1u : 0u));
        CHECK(pkTexturing->GetMap(NiTexturingProperty::BASE_INDEX)->m_spTexture ==
              pkFlip->GetTextureAt(k.uiFlipIndex));
        const NiPoint2* pkUV = pkShirt->GetTextures();
        CHECK(Near(pkUV[0].x, k.fFirstU));
        CHECK(Near(pkUV[2].x, 0.5f));
        const NiPoint3* pkVerts = pkShirt->GetVertices();
        CHECK(Near(pkVerts[1], NiPoint3(1, 0, k.fLift)));
        CHECK(Near(pkBall->GetTranslate(), NiPoint3(k.fBallX, 0, 0)));
    }
    // The rotation at the end of its keys: a quarter turn about z (within the fast slerp's error).
    const NiMatrix3& kRot = pkPelvis->GetRotate();
    // A column of the matrix is the image of an axis: x turns onto y here, and y onto -x in the
    // next check.
    CHECK(Near(kRot.GetCol(0), NiPoint3(0, 1, 0), 1e-3f));
    CHECK(Near(kRot.GetCol(1), NiPoint3(-1, 0, 0), 1e-3f));
    // The model bound covers every morph target.
    const NiBound& kBound = pkShirt->GetModelData()->GetBound();
    for (const NiPoint3& kCorner :
         {NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)})
        CHECK((kCorner - kBound.GetCenter()).Length() <= kBound.GetRadius() + 1e-4f);
}

} // namespace

TEST_CASE("figure controllers: transforms and values at a table of times")
{
    StartAnimation();
    NiPointer<NiNode> spRoot = BuildFigure();
    CheckFigureOverTime(spRoot);
}

TEST_CASE("figure controllers: every record round-trips through a scene file and plays the same")
{
    StartAnimation();
    NiPointer<NiNode> spRoot = BuildFigure();
    const std::vector<unsigned char> kBytes = SaveObjects({spRoot.operator NiNode*()});
    REQUIRE_FALSE(kBytes.empty());
    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(kBytes, kLoaded));
    CHECK(NiStream::GetErrorCode() != NiStream::BAD_RECORD);
    REQUIRE(kLoaded.size() == 1);
    NiNode* pkLoaded = NiDynamicCast<NiNode>(static_cast<NiObject*>(kLoaded[0]));
    REQUIRE(pkLoaded);
    // Has to come before playing, which changes the loaded figure's transforms, alpha and texture
    // coordinates but not those of the source.
    CHECK(pkLoaded->EqualTo(spRoot));
    CheckFigureOverTime(pkLoaded);
}

TEST_CASE("figure controllers: a clone plays on its own objects")
{
    StartAnimation();
    NiPointer<NiNode> spRoot = BuildFigure();
    // The copies must keep the names of the originals, since the checks find objects by name. The
    // mode is static and would reach later clones, so it goes back to 0 right after.
    NiObjectNET::SetCloneNameMode(1);
    NiPointer<NiNode> spCopy = static_cast<NiNode*>(spRoot->Clone());
    NiObjectNET::SetCloneNameMode(0);
    // Were a copied controller still tied to the original, the copy would miss its values here,
    // and the original ball would end at x = 10.
    CheckFigureOverTime(spCopy);
    // The original stayed where it was built.
    CHECK(Near(Find<NiNode>(spRoot, "Ball")->GetTranslate(), NiPoint3(0, 0, 0)));
}
