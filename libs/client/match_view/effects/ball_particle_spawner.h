// The spawner of the ball's spark trail: sparks laid along the ball's path every 0.1 while it
// spawns (mode 0), nothing in the stopping modes. Each update walks from the last laid point
// toward the ball's current position, so the last spark lies at most one spacing beyond it.
// Switching the mode forgets both points: the first update after it lays nothing.
#pragma once

#include "libs/engine/anim/particles/NiSimpleParticleSystem.h"

#include <cfloat>

class BallParticleSpawner : public NiSimpleParticleSpawner
{
public:
    BallParticleSpawner();

    void SetMode(int iMode) override;
    void Spawn(NiSimpleParticleSystem& kSystem, float fTime, float fStep) override;

    // The ball's current position.
    void set_position(const NiPoint3& kPosition) { m_kCurrent = kPosition; }
    const NiPoint3& GetPrevious() const { return m_kPrevious; }

    static bool IsUnset(const NiPoint3& kPoint);

    static constexpr float kSpacing = 0.1f;

private:
    // Unset: every component the smallest normalised float.
    NiPoint3 m_kPrevious{FLT_MIN, FLT_MIN, FLT_MIN};
    NiPoint3 m_kCurrent{FLT_MIN, FLT_MIN, FLT_MIN};
};
