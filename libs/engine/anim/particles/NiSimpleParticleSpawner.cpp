/*
 * Turns elapsed time into new particles. Spawn adds each step to an accumulator and starts one
 * particle per interval it can pay for, until time, capacity or the pool runs out. SpawnOne fills
 * the record through the Init methods and adds its lifetime to a running sum, which feeds back
 * into the interval before the next birth. The Init methods draw from one generator, so their
 * order decides which random value goes where.
 */
#include "libs/engine/anim/particles/NiSimpleParticleSpawner.h"

#include "libs/engine/anim/particles/NiSimpleParticleSystem.h"

namespace
{
const unsigned int kMaxColors = 65535;
}

NiSimpleParticleSpawner::NiSimpleParticleSpawner()
    : m_fMinLifetime(1.0f)
    , m_fMaxLifetime(2.0f)
    , m_fMinStartSize(0.1f)
    , m_fMaxStartSize(0.2f)
    , m_fMinEndSize(1.0f)
    , m_fMaxEndSize(1.5f)
    , m_kMinPosition(-1.0f, -1.0f, -1.0f)
    , m_kMaxPosition(1.0f, 1.0f, 1.0f)
    , m_fMinSpeed(4.0f)
    , m_fMaxSpeed(8.0f)
    , m_fModeDuration(2.0f)
    , m_iMode(0)
    , m_fTimeInMode(0.0f)
    , m_fSpawnedCount(0.0f)
    , m_fLifetimeSum(0.0f)
    , m_fSpawnAccumulator(0.0f)
{
    AddColor(NiColorA(1.0f, 1.0f, 1.0f, 1.0f), NiColorA(1.0f, 1.0f, 1.0f, 0.0f));
}

void NiSimpleParticleSpawner::AddColor(const NiColorA& kStart, const NiColorA& kEnd)
{
    if (m_kColors.size() < kMaxColors)
        m_kColors.push_back({kStart, kEnd});
}

void NiSimpleParticleSpawner::SetMode(int iMode)
{
    m_iMode = iMode;
    m_fTimeInMode = 0.0f;
}

void NiSimpleParticleSpawner::Spawn(NiSimpleParticleSystem& kSystem, float fTime, float fStep)
{
    m_fTimeInMode += fStep;
    // Mode 2 set here falls into the return below at once, so only mode 0 gathers spawn time.
    if (m_iMode == 1 && m_fTimeInMode >= m_fModeDuration)
        SetMode(2);
    if (m_iMode != 0)
        return;
    m_fSpawnAccumulator += fStep;
    for (;;)
    {
        // Before the first spawn there is no mean yet; 0.1 s stands in and avoids dividing by
        // zero.
        const float fMeanLife = m_fSpawnedCount == 0.0f ? 0.1f : m_fLifetimeSum / m_fSpawnedCount;
        const int iCapacity = kSystem.GetCapacity();
        const int iLive = static_cast<int>(kSystem.GetLiveCount());
        const int iThreeQuarters = (3 * iCapacity) / 4;
        float fFill;
        // The factor falls from 2 to 1 as the system nears three quarters of its capacity: with
        // capacity 100 and 30 live it is 2 - 30/75 = 1.6. Testing for zero live first also keeps a
        // capacity of 1, where three quarters rounds down to 0, away from the division.
        if (iLive == 0)
            fFill = 2.0f;
        else if (iLive >= iThreeQuarters)
            fFill = 1.0f;
        else
            fFill = 2.0f - static_cast<float>(iLive) / static_cast<float>(iThreeQuarters);
        // With a mean life of 1.5 s, capacity 100 and factor 1 this gives about 66.7 births per
        // second, one every 0.015 s.
        const float fRate = fFill / fMeanLife * static_cast<float>(iCapacity);
        const float fInterval = fRate > 0.001f ? 1.0f / fRate : 1000000.0f;
        if (m_fSpawnAccumulator <= fInterval || iLive >= iCapacity)
            break;
        NiSimpleParticle* pkParticle = kSystem.AddParticle();
        if (!pkParticle)
            break;
        SpawnOne(*pkParticle, fTime);
        m_fSpawnAccumulator -= fInterval;
    }
}

void NiSimpleParticleSpawner::SpawnOne(NiSimpleParticle& kParticle, float fTime)
{
    InitTimes(kParticle, fTime);
    InitPosition(kParticle, fTime);
    InitSize(kParticle, fTime);
    InitColor(kParticle, fTime);
    InitVelocity(kParticle, fTime);
    // The system spawns after its particle updater has run, so a new particle is copied to the
    // geometry before its first Advance and needs a current size and colour now.
    kParticle.m_fSize = kParticle.m_fStartSize;
    kParticle.m_kColor = kParticle.m_kStartColor;
    m_fLifetimeSum += kParticle.m_fDeathTime - kParticle.m_fBirthTime;
    m_fSpawnedCount += 1.0f;
}

void NiSimpleParticleSpawner::InitTimes(NiSimpleParticle& kParticle, float fTime)
{
    kParticle.m_fBirthTime = fTime;
    kParticle.m_fDeathTime = kParticle.m_fBirthTime + Between(m_fMinLifetime, m_fMaxLifetime);
}

void NiSimpleParticleSpawner::InitPosition(NiSimpleParticle& kParticle, float)
{
    kParticle.m_kPosition.x = Between(m_kMinPosition.x, m_kMaxPosition.x);
    kParticle.m_kPosition.y = Between(m_kMinPosition.y, m_kMaxPosition.y);
    kParticle.m_kPosition.z = Between(m_kMinPosition.z, m_kMaxPosition.z);
}

void NiSimpleParticleSpawner::InitSize(NiSimpleParticle& kParticle, float)
{
    kParticle.m_fStartSize = Between(m_fMinStartSize, m_fMaxStartSize);
    kParticle.m_fEndSize = Between(m_fMinEndSize, m_fMaxEndSize);
}

void NiSimpleParticleSpawner::InitColor(NiSimpleParticle& kParticle, float)
{
    // With an empty table the record keeps whatever colours it already holds.
    if (m_kColors.empty())
        return;
    const int iValue = m_kRandom.NextInt();
    const ColorPair& kPair =
        m_kColors[static_cast<unsigned int>(iValue < 0 ? -iValue : iValue) % m_kColors.size()];
    kParticle.m_kStartColor = kPair.m_kStart;
    kParticle.m_kEndColor = kPair.m_kEnd;
}

void NiSimpleParticleSpawner::InitVelocity(NiSimpleParticle& kParticle, float)
{
    kParticle.m_kVelocity = NiPoint3(0.0f, 0.0f, Between(m_fMinSpeed, m_fMaxSpeed));
}
