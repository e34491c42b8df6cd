/*
 * Finds when a moving particle meets a sphere, from inside or outside, and reflects it there.
 * FindCollision stores the hit time and point in the collider itself and ModifyParticle takes its
 * normal from that point, so the response must come before another hit overwrites them. The search
 * uses the squared radius and the response the plain one, so the two must agree.
 */
#include "libs/engine/anim/particles/NiSphericalCollider.h"

#include "libs/engine/anim/particles/NiParticleRecord.h"
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cmath>

NiImplementTypeRecord(NiSphericalCollider, NiParticleCollider);

namespace
{
const float kOnSurface = 0.001f;
}

NiSphericalCollider::NiSphericalCollider()
    : m_fRadius(1.0f)
    , m_fRadiusSquared(1.0f)
{
}

NiObject* NiSphericalCollider::CreateObject()
{
    return new NiSphericalCollider;
}

NiObject* NiSphericalCollider::CopyForClone()
{
    NiSphericalCollider* pkCopy = new NiSphericalCollider;
    CopyMembers(pkCopy);
    pkCopy->m_fRadius = m_fRadius;
    pkCopy->m_fRadiusSquared = m_fRadiusSquared;
    pkCopy->m_kCenter = m_kCenter;
    return pkCopy;
}

NiParticleCollider* NiSphericalCollider::FindCollision(float fStart, float& fEnd, NiParticleRecord& kRecord)
{
    NiParticlesData* pkData = GetDataFor(kRecord);
    bool bHit = false;
    if (pkData)
    {
        const NiPoint3 P = pkData->GetVertices()[kRecord.m_usVertexIndex];
        const NiPoint3& V = kRecord.m_kVelocity;
        const NiPoint3 r = P - m_kCenter;
        const float f = r.SqrLength() - m_fRadiusSquared;
        // Within 0.001 of the squared radius a particle is neither inside nor outside, so one that
        // has just bounced off the surface is not hit again at once.
        const bool bInside = f < -kOnSurface;
        const bool bOutside = f > kOnSurface;
        const float e = -r.Dot(V);
        const float fSpeedSquared = V.SqrLength();
        // A particle at rest meets nothing (the closest approach would divide by zero).
        if ((bInside || (bOutside && e > 0.0f)) && fSpeedSquared > 0.0f)
        {
            // s is the time of closest approach to the centre, w the time between there and the
            // surface. For radius 1 at the origin, P = (-3, 0, 0) and V = (2, 0, 0), s is 1.5 and
            // w is 0.5, so the particle enters at s - w = 1. From inside it leaves at s + w.
            const float g = 1.0f / fSpeedSquared;
            const float s = e * g;
            const NiPoint3 Q = P + V * s;
            const float c2 = (Q - m_kCenter).SqrLength();
            if (bInside || c2 < m_fRadiusSquared)
            {
                // Rounding can push the gap slightly below zero, and the root of a negative number
                // would be NaN.
                const float fGap = m_fRadiusSquared - c2;
                const float w = std::sqrt((fGap > 0.0f ? fGap : 0.0f) * g);
                const float tau = bInside ? s + w : s - w;
                if (tau < fEnd - fStart)
                {
                    bHit = true;
                    fEnd = fStart + tau;
                    m_fCollisionTime = fEnd;
                    m_kCollisionPoint = P + V * tau;
                }
            }
        }
    }
    // fEnd already stands at this hit, so the next colliders search a shorter span and their
    // answer takes precedence.
    if (NiParticleCollider* pkEarlier = AskNext(fStart, fEnd, kRecord))
        return pkEarlier;
    return bHit ? this : nullptr;
}

bool NiSphericalCollider::ModifyParticle(float fTime, NiParticleRecord& kRecord)
{
    if (m_fRadius != 0.0f)
    {
        // The hit point lies one radius from the centre, so this division gives a unit normal. The
        // reflection is the same for n and -n and so serves both sides: n = (-1, 0, 0), V = (2, 0,
        // 0) and bounce 0.5 give (-1, 0, 0).
        const NiPoint3 n = (m_kCollisionPoint - m_kCenter) / m_fRadius;
        NiPoint3& V = kRecord.m_kVelocity;
        V = (V - n * (2.0f * V.Dot(n))) * m_fBounce;
    }
    return Respond(fTime, kRecord);
}

// --- Scene file ---

bool NiSphericalCollider::ReadFromStream(NiStream& kStream)
{
    if (!NiParticleCollider::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadFloat(m_fRadius);
    kIn.ReadFloats(&m_kCenter.x, 3);
    // The file holds only the plain radius, so the square is rebuilt here.
    m_fRadiusSquared = m_fRadius * m_fRadius;
    return !kIn.Failed();
}

void NiSphericalCollider::WriteToStream(NiStream& kStream)
{
    NiParticleCollider::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteFloat(m_fRadius);
    kOut.WriteFloats(&m_kCenter.x, 3);
}

bool NiSphericalCollider::EqualTo(const NiObject* pkObject) const
{
    if (!NiParticleCollider::EqualTo(pkObject))
        return false;
    const NiSphericalCollider* pkOther = static_cast<const NiSphericalCollider*>(pkObject);
    return m_fRadius == pkOther->m_fRadius && m_fRadiusSquared == pkOther->m_fRadiusSquared;
}

void NiSphericalCollider::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticleCollider::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
