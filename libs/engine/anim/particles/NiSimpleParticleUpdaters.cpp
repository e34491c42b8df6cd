/*
 * Changes the velocity first and then lets the particle take its step, so the move already uses
 * the new velocity.
 */
#include "libs/engine/anim/particles/NiSimpleParticleUpdaters.h"

void NiSimpleParticleGravity::Update(NiSimpleParticle& kParticle, float fTime, float fStep)
{
    ApplyForce(kParticle, fTime, fStep);
    kParticle.Advance(fTime, fStep);
}

void NiSimpleParticleGravity::ApplyForce(NiSimpleParticle& kParticle, float, float fStep)
{
    kParticle.m_kVelocity += m_kGravity * fStep;
}
