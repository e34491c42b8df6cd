/*
 * Lays a trail of sparks along the ball's path at even spacing, whatever the frame rate. The owner
 * sets the ball's position before each Spawn, which walks from the last laid point to it and
 * leaves off where the next call resumes. SetMode clears both points, so the trail restarts from
 * wherever the ball is next.
 */
#include "libs/client/match_view/effects/ball_particle_spawner.h"

#include <cmath>

namespace
{
const NiPoint3 kUnset(FLT_MIN, FLT_MIN, FLT_MIN);
// A jump longer than this (a ball placed anew, or a broken position) lays no trail: walking
// it would cost a loop step per 0.1.
const float kLongestWalk = 1000.0f;
} // namespace

BallParticleSpawner::BallParticleSpawner()
{
    m_fMinLifetime = 0.5f;
    m_fMaxLifetime = 1.0f;
    m_fMinStartSize = 0.1f;
    m_fMaxStartSize = 0.2f;
    m_fMinEndSize = 0.2f;
    m_fMaxEndSize = 0.4f;
    m_fMinSpeed = 1.5f;
    m_fMaxSpeed = 3.0f;
}

bool BallParticleSpawner::IsUnset(const NiPoint3& kPoint)
{
    return kPoint.x == FLT_MIN && kPoint.y == FLT_MIN && kPoint.z == FLT_MIN;
}

void BallParticleSpawner::SetMode(int iMode)
{
    m_iMode = iMode;
    m_fTimeInMode = 0.0f;
    m_kPrevious = kUnset;
    m_kCurrent = kUnset;
}

void BallParticleSpawner::Spawn(NiSimpleParticleSystem& kSystem, float fTime, float fStep)
{
    m_fTimeInMode += fStep;
    if (IsUnset(m_kPrevious) || IsUnset(m_kCurrent))
    {
        m_kPrevious = m_kCurrent;
        return;
    }
    if (m_iMode != 0)
        return;
    const NiPoint3 kPath = m_kCurrent - m_kPrevious;
    const float fDistance = kPath.Length();
    // The negated comparison also turns back a NaN distance, which would otherwise spoil the
    // direction.
    if (!(fDistance > 0.0f))
        return;
    if (!(fDistance <= kLongestWalk))
    {
        m_kPrevious = m_kCurrent;
        return;
    }
    const NiPoint3 kDirection = kPath * (1.0f / fDistance);
    NiPoint3 kPoint = m_kPrevious;
    bool bRoom = true;
    // A path of 0.25 gives steps at 0.1, 0.2 and 0.3; the last overshoots by 0.05 and becomes the
    // next start.
    for (int iStep = 1; static_cast<float>(iStep - 1) * kSpacing < fDistance; ++iStep)
    {
        kPoint = m_kPrevious + kDirection * (kSpacing * static_cast<float>(iStep));
        NiSimpleParticle* pkParticle = bRoom ? kSystem.AddParticle() : nullptr;
        if (!pkParticle)
        {
            // The walk goes on without sparks once the system is full, so the start point still
            // advances and the gap isn't filled later.
            bRoom = false;
            continue;
        }
        SpawnOne(*pkParticle, fTime);
        // Written after SpawnOne, so the path point stands whatever position that set.
        pkParticle->m_kPosition = kPoint;
    }
    m_kPrevious = kPoint;
}
