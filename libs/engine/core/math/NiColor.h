// NiColor (r, g, b) and NiColorA (r, g, b, a): colours of 32-bit float channels. File forms:
// 12 and 16 bytes in channel order.
#pragma once

class NiStream;

// Channels are plain floats that nothing here clamps, so sums may exceed 1 and differences may go
// below 0; code that needs a displayable range must limit them itself.
class NiColor
{
public:
    float r, g, b;

    constexpr NiColor()
        : r(0.0f)
        , g(0.0f)
        , b(0.0f)
    {
    }
    constexpr NiColor(float fR, float fG, float fB)
        : r(fR)
        , g(fG)
        , b(fB)
    {
    }

    // Compares exactly, without a tolerance: colours reached by different arithmetic may differ in
    // the last bit, and a NaN channel makes a colour unequal even to itself.
    bool operator==(const NiColor& c) const { return r == c.r && g == c.g && b == c.b; }
    bool operator!=(const NiColor& c) const { return !operator==(c); }
    NiColor operator+(const NiColor& c) const { return NiColor(r + c.r, g + c.g, b + c.b); }
    NiColor operator-(const NiColor& c) const { return NiColor(r - c.r, g - c.g, b - c.b); }
    NiColor operator*(float f) const { return NiColor(r * f, g * f, b * f); }
    // Multiplies channel by channel, as when a light tints a surface: (1, 0.5, 0) x (0.5, 0.5,
    // 0.5) = (0.5, 0.25, 0).
    NiColor operator*(const NiColor& c) const { return NiColor(r * c.r, g * c.g, b * c.b); }

    void ReadFromStream(NiStream& kStream);
    void WriteToStream(NiStream& kStream) const;
};

class NiColorA
{
public:
    float r, g, b, a;

    // Alpha starts at 0 too, so a default NiColorA is not equal to kBlackColorA, whose alpha is 1.
    constexpr NiColorA()
        : r(0.0f)
        , g(0.0f)
        , b(0.0f)
        , a(0.0f)
    {
    }
    constexpr NiColorA(float fR, float fG, float fB, float fA)
        : r(fR)
        , g(fG)
        , b(fB)
        , a(fA)
    {
    }

    bool operator==(const NiColorA& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const NiColorA& c) const { return !operator==(c); }
    NiColorA operator+(const NiColorA& c) const { return NiColorA(r + c.r, g + c.g, b + c.b, a + c.a); }
    NiColorA operator-(const NiColorA& c) const { return NiColorA(r - c.r, g - c.g, b - c.b, a - c.a); }
    // Alpha is scaled with the colour: halving (1, 1, 1, 1) also gives alpha 0.5.
    NiColorA operator*(float f) const { return NiColorA(r * f, g * f, b * f, a * f); }

    void ReadFromStream(NiStream& kStream);
    void WriteToStream(NiStream& kStream) const;
};

inline constexpr NiColor kBlackColor(0.0f, 0.0f, 0.0f);
inline constexpr NiColor kWhiteColor(1.0f, 1.0f, 1.0f);
inline constexpr NiColorA kBlackColorA(0.0f, 0.0f, 0.0f, 1.0f);
inline constexpr NiColorA kWhiteColorA(1.0f, 1.0f, 1.0f, 1.0f);
