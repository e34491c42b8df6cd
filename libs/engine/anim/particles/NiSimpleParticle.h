// NiSimpleParticle: one particle of the code-driven simple particle system: plain data taken
// from a pool and reused without clearing.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/math/NiPoint3.h"

struct NiSimpleParticle
{
    float m_fBirthTime;
    float m_fDeathTime;
    float m_fStartSize;
    float m_fEndSize;
    NiColorA m_kStartColor;
    NiColorA m_kEndColor;
    NiPoint3 m_kVelocity; // units per second
    float m_fSize;
    NiColorA m_kColor;
    NiPoint3 m_kPosition; // in the geometry's model space

    // Moves the particle by one step and blends size and colour by its life fraction; false,
    // with nothing changed, once the time is past its death.
    bool Advance(float fTime, float fStep);
};
