// The scene graph after Update: world transforms, bounds, property and effect states, and
// the child operations of nodes.
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"

#include <doctest/doctest.h>

#include <cmath>

namespace
{

// A visual leaf with a model-space sphere; keeps the states handed to it.
class TestLeaf : public NiAVObject
{
public:
    explicit TestLeaf(float fRadius)
        : m_kModel(NiPoint3(0.0f, 0.0f, 0.0f), fRadius)
    {
    }
    // The model sphere is carried by the world transform, so radius 1 under a world scale of 2
    // becomes radius 2. It reads m_kWorld, which has to be current by then.
    void UpdateWorldBound() override { m_kWorldBound.Transform(m_kModel, m_kWorld); }
    // The smart pointer keeps the state alive after the refresh that delivered it, so the test can
    // inspect it later.
    void UpdatePropertyState(NiPropertyState* pkState) override { m_spState = pkState; }
    void UpdateEffectState(NiDynamicEffectState* pkState) override { m_spEffects = pkState; }

    NiBound m_kModel;
    NiPointer<NiPropertyState> m_spState;
    NiPointer<NiDynamicEffectState> m_spEffects;
};

// Compares by distance, since rotations and scales leave rounding errors that exact equality would
// reject.
bool Near(const NiPoint3& a, const NiPoint3& b)
{
    return (a - b).Length() < 1e-4f;
}

} // namespace

TEST_SUITE("scene files")
{
    TEST_CASE("a loaded scene updates to the expected world transforms, bounds and property states")
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        // Declared outside the block below so that the loaded graph outlives both the stream and
        // the built scene. What is tested afterwards comes from the saved bytes, not from the
        // nodes made in code.
        NiPointer<NiNode> spRoot;
        {
            NiNodePtr spBuilt = BuildTestScene();
            NiStream kStream;
            MemoryBinaryStream kIn(SaveToBytes(spBuilt));
            REQUIRE(kStream.Load(&kIn));
            spRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        }
        REQUIRE(spRoot);
        NiAVObject* pkPitch = spRoot->FindByName("pitch");
        NiNode* pkStand = NiDynamicCast<NiNode>(spRoot->FindByName("stand"));
        REQUIRE(pkPitch);
        REQUIRE(pkStand);
        // The leaves are added after loading because TestLeaf exists only in this test. Their
        // parents hold them from the attach on, so the raw pointers stay usable as long as spRoot
        // lives.
        TestLeaf* pkLeaf = new TestLeaf(1.0f);
        pkStand->AttachChild(pkLeaf);
        TestLeaf* pkRootLeaf = new TestLeaf(0.5f);
        spRoot->AttachChild(pkRootLeaf);

        spRoot->Update(0.0f);
        // root: T (10,0,0), scale 2; pitch: T (0,5,0), quarter turn; stand: T (1,0,0).
        CHECK(Near(pkPitch->GetWorldTranslate(), NiPoint3(10.0f, 10.0f, 0.0f)));
        // The root's scale of 2 times the pitch's own 1. The same scale stretches the pitch's
        // offset: 10 + 2 * (0,5,0) gives (10,10,0).
        CHECK(pkPitch->GetWorldScale() == doctest::Approx(2.0f));
        // The stand sits one unit along the pitch's turned x axis, scaled by 2.
        const NiPoint3 kStandAt = NiPoint3(10.0f, 10.0f, 0.0f) + pkPitch->GetWorldRotate().GetCol(0) * 2.0f;
        // After a quarter turn about z the x axis has no x component left. This confirms that the
        // rotation survived loading, which kStandAt alone could not show because it is built from
        // the same matrix.
        CHECK(std::fabs(pkPitch->GetWorldRotate().GetCol(0).x) < 1e-4f);
        CHECK(Near(pkStand->GetWorldTranslate(), kStandAt));
        CHECK(Near(pkLeaf->GetWorldBound().GetCenter(), kStandAt));
        CHECK(pkLeaf->GetWorldBound().GetRadius() == doctest::Approx(2.0f));
        // The root's bound holds both leaves; lights are not visual.
        const NiBound& kRootBound = spRoot->GetWorldBound();
        CHECK(kRootBound.GetRadius() >= 2.0f);
        // One sphere contains another when the distance between centres plus the inner radius does
        // not exceed the outer radius. Here the inner radius is the leaf's 2, with a little slack
        // for rounding.
        CHECK((kRootBound.GetCenter() - kStandAt).Length() + 2.0f <= kRootBound.GetRadius() + 1e-3f);
        CHECK(pkStand->IsVisual());

        // Property states travel down separately from Update. The leaves store what they receive,
        // and the two REQUIREs stop the test before a missing state is dereferenced.
        spRoot->RefreshPropertyState();
        REQUIRE(pkLeaf->m_spState);
        REQUIRE(pkRootLeaf->m_spState);
        // The leaf under the stand sees the stand's, the pitch's and the root's properties.
        NiAlphaProperty* pkAlpha =
            static_cast<NiAlphaProperty*>(pkLeaf->m_spState->GetProperty(NiProperty::ALPHA));
        // 128 is the reference BuildTestScene puts on the root's alpha property, so it has crossed
        // a save, a load and two levels of inheritance.
        CHECK(pkAlpha->GetTestRef() == 128);
        CHECK(pkLeaf->m_spState->GetProperty(NiProperty::MATERIAL) ==
              pkPitch->FindPropertyByType(NiProperty::MATERIAL));
        CHECK(static_cast<NiZBufferProperty*>(pkLeaf->m_spState->GetProperty(NiProperty::ZBUFFER))
                  ->GetTestFunction() == NiZBufferProperty::TEST_LESS);
        // The leaf under the root keeps the default material and depth test.
        CHECK(pkRootLeaf->m_spState->GetProperty(NiProperty::MATERIAL) ==
              NiPropertyState::GetDefault(NiProperty::MATERIAL));
        // Pointer equality shows that both leaves share the root's one alpha property instead of
        // holding equal copies.
        CHECK(pkRootLeaf->m_spState->GetProperty(NiProperty::ALPHA) == pkAlpha);

        // Effects reach the pitch's subtree only: 4 lights, 1 projected shadow.
        spRoot->RefreshEffectState();
        REQUIRE(pkLeaf->m_spEffects);
        unsigned int uiLights = 0;
        for (const NiDynamicEffectState::ListNode* p = pkLeaf->m_spEffects->GetLightList(); p;
             p = p->m_pkNext)
            ++uiLights;
        // Ambient, directional, point and spot light. The texture effect is not in this list and
        // is checked through the shadow list.
        CHECK(uiLights == 4);
        CHECK(pkLeaf->m_spEffects->GetProjectedShadowList() != nullptr);
        CHECK(pkLeaf->m_spEffects->HasTextureEffects());
        // The lights are children of the root, but only the pitch had them attached as effects.
        // Being a sibling of a light does not light this leaf, so its state stays null.
        CHECK(pkRootLeaf->m_spEffects == nullptr);
    }

    TEST_CASE("node children: first empty slot, detaching, moving between parents")
    {
        StartEngine();
        // The baseline is taken before the inner block and compared after it, when the smart
        // pointers are gone. A reference leaked or dropped twice by the moves below would show up
        // as a different total.
        const int iLiveBefore = NiRefObject::GetTotalObjectCount();
        {
            NiNodePtr spA = new NiNode;
            NiNodePtr spB = new NiNode;
            NiNode* pkC0 = new NiNode;
            NiNode* pkC1 = new NiNode;
            NiNode* pkC2 = new NiNode;
            spA->AttachChild(pkC0);
            spA->AttachChild(pkC1);
            spA->AttachChild(pkC2);
            // The returned pointer keeps the child alive without a parent. Slot 1 becomes empty
            // but the others do not shift, so the array count stays 3.
            NiPointer<NiAVObject> spOut = spA->DetachChildAt(1);
            CHECK(spOut->GetParent() == nullptr);
            CHECK(spA->GetArrayCount() == 3);
            // With true as second argument the child goes into the first empty slot, here index 1,
            // and the array does not grow.
            spA->AttachChild(spOut, true);
            CHECK(spA->GetAt(1) == spOut);
            CHECK(spA->GetArrayCount() == 3);
            CHECK(spA->DetachChildAt(2) != nullptr); // pkC2 dies when this reference goes
            // Emptying the last slot shrinks the count from 3 to 2, unlike the gap in the middle
            // above.
            CHECK(spA->GetArrayCount() == 2);
            spOut = nullptr;

            // Moving a child that only its old parent held keeps it alive.
            spB->AttachChild(pkC0);
            CHECK(pkC0->GetParent() == spB);
            CHECK(spA->GetAt(0) == nullptr);
            CHECK(spB->GetAt(0) == pkC0);

            // A node whose children are all non-visual is not visual itself.
            spB->Update(0.0f);
            CHECK_FALSE(spB->IsVisual());
            // spA carries no properties, so there is nothing to remove and the result is null.
            CHECK(spA->RemovePropertyByType(12) == nullptr);
        }
        CHECK(NiRefObject::GetTotalObjectCount() == iLiveBefore);
    }

    TEST_CASE("effect lists stay sorted and texture-effect projections follow the world transform")
    {
        StartEngine();
        NiPointer<NiPointLight> aspLights[3] = {new NiPointLight, new NiPointLight, new NiPointLight};
        NiPointer<NiDynamicEffectState> spState = new NiDynamicEffectState;
        // Added out of order, with one light given twice. The walk below must find three entries,
        // so the repeat adds no node.
        spState->Add(aspLights[2]);
        spState->Add(aspLights[0]);
        spState->Add(aspLights[1]);
        spState->Add(aspLights[1]);
        unsigned int uiLast = 0;
        unsigned int uiCount = 0;
        for (const NiDynamicEffectState::ListNode* p = spState->GetLightList(); p; p = p->m_pkNext, ++uiCount)
        {
            // A strict comparison catches duplicates as well as wrong order. Starting from 0, it
            // also requires the first index to be above zero.
            CHECK(p->m_pkEffect->GetIndex() > uiLast);
            uiLast = p->m_pkEffect->GetIndex();
        }
        CHECK(uiCount == 3);

        NiPointer<NiTextureEffect> spEffect = new NiTextureEffect;
        spEffect->SetScale(2.0f);
        spEffect->SetTranslate(NiPoint3(2.0f, 0.0f, 0.0f));
        spEffect->Update(0.0f);
        // The projection undoes the effect's own transform: scale 2 becomes a factor of 0.5, and
        // translation 2 becomes -2 * 0.5 = -1.
        CHECK(spEffect->GetWorldProjectionMatrix() == kIdentityMatrix * 0.5f);
        CHECK(Near(spEffect->GetWorldProjectionTranslation(), NiPoint3(-1.0f, 0.0f, 0.0f)));
        spEffect->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
        spEffect->SetScale(1.0f);
        spEffect->Update(0.0f);
        // The effect still sits at (2,0,0), yet the expected translation is (0.5,0.5,0), so
        // position plays no part for a sphere map. A factor of 0.5 plus an offset of 0.5 takes the
        // range -1..1 to 0..1.
        CHECK(spEffect->GetWorldProjectionMatrix() ==
              NiMatrix3(0.0f, 0.0f, 0.5f, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f));
        CHECK(Near(spEffect->GetWorldProjectionTranslation(), NiPoint3(0.5f, 0.5f, 0.0f)));

        // A fog map that is not the state's fog map leaves it; the flag follows the contents.
        NiPointer<NiTextureEffect> spFog = new NiTextureEffect;
        spFog->SetTextureType(NiTextureEffect::FOG_MAP);
        NiPointer<NiTextureEffect> spOtherFog = new NiTextureEffect;
        spOtherFog->SetTextureType(NiTextureEffect::FOG_MAP);
        NiPointer<NiDynamicEffectState> spFogState = new NiDynamicEffectState;
        spFogState->Add(spFog);
        spFogState->Remove(spOtherFog);
        CHECK(spFogState->GetFogMap() == spFog);
        spFogState->Remove(spFog);
        CHECK_FALSE(spFogState->HasTextureEffects());
    }

    TEST_CASE("a local transform set from a world transform gives that world transform under the parent")
    {
        StartEngine();
        NiTransform kWorld;
        kWorld.m_Rotate.MakeZRotation(0.25f);
        kWorld.m_Translate = NiPoint3(3, -2, 7);
        kWorld.m_fScale = -1.5f; // stored as its absolute value

        // Without a parent, and under a parent at the identity: copied, false.
        NiPointer<NiNode> spRoot = new NiNode;
        NiPointer<NiNode> spChild = new NiNode;
        CHECK_FALSE(spChild->SetLocalFromWorld(kWorld));
        CHECK(spChild->GetTranslate() == kWorld.m_Translate);
        CHECK(spChild->GetScale() == 1.5f);
        spRoot->AttachChild(spChild);
        spRoot->Update(0.0f);
        // Clears the position set by the first call, so the next check can pass only if the second
        // call writes it again.
        spChild->SetTranslate(NiPoint3(0, 0, 0));
        CHECK_FALSE(spChild->SetLocalFromWorld(kWorld));
        CHECK(spChild->GetTranslate() == kWorld.m_Translate);
        CHECK(spChild->GetRotate() == kWorld.m_Rotate);

        // Under a turned, moved and scaled parent: the child's world transform after an update
        // is the one asked for.
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(1.0f);
        spRoot->SetRotate(kTurn);
        spRoot->SetTranslate(NiPoint3(10, 20, 30));
        spRoot->SetScale(2.0f);
        // Brings the root's world transform up to date before the child's local transform is
        // worked out against it.
        spRoot->Update(0.0f);
        CHECK(spChild->SetLocalFromWorld(kWorld));
        // The parent contributes a scale of 2, so the child needs 1.5 / 2 = 0.75. The return value
        // is now true because the transform was converted, not copied.
        CHECK(spChild->GetScale() == doctest::Approx(0.75f));
        // SetLocalFromWorld is judged by its effect: this update rebuilds the child's world
        // transform from the new local one.
        spRoot->Update(0.0f);
        const NiTransform& kResult = spChild->GetWorldTransform();
        CHECK(Near(kResult.m_Translate, kWorld.m_Translate));
        CHECK(kResult.m_fScale == doctest::Approx(1.5f));
        for (int r = 0; r < 3; ++r)
        {
            // Approx adds 1 to the magnitude before applying epsilon, so entries that should be
            // zero still get a tolerance of about 1e-5.
            for (int c = 0; c < 3; ++c)
                CHECK(kResult.m_Rotate.GetEntry(r, c) == doctest::Approx(kWorld.m_Rotate.GetEntry(r, c)).epsilon(1e-5));
        }
    }
}
