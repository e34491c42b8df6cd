// Constants of the engine's maths and the square-root table of the fast unitize operation.
#pragma once

inline constexpr float kPi = 3.14159265358979f;  // 4 x arctangent of 1, as float
inline constexpr float kHalfPi = kPi * 0.5f;
inline constexpr float kTwoPi = kPi + kPi;

// 256 entries: entry i (i < 128) holds the 23 mantissa bits of the float square root of
// 1 + i/128, entry 128 + i those of the square root of 2 x (1 + i/128). Built on first use.
const unsigned int* NiSqrtTable();

// Arc cosine clamped to [-1, 1]: kPi for w <= -1, 0 for w >= 1.
float NiACos(float fValue);
