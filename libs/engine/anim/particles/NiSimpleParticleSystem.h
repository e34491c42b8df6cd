// NiSimpleParticleSystem: a small particle system for effects made in code (the ball's trail,
// the players' effects). It keeps a list of live particles taken from a pool, a spawner, a
// per-particle updater (gravity by default) and a per-system hook, and copies the live
// particles every update into an NiAutoNormalParticles that the caller puts into its scene,
// drawn additively with vertex colours. It runs on the engine clock at most 60 times a second
// and simulates at most 0.1 s per update, so a slow frame slows the effect instead of making it
// jump.
#pragma once

#include "libs/engine/anim/particles/NiParticles.h"
#include "libs/engine/anim/particles/NiSimpleParticlePool.h"
#include "libs/engine/anim/particles/NiSimpleParticleSpawner.h"
#include "libs/engine/anim/particles/NiSimpleParticleUpdaters.h"
#include "libs/engine/core/object/NiPointer.h"

#include <vector>

class NiTexture;

class NiSimpleParticleSystem : public NiRefObject
{
public:
    // The geometry has iCapacity vertices (at most 65535).
    NiSimpleParticleSystem(NiSimpleParticlePool* pkPool, int iCapacity);
    ~NiSimpleParticleSystem() override;

    // One update at the engine clock's time.
    void Update();
    // One update at the given clock time in seconds (the clock's reading, passed in).
    void UpdateAt(float fNow);

    // A record from the pool appended to the live list; none when the system is full or the
    // pool is empty.
    NiSimpleParticle* AddParticle();
    // Draws the geometry with the texture (replacing any texturing property).
    void SetTexture(NiTexture* pkTexture);

    int GetCapacity() const { return m_iCapacity; }
    unsigned int GetLiveCount() const { return static_cast<unsigned int>(m_kLive.size()); }
    NiSimpleParticle* GetLive(unsigned int uiIndex) const { return m_kLive[uiIndex]; }
    float GetSystemTime() const { return m_fSystemTime; }
    NiAutoNormalParticles* GetGeometry() const { return m_spGeometry; }

    // Derived effects replace these.
    NiPointer<NiSimpleParticleSpawner> m_spSpawner;
    NiPointer<NiSimpleParticleGravity> m_spParticleUpdater;
    NiPointer<NiSimpleParticleSystemUpdater> m_spSystemUpdater;

    // The shortest and the longest step of one update, in seconds.
    static constexpr float kMinStep = 1.0f / 60.0f;
    static constexpr float kMaxStep = 0.1f;

private:
    float m_fLastUpdate; // negative: never updated
    float m_fSystemTime;
    int m_iCapacity;
    NiPointer<NiSimpleParticlePool> m_spPool;
    std::vector<NiSimpleParticle*> m_kLive;
    NiPointer<NiAutoNormalParticles> m_spGeometry;
};

typedef NiPointer<NiSimpleParticleSystem> NiSimpleParticleSystemPtr;
