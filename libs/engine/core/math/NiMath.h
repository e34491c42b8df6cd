// Constants of the engine's maths, the square-root table of the fast unitize operation and the
// engine's trigonometry.
#pragma once

inline constexpr float kPi = 3.14159265358979f; // 4 x arctangent of 1, as float
inline constexpr float kHalfPi = kPi * 0.5f;
inline constexpr float kTwoPi = kPi + kPi;

// 256 entries: entry i (i < 128) holds the 23 mantissa bits of the float square root of
// 1 + i/128, entry 128 + i those of the square root of 2 x (1 + i/128). Built on first use.
const unsigned int* NiSqrtTable();

// Sine and cosine that give the same bits on every processor (the match depends on it); within
// a unit in the last place of the exact value.
float NiSin(float fAngle);
float NiCos(float fAngle);

// Arc cosine clamped to [-1, 1]: kPi for w <= -1, 0 for w >= 1; the same bits everywhere.
float NiACos(float fValue);

// Angle of the point (x, y) from the positive x axis, in (-kPi, kPi]: atan2(y, x) with the
// same bits everywhere; 0 for the origin.
float NiATan2(float fY, float fX);
// Arc tangent in (-kPi/2, kPi/2); the same bits everywhere.
float NiATan(float fValue);
// e to the power x with the same bits everywhere (decays of the particle forces); 0 below -104,
// infinity above 88.72.
float NiExp(float fValue);
