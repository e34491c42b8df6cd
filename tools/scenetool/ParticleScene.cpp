/*
 * Assembles a particle fountain: a scene tree with an emitter node and a particle object, and a
 * controller that drives the particles. The controller is attached to the particles first, then
 * given its emission settings, and the modifiers, gravity and floor are attached to the
 * controller. The numbers come mainly from ParticleSceneSetup, so a change there also reaches the
 * tests that use them.
 */
#include "tools/scenetool/ParticleScene.h"

#include "libs/engine/anim/data/NiColorData.h"
#include "libs/engine/anim/keys/NiColorKey.h"
#include "libs/engine/anim/particles/NiGravity.h"
#include "libs/engine/anim/particles/NiParticleColorModifier.h"
#include "libs/engine/anim/particles/NiParticleGrowFade.h"
#include "libs/engine/anim/particles/NiParticleSystemController.h"
#include "libs/engine/anim/particles/NiParticles.h"
#include "libs/engine/anim/particles/NiPlanarCollider.h"
#include "libs/engine/core/scene/NiNode.h"

NiNode* BuildParticleScene()
{
    typedef ParticleSceneSetup S;
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("fountain_scene");

    NiNode* pkEmitter = new NiNode;
    pkEmitter->SetName("fountain_emitter");
    pkEmitter->SetTranslate(NiPoint3(0.0f, 0.0f, S::kEmitterHeight));
    pkRoot->AttachChild(pkEmitter);

    // Both arrays need one element per possible particle. The colours are there for the colour
    // modifier to write to; normals are left out.
    NiPoint3* pkVertices = new NiPoint3[S::kCapacity];
    NiColorA* pkColors = new NiColorA[S::kCapacity];
    NiParticles* pkParticles =
        new NiParticles(new NiParticlesData(S::kCapacity, pkVertices, nullptr, pkColors));
    pkParticles->SetName("fountain");
    pkRoot->AttachChild(pkParticles);

    NiParticleSystemController* pkSystem = new NiParticleSystemController;
    // The range outlasts the effect: emission stops at 0.35 s and a particle lives 4 s, so the
    // last one is gone by about 4.35 s.
    pkSystem->SetKeyTimeRange(0.0f, 10.0f);
    pkSystem->AttachToTarget(pkParticles);
    pkSystem->SetSpeed(S::kSpeed);
    pkSystem->SetLifetime(S::kLifetime, 0.0f);
    // Twelve births a second for 0.35 s make about four particles, well within the capacity of 32.
    pkSystem->SetBirthRate(S::kBirthRate, true);
    pkSystem->SetEmitTimes(0.0f, S::kEmitStop);
    pkSystem->SetEmitterBox(S::kBoxWidth, S::kBoxHeight, S::kBoxDepth);
    pkSystem->SetEmitter(pkEmitter);
    pkSystem->SetSpawnGenerations(0); // emitted particles fade too
    pkSystem->SetStaticBound(false);

    // Growing and fading take 1 s each of a 4 s life, which leaves about 2 s at full size.
    NiParticleGrowFade* pkGrowFade = new NiParticleGrowFade(S::kGrowTime, S::kFadeTime);
    pkGrowFade->AttachToSystem(pkSystem);
    NiColorData* pkColorData = new NiColorData;
    NiColorKey* pkKeys = static_cast<NiColorKey*>(
        NiAnimationKey::GetCreate(NiAnimationKey::COLORKEY, NiAnimationKey::KEY_LINEAR)(2));
    // Linear keys blend evenly, so halfway between the two the colour is (0.5, 0, 0.5, 0.5).
    pkKeys[0] = NiColorKey(0.0f, NiColorA(1.0f, 0.0f, 0.0f, 1.0f));
    pkKeys[1] = NiColorKey(1.0f, NiColorA(0.0f, 0.0f, 1.0f, 0.0f));
    pkColorData->ReplaceKeys(pkKeys, 2, NiAnimationKey::KEY_LINEAR);
    (new NiParticleColorModifier(pkColorData))->AttachToSystem(pkSystem);
    NiGravity* pkGravity = new NiGravity;
    pkGravity->SetForce(S::kGravityForce);
    pkGravity->SetDirection(NiPoint3(0.0f, 0.0f, -1.0f));
    pkGravity->AttachToSystem(pkSystem);

    NiPlanarCollider* pkFloor = new NiPlanarCollider;
    pkFloor->SetPlane(NiPlane(NiPoint3(0.0f, 0.0f, 1.0f), 0.0f));
    // The two directions span the floor's area and must lie in the plane, at right angles to its
    // +z normal; the emitter stands 5 above it.
    pkFloor->SetArea(kZeroPoint, NiPoint3(1.0f, 0.0f, 0.0f), 40.0f, NiPoint3(0.0f, 1.0f, 0.0f), 40.0f);
    pkFloor->SetBounce(S::kBounce);
    pkFloor->AttachToSystem(pkSystem);
    return pkRoot;
}
