// NiSimpleParticleSpawner: decides how many particles a simple particle system starts per update
// and with which start values. The rate adapts to the particles' mean lifetime and to how full
// the system is, so that about the system's capacity stays alive; it refills an empty system at
// twice the steady rate. Mode 0 spawns, mode 1 is a timed phase that turns into mode 2 (no
// spawning) after the mode duration. Random values come from the spawner's own seeded source.
#pragma once

#include "libs/engine/anim/particles/NiParticleRandom.h"
#include "libs/engine/anim/particles/NiSimpleParticle.h"
#include "libs/engine/core/object/NiRefObject.h"

#include <vector>

class NiSimpleParticleSystem;

class NiSimpleParticleSpawner : public NiRefObject
{
public:
    struct ColorPair
    {
        NiColorA m_kStart;
        NiColorA m_kEnd;
    };

    NiSimpleParticleSpawner();

    virtual void SetMode(int iMode);
    virtual void Spawn(NiSimpleParticleSystem& kSystem, float fTime, float fStep);
    // Every start value of one new particle, counted into the mean lifetime.
    virtual void SpawnOne(NiSimpleParticle& kParticle, float fTime);
    virtual void InitTimes(NiSimpleParticle& kParticle, float fTime);
    virtual void InitPosition(NiSimpleParticle& kParticle, float fTime);
    virtual void InitVelocity(NiSimpleParticle& kParticle, float fTime);
    virtual void InitSize(NiSimpleParticle& kParticle, float fTime);
    virtual void InitColor(NiSimpleParticle& kParticle, float fTime);

    int GetMode() const { return m_iMode; }
    float GetTimeInMode() const { return m_fTimeInMode; }
    float GetSpawnedCount() const { return m_fSpawnedCount; }
    // Appends a start and end colour (the table holds at most 65535).
    void AddColor(const NiColorA& kStart, const NiColorA& kEnd);
    void ClearColors() { m_kColors.clear(); }
    void SetSeed(unsigned int uiSeed) { m_kRandom.SetSeed(uiSeed); }

    float m_fMinLifetime, m_fMaxLifetime;
    float m_fMinStartSize, m_fMaxStartSize;
    float m_fMinEndSize, m_fMaxEndSize;
    NiPoint3 m_kMinPosition, m_kMaxPosition;
    float m_fMinSpeed, m_fMaxSpeed;
    float m_fModeDuration;

protected:
    // min + rnd x (max - min).
    float Between(float fMin, float fMax) { return fMin + m_kRandom.Unit() * (fMax - fMin); }

    int m_iMode;
    float m_fTimeInMode;
    float m_fSpawnedCount;
    float m_fLifetimeSum;
    float m_fSpawnAccumulator;
    std::vector<ColorPair> m_kColors;
    NiParticleRandom m_kRandom;
};
