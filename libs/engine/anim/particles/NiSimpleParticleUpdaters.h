// The updaters of the simple particle system: NiSimpleParticleGravity moves every live particle
// under a constant acceleration (the default particle updater); NiSimpleParticleSystemUpdater
// is the per-system hook, called once per update, that derived effects fill in.
#pragma once

#include "libs/engine/anim/particles/NiSimpleParticle.h"
#include "libs/engine/core/object/NiRefObject.h"

class NiSimpleParticleSystem;

class NiSimpleParticleGravity : public NiRefObject
{
public:
    NiSimpleParticleGravity()
        : m_kGravity(0.0f, 0.0f, -9.8f)
    {
    }

    // The force, then the particle's own step.
    virtual void Update(NiSimpleParticle& kParticle, float fTime, float fStep);
    // velocity += step x gravity.
    virtual void ApplyForce(NiSimpleParticle& kParticle, float fTime, float fStep);

    NiPoint3 m_kGravity;
};

class NiSimpleParticleSystemUpdater : public NiRefObject
{
public:
    virtual void Update(NiSimpleParticleSystem&, float, float) {}
};
