/*
 * Fits oriented boxes to points, places them in the world and tests them against moving boxes and
 * rays. Fit computes the model-space box, and Transform derives the world centre, axes and extents
 * from it, which the queries read. The two moving queries share BoxAxes, which projects both boxes
 * and their centre distance on fifteen candidate separating axes. They take step length and
 * velocity from m_pkTree, so that pointer has to be set first; Fit does not need it.
 */
#include "libs/engine/core/collision/OBBNode.h"
#include "libs/engine/core/collision/OBBTree.h"

#include <cmath>

namespace
{

const float kMaxFloat = 3.4028235e38f;

// Zero gives 0 and not a side, so a contact point stays in the middle of a feature that lies
// square to the axis.
float Sign(float f)
{
    return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f);
}

// One of the fifteen axes of two boxes: its radius and its distances at the start and end of
// the step. Axes 0-2 are A's, 3-5 B's, 6-14 the cross products Ai x Bj (i major).
struct BoxAxes
{
    float c[3][3];
    float ac[3][3];
    float afDA[3], afDB[3];   // D . Ai, D . Bj at the start
    float afDA2[3], afDB2[3]; // the same at the end of the step

    BoxAxes(const OBBBox& kA, const OBBBox& kB, const NiPoint3& kD, const NiPoint3& kD2)
    {
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                // The cosines between the two boxes' axes. With them, all fifteen axes can be
                // evaluated without forming a cross product.
                c[i][j] = kA.m_akAxis[i].Dot(kB.m_akAxis[j]);
                ac[i][j] = std::fabs(c[i][j]);
            }
            afDA[i] = kD.Dot(kA.m_akAxis[i]);
            afDB[i] = kD.Dot(kB.m_akAxis[i]);
            afDA2[i] = kD2.Dot(kA.m_akAxis[i]);
            afDB2[i] = kD2.Dot(kB.m_akAxis[i]);
        }
    }

    void Axis(int iAxis, const float* a, const float* b, float& r, float& d, float& d2) const
    {
        if (iAxis < 3)
        {
            const int k = iAxis;
            // A radius is the sum of both half sizes projected on the axis. Two aligned boxes with
            // half size 1 give 1 + 1 = 2, so centres 3 apart are separated.
            r = a[k] + b[0] * ac[k][0] + b[1] * ac[k][1] + b[2] * ac[k][2];
            d = afDA[k];
            d2 = afDA2[k];
            return;
        }
        if (iAxis < 6)
        {
            const int k = iAxis - 3;
            r = b[k] + a[0] * ac[0][k] + a[1] * ac[1][k] + a[2] * ac[2][k];
            d = afDB[k];
            d2 = afDB2[k];
            return;
        }
        // Axis 10, for example, gives i = 1 and j = 1.
        const int i = (iAxis - 6) / 3, j = (iAxis - 6) % 3;
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        // The cross product is not normalised, but r, d and d2 carry the same factor, so
        // comparisons and ratios hold. For parallel edges all three go to zero, and the axis
        // separates nothing.
        r = a[i1] * ac[i2][j] + a[i2] * ac[i1][j] + b[j1] * ac[i][j2] + b[j2] * ac[i][j1];
        d = afDA[i2] * c[i1][j] - afDA[i1] * c[i2][j];
        d2 = afDA2[i2] * c[i1][j] - afDA2[i1] * c[i2][j];
    }
};

} // namespace

void OBBBox::Transform(const NiTransform& kWorld)
{
    m_kCenter = kWorld.m_Rotate * m_kModelCenter * kWorld.m_fScale + kWorld.m_Translate;
    for (int k = 0; k < 3; ++k)
    {
        // Axes are rotated but not scaled, which keeps them at unit length; the scale goes into
        // the extents.
        m_akAxis[k] = kWorld.m_Rotate * m_akModelAxis[k];
        m_afExtent[k] = kWorld.m_fScale * m_afModelExtent[k];
    }
}

void OBBBox::Fit(const NiPoint3& kMean, const NiPoint3 akAxis[3], const NiPoint3* const* ppkPoints,
                 unsigned int uiCount)
{
    // Starting from 0 puts the mean itself inside the box, and without points the box shrinks to
    // the mean.
    float afMin[3] = {0, 0, 0}, afMax[3] = {0, 0, 0};
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        const NiPoint3 kRel = *ppkPoints[i] - kMean;
        for (int k = 0; k < 3; ++k)
        {
            const float f = kRel.Dot(akAxis[k]);
            if (f < afMin[k])
                afMin[k] = f;
            if (f > afMax[k])
                afMax[k] = f;
        }
    }
    m_kModelCenter = kMean;
    for (int k = 0; k < 3; ++k)
    {
        m_akModelAxis[k] = akAxis[k];
        // Projections from -1 to 3 give a half size of 2 and move the centre by 1 along the axis.
        m_afModelExtent[k] = (afMax[k] - afMin[k]) * 0.5f;
        m_kModelCenter += akAxis[k] * ((afMax[k] + afMin[k]) * 0.5f);
    }
    // Fills the world fields with a default transform until the owner places the box.
    Transform(NiTransform());
}

bool OBBBox::TestMoving(const OBBBox& kOther) const
{
    const float fTime = m_pkTree->GetTime();
    const NiPoint3 kD = kOther.m_kCenter - m_kCenter;
    // With the relative velocity, A can be treated as standing still.
    const NiPoint3 kV = kOther.m_pkTree->GetVelocity() - m_pkTree->GetVelocity();
    const BoxAxes kAxes(*this, kOther, kD, kD + kV * fTime);
    for (int iAxis = 0; iAxis < 15; ++iAxis)
    {
        float r, d, d2;
        kAxes.Axis(iAxis, m_afExtent, kOther.m_afExtent, r, d, d2);
        // The distance changes linearly, so being beyond r on the same side at both ends means
        // being apart for the whole step. With r = 2, the distances 5 and 3 separate; 5 and -5 do
        // not, because B passes through.
        if ((d > r && d2 > r) || (d < -r && d2 < -r))
            return false;
    }
    return true;
}

bool OBBBox::FindMovingContact(const OBBBox& kOther, float& fTime, NiPoint3& kPoint) const
{
    const float fStep = m_pkTree->GetTime();
    const NiPoint3 kD = kOther.m_kCenter - m_kCenter;
    const NiPoint3& kVelA = m_pkTree->GetVelocity();
    const NiPoint3& kVelB = kOther.m_pkTree->GetVelocity();
    const NiPoint3 kV = kVelB - kVelA;
    const BoxAxes kAxes(*this, kOther, kD, kD + kV * fStep);

    float fBest = 0.0f;
    int iBest = -1;
    float fSide = 0.0f;
    for (int iAxis = 0; iAxis < 15; ++iAxis)
    {
        float r, d, d2;
        kAxes.Axis(iAxis, m_afExtent, kOther.m_afExtent, r, d, d2);
        float fEntry, fAxisSide;
        if (d > r)
        {
            if (d2 > r)
                return false;
            // The moment the distance reaches r. For r = 2, d = 5, d2 = 1 and a step of 1 it is -3
            // / -4 = 0.75. The divisor cannot be zero, since d is above r and d2 is not.
            fEntry = (r - d) * fStep / (d2 - d);
            fAxisSide = 1.0f;
        }
        else if (d < -r)
        {
            if (d2 < -r)
                return false;
            fEntry = (-r - d) * fStep / (d2 - d);
            fAxisSide = -1.0f;
        }
        else
        {
            continue;
        }
        // Boxes meet once the last axis has closed, so the latest entry gives the time, and its
        // axis tells which features touch.
        if (fEntry > fBest)
        {
            fBest = fEntry;
            iBest = iAxis;
            fSide = fAxisSide;
        }
    }

    fTime = fBest;
    const float t = fBest;
    const float* a = m_afExtent;
    const float* b = kOther.m_afExtent;
    if (iBest < 0)
    {
        // Overlapping at the start: the middle of the two centres stands for the contact.
        kPoint = (m_kCenter + kOther.m_kCenter) * 0.5f;
        return true;
    }
    if (iBest < 3)
    {
        // B's feature nearest to A's face.
        const int k = iBest;
        kPoint = kOther.m_kCenter + kVelB * t;
        // Picks B's corner that points back towards A, at the time of contact.
        for (int j = 0; j < 3; ++j)
            kPoint += kOther.m_akAxis[j] * (-fSide * Sign(kAxes.c[k][j]) * b[j]);
        return true;
    }
    if (iBest < 6)
    {
        const int k = iBest - 3;
        kPoint = m_kCenter + kVelA * t;
        // The same with the roles exchanged: A's corner that points towards B.
        for (int i = 0; i < 3; ++i)
            kPoint += m_akAxis[i] * (fSide * Sign(kAxes.c[i][k]) * a[i]);
        return true;
    }
    const int i = (iBest - 6) / 3, j = (iBest - 6) % 3;
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
    const float(*c)[3] = kAxes.c;
    // An edge meets an edge. These offsets select the edge of each box that faces the other; s
    // then becomes the place along A's edge nearest to B's edge.
    const float y1 = -fSide * Sign(c[i2][j]) * a[i1];
    const float y2 = fSide * Sign(c[i1][j]) * a[i2];
    const float x1 = -fSide * Sign(c[i][j2]) * b[j1];
    const float x2 = fSide * Sign(c[i][j1]) * b[j2];
    const NiPoint3 kD2 = kD + kV * t;
    const float fDen = 1.0f - c[i][j] * c[i][j];
    float s = 0.0f;
    // fDen is the squared sine of the angle between the edges. For nearly parallel edges s stays
    // 0, the middle of A's edge.
    if (std::fabs(fDen) > 1e-6f)
    {
        s = (m_akAxis[i].Dot(kD2) + x1 * c[i][j1] + x2 * c[i][j2] +
             c[i][j] * (y1 * c[i1][j] + y2 * c[i2][j] - kOther.m_akAxis[j].Dot(kD2))) /
            fDen;
    }
    kPoint = m_kCenter + kVelA * t + m_akAxis[i] * s + m_akAxis[i1] * y1 + m_akAxis[i2] * y2;
    return true;
}

void OBBBox::NormalAt(const NiPoint3& kPoint, NiPoint3& kNormal) const
{
    const float* h = m_afExtent;
    const float fLength = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    if (fLength <= 1e-6f)
    {
        kNormal = m_akAxis[0];
        return;
    }
    for (int k = 0; k < 3; ++k)
    {
        // A box that is almost flat along an axis uses that axis as its normal, which also keeps
        // the division by the squared extent below away from zero.
        if (h[k] / fLength <= 0.0001f)
        {
            kNormal = m_akAxis[k];
            return;
        }
    }
    // The gradient of the box's inscribed ellipsoid, as a world vector.
    const NiPoint3 kRel = kPoint - m_kCenter;
    kNormal = kZeroPoint;
    for (int k = 0; k < 3; ++k)
        kNormal += m_akAxis[k] * (kRel.Dot(m_akAxis[k]) / (h[k] * h[k]));
    kNormal.Normalize();
}

bool OBBBox::TestRay(const NiPoint3& kOrigin, const NiPoint3& kDir) const
{
    // The stretch of the ray inside all slabs seen so far; each axis can narrow it.
    float fIn = -kMaxFloat, fOut = kMaxFloat;
    const NiPoint3 kToCenter = m_kCenter - kOrigin;
    for (int k = 0; k < 3; ++k)
    {
        const float e = kDir.Dot(m_akAxis[k]);
        const float f = kToCenter.Dot(m_akAxis[k]);
        const float h = m_afExtent[k];
        // A ray almost parallel to a slab is not divided by e; it passes if its origin lies
        // between the two faces.
        if (std::fabs(e) > 1e-7f)
        {
            float t1 = (f + h) / e, t2 = (f - h) / e;
            if (t1 > t2)
            {
                const float fSwap = t1;
                t1 = t2;
                t2 = fSwap;
            }
            if (t1 > fIn)
                fIn = t1;
            if (t2 < fOut)
                fOut = t2;
            // Either the slabs share no stretch of the ray, or the box lies wholly behind the
            // origin. An origin inside the box counts as a hit.
            if (fIn > fOut || fOut < 0.0f)
                return false;
        }
        else if (std::fabs(f) > h)
        {
            return false;
        }
    }
    return true;
}
