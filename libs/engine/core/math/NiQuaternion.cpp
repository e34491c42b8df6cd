/*
 * Converts unit quaternions to and from angle-axis and matrix form and interpolates between them.
 * Squad blends three FastSlerp results, using inner control points that Intermediate derives from
 * neighbouring keys through Log and Exp. The formulas assume unit length, which most methods do
 * not check or restore.
 */
#include "libs/engine/core/math/NiQuaternion.h"

#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/math/NiMatrix3.h"

#include <cmath>

NiQuaternion NiQuaternion::operator*(const NiQuaternion& q) const
{
    return NiQuaternion(m_fW * q.m_fW - m_fX * q.m_fX - m_fY * q.m_fY - m_fZ * q.m_fZ,
                        m_fW * q.m_fX + m_fX * q.m_fW + m_fY * q.m_fZ - m_fZ * q.m_fY,
                        m_fW * q.m_fY - m_fX * q.m_fZ + m_fY * q.m_fW + m_fZ * q.m_fX,
                        m_fW * q.m_fZ + m_fX * q.m_fY - m_fY * q.m_fX + m_fZ * q.m_fW);
}

// kAxis must have unit length for the result to be a unit quaternion. An angle of pi about z gives
// about (0, 0, 0, 1).
void NiQuaternion::FromAngleAxis(float fAngle, const NiPoint3& kAxis)
{
    float fHalf = fAngle * 0.5f;
    float fSin = NiSin(fHalf);
    m_fW = NiCos(fHalf);
    m_fX = fSin * kAxis.x;
    m_fY = fSin * kAxis.y;
    m_fZ = fSin * kAxis.z;
}

void NiQuaternion::ToAngleAxis(float& fAngle, NiPoint3& kAxis) const
{
    float fLength = std::sqrt(m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
    if (fLength < 0.001f)
    {
        fAngle = 0.0f;
        kAxis = kZeroPoint;
        return;
    }
    fAngle = 2.0f * NiACos(m_fW);
    float fInv = 1.0f / fLength;
    kAxis = NiPoint3(m_fX * fInv, m_fY * fInv, m_fZ * fInv);
}

NiQuaternion NiQuaternion::Log() const
{
    float fAngle = NiACos(m_fW);
    float fSin = NiSin(fAngle);
    // Near angle 0 the ratio tends to 1, so using 1 avoids dividing 0 by 0.
    float k = std::fabs(fSin) < 0.001f ? 1.0f : fAngle / fSin;
    return NiQuaternion(0.0f, k * m_fX, k * m_fY, k * m_fZ);
}

// Reverses Log: the vector part's length is taken as the half angle, and m_fW is ignored.
NiQuaternion NiQuaternion::Exp() const
{
    float fAngle = std::sqrt(m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
    float fSin = NiSin(fAngle);
    float k = std::fabs(fSin) < 0.001f ? 1.0f : fSin / fAngle;
    return NiQuaternion(NiCos(fAngle), k * m_fX, k * m_fY, k * m_fZ);
}

void NiQuaternion::FromRotation(const NiMatrix3& m)
{
    float fTrace = m.GetEntry(0, 0) + m.GetEntry(1, 1) + m.GetEntry(2, 2);
    // For a rotation matrix trace + 1 equals 4w², so s is 2w; the identity has trace 3, s = 2 and
    // w = 1.
    if (fTrace > 0.0f)
    {
        float s = std::sqrt(fTrace + 1.0f);
        m_fW = s * 0.5f;
        float fHalfInv = 0.5f / s;
        m_fX = (m.GetEntry(2, 1) - m.GetEntry(1, 2)) * fHalfInv;
        m_fY = (m.GetEntry(0, 2) - m.GetEntry(2, 0)) * fHalfInv;
        m_fZ = (m.GetEntry(1, 0) - m.GetEntry(0, 1)) * fHalfInv;
        return;
    }
    // Here w is small, so the largest diagonal entry picks the component to extract first, which
    // keeps s well away from zero as a divisor. A half turn about z has diagonal (-1, -1, 1): i =
    // 2, s = 2, z = 1, w = 0.
    static const int s_aiNext[3] = {1, 2, 0};
    int i = 0;
    if (m.GetEntry(0, 0) < m.GetEntry(1, 1))
        i = 1;
    if (m.GetEntry(2, 2) > m.GetEntry(i, i))
        i = 2;
    int j = s_aiNext[i];
    int k = s_aiNext[j];
    float s = std::sqrt(m.GetEntry(i, i) - m.GetEntry(j, j) - m.GetEntry(k, k) + 1.0f);
    float* apfComponent[3] = {&m_fX, &m_fY, &m_fZ};
    *apfComponent[i] = s * 0.5f;
    float fHalfInv = 0.5f / s;
    m_fW = (m.GetEntry(k, j) - m.GetEntry(j, k)) * fHalfInv;
    *apfComponent[j] = (m.GetEntry(i, j) + m.GetEntry(j, i)) * fHalfInv;
    *apfComponent[k] = (m.GetEntry(i, k) + m.GetEntry(k, i)) * fHalfInv;
}

// A turn by a about z puts -sin a in row 0, column 1: the transpose of the rows documented for
// NiMatrix3::MakeZRotation.
void NiQuaternion::ToRotation(NiMatrix3& kRot) const
{
    float tx = 2.0f * m_fX, ty = 2.0f * m_fY, tz = 2.0f * m_fZ;
    float twx = tx * m_fW, twy = ty * m_fW, twz = tz * m_fW;
    float txx = tx * m_fX, txy = ty * m_fX, txz = tz * m_fX;
    float tyy = ty * m_fY, tyz = tz * m_fY, tzz = tz * m_fZ;
    kRot = NiMatrix3(1.0f - (tyy + tzz), txy - twz, txz + twy, txy + twz, 1.0f - (txx + tzz), tyz - twx,
                     txz - twy, tyz + twx, 1.0f - (txx + tyy));
}

NiQuaternion NiQuaternion::FastSlerp(float fT, const NiQuaternion& kP, const NiQuaternion& kQ)
{
    // Strength of the timing correction, larger the further apart the inputs are: about 0.018 for
    // a dot product of 1 and 0.585 for 0.
    float k = 1.0f - kP.Dot(kQ) * 0.8227969f;
    k = k * k * 0.5854922f;
    float fT2;
    if (fT <= 0.5f)
    {
        // The cubic correction vanishes at 0 and 0.5; the other branch mirrors it, so fT = 1 gives
        // exactly 1.
        fT2 = fT * ((fT * (2.0f * fT - 3.0f) + 1.0f) * k + 1.0f);
    }
    else
    {
        float u = 1.0f - fT;
        fT2 = 1.0f - u * (k * (u * (2.0f * u - 3.0f) + 1.0f) + 1.0f);
    }
    NiQuaternion r = kP + (kQ - kP) * fT2;

    // Renormalise without a square root.
    float D = r.Dot(r);
    // A straight-line estimate of 1 / sqrt(D), refined below for shorter results. D = 0.5 takes
    // both refinements: h goes from about 1.266 to 1.399 to 1.414.
    float h = (D - 0.959066f) * -0.5325156f + 1.0214351f;
    if (D <= 0.915212f)
    {
        h = h * (1.0214351f + -0.5325156f * (D * h * h - 0.959066f));
        if (D <= 0.6521197f)
            h = h * (1.0214351f + -0.5325156f * (D * h * h - 0.959066f));
    }
    return r * h;
}

NiQuaternion NiQuaternion::Intermediate(const NiQuaternion& kPrev, const NiQuaternion& kCur,
                                        const NiQuaternion& kNext)
{
    // The conjugate equals the inverse only for a unit quaternion.
    NiQuaternion kInv = kCur.Conjugate();
    NiQuaternion kSum = (kInv * kNext).Log() + (kInv * kPrev).Log();
    return kCur * (kSum * -0.25f).Exp();
}

NiQuaternion NiQuaternion::Squad(float fT, const NiQuaternion& kP, const NiQuaternion& kA,
                                 const NiQuaternion& kB, const NiQuaternion& kQ)
{
    // The blend weight is 0 at both ends and 0.5 midway, so kA and kB bend the path without moving
    // its end points.
    return FastSlerp(2.0f * fT * (1.0f - fT), FastSlerp(fT, kP, kQ), FastSlerp(fT, kA, kB));
}
