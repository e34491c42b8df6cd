// NiPoint3: a 3-vector of 32-bit floats (points, directions, velocities). File form: 12 bytes,
// x, y, z.
#pragma once

class NiStream;

class NiPoint3
{
public:
    float x, y, z;

    constexpr NiPoint3()
        : x(0.0f)
        , y(0.0f)
        , z(0.0f)
    {
    }
    constexpr NiPoint3(float fX, float fY, float fZ)
        : x(fX)
        , y(fY)
        , z(fZ)
    {
    }

    bool operator==(const NiPoint3& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const NiPoint3& p) const { return !operator==(p); }

    NiPoint3 operator+(const NiPoint3& p) const { return NiPoint3(x + p.x, y + p.y, z + p.z); }
    NiPoint3 operator-(const NiPoint3& p) const { return NiPoint3(x - p.x, y - p.y, z - p.z); }
    NiPoint3 operator*(float f) const { return NiPoint3(x * f, y * f, z * f); }
    // Multiplies by the reciprocal, as the engine always has.
    NiPoint3 operator/(float f) const
    {
        float fInv = 1.0f / f;
        return NiPoint3(x * fInv, y * fInv, z * fInv);
    }
    NiPoint3 operator-() const { return NiPoint3(-x, -y, -z); }
    // The same operations by name.
    NiPoint3 Add(const NiPoint3& p) const { return *this + p; }
    NiPoint3 Subtract(const NiPoint3& p) const { return *this - p; }
    NiPoint3 Scale(float f) const { return *this * f; }
    NiPoint3 DivideBy(float f) const { return *this / f; }
    NiPoint3 Negate() const { return -*this; }
    NiPoint3& operator+=(const NiPoint3& p)
    {
        x += p.x;
        y += p.y;
        z += p.z;
        return *this;
    }
    NiPoint3& operator-=(const NiPoint3& p)
    {
        x -= p.x;
        y -= p.y;
        z -= p.z;
        return *this;
    }
    NiPoint3& operator*=(float f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }

    float Dot(const NiPoint3& p) const { return x * p.x + y * p.y + z * p.z; }
    NiPoint3 Cross(const NiPoint3& p) const
    {
        return NiPoint3(y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x);
    }
    float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const;
    // Scales to length 1 and answers the old length; a length <= 1e-6 gives (0, 0, 0) and 0.
    float Normalize();

    // Scales each of uiCount points (uiStride bytes apart) to about unit length, using the
    // square-root table in place of a square root.
    static void FastUnitizeArray(NiPoint3* pkPoints, unsigned int uiCount, unsigned int uiStride);
    // pkPoints[i] += fFactor * pkOthers[i].
    static void AddScaledArray(NiPoint3* pkPoints, float fFactor, const NiPoint3* pkOthers,
                               unsigned int uiCount);

    void ReadFromStream(NiStream& kStream);
    void WriteToStream(NiStream& kStream) const;
};

inline NiPoint3 operator*(float f, const NiPoint3& p)
{
    return p * f;
}

inline constexpr NiPoint3 kZeroPoint(0.0f, 0.0f, 0.0f);
