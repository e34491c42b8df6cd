/*
 * Supplies vector lengths, exact and table-based normalisation, and a scaled array sum.
 */
#include "libs/engine/core/math/NiPoint3.h"

#include "libs/engine/core/math/NiMath.h"

#include <cmath>
#include <cstring>

float NiPoint3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

float NiPoint3::Normalize()
{
    float fLength = Length();
    // A NaN length also fails this test, so the vector becomes zero.
    if (fLength > 1e-06f)
    {
        float fInv = 1.0f / fLength;
        x *= fInv;
        y *= fInv;
        z *= fInv;
        return fLength;
    }
    x = y = z = 0.0f;
    return 0.0f;
}

void NiPoint3::FastUnitizeArray(NiPoint3* pkPoints, unsigned int uiCount, unsigned int uiStride)
{
    const unsigned int* puiTable = NiSqrtTable();
    unsigned char* pucPoint = reinterpret_cast<unsigned char*>(pkPoints);
    for (unsigned int i = 0; i < uiCount; ++i, pucPoint += uiStride)
    {
        NiPoint3* pkPoint = reinterpret_cast<NiPoint3*>(pucPoint);
        float fSqr = pkPoint->SqrLength();
        unsigned int e;
        memcpy(&e, &fSqr, 4);
        float fFactor = 0.0f;
        // A zero vector keeps factor 0 and stays zero, with no division by a zero root.
        if (e != 0)
        {
            // Halves the unbiased exponent: a squared length of 4.0 has exponent field 129, which
            // becomes 128, the exponent of 2.0.
            int iExponent = ((static_cast<int>(e >> 23) - 127) >> 1) + 127;
            // The exponent's parity selects one 128-entry half of the table, and the top seven
            // mantissa bits select the entry; 4.0 gives index 0, 2.0 gives 128.
            unsigned int uiIndex = ((((e >> 23) & 1u) ^ 1u) << 7) | ((e >> 16) & 0x7Fu);
            unsigned int uiRootBits = (static_cast<unsigned int>(iExponent) << 23) | puiTable[uiIndex];
            float fRoot;
            memcpy(&fRoot, &uiRootBits, 4);
            fFactor = 1.0f / fRoot;
        }
        pkPoint->x *= fFactor;
        pkPoint->y *= fFactor;
        pkPoint->z *= fFactor;
    }
}

void NiPoint3::AddScaledArray(NiPoint3* pkPoints, float fFactor, const NiPoint3* pkOthers,
                              unsigned int uiCount)
{
    for (unsigned int i = 0; i < uiCount; ++i)
        pkPoints[i] += pkOthers[i] * fFactor;
}
