// Direct3D carries float states as their bit patterns.
#pragma once

#include <cstring>

inline unsigned int NiDX8FloatBits(float fValue)
{
    unsigned int uiBits;
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    return uiBits;
}

inline float NiDX8BitsFloat(unsigned int uiBits)
{
    float fValue;
    std::memcpy(&fValue, &uiBits, sizeof(fValue));
    return fValue;
}
