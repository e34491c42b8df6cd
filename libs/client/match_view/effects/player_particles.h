// The bonus particle ring of a footballer: small sparks spawned on a circle around the feet,
// rising, turning and pulsing while a bonus lasts; told to stop, the ring grows to about
// eleven times its size and turns three times faster over its spawner's mode time, then ends.
// The spawner's random source is seeded by the owner, so a ring looks the same in every run.
#pragma once

#include "libs/engine/anim/particles/NiSimpleParticleSystem.h"

#include <cfloat>

class PlayerParticleSpawner : public NiSimpleParticleSpawner
{
public:
    PlayerParticleSpawner();

    // On the ring of radius (0.5 .. 0.6) x the radius factor, up to 0.3 above the ground.
    void InitPosition(NiSimpleParticle& kParticle, float fTime) override;

    float m_fRingRadiusFactor;
};

class PlayerParticleSystemUpdater : public NiSimpleParticleSystemUpdater
{
public:
    // Moves the system's geometry there at each update from now on.
    void set_position(const NiPoint3& kPosition) { m_kPosition = kPosition; }
    bool HasPosition() const;
    // Places, pulses and turns the system's geometry (its scale, turn rate and growth while
    // the spawner stops).
    void Update(NiSimpleParticleSystem& kSystem, float fTime, float fStep) override;

    // Unset: every component the smallest normalised float.
    NiPoint3 m_kPosition{FLT_MIN, FLT_MIN, FLT_MIN};
    float m_fGrowth = 10.0f;
    float m_fTurnRateFactor = 1.0f;
};

class PlayerParticles : public NiRefObject
{
public:
    // A ring of n particles (pool and system of n; the footballer asks 200) whose sparks do
    // not fall, its spawner seeded with the owner's seed.
    static NiPointer<PlayerParticles> create(int iCapacity, unsigned int uiSeed);

    PlayerParticleSpawner* GetSpawner() const { return m_spSpawner; }
    PlayerParticleSystemUpdater* GetUpdater() const { return m_spUpdater; }
    NiSimpleParticleSystem* GetSystem() const { return m_spSystem; }

private:
    NiPointer<PlayerParticleSpawner> m_spSpawner;
    NiPointer<PlayerParticleSystemUpdater> m_spUpdater;
    NiPointer<NiSimpleParticleSystem> m_spSystem;
};
