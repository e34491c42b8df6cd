// Benchmark of the particle system controller: 10,000 live particles under gravity, a colour
// modifier and a floor plane they bounce on, stepped 1,000 times at 60 steps per second.
// Prints particles updated per second.
#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/anim/data/NiColorData.h"
#include "libs/engine/anim/keys/NiColorKey.h"
#include "libs/engine/anim/particles/NiGravity.h"
#include "libs/engine/anim/particles/NiParticleColorModifier.h"
#include "libs/engine/anim/particles/NiParticleSystemController.h"
#include "libs/engine/anim/particles/NiParticles.h"
#include "libs/engine/anim/particles/NiPlanarCollider.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/scene/NiNode.h"

#include <chrono>
#include <cstdio>

namespace
{
// BuildSystem sets up an emitter that fills within a single step and whose particles outlive the
// run, so the timed loop works on a constant number of them. main updates the scene twice to fill
// the system, checks the count, then steps the controller directly. The check matters because the
// printed rate assumes kParticles particles in each step.
typedef std::chrono::steady_clock Clock;

const unsigned short kParticles = 10000;
const unsigned int kSteps = 1000;
const float kStep = 1.0f / 60.0f;

// Hands the controller back through pkSystem and returns a root that nothing holds yet; main puts
// it in an NiPointer.
NiNode* BuildSystem(NiParticleSystemController*& pkSystem)
{
    // Both arrays below must have this many entries, as the same number is given to the particle
    // data.
    const unsigned short usCapacity = kParticles + 1; // emission stops one short of the capacity
    NiNode* pkRoot = new NiNode;
    NiParticles* pkParticles = new NiParticles(
        new NiParticlesData(usCapacity, new NiPoint3[usCapacity], nullptr, new NiColorA[usCapacity]));
    pkRoot->AttachChild(pkParticles);
    pkSystem = new NiParticleSystemController;
    pkSystem->SetKeyTimeRange(0.0f, 1000.0f);
    pkSystem->AttachToTarget(pkParticles);
    pkSystem->SetStaticBound(false);
    pkSystem->SetSpeed(6.0f);
    pkSystem->SetSpeedVariation(2.0f);
    pkSystem->SetDeclination(0.3f, 0.3f);
    pkSystem->SetPlanarAngle(0.0f, 3.1f);
    // The run ends below 17 seconds, so with lifetimes near 900 no particle dies of age during it.
    pkSystem->SetLifetime(900.0f, 10.0f);
    // One step of 1/60 second at this rate allows about 16,667 births, more than the 10,000
    // needed. The emission window set next closes at 0.05 s, three steps in.
    pkSystem->SetBirthRate(1.0e6f, true);
    pkSystem->SetEmitTimes(0.0f, 0.05f);
    pkSystem->SetEmitterBox(4.0f, 4.0f, 1.0f);

    NiColorData* pkColorData = new NiColorData;
    // The count of 2 passed to the creator must match the one given to ReplaceKeys.
    NiColorKey* pkKeys = static_cast<NiColorKey*>(
        NiAnimationKey::GetCreate(NiAnimationKey::COLORKEY, NiAnimationKey::KEY_LINEAR)(2));
    pkKeys[0] = NiColorKey(0.0f, NiColorA(1.0f, 1.0f, 0.5f, 1.0f));
    pkKeys[1] = NiColorKey(1.0f, NiColorA(0.2f, 0.2f, 1.0f, 0.0f));
    pkColorData->ReplaceKeys(pkKeys, 2, NiAnimationKey::KEY_LINEAR);
    (new NiParticleColorModifier(pkColorData))->AttachToSystem(pkSystem);
    NiGravity* pkGravity = new NiGravity;
    pkGravity->SetForce(6.0f);
    pkGravity->SetDirection(NiPoint3(0.0f, 0.0f, -1.0f));
    pkGravity->AttachToSystem(pkSystem);
    NiPlanarCollider* pkFloor = new NiPlanarCollider;
    pkFloor->SetPlane(NiPlane(NiPoint3(0.0f, 0.0f, 1.0f), -1.0f));
    // The first point must lie on the plane set above: its dot product with the normal (0, 0, 1)
    // is -1, the plane's constant.
    pkFloor->SetArea(NiPoint3(0.0f, 0.0f, -1.0f), NiPoint3(1.0f, 0.0f, 0.0f), 200.0f,
                     NiPoint3(0.0f, 1.0f, 0.0f), 200.0f);
    pkFloor->SetBounce(0.6f);
    pkFloor->AttachToSystem(pkSystem);
    return pkRoot;
}

} // namespace

int main()
{
    NiEngineStartup();
    NiAnimationStartup();
    NiParticleSystemController* pkSystem = nullptr;
    NiPointer<NiNode> spRoot = BuildSystem(pkSystem);
    // Sets the starting time, so that the next update has a step of 1/60 second in which to emit.
    spRoot->Update(0.0f);
    spRoot->Update(kStep); // fills the system
    if (pkSystem->GetLiveCount() != kParticles)
    {
        printf("particles: expected %u live particles, have %u\n", kParticles, pkSystem->GetLiveCount());
        return 1;
    }

    const Clock::time_point kStart = Clock::now();
    // Starts at 2 because the updates above used times 0 and 1 step, so time goes on without a gap
    // or repeat. Calling the controller directly keeps scene traversal out of the figure.
    for (unsigned int i = 2; i < kSteps + 2; ++i)
        pkSystem->AnimateTarget(kStep * static_cast<float>(i));
    const double fSeconds = std::chrono::duration<double>(Clock::now() - kStart).count();
    const double fUpdates = static_cast<double>(kParticles) * kSteps;
    printf(
        "particles: %u particles x %u steps (gravity, colour, floor plane) in %.3f s: %.0f particle updates/s\n",
        kParticles, kSteps, fSeconds, fUpdates / fSeconds);
    // A count below 10,000 here would mean that particles were lost on the way and the rate above
    // is too high.
    printf("particles: %u still live\n", pkSystem->GetLiveCount());
    return 0;
}
