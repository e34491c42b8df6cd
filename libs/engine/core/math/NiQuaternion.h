// NiQuaternion: rotations as unit quaternions (w, x, y, z), with the interpolation used by
// rotation keys. File form: 16 bytes, w, x, y, z.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class NiMatrix3;
class NiStream;

class NiQuaternion
{
public:
    float m_fW, m_fX, m_fY, m_fZ;

    constexpr NiQuaternion()
        : m_fW(1.0f)
        , m_fX(0.0f)
        , m_fY(0.0f)
        , m_fZ(0.0f)
    {
    }
    constexpr NiQuaternion(float w, float x, float y, float z)
        : m_fW(w)
        , m_fX(x)
        , m_fY(y)
        , m_fZ(z)
    {
    }

    bool operator==(const NiQuaternion& q) const
    {
        return m_fW == q.m_fW && m_fX == q.m_fX && m_fY == q.m_fY && m_fZ == q.m_fZ;
    }
    bool operator!=(const NiQuaternion& q) const { return !operator==(q); }
    NiQuaternion operator+(const NiQuaternion& q) const
    {
        return NiQuaternion(m_fW + q.m_fW, m_fX + q.m_fX, m_fY + q.m_fY, m_fZ + q.m_fZ);
    }
    NiQuaternion operator-(const NiQuaternion& q) const
    {
        return NiQuaternion(m_fW - q.m_fW, m_fX - q.m_fX, m_fY - q.m_fY, m_fZ - q.m_fZ);
    }
    NiQuaternion operator-() const { return NiQuaternion(-m_fW, -m_fX, -m_fY, -m_fZ); }
    NiQuaternion operator*(float f) const { return NiQuaternion(m_fW * f, m_fX * f, m_fY * f, m_fZ * f); }
    // Hamilton product this x q.
    NiQuaternion operator*(const NiQuaternion& q) const;

    float Dot(const NiQuaternion& q) const
    {
        return m_fW * q.m_fW + m_fX * q.m_fX + m_fY * q.m_fY + m_fZ * q.m_fZ;
    }
    NiQuaternion Conjugate() const { return NiQuaternion(m_fW, -m_fX, -m_fY, -m_fZ); }

    void FromAngleAxis(float fAngle, const NiPoint3& kAxis);
    // Angle 0 and axis (0, 0, 0) when the vector part is shorter than 0.001.
    void ToAngleAxis(float& fAngle, NiPoint3& kAxis) const;
    NiQuaternion Log() const;
    NiQuaternion Exp() const;
    void FromRotation(const NiMatrix3& kRot);
    // The rotation matrix of this unit quaternion, in the convention of FromRotation.
    void ToRotation(NiMatrix3& kRot) const;

    // Interpolation without trigonometry or square roots (no shortest-path sign flip).
    static NiQuaternion FastSlerp(float fT, const NiQuaternion& kP, const NiQuaternion& kQ);
    static NiQuaternion Intermediate(const NiQuaternion& kPrev, const NiQuaternion& kCur,
                                     const NiQuaternion& kNext);
    static NiQuaternion Squad(float fT, const NiQuaternion& kP, const NiQuaternion& kA,
                              const NiQuaternion& kB, const NiQuaternion& kQ);

    void ReadFromStream(NiStream& kStream);
    void WriteToStream(NiStream& kStream) const;
};

inline constexpr NiQuaternion kIdentityQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
