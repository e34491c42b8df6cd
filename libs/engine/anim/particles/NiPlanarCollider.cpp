/*
 * Collides particles with a rectangle lying in a plane. FindCollision tests a particle's straight
 * path over a time interval, shortens the interval when it finds a hit and passes it along the
 * collider chain, so that the earliest hit wins. It leaves the time and point of the hit in the
 * collider, and ModifyParticle then reads that time to choose between sliding and bouncing. The
 * state describes one hit at a time, so the response has to follow its own search before another
 * particle is tested.
 */
#include "libs/engine/anim/particles/NiPlanarCollider.h"

#include "libs/engine/anim/particles/NiParticleRecord.h"
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiPlanarCollider, NiParticleCollider);

namespace
{
// Serves as the half-thickness of the plane for resting particles, as the nudge step and as the
// normal speed below which a particle may slide.
const float kOnPlane = 0.001f;
// A crossing point is nudged back to the particle's side in steps of 0.001 along the normal;
// a normal far from unit length could need endless steps, so such a crossing counts as none.
const int kMaxNudges = 64;
} // namespace

NiPlanarCollider::NiPlanarCollider()
    : m_fHeight(1.0f)
    , m_fWidth(1.0f)
{
}

NiObject* NiPlanarCollider::CreateObject()
{
    return new NiPlanarCollider;
}

// Sets the rectangle only; m_kPlane, which supplies the normal and constant for the crossing test,
// is left as it is.
void NiPlanarCollider::SetArea(const NiPoint3& kPosition, const NiPoint3& kFirstAxis, float fWidth,
                               const NiPoint3& kSecondAxis, float fHeight)
{
    m_kPosition = kPosition;
    m_kFirstAxis = kFirstAxis;
    m_fWidth = fWidth;
    m_kSecondAxis = kSecondAxis;
    m_fHeight = fHeight;
}

NiObject* NiPlanarCollider::CopyForClone()
{
    NiPlanarCollider* pkCopy = new NiPlanarCollider;
    CopyMembers(pkCopy);
    pkCopy->m_fHeight = m_fHeight;
    pkCopy->m_fWidth = m_fWidth;
    pkCopy->m_kPlane = m_kPlane;
    pkCopy->m_kPosition = m_kPosition;
    pkCopy->m_kFirstAxis = m_kFirstAxis;
    pkCopy->m_kSecondAxis = m_kSecondAxis;
    return pkCopy;
}

NiParticleCollider* NiPlanarCollider::FindCollision(float fStart, float& fEnd, NiParticleRecord& kRecord)
{
    NiParticlesData* pkData = GetDataFor(kRecord);
    if (!pkData)
        return AskNext(fStart, fEnd, kRecord);
    const NiPoint3 P = pkData->GetVertices()[kRecord.m_usVertexIndex];
    const NiPoint3& V = kRecord.m_kVelocity;
    const NiPoint3& n = m_kPlane.GetNormal();
    const float fConstant = m_kPlane.GetConstant();

    // Signed distance from the plane when the normal has unit length; the sign tells which side
    // the particle is on.
    const float d = n.Dot(P) - fConstant;
    if (d < kOnPlane && d > -kOnPlane)
    {
        // Resting on the plane: a hit at once, whatever the rest of the chain holds.
        fEnd = fStart;
        m_fCollisionTime = fStart;
        m_kCollisionPoint = P;
        return this;
    }

    bool bHit = false;
    const float dt = fEnd - fStart;
    const float f = (V * dt).Dot(n);
    // The product is negative only if the path ends on the other side. That also rules out f being
    // zero, as d * d cannot be negative, so the division below is defined.
    if (d * (d + f) < 0.0f)
    {
        // With d = 2, dt = 1 and a normal speed of -4, f is -4 and tau is 0.5: the plane is
        // reached halfway through the interval.
        const float tau = -(d / f) * dt;
        NiPoint3 X = P + V * tau;
        int iNudges = 0;
        // Rounding can leave X slightly across the plane, so it is moved back until it is no
        // longer on the opposite side from the start.
        while (d * (n.Dot(X) - fConstant) < 0.0f && iNudges < kMaxNudges)
        {
            X = d < 0.0f ? X - n * kOnPlane : X + n * kOnPlane;
            ++iNudges;
        }
        if (iNudges < kMaxNudges)
        {
            // Splits the offset from the rectangle's position into its parts along both axes.
            // Squared lengths make the limits symmetric about that position; the parts are true
            // distances only for axes of unit length.
            const NiPoint3 e = X - m_kPosition;
            const NiPoint3 a = m_kFirstAxis * e.Dot(m_kFirstAxis);
            const NiPoint3 b = m_kSecondAxis * e.Dot(m_kSecondAxis);
            if (a.SqrLength() < 0.5f * m_fWidth * m_fWidth && b.SqrLength() < 0.5f * m_fHeight * m_fHeight)
            {
                bHit = true;
                fEnd = fStart + tau;
                m_fCollisionTime = fEnd;
                m_kCollisionPoint = X;
            }
        }
    }
    // The chain sees the shortened fEnd, so a hit it reports takes precedence over this one. This
    // collider's stored time and point then remain set but do not belong to the returned collider.
    if (NiParticleCollider* pkEarlier = AskNext(fStart, fEnd, kRecord))
        return pkEarlier;
    return bHit ? this : nullptr;
}

bool NiPlanarCollider::ModifyParticle(float fTime, NiParticleRecord& kRecord)
{
    const NiPoint3& n = m_kPlane.GetNormal();
    NiPoint3& V = kRecord.m_kVelocity;
    const float h = V.Dot(n);
    // A hit at fTime itself without outward speed loses its normal part and slides: normal (0,0,1)
    // turns (3,0,-4) into (3,0,0). Otherwise the normal part is reversed and the whole velocity
    // scaled, so a bounce of 0.5 gives (1.5,0,2). The exact comparison works for resting particles
    // because FindCollision stores fStart unchanged.
    if (m_fCollisionTime == fTime && h < kOnPlane)
        V = V - n * h;
    else
        V = (V - n * (2.0f * h)) * m_fBounce;
    // Respond receives the record with its new velocity, so the change must come first.
    return Respond(fTime, kRecord);
}

// --- Scene file ---

bool NiPlanarCollider::ReadFromStream(NiStream& kStream)
{
    if (!NiParticleCollider::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadFloat(m_fHeight);
    kIn.ReadFloat(m_fWidth);
    kIn.ReadFloats(&m_kPosition.x, 3);
    kIn.ReadFloats(&m_kFirstAxis.x, 3);
    kIn.ReadFloats(&m_kSecondAxis.x, 3);
    NiPoint3 kNormal;
    float fConstant = 0.0f;
    kIn.ReadFloats(&kNormal.x, 3);
    kIn.ReadFloat(fConstant);
    // The plane is built from both values together, once normal and constant have been read.
    m_kPlane = NiPlane(kNormal, fConstant);
    return !kIn.Failed();
}

void NiPlanarCollider::WriteToStream(NiStream& kStream)
{
    NiParticleCollider::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    // The order must match ReadFromStream, height before width, since the values carry no tags.
    kOut.WriteFloat(m_fHeight);
    kOut.WriteFloat(m_fWidth);
    kOut.WriteFloats(&m_kPosition.x, 3);
    kOut.WriteFloats(&m_kFirstAxis.x, 3);
    kOut.WriteFloats(&m_kSecondAxis.x, 3);
    kOut.WriteFloats(&m_kPlane.GetNormal().x, 3);
    kOut.WriteFloat(m_kPlane.GetConstant());
}

bool NiPlanarCollider::EqualTo(const NiObject* pkObject) const
{
    if (!NiParticleCollider::EqualTo(pkObject))
        return false;
    const NiPlanarCollider* pkOther = static_cast<const NiPlanarCollider*>(pkObject);
    // Compares the configured shape exactly, without tolerance; the time and point of the last hit
    // are not compared here.
    return m_fHeight == pkOther->m_fHeight && m_fWidth == pkOther->m_fWidth &&
           m_kPlane == pkOther->m_kPlane && m_kPosition == pkOther->m_kPosition &&
           m_kFirstAxis == pkOther->m_kFirstAxis && m_kSecondAxis == pkOther->m_kSecondAxis;
}

void NiPlanarCollider::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticleCollider::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
