/*
 * Builds, merges and moves bounding spheres, and tests them against planes and each other. The
 * moving tests treat A as standing still and give B the relative velocity, which reduces the
 * problem to a quadratic in time. MovingPair computes its terms once for both tests. They work on
 * squared distances, and count touching as meeting.
 */
#include "libs/engine/core/math/NiBound.h"

#include "libs/engine/core/math/NiPlane.h"
#include "libs/engine/core/math/NiTransform.h"

#include <cmath>

namespace
{
// The terms of the moving-sphere tests: relative velocity and centre offset of B seen from A.
struct MovingPair
{
    // At time t the squared centre distance is dd + 2bt + att, and the spheres meet when it falls
    // to rr, the squared sum of the radii. A negative b means the centres are closing in.
    NiPoint3 kDeltaV, kDeltaC;
    float a, dd, R, rr, b;

    MovingPair(const NiBound& kA, const NiPoint3& kVelA, const NiBound& kB, const NiPoint3& kVelB)
        : kDeltaV(kVelB - kVelA)
        , kDeltaC(kB.GetCenter() - kA.GetCenter())
    {
        a = kDeltaV.SqrLength();
        dd = kDeltaC.SqrLength();
        R = kA.GetRadius() + kB.GetRadius();
        rr = R * R;
        b = kDeltaV.Dot(kDeltaC);
    }

    bool Approaching() const { return a > 0.0f && b <= 0.0f; }
    // The spheres are apart at the end of the step.
    bool ApartAtEnd(float fTime) const { return rr < dd + fTime * (a * fTime + 2.0f * b); }
};
} // namespace

void NiBound::ComputeFromPoints(int iCount, const NiPoint3* pkPoints)
{
    if (iCount <= 0 || !pkPoints)
    {
        *this = NiBound();
        return;
    }
    NiPoint3 kMin = pkPoints[0];
    NiPoint3 kMax = pkPoints[0];
    for (int i = 1; i < iCount; ++i)
    {
        const NiPoint3& p = pkPoints[i];
        kMin = NiPoint3(std::fmin(kMin.x, p.x), std::fmin(kMin.y, p.y), std::fmin(kMin.z, p.z));
        kMax = NiPoint3(std::fmax(kMax.x, p.x), std::fmax(kMax.y, p.y), std::fmax(kMax.z, p.z));
    }
    m_kCenter = NiPoint3((kMin.x + kMax.x) * 0.5f, (kMin.y + kMax.y) * 0.5f, (kMin.z + kMax.z) * 0.5f);
    // The radius needs a second pass because the centre is known only after all points are seen.
    // For (0,0,0), (4,0,0) and (0,2,0) the centre is (2,1,0) and the radius the square root of 5.
    float fMaxSqr = 0.0f;
    for (int i = 0; i < iCount; ++i)
    {
        float fSqr = (pkPoints[i] - m_kCenter).SqrLength();
        if (fSqr > fMaxSqr)
            fMaxSqr = fSqr;
    }
    m_fRadius = std::sqrt(fMaxSqr);
}

void NiBound::Merge(const NiBound& kOther)
{
    float d = kOther.m_fRadius - m_fRadius;
    NiPoint3 kDiff = m_kCenter - kOther.m_kCenter;
    float fDistSqr = kDiff.SqrLength();
    // One sphere holds the other when the radii differ by at least the centre distance; comparing
    // squares avoids the root.
    if (d * d >= fDistSqr)
    {
        if (d >= 0.0f)
            *this = kOther; // the other encloses this one
        return;             // else this one encloses the other
    }
    float fDist = std::sqrt(fDistSqr);
    // Radius 1 at x = 0 merged with radius 2 at x = 5 gives d = 1, centre 5 - 5 x 4/10 = 3 and
    // radius (5 + 1 + 2) / 2 = 4, spanning -1 to 7. For nearly equal centres the centre stays put,
    // which avoids dividing by a tiny distance.
    if (fDist > 1e-06f)
        m_kCenter = kOther.m_kCenter + kDiff * ((fDist - d) / (2.0f * fDist));
    m_fRadius = (fDist + m_fRadius + kOther.m_fRadius) * 0.5f;
}

void NiBound::MergeArray(const NiBound* pkBounds, unsigned int uiCount)
{
    if (uiCount == 0 || !pkBounds)
    {
        *this = NiBound();
        return;
    }
    *this = pkBounds[0];
    for (unsigned int i = 1; i < uiCount; ++i)
        Merge(pkBounds[i]);
}

void NiBound::Transform(const NiBound& kBound, const NiTransform& kTransform)
{
    // The radius is read after the centre is written, yet kBound may be this same object, since
    // the centre does not affect it.
    m_kCenter = kTransform.m_Rotate * kBound.m_kCenter * kTransform.m_fScale + kTransform.m_Translate;
    m_fRadius = kBound.m_fRadius * kTransform.m_fScale;
}

int NiBound::WhichSide(const NiPlane& kPlane) const
{
    float fDistance = kPlane.Distance(m_kCenter);
    // A sphere that just touches the plane counts as lying on its side; with radius 0 and distance
    // 0 the negative side wins.
    if (fDistance <= -m_fRadius)
        return NEGATIVE_SIDE;
    if (fDistance >= m_fRadius)
        return POSITIVE_SIDE;
    return NO_SIDE;
}

bool NiBound::TestIntersect(float fTime, const NiBound& kA, const NiPoint3& kVelA, const NiBound& kB,
                            const NiPoint3& kVelB)
{
    const MovingPair m(kA, kVelA, kB, kVelB);
    if (m.Approaching())
    {
        if (m.b >= -m.a * fTime) // closest approach within the step
            return m.a * m.rr >= m.a * m.dd - m.b * m.b;
        return !m.ApartAtEnd(fTime);
    }
    return m.rr >= m.dd;
}

bool NiBound::FindIntersect(float fTime, const NiBound& kA, const NiPoint3& kVelA, const NiBound& kB,
                            const NiPoint3& kVelB, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                            NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    const MovingPair m(kA, kVelA, kB, kVelB);
    const NiPoint3& kDeltaV = m.kDeltaV;
    const NiPoint3& kDeltaC = m.kDeltaC;
    const float a = m.a, b = m.b, dd = m.dd, rr = m.rr, R = m.R;
    NiPoint3 kNormal;

    bool bTouching;
    if (m.Approaching())
    {
        if (b < -a * fTime && m.ApartAtEnd(fTime))
            return false;
        // A negative discriminant means the paths pass each other without contact.
        float fDisc = b * b - a * (dd - rr);
        if (fDisc < 0.0f)
            return false;
        bTouching = dd - rr <= 0.0f;
        if (!bTouching)
        {
            // The smaller root is the first contact. With both radii 1, A at rest at 0 and B at x
            // = 10 moving at -4: a = 16, b = -40, the discriminant is 64 and t = 32/16 = 2. The
            // clamps absorb rounding.
            float t = -(b + std::sqrt(fDisc)) / a;
            if (t < 0.0f)
                t = 0.0f;
            else if (t > fTime)
                t = fTime;
            NiPoint3 e = kDeltaV * t + kDeltaC;
            // Two point spheres meet where their centres meet.
            float fRatio = R > 0.0f ? kA.m_fRadius / R : 0.0f;
            fIntrTime = t;
            kIntrPt = kA.m_kCenter + kVelA * t + e * fRatio;
            kNormal = e;
            kNormal.Normalize();
        }
    }
    else
    {
        if (rr < dd)
            return false;
        bTouching = true;
    }

    if (bTouching)
    {
        // Spheres that already overlap report time 0 and the midpoint between the centres, which
        // need not lie on either surface.
        fIntrTime = 0.0f;
        kIntrPt = (kA.m_kCenter + kB.m_kCenter) * 0.5f;
        kNormal = kDeltaC;
        kNormal.Normalize();
    }
    if (bCalcNormals)
    {
        kNormal0 = kNormal;
        kNormal1 = -kNormal;
    }
    return true;
}
