// NiPoint2: a record of two 32-bit floats (texture coordinates), read and written as a pair.
#pragma once

class NiStream;

class NiPoint2
{
public:
    float x, y;

    constexpr NiPoint2()
        : x(0.0f)
        , y(0.0f)
    {
    }
    constexpr NiPoint2(float fX, float fY)
        : x(fX)
        , y(fY)
    {
    }

    bool operator==(const NiPoint2& p) const { return x == p.x && y == p.y; }
    bool operator!=(const NiPoint2& p) const { return !operator==(p); }

    // 8 bytes in one read from the stream's input (unchanged when they are not there).
    void ReadPair32(NiStream& kStream);
    // The two values as two 4-byte writes.
    void WritePair32(NiStream& kStream) const;
};

inline constexpr NiPoint2 kPair32Zero(0.0f, 0.0f);
inline constexpr NiPoint2 kPair32UnitX(1.0f, 0.0f);
inline constexpr NiPoint2 kPair32UnitY(0.0f, 1.0f);
