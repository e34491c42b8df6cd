// The modifier and collider chains: order and attachment, each force and each surface on single
// particles, and the collision responses inside a running system.
#include "tests/libs/engine/anim/anim_test_support.h"
#include "tests/libs/engine/anim/particles/particle_test_support.h"

#include "libs/engine/anim/particles/NiGravity.h"
#include "libs/engine/anim/particles/NiParticleBomb.h"
#include "libs/engine/anim/particles/NiParticleColorModifier.h"
#include "libs/engine/anim/particles/NiParticleGrowFade.h"
#include "libs/engine/anim/particles/NiParticleRotation.h"
#include "libs/engine/anim/particles/NiPlanarCollider.h"
#include "libs/engine/anim/particles/NiRotatingParticlesData.h"
#include "libs/engine/anim/particles/NiSphericalCollider.h"
#include "libs/engine/anim/keys/NiColorKey.h"
#include "libs/engine/core/math/NiMath.h"

#include <doctest/doctest.h>

namespace
{

// Records every call, so the chain's order can be read back.
class OrderProbe : public NiGravity
{
public:
    // The probe keeps a reference to the log, not a copy, so the vector must exist for as long as
    // the probe can still be called.
    OrderProbe(std::vector<int>& kLog, int iId)
        : m_kLog(kLog)
        , m_iId(iId)
    {
    }
    // Notes the probe's id and then calls the base NiParticleModifier version directly. That skips
    // the gravity force NiGravity would add but still passes the particle on along the chain, so
    // one call on the head reaches each linked probe.
    bool ModifyParticle(float fTime, NiParticleRecord& kRecord) override
    {
        m_kLog.push_back(m_iId);
        return NiParticleModifier::ModifyParticle(fTime, kRecord);
    }
    std::vector<int>& m_kLog;
    int m_iId;
};

// Builds a floor in the plane z = 0 with its normal pointing up, centred on the origin, fWidth
// measured along x and fHeight along y. The collider comes back as a bare pointer, so the caller
// has to put it in a smart pointer or attach it to a system.
NiPlanarCollider* Floor(float fWidth, float fHeight)
{
    NiPlanarCollider* pkFloor = new NiPlanarCollider;
    pkFloor->SetPlane(NiPlane(NiPoint3(0.0f, 0.0f, 1.0f), 0.0f));
    pkFloor->SetArea(kZeroPoint, NiPoint3(1.0f, 0.0f, 0.0f), fWidth, NiPoint3(0.0f, 1.0f, 0.0f), fHeight);
    return pkFloor;
}

} // namespace

TEST_CASE("particle modifiers: the newest runs first, attaching twice changes nothing, detach unlinks")
{
    ParticleRig kRig(4);
    std::vector<int> kLog;
    // The smart pointers keep the probes alive after they are detached, so the detach calls
    // further down work on valid objects.
    NiPointer<OrderProbe> aspProbes[3] = {new OrderProbe(kLog, 1), new OrderProbe(kLog, 2),
                                          new OrderProbe(kLog, 3)};
    for (auto& spProbe : aspProbes)
        spProbe->AttachToSystem(kRig.m_pkSystem);
    // The second probe is already in the middle of the chain. A second link would log its id
    // twice, and a move to the head would log 2 first; the expected 3, 2, 1 rules out both.
    aspProbes[1]->AttachToSystem(kRig.m_pkSystem);
    NiParticleRecord& kRecord = kRig.Place(0, kZeroPoint, kZeroPoint);
    CHECK(kRig.m_pkSystem->GetModifiers()->ModifyParticle(1.0f, kRecord));
    CHECK(kLog == std::vector<int>{3, 2, 1});

    kLog.clear();
    // The chain is 3, 2, 1 here, so this call unlinks from the middle and the next one unlinks the
    // head. Both paths must leave the remaining links intact for probe 1 to be reached.
    aspProbes[1]->DetachFromSystem(kRig.m_pkSystem);
    aspProbes[2]->DetachFromSystem(kRig.m_pkSystem);
    kRig.m_pkSystem->GetModifiers()->ModifyParticle(1.0f, kRecord);
    CHECK(kLog == std::vector<int>{1});
}

TEST_CASE("particle modifiers: gravity, bomb, grow and fade, colour and rotation on one particle")
{
    StartAnimation();
    ParticleRig kRig(4);
    // The distance from the origin is 5, so the unit direction outwards is (0.6, 0, 0.8); the
    // spherical gravity and bomb checks rest on these numbers. doctest runs the test case afresh
    // for each subcase, so each one starts with a new rig and record.
    NiParticleRecord& kRecord = kRig.Place(0, NiPoint3(3.0f, 0.0f, 4.0f), NiPoint3(1.0f, 0.0f, 0.0f));

    SUBCASE("gravity")
    {
        NiPointer<NiGravity> spGravity = new NiGravity;
        spGravity->AttachToSystem(kRig.m_pkSystem);
        spGravity->SetDirection(NiPoint3(0.0f, 0.0f, -2.0f)); // used as stored, not normalised
        // With no force the velocity must come back exactly as it was, hence the comparison
        // without tolerance.
        spGravity->SetForce(0.0f);
        spGravity->ModifyParticle(0.5f, kRecord);
        CHECK(kRecord.m_kVelocity == NiPoint3(1.0f, 0.0f, 0.0f));
        spGravity->SetForce(1.0f);
        spGravity->ModifyParticle(0.5f, kRecord);
        // Force 1 x direction length 2 x 0.5 s x the factor 1.6 gives a change of 1.6 downwards. A
        // normalised direction would give only 0.8.
        CHECK(kRecord.m_kVelocity.z == doctest::Approx(-1.6f));
        // Towards a point, weakened by exp(-distance x decay): the particle is 5 units away.
        kRecord.m_kVelocity = kZeroPoint;
        spGravity->SetType(NiGravity::FORCE_SPHERICAL);
        spGravity->SetDecay(0.2f);
        spGravity->ModifyParticle(1.0f, kRecord);
        // The exponent is -(5 x 0.2) = -1, so the push is about 1.6 x 0.368 = 0.589. Pulled
        // towards the origin, the particle gains about -0.353 along x and -0.471 along z.
        const float fPush = 1.6f * NiExp(-1.0f);
        CHECK(kRecord.m_kVelocity.x == doctest::Approx(-0.6f * fPush));
        CHECK(kRecord.m_kVelocity.z == doctest::Approx(-0.8f * fPush));
        // At the point itself there is no direction to push along.
        kRecord.m_kVelocity = kZeroPoint;
        // The centre is moved onto the particle, which makes the distance zero. Normalising that
        // vector would divide by zero, so the velocity has to stay untouched.
        spGravity->SetPosition(NiPoint3(3.0f, 0.0f, 4.0f));
        spGravity->ModifyParticle(1.0f, kRecord);
        CHECK(kRecord.m_kVelocity == kZeroPoint);
    }
    SUBCASE("bomb only inside its window")
    {
        NiPointer<NiParticleBomb> spBomb = new NiParticleBomb;
        spBomb->AttachToSystem(kRig.m_pkSystem);
        // The bomb starts at 1.0 and lasts 0.5, so it acts from 1.0 to 1.5.
        spBomb->SetTiming(1.0f, 0.5f);
        spBomb->SetDeltaV(10.0f);
        spBomb->SetShape(NiParticleBomb::SPHERICAL, kZeroPoint, kZeroPoint);
        struct Step
        {
            float fLastUpdate, fTime, fPush;
        };
        // The push is 10 x the part of the step that overlaps the window. From 0.8 to 1.2 the
        // overlap is 0.2, giving 2; from 1.4 to 2.0 it is 0.1, giving 1. A step that ends before
        // 1.0 or starts at 1.5 gets nothing.
        for (const Step& kStep :
             {Step{0.0f, 0.9f, 0.0f}, Step{0.8f, 1.2f, 2.0f}, Step{1.4f, 2.0f, 1.0f}, Step{1.5f, 2.0f, 0.0f}})
        {
            CAPTURE(kStep.fTime);
            kRecord.m_kVelocity = kZeroPoint;
            // The record's last update marks the start of the step, so it is set by hand for each
            // case.
            kRecord.m_fLastUpdate = kStep.fLastUpdate;
            spBomb->ModifyParticle(kStep.fTime, kRecord);
            CHECK(kRecord.m_kVelocity.x == doctest::Approx(0.6f * kStep.fPush));
            CHECK(kRecord.m_kVelocity.z == doctest::Approx(0.8f * kStep.fPush));
        }
        // The step from 1.0 to 1.5 covers the whole window and would give a push of 5 without
        // decay. Beyond the decay distance the linear factor must stop at zero, since a negative
        // one would pull the particle inwards.
        spBomb->SetDecay(NiParticleBomb::DECAY_LINEAR, 4.0f); // the particle lies 5 away
        kRecord.m_kVelocity = kZeroPoint;
        kRecord.m_fLastUpdate = 1.0f;
        spBomb->ModifyParticle(1.5f, kRecord);
        CHECK(kRecord.m_kVelocity == kZeroPoint);
    }
    SUBCASE("grow and fade: the smaller factor wins, never below 0.0001")
    {
        NiPointer<NiParticleGrowFade> spGrowFade = new NiParticleGrowFade(2.0f, 1.0f);
        spGrowFade->AttachToSystem(kRig.m_pkSystem);
        // With zero spawn generations the emitted particle itself fades, which the table below
        // needs; the check after the loop sets the count back to 1.
        kRig.m_pkSystem->SetSpawnGenerations(0);
        struct Case
        {
            float fAge, fLife, fSize;
        };
        // Growing takes 2 s and fading 1 s. At age 0.5 the grow factor is 0.5 / 2 = 0.25; at 9.5
        // of 10 the fade factor is 0.5 / 1 = 0.5. With a life of 1 both apply at age 0.5, and 0.25
        // beats 0.5. Age 0 and an age past the life span both end at the lower limit.
        for (const Case& kCase :
             {Case{0.5f, 10.0f, 0.25f}, Case{5.0f, 10.0f, 1.0f}, Case{9.5f, 10.0f, 0.5f},
              Case{0.5f, 1.0f, 0.25f}, Case{0.0f, 10.0f, 0.0001f}, Case{12.0f, 10.0f, 0.0001f}})
        {
            CAPTURE(kCase.fAge);
            kRecord.m_fAge = kCase.fAge;
            kRecord.m_fLifeSpan = kCase.fLife;
            spGrowFade->ModifyParticle(0.0f, kRecord);
            CHECK(kRig.Data()->GetSizes()[0] == doctest::Approx(kCase.fSize));
        }
        // With the default of one generation, emitted particles do not fade.
        kRig.m_pkSystem->SetSpawnGenerations(1);
        // The same age gave 0.5 in the table. Now only growing counts, and that is complete after
        // 2 s, so the size is exactly 1.
        kRecord.m_fAge = 9.5f;
        spGrowFade->ModifyParticle(0.0f, kRecord);
        CHECK(kRig.Data()->GetSizes()[0] == 1.0f);
    }
    SUBCASE("colour keys at the life fraction, held at the end keys")
    {
        NiPointer<NiColorData> spKeys = new NiColorData;
        // The creation function for linear colour keys makes an array of two keys and returns it
        // as the base key type, hence the cast.
        NiColorKey* pkKeys = static_cast<NiColorKey*>(
            NiAnimationKey::GetCreate(NiAnimationKey::COLORKEY, NiAnimationKey::KEY_LINEAR)(2));
        pkKeys[0] = NiColorKey(0.25f, NiColorA(0.0f, 1.0f, 0.0f, 1.0f));
        pkKeys[1] = NiColorKey(0.75f, NiColorA(1.0f, 0.0f, 2.0f, 0.0f)); // blue beyond 1
        spKeys->ReplaceKeys(pkKeys, 2, NiAnimationKey::KEY_LINEAR);
        NiPointer<NiParticleColorModifier> spColor = new NiParticleColorModifier(spKeys);
        spColor->AttachToSystem(kRig.m_pkSystem);
        struct Case
        {
            float fAge;
            NiColorA kColor;
        };
        // With a life of 10 the ages stand for the fractions 0.1, 0.5 and 0.9. The first lies
        // before the key at 0.25 and the last after the key at 0.75. Halfway between the keys blue
        // is 1.0, half of the stored 2, so the limit of 1 applies after interpolation; limiting
        // the key first would give 0.5.
        for (const Case& kCase :
             {Case{1.0f, NiColorA(0.0f, 1.0f, 0.0f, 1.0f)}, Case{5.0f, NiColorA(0.5f, 0.5f, 1.0f, 0.5f)},
              Case{9.0f, NiColorA(1.0f, 0.0f, 1.0f, 0.0f)}})
        {
            CAPTURE(kCase.fAge);
            kRecord.m_fAge = kCase.fAge;
            kRecord.m_fLifeSpan = 10.0f;
            spColor->ModifyParticle(0.0f, kRecord);
            const NiColorA& kColor = kRig.Data()->GetColors()[0];
            CHECK(kColor.r == doctest::Approx(kCase.kColor.r));
            CHECK(kColor.g == doctest::Approx(kCase.kColor.g));
            CHECK(kColor.b == doctest::Approx(kCase.kColor.b));
            CHECK(kColor.a == doctest::Approx(kCase.kColor.a));
        }
    }
}

TEST_CASE("particle modifiers: rotation turns about the record's axis and restarts above 10 pi")
{
    NiPointer<NiNode> spRoot = new NiNode;
    NiRotatingParticles* pkParticles =
        new NiRotatingParticles(new NiRotatingParticlesData(2, new NiPoint3[2], nullptr, nullptr));
    spRoot->AttachChild(pkParticles);
    NiParticleSystemController* pkSystem = new NiParticleSystemController;
    pkSystem->AttachToTarget(pkParticles);
    NiPointer<NiParticleRotation> spRotation = new NiParticleRotation;
    spRotation->AttachToSystem(pkSystem);
    spRotation->SetInitialAxis(NiPoint3(0.0f, 0.0f, 1.0f));
    spRotation->SetRotationSpeed(1.0f);
    NiParticleRecord kRecord;
    // Vertex 1 rather than 0, so that a modifier which ignored the record's index would leave the
    // checked rotation unchanged.
    kRecord.m_usVertexIndex = 1;
    // Initialising copies the fixed axis into the record and sets the vertex's rotation to
    // identity, whose w is 1.
    spRotation->InitializeParticle(kRecord);
    CHECK(kRecord.m_kRotationAxis == NiPoint3(0.0f, 0.0f, 1.0f));
    // A reference into the data's array, so each later check reads what the modifier has just
    // written.
    NiQuaternion& kRotation =
        static_cast<NiRotatingParticlesData*>(pkParticles->GetModelData())->GetRotations()[1];
    CHECK(kRotation.m_fW == doctest::Approx(1.0f));

    struct Step
    {
        float fAdvance, fAngle;
    };
    kRecord.m_fLastUpdate = 0.0f;
    // At 1 radian per second the angle adds up to 1, 3.5 and 7.5. The last is more than a full
    // turn and reads back as 7.5 - 2 pi, about 1.217, still about +z.
    for (const Step& kStep : {Step{1.0f, 1.0f}, Step{2.5f, 3.5f}, Step{4.0f, 7.5f - kTwoPi}})
    {
        spRotation->ModifyParticle(kRecord.m_fLastUpdate + kStep.fAdvance, kRecord);
        // The modifier is called directly, without the system's update, so the test has to move
        // the record's time on itself. Otherwise the next step would count the earlier time again.
        kRecord.m_fLastUpdate += kStep.fAdvance;
        float fAngle;
        NiPoint3 kAxis;
        kRotation.ToAngleAxis(fAngle, kAxis);
        CHECK(fAngle == doctest::Approx(kStep.fAngle).epsilon(1e-3));
        CHECK(kAxis.z == doctest::Approx(1.0f));
    }
    // 40 radians in one step exceed 10 pi, about 31.4, so the rotation goes back to identity
    // instead of being reduced by full turns.
    spRotation->SetRotationSpeed(40.0f); // one second passes 10 pi
    spRotation->ModifyParticle(kRecord.m_fLastUpdate + 1.0f, kRecord);
    CHECK(kRotation.m_fW == doctest::Approx(1.0f));

    // A random axis comes from the system's source: unit length, the same for the same seed.
    spRotation->SetRandomInitialAxis(true);
    pkSystem->SetRandomSeed(5);
    spRotation->InitializeParticle(kRecord);
    const NiPoint3 kFirst = kRecord.m_kRotationAxis;
    CHECK(kFirst.Length() == doctest::Approx(1.0f));
    // Setting the seed again rewinds the random source. Without this the second axis would come
    // from later draws and the comparison would not hold.
    pkSystem->SetRandomSeed(5);
    spRotation->InitializeParticle(kRecord);
    CHECK(kRecord.m_kRotationAxis == kFirst);
}

TEST_CASE("particle colliders: plane area, resting particles, the earlier hit, the sphere from both sides")
{
    ParticleRig kRig(4);
    // The reference stays on the record in slot 0; the later Place calls for slot 0 refill that
    // same record.
    NiParticleRecord& kRecord = kRig.Place(0, kZeroPoint, kZeroPoint);
    NiPointer<NiPlanarCollider> spFloor = Floor(2.0f, 4.0f);
    spFloor->AttachToSystem(kRig.m_pkSystem);

    // Falling from z = 1 at 2 units/s: it crosses at 0.5 s; the area ends at width / sqrt 2 along
    // x and height / sqrt 2 along y.
    struct Case
    {
        NiPoint3 kStart;
        bool bHit;
    };
    // The limits are 2 / sqrt 2 = 1.414 and 4 / sqrt 2 = 2.828, so the first start lies just
    // inside both and the next two just outside one each. The last starts at z = 3 and only gets
    // down to z = 1 within the second.
    for (const Case& kCase :
         {Case{NiPoint3(1.41f, 2.82f, 1.0f), true}, Case{NiPoint3(1.42f, 0.0f, 1.0f), false},
          Case{NiPoint3(0.0f, 2.84f, 1.0f), false}, Case{NiPoint3(0.0f, 0.0f, 3.0f), false}})
    {
        CAPTURE(kCase.kStart.x);
        CAPTURE(kCase.kStart.y);
        kRig.Place(0, kCase.kStart, NiPoint3(0.0f, 0.0f, -2.0f));
        // Passed in as the end of the step and, on a hit, overwritten with the time of the hit.
        float fEnd = 1.0f;
        NiParticleCollider* pkHit = spFloor->FindCollision(0.0f, fEnd, kRecord);
        CHECK((pkHit == spFloor) == kCase.bHit);
        if (kCase.bHit)
        {
            CHECK(fEnd == doctest::Approx(0.5f));
            // Rounding must not leave the collision point under the floor, where the next step
            // would start on the wrong side.
            CHECK(spFloor->GetCollisionPoint().z >= 0.0f);
        }
    }

    // Resting on the plane: a hit at the start of every step.
    kRig.Place(0, NiPoint3(0.0f, 0.0f, 0.0005f), kZeroPoint);
    float fEnd = 1.0f;
    CHECK(spFloor->FindCollision(0.25f, fEnd, kRecord) == spFloor);
    // Compared exactly, because the hit time has to be the start of the step itself and not a
    // computed crossing.
    CHECK(fEnd == 0.25f);

    // Two colliders: the earlier hit wins, whichever comes first in the chain.
    NiPointer<NiPlanarCollider> spCeiling = new NiPlanarCollider;
    spCeiling->SetPlane(NiPlane(NiPoint3(0.0f, 0.0f, 1.0f), 0.5f));
    spCeiling->SetArea(NiPoint3(0.0f, 0.0f, 0.5f), NiPoint3(1.0f, 0.0f, 0.0f), 10.0f,
                       NiPoint3(0.0f, 1.0f, 0.0f), 10.0f);
    spCeiling->AttachToSystem(kRig.m_pkSystem);
    // From z = 1 at 2 units/s the particle meets z = 0.5 after 0.25 s and the floor after 0.5 s,
    // so the upper plane must win in both chain orders.
    for (bool bFloorFirst : {false, true})
    {
        CAPTURE(bFloorFirst);
        if (bFloorFirst)
        {
            // Detaching and attaching again makes the floor the newest link, which puts it ahead
            // of the upper plane.
            spFloor->DetachFromSystem(kRig.m_pkSystem);
            spFloor->AttachToSystem(kRig.m_pkSystem);
        }
        kRig.Place(0, NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 0.0f, -2.0f));
        // The previous search left its hit time in this variable, so the full step has to be
        // restored first.
        fEnd = 1.0f;
        CHECK(kRig.m_pkSystem->GetColliders()->FindCollision(0.0f, fEnd, kRecord) == spCeiling);
        CHECK(fEnd == doctest::Approx(0.25f));
    }

    NiPointer<NiSphericalCollider> spBall = new NiSphericalCollider;
    spBall->SetSphere(kZeroPoint, 1.0f);
    struct SphereCase
    {
        const char* pcName;
        NiPoint3 kStart, kVelocity;
        float fHitTime; // below 0: no hit
    };
    // The radius is 1. From the centre at 2 units/s the surface is reached after 0.5 s; from x = 3
    // at 4 units/s there are 2 units to cover, again 0.5 s. The path at y = 2 misses the sphere,
    // and from x = 9 the particle only gets to x = 5.
    for (const SphereCase& kCase :
         {SphereCase{"inside, stopped at the exit", kZeroPoint, NiPoint3(2, 0, 0), 0.5f},
          SphereCase{"outside, coming in", NiPoint3(3, 0, 0), NiPoint3(-4, 0, 0), 0.5f},
          SphereCase{"outside, moving away", NiPoint3(3, 0, 0), NiPoint3(4, 0, 0), -1},
          SphereCase{"outside, passing by", NiPoint3(3, 2, 0), NiPoint3(-4, 0, 0), -1},
          SphereCase{"inside at rest", NiPoint3(0.5f, 0, 0), kZeroPoint, -1},
          SphereCase{"too far to arrive", NiPoint3(9, 0, 0), NiPoint3(-4, 0, 0), -1}})
    {
        CAPTURE(kCase.pcName);
        kRig.Place(0, kCase.kStart, kCase.kVelocity);
        NiParticleSystemController* pkOwner = kRig.m_pkSystem;
        // The owner is set without attaching, so the sphere is tried alone and stays out of the
        // chain that holds the two planes.
        spBall->SetOwner(pkOwner);
        fEnd = 1.0f;
        NiParticleCollider* pkHit = spBall->FindCollision(0.0f, fEnd, kRecord);
        CHECK((pkHit != nullptr) == (kCase.fHitTime >= 0.0f));
        if (pkHit)
        {
            CHECK(fEnd == doctest::Approx(kCase.fHitTime));
            CHECK(spBall->GetCollisionPoint().Length() == doctest::Approx(1.0f));
            // Must follow FindCollision, since the response uses the hit found there. Both hits
            // are head-on along x, so the bounce simply reverses the velocity, for example from 2
            // to -2.
            spBall->ModifyParticle(1.0f, kRecord);
            CHECK(kRecord.m_kVelocity.x == doctest::Approx(-kCase.kVelocity.x)); // bounced back
        }
    }
}

TEST_CASE("particle colliders: die on collide removes the particle; spawn and die spawn first")
{
    StartAnimation();
    struct Case
    {
        bool bSpawn, bDie;
        unsigned short usLiveAfter;
    };
    // One particle falls onto the floor in the second step; with spawning, three children of
    // generation 1 appear at the hit (the multiplier), the parent dies or stays.
    for (const Case& kCase :
         {Case{false, true, 0}, Case{true, true, 3}, Case{true, false, 4}, Case{false, false, 1}})
    {
        CAPTURE(kCase.bSpawn);
        CAPTURE(kCase.bDie);
        // Eight slots leave room for the parent and its three children, so capacity does not
        // affect the counts.
        ParticleRig kRig(8);
        NiParticleSystemController* pkSystem = kRig.m_pkSystem;
        pkSystem->SetEmitTimes(0.0f, 0.0f); // only the restart's particle
        pkSystem->SetBirthRate(0.0f, true);
        pkSystem->SetLifetime(10.0f, 0.0f);
        // From the emitter at z = 0.5 the floor is reached after 0.125 s, in the middle of the
        // 0.25 s step, so the response and the rest of the movement happen within one update.
        pkSystem->SetSpeed(4.0f);
        pkSystem->SetDeclination(kPi, 0.0f); // straight down
        pkSystem->SetSpawning(1.0f, 3, 0.0f, 0.0f);
        NiNode* pkEmitter = new NiNode;
        pkEmitter->SetTranslate(NiPoint3(0.0f, 0.0f, 0.5f));
        kRig.m_spRoot->AttachChild(pkEmitter);
        pkSystem->SetEmitter(pkEmitter);
        NiPlanarCollider* pkFloor = Floor(10.0f, 10.0f);
        pkFloor->SetSpawnOnCollide(kCase.bSpawn);
        pkFloor->SetDieOnCollide(kCase.bDie);
        pkFloor->AttachToSystem(pkSystem);
        pkEmitter->Update(0.0f); // placed before the particles' first update
        kRig.m_spRoot->Update(0.0f);
        REQUIRE(pkSystem->GetLiveCount() == 1);
        kRig.m_spRoot->Update(0.25f);
        CHECK(pkSystem->GetLiveCount() == kCase.usLiveAfter);
        // The system's records and the data's vertices are counted separately and must agree after
        // both removal and spawning.
        CHECK(kRig.Data()->GetActiveVertexCount() == kCase.usLiveAfter);
        for (unsigned int i = 0; i < pkSystem->GetLiveCount(); ++i)
            CHECK(kRig.Data()->GetVertices()[i].z >= 0.0f);
    }
}

TEST_CASE("particle system controller: capacity, rate and time edge cases")
{
    StartAnimation();
    SUBCASE("capacity 1 never emits")
    {
        // Emission stops one short of the capacity, which leaves no room here even for the
        // restart's particle.
        ParticleRig kRig(1);
        kRig.m_pkSystem->SetBirthRate(100.0f, true);
        kRig.m_pkSystem->SetEmitTimes(0.0f, 5.0f);
        kRig.m_pkSystem->SetLifetime(10.0f, 0.0f);
        for (int k = 0; k < 5; ++k)
            kRig.m_spRoot->Update(0.1f * k);
        CHECK(kRig.m_pkSystem->GetLiveCount() == 0);
    }
    SUBCASE("emission stops one short of the capacity; the same time twice changes nothing")
    {
        ParticleRig kRig(10);
        kRig.m_pkSystem->SetBirthRate(1000.0f, true);
        kRig.m_pkSystem->SetEmitTimes(0.0f, 5.0f);
        kRig.m_pkSystem->SetLifetime(10.0f, 0.0f);
        kRig.m_pkSystem->SetSpeed(1.0f);
        kRig.m_spRoot->Update(0.0f);
        CHECK(kRig.m_pkSystem->GetLiveCount() == 1); // the restart's particle
        // The rate asks for about 500 particles in this half second, far more than the nine that
        // fit.
        kRig.m_spRoot->Update(0.5f);
        CHECK(kRig.m_pkSystem->GetLiveCount() == 9);
        // A copy, not a reference: the vertices are updated in place, and a reference would only
        // be compared with itself.
        const NiPoint3 kBefore = kRig.Data()->GetVertices()[3];
        kRig.m_spRoot->Update(0.5f);
        CHECK(kRig.Data()->GetVertices()[3] == kBefore);
    }
    SUBCASE("a zero lifetime or an empty emission window asks for nothing beyond the restart")
    {
        for (bool bEmptyWindow : {false, true})
        {
            CAPTURE(bEmptyWindow);
            ParticleRig kRig(16);
            // Each pass switches off one cause and leaves the other usable: first a zero lifetime
            // with a window of 5 s, then a lifetime of 20 s with a window of no length.
            kRig.m_pkSystem->SetLifetime(bEmptyWindow ? 20.0f : 0.0f, 0.0f);
            kRig.m_pkSystem->SetEmitTimes(0.0f, bEmptyWindow ? 0.0f : 5.0f);
            kRig.m_spRoot->Update(0.0f);
            kRig.m_spRoot->Update(0.5f);
            // The bound also admits zero, because the restart's particle may itself have expired.
            CHECK(kRig.m_pkSystem->GetLiveCount() <= 1);
        }
    }
}
