// The simple particle system: the 60 Hz cap and the 0.1 s step limit on an injected clock,
// the adaptive spawner, the shared pool, and a code-built fountain that rises, falls and fades.
#include "libs/engine/anim/particles/NiSimpleParticleSystem.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"

#include <doctest/doctest.h>

namespace
{

// Spawns nothing; counts the steps it is given.
class QuietSpawner : public NiSimpleParticleSpawner
{
public:
    // Each call leaves one entry, so the length of m_kSteps tells how many updates the system
    // carried out and each value tells the step after the cap.
    void Spawn(NiSimpleParticleSystem&, float, float fStep) override { m_kSteps.push_back(fStep); }
    std::vector<float> m_kSteps;
};

} // namespace

// The clock starts at 10 rather than 0, which shows that the first step does not depend on the
// absolute time.
TEST_CASE(
    "simple particles: the first update has step 0, a second within 1/60 s does nothing, steps cap at 0.1 s")
{
    NiPointer<NiSimpleParticleSystem> spSystem = new NiSimpleParticleSystem(new NiSimpleParticlePool(8), 8);
    QuietSpawner* pkSpawner = new QuietSpawner;
    spSystem->m_spSpawner = pkSpawner;
    spSystem->UpdateAt(10.0f);
    // Only 0.01 s after the last accepted update, under 1/60 s (about 0.0167). It must leave the
    // reference time alone too: the next step is 0.02, measured from 10.0, not 0.01.
    spSystem->UpdateAt(10.01f); // ignored
    spSystem->UpdateAt(10.02f);
    spSystem->UpdateAt(10.52f); // a slow frame
    REQUIRE(pkSpawner->m_kSteps.size() == 3);
    CHECK(pkSpawner->m_kSteps[0] == 0.0f);
    CHECK(pkSpawner->m_kSteps[1] == doctest::Approx(0.02f));
    CHECK(pkSpawner->m_kSteps[2] == doctest::Approx(0.1f));
    // System time is the sum of the capped steps, 0 + 0.02 + 0.1, and so falls behind the injected
    // clock, which moved 0.52.
    CHECK(spSystem->GetSystemTime() == doctest::Approx(0.12f));
}

TEST_CASE("simple particles: a particle is advanced once more at its death time, then removed")
{
    NiPointer<NiSimpleParticlePool> spPool = new NiSimpleParticlePool(4);
    NiPointer<NiSimpleParticleSystem> spSystem = new NiSimpleParticleSystem(spPool, 4);
    spSystem->m_spSpawner = new QuietSpawner;
    // Uses up the zero step, so that the next update at 0.025 really advances by 0.025.
    spSystem->UpdateAt(0.0f);
    NiSimpleParticle* pkParticle = spSystem->AddParticle();
    REQUIRE(pkParticle);
    *pkParticle = NiSimpleParticle{};
    // With birth at system time 0 this gives a life of 0.05 s, and both later updates are more
    // than 1/60 s apart, so neither is ignored.
    pkParticle->m_fDeathTime = 0.05f;
    pkParticle->m_fStartSize = 1.0f;
    pkParticle->m_fEndSize = 3.0f;
    pkParticle->m_kVelocity = NiPoint3(1.0f, 0.0f, 0.0f);
    spSystem->UpdateAt(0.025f); // system time 0.025: half its life
    CHECK(spSystem->GetLiveCount() == 1);
    // Size runs linearly over the life: 1 + (3 - 1) * 0.5 = 2.
    CHECK(pkParticle->m_fSize == doctest::Approx(2.0f));
    spSystem->UpdateAt(0.05f); // system time 0.05 = its death time: s = 1, then gone
    CHECK(spSystem->GetLiveCount() == 0);
    // Read after the particle was given back; spPool still holds the pool, and the last size
    // written stays in the record.
    CHECK(pkParticle->m_fSize == doctest::Approx(3.0f));
    CHECK(spPool->GetFreeCount() == 4);
    CHECK(spSystem->GetGeometry()->GetParticleData()->GetActiveVertexCount() == 0);
}

TEST_CASE("simple particles: systems sharing an empty pool stop spawning without error")
{
    // The two systems could hold 8 each, 16 together, so the pool of 10 runs out before both are
    // full.
    NiPointer<NiSimpleParticlePool> spPool = new NiSimpleParticlePool(10);
    NiPointer<NiSimpleParticleSystem> spFirst = new NiSimpleParticleSystem(spPool, 8);
    NiPointer<NiSimpleParticleSystem> spSecond = new NiSimpleParticleSystem(spPool, 8);
    for (int k = 0; k <= 30; ++k)
    {
        spFirst->UpdateAt(0.05f * k);
        spSecond->UpdateAt(0.05f * k);
    }
    CHECK(spFirst->GetLiveCount() <= 8);
    CHECK(spSecond->GetLiveCount() <= 8);
    // Every particle is either live in one system or free in the pool, so the three counts must
    // add up to the pool's size.
    CHECK(spFirst->GetLiveCount() + spSecond->GetLiveCount() + spPool->GetFreeCount() == 10);
    spFirst = nullptr; // its particles go back
    CHECK(spSecond->GetLiveCount() + spPool->GetFreeCount() == 10);
}

TEST_CASE(
    "simple particles: the default fountain rises, falls back and fades, the same way for the same seed")
{
    // Runs the default spawner for two seconds, 61 updates 1/30 s apart, and hands back the final
    // heights so that runs can be compared.
    auto Run = [](unsigned int uiSeed, std::vector<float>& kHeights)
    {
        NiPointer<NiSimpleParticleSystem> spSystem =
            new NiSimpleParticleSystem(new NiSimpleParticlePool(200), 200);
        // Set before the first update, so that no particle is drawn from another seed.
        spSystem->m_spSpawner->SetSeed(uiSeed);
        NiSimpleParticle* pkWatched = nullptr;
        float fBirth = 0.0f;
        float fTop = -100.0f;
        for (int k = 0; k <= 60; ++k)
        {
            spSystem->UpdateAt(k / 30.0f);
            if (!pkWatched && spSystem->GetLiveCount() > 0)
            {
                pkWatched = spSystem->GetLive(0);
                fBirth = pkWatched->m_fBirthTime;
                // The start speed is at least 4 upwards, and one step of gravity may already have
                // been taken off: 4 - 9.8 / 30 is about 3.67.
                CHECK(pkWatched->m_kVelocity.z >= 4.0f - 9.8f / 30.0f);
                CHECK(pkWatched->m_kColor.a == 1.0f);
                CHECK(pkWatched->m_fSize <= 0.2f);
            }
            // A record can be used again for a later particle, so the birth time tells whether it
            // is still the one being watched, and the death time drops it once its life is over.
            if (pkWatched && pkWatched->m_fBirthTime == fBirth &&
                spSystem->GetSystemTime() < pkWatched->m_fDeathTime)
                fTop = fTop > pkWatched->m_kPosition.z ? fTop : pkWatched->m_kPosition.z;
        }
        REQUIRE(pkWatched);
        // Rose above where it started (at most 1 up) before gravity turned it back.
        CHECK(fTop > 1.0f);
        kHeights.clear();
        for (unsigned int i = 0; i < spSystem->GetLiveCount(); ++i)
            kHeights.push_back(spSystem->GetLive(i)->m_kPosition.z);
        // After two seconds the system holds about its capacity, old particles near transparent.
        CHECK(spSystem->GetLiveCount() > 50);
        NiParticlesData* pkData = spSystem->GetGeometry()->GetParticleData();
        CHECK(pkData->GetActiveVertexCount() == spSystem->GetLiveCount());
        float fLowestAlpha = 1.0f;
        // The colours are in the order of the live particles, so index i stays within the active
        // vertices.
        for (unsigned int i = 0; i < spSystem->GetLiveCount(); ++i)
            fLowestAlpha = fLowestAlpha < pkData->GetColors()[i].a ? fLowestAlpha : pkData->GetColors()[i].a;
        CHECK(fLowestAlpha < 0.5f);
    };
    std::vector<float> kFirst, kAgain, kOther;
    Run(3, kFirst);
    Run(3, kAgain);
    Run(4, kOther);
    // Exact comparison of floats is meant: the clock is injected, so the seed is the only thing
    // that differs between runs.
    CHECK(kFirst == kAgain);
    CHECK(kFirst != kOther);
}

TEST_CASE("simple particles: the geometry draws additively with vertex colours; a texture replaces the last")
{
    NiPointer<NiSimpleParticleSystem> spSystem = new NiSimpleParticleSystem(new NiSimpleParticlePool(4), 4);
    NiAutoNormalParticles* pkGeometry = spSystem->GetGeometry();
    NiAlphaProperty* pkAlpha =
        static_cast<NiAlphaProperty*>(pkGeometry->FindPropertyByType(NiProperty::ALPHA));
    REQUIRE(pkAlpha);
    CHECK(pkAlpha->GetAlphaBlending());
    CHECK(pkAlpha->GetDestBlendMode() == NiAlphaProperty::ALPHA_ONE);
    CHECK(pkGeometry->FindPropertyByType(NiProperty::VERTEX_COLOR));
    CHECK(pkGeometry->FindPropertyByType(NiProperty::ZBUFFER));
    spSystem->SetTexture(nullptr);
    spSystem->SetTexture(nullptr);
    unsigned int uiTexturing = 0;
    // The whole list is walked because a search by type gives back one property and would hide a
    // second one left by the repeated SetTexture.
    for (const NiPropertyList::Node* pkNode = pkGeometry->GetPropertyList().GetHead(); pkNode;
         pkNode = pkNode->m_pkNext)
        uiTexturing += pkNode->m_kItem->GetPropertyType() == NiProperty::TEXTURING ? 1 : 0;
    CHECK(uiTexturing == 1);
}
