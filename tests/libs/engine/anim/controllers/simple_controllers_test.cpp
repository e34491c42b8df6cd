// The simple controllers on their own: colours, selectors, roll, flip and texture-coordinate
// edge cases, look-at, records and the key-frame controller's version rule.
#include "tests/libs/engine/anim/figure_support.h"

#include "libs/engine/anim/controllers/NiAlphaController.h"
#include "libs/engine/anim/controllers/NiFlipController.h"
#include "libs/engine/anim/controllers/NiLightColorController.h"
#include "libs/engine/anim/controllers/NiLookAtController.h"
#include "libs/engine/anim/controllers/NiMaterialColorController.h"
#include "libs/engine/anim/controllers/NiRollController.h"
#include "libs/engine/anim/controllers/NiUVController.h"
#include "libs/engine/anim/data/NiUVData.h"
#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

#include <doctest/doctest.h>

namespace
{

// Channels are compared one by one with Near's default tolerance, so a colour that went through
// interpolation or clamping may be off by rounding and still match.
bool SameColor(const NiColor& a, const NiColor& b)
{
    return Near(a.r, b.r) && Near(a.g, b.g) && Near(a.b, b.b);
}

} // namespace

// The light part takes one controller through two modes. The material part builds a fresh property
// and controller for each selector, so no colour carries over from one case to the next.
TEST_CASE("colour controllers: clamped colours, ambient mode, selectors and revisions")
{
    StartAnimation();
    NiPointer<NiPointLight> spLight = new NiPointLight;
    NiPointer<NiLightColorController> spLightController = new NiLightColorController;
    // A single key gives the same colour at every time used here. Red 1.5 and green -0.2 lie
    // outside 0 to 1, so the light has to receive (1, 0, 0.5).
    spLightController->SetPosData(MakePosData({{0.0f, NiPoint3(1.5f, -0.2f, 0.5f)}}));
    spLightController->SetKeyTimeRange(0.0f, 1.0f);
    spLightController->AttachToTarget(spLight);
    // Read after attaching, so the difference checked below counts just the update. It grows by 3,
    // matching the three light colours, black ambient included.
    const unsigned int uiRevision = spLight->GetRevisionID();
    spLightController->AnimateTarget(0.5f);
    CHECK(SameColor(spLight->GetDiffuseColor(), NiColor(1, 0, 0.5f)));
    CHECK(SameColor(spLight->GetSpecularColor(), NiColor(1, 0, 0.5f)));
    CHECK(SameColor(spLight->GetAmbientColor(), NiColor(0, 0, 0)));
    CHECK(spLight->GetRevisionID() == uiRevision + 3);
    spLightController->AnimateTarget(0.5f); // the same time changes nothing
    CHECK(spLight->GetRevisionID() == uiRevision + 3);
    // Ambient mode: the colour goes to ambient, diffuse and specular go black.
    spLightController->SetModeBits(1);
    // The time has to move on from 0.5: an update at the last time changes nothing, and the new
    // mode would not reach the light.
    spLightController->AnimateTarget(0.75f);
    CHECK(SameColor(spLight->GetAmbientColor(), NiColor(1, 0, 0.5f)));
    CHECK(SameColor(spLight->GetDiffuseColor(), NiColor(0, 0, 0)));
    CHECK(SameColor(spLight->GetSpecularColor(), NiColor(0, 0, 0)));

    struct Case
    {
        unsigned int uiSelector;
        // Index into akBefore and akAfter, which therefore have to list the colours in this order.
        // -1 matches no index, so selector 5 expects all four colours unchanged.
        int iChanged; // 0 ambient, 1 diffuse, 2 specular, 3 emissive, -1 none
    };
    for (const Case& kCase : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{5, -1}})
    {
        CAPTURE(kCase.uiSelector);
        NiPointer<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        // Taken before the controller runs, as the reference for the colours the selector must
        // leave alone.
        const NiColor akBefore[4] = {spMaterial->GetAmbientColor(), spMaterial->GetDiffuseColor(),
                                     spMaterial->GetSpecularColor(), spMaterial->GetEmittance()};
        NiPointer<NiMaterialColorController> spController = new NiMaterialColorController;
        spController->SetPosData(MakePosData({{0.0f, NiPoint3(0.25f, 0.5f, 0.75f)}}));
        spController->SetModeBits(kCase.uiSelector);
        spController->SetKeyTimeRange(0.0f, 1.0f);
        spController->AttachToTarget(spMaterial);
        spController->AnimateTarget(0.0f);
        const NiColor akAfter[4] = {spMaterial->GetAmbientColor(), spMaterial->GetDiffuseColor(),
                                    spMaterial->GetSpecularColor(), spMaterial->GetEmittance()};
        // For selector 2, index 2 must hold the key colour while 0, 1 and 3 keep their earlier
        // values, so a write to a wrong or a second colour fails too.
        for (int i = 0; i < 4; ++i)
            CHECK(SameColor(akAfter[i], i == kCase.iChanged ? NiColor(0.25f, 0.5f, 0.75f) : akBefore[i]));
    }
}

TEST_CASE("float controllers: alpha at a quarter, roll per update, no keys leave the target alone")
{
    StartAnimation();
    NiPointer<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    NiPointer<NiAlphaController> spAlpha = new NiAlphaController;
    spAlpha->SetKeyTimeRange(0.0f, 1.0f);
    spAlpha->AttachToTarget(spMaterial);
    // No float data is set yet, so the update has no value to write and alpha stays at 1.
    spAlpha->AnimateTarget(0.1f);
    CHECK(spMaterial->GetAlpha() == 1.0f);
    spAlpha->SetFloatData(MakeFloatData({{0.0f, 1.0f}, {1.0f, 0.0f}}));
    const unsigned int uiRevision = spMaterial->GetRevisionID();
    // Alpha runs linearly from 1 at time 0 to 0 at time 1, so a quarter of the way gives 1 - 0.25
    // = 0.75.
    spAlpha->AnimateTarget(0.25f);
    CHECK(Near(spMaterial->GetAlpha(), 0.75f));
    CHECK(spMaterial->GetRevisionID() == uiRevision + 1);
    // The replacement has no keys. The old ones would give 0.5 at time 0.5, so an alpha still at
    // 0.75 shows that nothing was written.
    spAlpha->SetFloatData(new NiFloatData);
    spAlpha->AnimateTarget(0.5f);
    CHECK(Near(spMaterial->GetAlpha(), 0.75f));

    // The key value is an angle per update: two updates turn the object twice.
    NiPointer<NiNode> spNode = MakeNode("Wheel");
    NiPointer<NiRollController> spRoll = new NiRollController;
    // Equal key values make the angle 0.1 at both update times, so the total depends on the number
    // of updates and not on when they happen.
    spRoll->SetFloatData(MakeFloatData({{0.0f, 0.1f}, {10.0f, 0.1f}}));
    spRoll->SetKeyTimeRange(0.0f, 10.0f);
    spRoll->AttachToTarget(spNode);
    spRoll->AnimateTarget(1.0f);
    spRoll->AnimateTarget(2.0f);
    NiMatrix3 kExpected;
    // Two turns of 0.1 add up to 0.2. The sign is negative because a positive key value turns the
    // node the opposite way to a positive MakeZRotation angle.
    kExpected.MakeZRotation(-0.2f);
    for (int c = 0; c < 3; ++c)
        CHECK(Near(spNode->GetRotate().GetCol(c), kExpected.GetCol(c), 1e-5f));
}

TEST_CASE("flip controller: the texture shown by key time, and no textures at all")
{
    StartAnimation();
    NiPointer<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    // The map exists but holds no texture, so the update without textures can be checked for
    // leaving the pointer null.
    spTexturing->SetMap(NiTexturingProperty::BASE_INDEX, new NiTexturingProperty::Map);
    NiPointer<NiFlipController> spFlip = new NiFlipController;
    spFlip->SetStartTime(0.0f);
    spFlip->SetSecondsPerTexture(0.5f);
    spFlip->AttachToTarget(spTexturing);
    spFlip->AnimateTarget(0.7f); // nothing to show, nothing divided by zero
    CHECK(spTexturing->GetMap(NiTexturingProperty::BASE_INDEX)->m_spTexture == nullptr);
    // Textures added after attaching still extend the key range: 4 textures * 0.5 seconds = 2.
    for (const char* pcName : {"a.tga", "b.tga", "c.tga", "d.tga"})
        spFlip->AttachTexture(NiSourceTexture::CreateFromFile(pcName));
    CHECK(spFlip->GetEndKeyTime() == 2.0f);
    // Key time divided by 0.5 and cut to a whole number gives the index: 1.2 gives 2 and 0.1 gives
    // 0. The range end 2.0 would give 4 and is held at the last index, 3. Index 0 comes last
    // because the check after the loop expects that texture to be showing still.
    for (const auto& kCase : {std::pair<float, unsigned int>{1.2f, 2}, {2.0f, 3}, {0.1f, 0}})
    {
        spFlip->AnimateTarget(kCase.first);
        CHECK(spTexturing->GetMap(NiTexturingProperty::BASE_INDEX)->m_spTexture ==
              spFlip->GetTextureAt(kCase.second));
    }
    spFlip->SetAffectedMap(5); // a map the property does not have
    // Time 1.2 would select texture 2, so texture 0 still on the base map shows that the update
    // did not fall back to that map.
    spFlip->AnimateTarget(1.2f);
    CHECK(spTexturing->GetMap(NiTexturingProperty::BASE_INDEX)->m_spTexture == spFlip->GetTextureAt(0));
}

TEST_CASE("UV controller: offsets and tiling about the centre, only when drawn, a zero tiling not applied")
{
    StartAnimation();
    // In u the points lie 0.25 to either side of the centre 0.5, so tiling moves them. In v they
    // lie on the centre, where the offset shows alone.
    NiPoint2* pkUV = new NiPoint2[2]{NiPoint2(0.25f, 0.5f), NiPoint2(0.75f, 0.5f)};
    NiPoint3* pkVerts = new NiPoint3[2];
    NiPointer<NiTriShape> spShape =
        new NiTriShape(new NiTriShapeData(2, pkVerts, nullptr, nullptr, pkUV, 0, nullptr));
    NiPointer<NiUVData> spData = new NiUVData;
    // The count has to match the number of keys in the list. Tiling falls linearly from 2 through
    // 1 at time 0.5 to 0 at time 1, which supplies the three cases below.
    spData->ReplaceKeys(NiUVData::U_TILING, MakeFloatKeys({{0.0f, 2.0f}, {1.0f, 0.0f}}), 2,
                        NiAnimationKey::KEY_LINEAR);
    spData->ReplaceKeys(NiUVData::U_OFFSET, MakeFloatKeys({{0.0f, 0.1f}}), 1, NiAnimationKey::KEY_LINEAR);
    spData->ReplaceKeys(NiUVData::V_OFFSET, MakeFloatKeys({{0.0f, 0.1f}}), 1, NiAnimationKey::KEY_LINEAR);
    NiPointer<NiUVController> spUV = new NiUVController;
    spUV->SetUVData(spData);
    // Follows SetUVData because the range is worked out from the keys of that data.
    spUV->ComputeKeyTimeRange();
    spUV->AttachToTarget(spShape);
    // The update just leaves the change pending; the coordinates are rewritten when the shape is
    // drawn.
    spUV->AnimateTarget(0.0f);
    CHECK(spShape->GetTextures()[0].x == 0.25f); // not drawn yet
    CHECK(spUV->IsPending());
    DrawShape(spShape);
    // u is scaled about 0.5 and then loses the offset: (0.25 - 0.5) * 2 + 0.5 - 0.1 = -0.1, and
    // 0.75 becomes 0.9. In v the offset is added instead: 0.5 + 0.1 = 0.6.
    CHECK(Near(spShape->GetTextures()[0].x, 0.0f - 0.1f));
    CHECK(Near(spShape->GetTextures()[1].x, 1.0f - 0.1f));
    CHECK(Near(spShape->GetTextures()[0].y, 0.6f));
    CHECK((spShape->GetModelData()->GetChangeFlags() & 0x08) != 0);
    // Tiling is 0 here. Applied, it would pull u to 0.5 - 0.1 = 0.4; instead the result of tiling
    // 2 stays.
    spUV->AnimateTarget(1.0f);
    DrawShape(spShape);
    CHECK(Near(spShape->GetTextures()[0].x, -0.1f));
    // Working on from the drawn -0.1 would subtract the offset a second time and give -0.2 instead
    // of 0.15.
    spUV->AnimateTarget(0.5f);
    DrawShape(spShape);
    // Tiling 1 from the file's coordinates again.
    CHECK(Near(spShape->GetTextures()[0].x, 0.25f - 0.1f));
}

TEST_CASE("look-at controller: the chosen axis towards the object, straight up, and too close")
{
    StartAnimation();
    NiPointer<NiNode> spRoot = MakeNode("Root");
    NiNode* pkHead = MakeNode("Head", spRoot);
    NiNode* pkBall = MakeNode("Ball", spRoot);
    NiPointer<NiLookAtController> spLook = new NiLookAtController;
    spLook->SetLookAt(pkBall);
    spLook->SetFlip(true);
    // Axis 0 corresponds to column 0 of the rotation, the column that has to point at the ball.
    spLook->SetAxis(0);
    spLook->AttachToTarget(pkHead);
    // The ball's world position is the one of the previous update, so each case updates twice.
    pkBall->SetTranslate(NiPoint3(0, 5, 0));
    spRoot->Update(0.0f);
    spRoot->Update(0.5f);
    CHECK(Near(pkHead->GetRotate().GetCol(0), NiPoint3(0, 1, 0)));
    CHECK(Near(pkHead->GetRotate().GetCol(1), NiPoint3(0, 0, 1)));
    // The ball now lies along z, the direction column 1 took in the first case. The two columns
    // must stay perpendicular, so column 1 falls back to y.
    pkBall->SetTranslate(NiPoint3(0, 0, 5));
    spRoot->Update(1.0f);
    spRoot->Update(1.5f);
    CHECK(Near(pkHead->GetRotate().GetCol(0), NiPoint3(0, 0, 1)));
    CHECK(Near(pkHead->GetRotate().GetCol(1), NiPoint3(0, 1, 0)));
    // The ball is about 0.017 away, too near to give a direction. The rotation becomes the
    // identity and does not keep the one from the case before.
    pkBall->SetTranslate(NiPoint3(0.01f, 0.01f, 0.01f));
    spRoot->Update(2.0f);
    spRoot->Update(2.5f);
    CHECK(pkHead->GetRotate() == kIdentityMatrix);
}

TEST_CASE("key-frame controller: no data, negative scale, same time, driven flag, clones share data")
{
    StartAnimation();
    NiPointer<NiNode> spNode = MakeNode("Bone");
    spNode->SetTranslate(NiPoint3(7, 7, 7));
    NiPointer<NiKeyframeController> spController = new NiKeyframeController;
    spController->AttachToTarget(spNode);
    spController->AnimateTarget(0.5f);
    // A data object without keys has to act like no data at all. The time moves from 0.5 to 0.6 so
    // that the update is not skipped as a repeat.
    spController->SetData(new NiKeyframeData);
    spController->AnimateTarget(0.6f);
    CHECK(spNode->GetTranslate() == NiPoint3(7, 7, 7));

    NiKeyframeData* pkData = new NiKeyframeData;
    // Halfway the keys give -3 and the node receives the absolute value, 3. No range is set by
    // hand: SetData brings in 0 to 1, as the checks on the copy show.
    pkData->ReplaceScaleKeys(MakeFloatKeys({{0.0f, -2.0f}, {1.0f, -4.0f}}), 2, NiAnimationKey::KEY_LINEAR);
    spController->SetData(pkData);
    spController->AnimateTarget(0.5f);
    CHECK(Near(spNode->GetScale(), 3.0f));
    // Overwritten by hand so that a repeated evaluation would show up as 3.
    spNode->SetScale(1.0f);
    spController->AnimateTarget(0.5f);
    CHECK(spNode->GetScale() == 1.0f); // the same time: nothing
    // The flag makes the next update run even at an unchanged time, and that update clears it, so
    // it has to be set again for another forced update.
    spController->SetDriven(true);
    spController->AnimateTarget(0.5f);
    CHECK(Near(spNode->GetScale(), 3.0f));
    CHECK_FALSE(spController->GetDriven());

    // Both controllers point at one data object, so a change to its keys through either is seen by
    // both.
    NiPointer<NiKeyframeController> spCopy = static_cast<NiKeyframeController*>(spController->CopyForClone());
    CHECK(spCopy->GetData() == spController->GetData());
    CHECK(spCopy->GetBeginKeyTime() == 0.0f);
    CHECK(spCopy->GetEndKeyTime() == 1.0f);
}

TEST_CASE("key-frame controller: files up to 4.1.0.12 get keys at the controller's range ends")
{
    StartAnimation();
    struct Case
    {
        const char* pcVersion;
        unsigned int uiPosKeys;
    };
    for (const Case& kCase : {Case{"4.1.0.12", 3}, Case{"4.1.0.13", 1}, Case{"4.0.0.2", 3}})
    {
        CAPTURE(kCase.pcVersion);
        // The controller alone (no target): its records read the same at every version.
        NiPointer<NiKeyframeController> spController = MakeMoveController({{0.5f, NiPoint3(1, 0, 0)}});
        spController->SetKeyTimeRange(0.0f, 2.0f);
        std::vector<NiPointer<NiObject>> kLoaded;
        // The saved bytes are relabelled with the case's version before loading, so a different
        // key count comes from the version rule and not from different input.
        REQUIRE(LoadObjects(WithVersion(SaveObjects({spController.operator NiKeyframeController*()}),
                                        NiStream::PackVersion(kCase.pcVersion)),
                            kLoaded));
        NiKeyframeController* pkLoaded =
            NiDynamicCast<NiKeyframeController>(static_cast<NiObject*>(kLoaded[0]));
        REQUIRE(pkLoaded);
        CHECK(pkLoaded->GetData()->GetPositionGroup().m_uiNumKeys == kCase.uiPosKeys);
    }
}
