/*
 * Builds a small scene graph in code and turns object graphs into scene-file bytes in memory, so
 * tests can load them again without touching the disk. The scene is a chain of three nodes, root,
 * pitch and stand, with properties, effects and extra data spread over it. Tests rely on the exact
 * numbers and on which node carries what, since inheritance from parent to child is part of what
 * they check. Saving goes through NiStream into a MemoryBinaryStream, whose byte vector is the
 * result.
 */
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/effects/NiAmbientLight.h"
#include "libs/engine/core/effects/NiDirectionalLight.h"
#include "libs/engine/core/properties/NiDitherProperty.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/effects/NiPointLight.h"
#include "libs/engine/core/properties/NiRendererSpecificProperty.h"
#include "libs/engine/core/properties/NiShadeProperty.h"
#include "libs/engine/core/properties/NiSpecularProperty.h"
#include "libs/engine/core/effects/NiSpotLight.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/object/NiStringExtraData.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/object/NiVertWeightsExtraData.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/properties/NiWireframeProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"

// Returns a raw pointer; the caller has to put it in a smart pointer, as the scene graph test does
// with NiNodePtr. Children and properties are handed to their nodes as they are made, so holding
// the root holds the scene.
NiNode* BuildTestScene()
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("root");
    pkRoot->SetTranslate(NiPoint3(10.0f, 0.0f, 0.0f));
    // The scale reaches everything below: the pitch's offset of 5 becomes 10 in world space, and
    // the stand's offset of 1 becomes 2.
    pkRoot->SetScale(2.0f);

    NiNode* pkPitch = new NiNode;
    pkPitch->SetName("pitch");
    pkPitch->SetTranslate(NiPoint3(0.0f, 5.0f, 0.0f));
    NiMatrix3 kRotate;
    // The turn is what makes the stand's world position depend on its parent's rotation: its local
    // x offset ends up along the world y axis.
    kRotate.MakeZRotation(kHalfPi);
    pkPitch->SetRotate(kRotate);
    pkRoot->AttachChild(pkPitch);

    NiNode* pkStand = new NiNode;
    pkStand->SetName("stand");
    pkStand->SetTranslate(NiPoint3(1.0f, 0.0f, 0.0f));
    pkPitch->AttachChild(pkStand);

    // Every property type, spread over two nodes.
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetTestRef(128);
    // The root's properties apply to the whole scene. The twelve types are split 3 on the root, 5
    // on the pitch and 4 on the stand.
    pkRoot->AddProperty(pkAlpha);
    pkRoot->AddProperty(new NiDitherProperty);
    NiFogProperty* pkFog = new NiFogProperty;
    pkFog->SetFog(true);
    pkFog->SetDepth(0.25f);
    pkFog->SetFogColor(NiColor(0.1f, 0.2f, 0.3f));
    pkRoot->AddProperty(pkFog);
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetDiffuseColor(NiColor(1.0f, 0.0f, 0.0f));
    pkMaterial->SetShineness(10.0f);
    // Kept off the root on purpose of the inheritance check: a leaf directly under the root must
    // fall back to the default material, while one below the pitch sees this one.
    pkPitch->AddProperty(pkMaterial);
    pkPitch->AddProperty(new NiRendererSpecificProperty);
    pkPitch->AddProperty(new NiShadeProperty);
    NiSpecularProperty* pkSpecular = new NiSpecularProperty;
    pkSpecular->SetSpecular(true);
    pkPitch->AddProperty(pkSpecular);
    NiStencilProperty* pkStencil = new NiStencilProperty;
    pkStencil->SetStencilOn(true);
    pkStencil->SetStencilReference(7);
    pkPitch->AddProperty(pkStencil);
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map;
    pkBase->m_eFilter = NiTexturingProperty::FILTER_BILERP;
    // The maps go to the property as raw pointers and are not deleted here. Base and bump use
    // different map classes, so a save has to handle both.
    pkTexturing->SetMap(NiTexturingProperty::BASE_INDEX, pkBase);
    NiTexturingProperty::BumpMap* pkBump = new NiTexturingProperty::BumpMap;
    pkBump->m_fLumaScale = 2.0f;
    pkTexturing->SetMap(NiTexturingProperty::BUMP_INDEX, pkBump);
    pkStand->AddProperty(pkTexturing);
    NiVertexColorProperty* pkVertexColor = new NiVertexColorProperty;
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    pkStand->AddProperty(pkVertexColor);
    NiWireframeProperty* pkWireframe = new NiWireframeProperty;
    pkWireframe->SetWireframe(true);
    pkStand->AddProperty(pkWireframe);
    NiZBufferProperty* pkZBuffer = new NiZBufferProperty;
    pkZBuffer->SetTestFunction(NiZBufferProperty::TEST_LESS);
    // Sits on the lowest node, so only what hangs below the stand gets this depth test.
    pkStand->AddProperty(pkZBuffer);

    // Lights and a texture effect, children of the root that light the pitch.
    NiAmbientLight* pkAmbient = new NiAmbientLight;
    pkAmbient->SetDimmer(0.5f);
    NiDirectionalLight* pkSun = new NiDirectionalLight;
    pkSun->SetName("sun");
    NiPointLight* pkLamp = new NiPointLight;
    pkLamp->SetQuadraticAttenuation(0.5f);
    NiSpotLight* pkSpot = new NiSpotLight;
    pkSpot->SetSpotAngle(30.0f);
    NiTextureEffect* pkShadow = new NiTextureEffect;
    pkShadow->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    pkShadow->SetModelClippingPlane(NiPlane(NiPoint3(0.0f, 0.0f, 1.0f), 2.0f));
    NiDynamicEffect* apkEffects[] = {pkAmbient, pkSun, pkLamp, pkSpot, pkShadow};
    for (NiDynamicEffect* pkEffect : apkEffects)
    {
        // Each effect is linked twice. As a child of the root it gets its place in the scene;
        // AttachEffect decides what it acts on, which is the pitch and its subtree.
        pkRoot->AttachChild(pkEffect);
        pkPitch->AttachEffect(pkEffect);
    }

    // Extra data: a chain of text, weights and raw bytes on the root.
    NiStringExtraData* pkText = new NiStringExtraData;
    pkText->SetValue("home end");
    NiVertWeightsExtraData* pkWeights = new NiVertWeightsExtraData;
    const float afWeights[] = {0.25f, 0.75f};
    // The count has to match the array, 2 weights here and 4 bytes for the raw data below.
    pkWeights->SetWeights(2, afWeights);
    NiExtraData* pkRaw = new NiExtraData;
    const unsigned char aucRaw[] = {1, 2, 3, 4};
    pkRaw->SetData(4, aucRaw);
    // The chain is linked from its tail, giving text, weights, raw. The root is handed only the
    // head, so an item left out of these links would not be reached from it.
    pkWeights->SetNext(pkRaw);
    pkText->SetNext(pkWeights);
    pkRoot->SetExtraData(pkText);
    return pkRoot;
}

// Objects must be inserted before Save, which writes what hangs from them. pkTop becomes the first
// top-level object, so a later load finds it at index 0.
std::vector<unsigned char> SaveToBytes(NiObject* pkTop)
{
    NiStream kStream;
    kStream.InsertObject(pkTop);
    MemoryBinaryStream kOut;
    kStream.Save(&kOut);
    return kOut.m_kBytes;
}
