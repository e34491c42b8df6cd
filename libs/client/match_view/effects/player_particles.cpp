/*
 * Runs a footballer's bonus spark ring: the spawner scatters new sparks around a circle, and the
 * updater moves, pulses and turns the geometry that holds them. The updater reads the spawner's
 * mode and time in mode through the system, which is how a stopping ring comes to grow and spin
 * faster. PlayerParticles::create wires spawner, updater and system together and keeps a counted
 * reference to each.
 */
#include "libs/client/match_view/effects/player_particles.h"

#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/math/NiMatrix3.h"

#include <cmath>

PlayerParticleSpawner::PlayerParticleSpawner()
    : m_fRingRadiusFactor(1.0f)
{
    m_fMinLifetime = 0.25f;
    m_fMaxLifetime = 0.5f;
    m_fMinStartSize = 0.0375f;
    m_fMaxStartSize = 0.075f;
    m_fMinEndSize = 0.0421875f;
    m_fMaxEndSize = 0.084375f;
    ClearColors();
    AddColor(NiColorA(1.0f, 1.0f, 1.0f, 0.6f), NiColorA(0.2f, 0.2f, 1.0f, 0.0f));
}

void PlayerParticleSpawner::InitPosition(NiSimpleParticle& kParticle, float)
{
    // Three separate statements fix the order of the draws; as arguments of one call their order
    // would be unspecified and a seed might not repeat the same ring.
    const float u1 = m_kRandom.Unit();
    const float u2 = m_kRandom.Unit();
    const float u3 = m_kRandom.Unit();
    const float fAngle = (2.0f * u1 - 1.0f) * kPi;
    const float fRadius = (0.5f + 0.1f * u2) * m_fRingRadiusFactor;
    kParticle.m_kPosition = NiPoint3(fRadius * NiSin(fAngle), fRadius * NiCos(fAngle), 0.3f * u3);
}

bool PlayerParticleSystemUpdater::HasPosition() const
{
    return !(m_kPosition.x == FLT_MIN && m_kPosition.y == FLT_MIN && m_kPosition.z == FLT_MIN);
}

void PlayerParticleSystemUpdater::Update(NiSimpleParticleSystem& kSystem, float fTime, float fStep)
{
    NiAVObject* pkNode = kSystem.GetGeometry();
    if (HasPosition())
        pkNode->SetTranslate(m_kPosition);

    float fScale = 1.0f + 0.1f * NiSin(fTime);
    float fTurn = 5.0f * m_fTurnRateFactor;
    const NiSimpleParticleSpawner* pkSpawner = kSystem.m_spSpawner;
    if (pkSpawner && pkSpawner->GetMode() == 1)
    {
        const float m = pkSpawner->GetTimeInMode();
        const float M = pkSpawner->m_fModeDuration;
        // Settled first, so the division below runs just for 0 < m < M, where M can't be zero.
        if (m <= 0.0f)
        {
            fScale += 1.0f;
        }
        else if (m < M)
        {
            // With growth 10 and m at half of M this adds 1 + 9 * 0.5 = 5.5, a scale of about 6.5,
            // and the turn rate doubles; at M both meet the values of the last branch, about 11
            // and three times.
            fScale += 1.0f + (m_fGrowth - 1.0f) * m / M;
            fTurn *= 1.0f + 2.0f * m / M;
        }
        else
        {
            fScale += m_fGrowth;
            fTurn *= 3.0f;
        }
    }
    pkNode->SetScale(std::fabs(fScale));
    NiMatrix3 kTurn;
    // The angle is rate times step and is multiplied onto the present rotation, so the turn builds
    // up evenly at any frame rate.
    kTurn.MakeRotation(fTurn * fStep, 0.0f, 0.0f, 1.0f);
    pkNode->SetRotate(pkNode->GetRotate() * kTurn);
    pkNode->Update(0.0f);
}

NiPointer<PlayerParticles> PlayerParticles::create(int iCapacity, unsigned int uiSeed)
{
    NiPointer<PlayerParticles> spParticles = new PlayerParticles;
    spParticles->m_spSpawner = new PlayerParticleSpawner;
    spParticles->m_spSpawner->SetSeed(uiSeed);
    spParticles->m_spUpdater = new PlayerParticleSystemUpdater;
    // A negative capacity becomes an empty pool; converted directly it would wrap to a huge
    // unsigned count.
    const unsigned int uiPool = iCapacity < 0 ? 0u : static_cast<unsigned int>(iCapacity);
    spParticles->m_spSystem = new NiSimpleParticleSystem(new NiSimpleParticlePool(uiPool), iCapacity);
    spParticles->m_spSystem->m_spSpawner = spParticles->m_spSpawner;
    spParticles->m_spSystem->m_spSystemUpdater = spParticles->m_spUpdater;
    NiSimpleParticleGravity* pkStill = new NiSimpleParticleGravity;
    pkStill->m_kGravity = NiPoint3(0.0f, 0.0f, 0.0f);
    spParticles->m_spSystem->m_spParticleUpdater = pkStill;
    return spParticles;
}
