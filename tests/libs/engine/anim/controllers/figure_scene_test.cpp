// The scene tool's figure built in memory: it goes through a scene file with every object
// loaded, its stored level of detail applied, and after updates at a table of times its bones,
// controlled values and skinned body are where they should be.
#include "tests/libs/engine/anim/figure_support.h"

#include "tools/scenetool/FigureScene.h"

#include "libs/engine/anim/controllers/NiBoneLODController.h"
#include "libs/engine/anim/controllers/NiFlipController.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"

#include <doctest/doctest.h>

#include <cstring>

namespace
{

// Plays the figure from BuildFigureScene and compares bones, controlled values and skinned
// vertices with a table, once as built and once after a trip through bytes in memory.
// CheckFigureOverTime updates the root, draws the shirt to blend its morph, then deforms the body
// from the bones' new world transforms, so the update has to come first. A separate test looks at
// the loaded figure before it plays: equality with the source, the controllers on each object, and
// the level of detail in force. Playing alters the figure, so the bytes are saved beforehand.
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
    float fBodyTopZ; // the skinned vertex that follows the spine
};

// The body's top vertex starts one unit above the pelvis and takes on both its scale and its lift:
// at 0.5 that is 0.5 + 1.5 * 1 = 2.0, at 2.0 it is 2 + 3 * 1 = 5. The 3.0 row repeats 2.0, since
// times past the end are held there.
const Expected kTimes[] = {
    {0.0f, 0.0f, 1.0f, true, 1.0f, 0, 0.25f, 0.0f, 0.0f, 1.0f},
    {0.5f, 0.5f, 1.5f, true, 0.75f, 1, 0.125f, 0.25f, 2.5f, 2.0f},
    {1.0f, 1.0f, 2.0f, false, 0.5f, 2, 0.0f, 0.5f, 5.0f, 3.0f},
    {1.5f, 1.5f, 2.5f, true, 0.25f, 3, -0.125f, 0.75f, 7.5f, 4.0f},
    {2.0f, 2.0f, 3.0f, true, 0.0f, 3, -0.25f, 1.0f, 10.0f, 5.0f},
    {3.0f, 2.0f, 3.0f, true, 0.0f, 3, -0.25f, 1.0f, 10.0f, 5.0f},
};

template <class T>
T* Find(NiNode* pkRoot, const char* pcName)
{
    return NiDynamicCast<T>(pkRoot->FindByName(pcName));
}

// Works on a built or a loaded figure alike, as it reaches everything through names below the
// given root. The figure should not have played before, because the first row expects the texture
// coordinates at rest.
void CheckFigureOverTime(NiNode* pkRoot)
{
    NiNode* pkPelvis = Find<NiNode>(pkRoot, "pelvis");
    NiNode* pkSpine = Find<NiNode>(pkRoot, "spine");
    NiNode* pkBall = Find<NiNode>(pkRoot, "ball");
    NiTriShape* pkShirt = Find<NiTriShape>(pkRoot, "shirt");
    NiTriShape* pkBody = Find<NiTriShape>(pkRoot, "body");
    // The inner brackets make this a single bool; doctest cannot take an expression with && apart.
    REQUIRE((pkPelvis && pkSpine && pkBall && pkShirt && pkBody));
    NiSkinInstance* pkSkin = pkBody->GetSkinInstance();
    REQUIRE(pkSkin);
    REQUIRE(pkSkin->GetBoneCount() == 2);
    // The skin must point at the bones under this root: after a load, links to other nodes would
    // leave the body behind when the pelvis moves.
    CHECK(pkSkin->GetBones()[0] == pkPelvis);
    CHECK(pkSkin->GetBones()[1] == pkSpine);
    NiMaterialProperty* pkMaterial =
        static_cast<NiMaterialProperty*>(pkShirt->FindPropertyByType(NiProperty::MATERIAL));
    NiTexturingProperty* pkTexturing =
        static_cast<NiTexturingProperty*>(pkShirt->FindPropertyByType(NiProperty::TEXTURING));
    REQUIRE((pkMaterial && pkTexturing));
    NiFlipController* pkFlip = NiDynamicCast<NiFlipController>(pkTexturing->GetFirstController());
    REQUIRE(pkFlip);
    REQUIRE(pkFlip->GetTextureCount() == 4);

    // Fetched once for all times: deforming writes to a separate array, so the rest vertices stay
    // as they were.
    const NiPoint3* pkRest = pkBody->GetVertices();
    for (const Expected& k : kTimes)
    {
        CAPTURE(k.fTime);
        pkRoot->Update(k.fTime);
        DrawShape(pkShirt);
        CHECK(Near(pkPelvis->GetTranslate(), NiPoint3(0, 0, k.fPelvisZ)));
        CHECK(Near(pkPelvis->GetScale(), k.fPelvisScale));
        CHECK(pkSpine->GetAppCulled() == !k.bSpineShown);
        CHECK(Near(pkMaterial->GetAlpha(), k.fAlpha));
        CHECK(pkTexturing->GetMap(NiTexturingProperty::BASE_INDEX)->m_spTexture ==
              pkFlip->GetTextureAt(k.uiFlipIndex));
        CHECK(Near(pkShirt->GetTextures()[0].x, k.fFirstU));
        CHECK(Near(pkShirt->GetVertices()[1], NiPoint3(1, 0, k.fLift)));
        CHECK(Near(pkBall->GetTranslate(), NiPoint3(k.fBallX, 0, 0)));

        // The body follows its bones: the pelvis carries vertices 0 and 1, the spine vertex 2.
        NiPoint3 akDeformed[3];
        // Uses the world transforms left by the Update above; the stride of sizeof(NiPoint3)
        // matches the tightly packed output array.
        pkSkin->DeformVertices(pkRest, nullptr, 3, akDeformed, nullptr, sizeof(NiPoint3));
        CHECK(Near(akDeformed[2], NiPoint3(0, 0, k.fBodyTopZ), 1e-4f));
        for (unsigned int i = 0; i < 2; ++i)
            CHECK(Near(akDeformed[i], pkPelvis->GetWorldTransform() * pkRest[i], 1e-4f));
    }
    // At the end the pelvis has turned a quarter about z: the body's x corner now points along y.
    NiPoint3 akDeformed[3];
    // The corner at (1, 0, 0) is scaled by 3, turned onto y and lifted by 2, giving (0, 3, 2). The
    // tolerance is wider because the scale also enlarges the error of the interpolated rotation.
    pkSkin->DeformVertices(pkRest, nullptr, 3, akDeformed, nullptr, sizeof(NiPoint3));
    CHECK(Near(akDeformed[1], NiPoint3(0, 3, 2), 1e-2f));
}

} // namespace

TEST_CASE("figure scene: every object loads and the stored level of detail is applied")
{
    StartAnimation();
    NiPointer<NiNode> spRoot = BuildFigureScene();
    const std::vector<unsigned char> kBytes = SaveObjects({spRoot.operator NiNode*()});
    REQUIRE_FALSE(kBytes.empty());
    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(kBytes, kLoaded));
    CHECK(NiStream::GetErrorCode() != NiStream::BAD_RECORD);
    REQUIRE(kLoaded.size() == 1);
    NiNode* pkLoaded = NiDynamicCast<NiNode>(static_cast<NiObject*>(kLoaded[0]));
    REQUIRE(pkLoaded);
    // Loading applies the stored level, which sets update bits and culling, so equality also needs
    // the built figure to be in that state already.
    CHECK(pkLoaded->EqualTo(spRoot));

    // Every controller class of the figure came back on its object.
    const struct
    {
        const char* pcObject;
        const char* pcController;
        // True when the controller hangs on the shape's material or texturing property and not on
        // the named object itself.
        bool bOnProperty;
    } akControllers[] = {
        {"figure", "NiBoneLODController", false}, {"pelvis", "NiKeyframeController", false},
        {"spine", "NiVisController", false},      {"shirt", "NiGeomMorpherController", false},
        {"shirt", "NiUVController", false},       {"shirt", "NiAlphaController", true},
        {"shirt", "NiFlipController", true},      {"ball", "NiPathController", false},
    };
    for (const auto& k : akControllers)
    {
        CAPTURE(k.pcController);
        NiAVObject* pkObject = pkLoaded->FindByName(k.pcObject);
        REQUIRE(pkObject);
        bool bFound = false;
        // Walks the whole controller list, since the shirt carries more than one; bFound keeps a
        // match from an earlier call.
        auto Scan = [&](const NiObjectNET* pkOwner)
        {
            for (NiTimeController* pkController = pkOwner->GetFirstController(); pkController;
                 pkController = pkController->GetNext())
                bFound = bFound || strcmp(pkController->GetTypeRecord()->GetName(), k.pcController) == 0;
        };
        if (k.bOnProperty)
        {
            NiGeometry* pkShape = NiDynamicCast<NiGeometry>(pkObject);
            REQUIRE(pkShape);
            Scan(pkShape->FindPropertyByType(NiProperty::MATERIAL));
            Scan(pkShape->FindPropertyByType(NiProperty::TEXTURING));
        }
        else
            Scan(pkObject);
        CHECK(bFound);
    }

    // Level 0: both bones updated, the body shown.
    NiBoneLODController* pkLOD = NiDynamicCast<NiBoneLODController>(pkLoaded->GetFirstController());
    // The lookup above takes only the first controller of the root, so the level of detail
    // controller has to be at the head of that list.
    REQUIRE(pkLOD);
    CHECK(pkLOD->GetLOD() == 0);
    // At level 0 no bone group is dropped, so both bones must carry the bit.
    for (const char* pcBone : {"pelvis", "spine"})
        CHECK((pkLoaded->FindByName(pcBone)->GetFlags() & NiAVObject::SELECTIVE_UPDATE) != 0);
    CHECK_FALSE(pkLoaded->FindByName("body")->GetAppCulled());
}

TEST_CASE("figure scene: bones, values and the skinned body at a table of times")
{
    StartAnimation();
    NiPointer<NiNode> spRoot = BuildFigureScene();
    // Saved before it plays: texture coordinates are animated in place.
    const std::vector<unsigned char> kBytes = SaveObjects({spRoot.operator NiNode*()});
    // After this run the first u stands at -0.25; bytes saved now would fail the first row, which
    // expects 0.25.
    CheckFigureOverTime(spRoot);

    std::vector<NiPointer<NiObject>> kLoaded;
    REQUIRE(LoadObjects(kBytes, kLoaded));
    REQUIRE(kLoaded.size() == 1);
    NiNode* pkLoaded = NiDynamicCast<NiNode>(static_cast<NiObject*>(kLoaded[0]));
    REQUIRE(pkLoaded);
    CheckFigureOverTime(pkLoaded);
}
