/*
 * Supplies a square-root mantissa table and an arc cosine that accepts any ordinary number.
 */
#include "NiMath.h"

#include <cmath>
#include <cstring>

namespace {
struct SqrtTable
{
    unsigned int m_auiEntries[256];

    SqrtTable()
    {
        for (int i = 0; i < 128; ++i)
        {
            // Entry 0 comes from sqrt(1) = 1.0, whose mantissa bits are 0; entry 128 comes from
            // sqrt(2), giving 0x3504F3.
            m_auiEntries[i] = Mantissa(std::sqrt(1.0f + i / 128.0f));
            m_auiEntries[128 + i] = Mantissa(std::sqrt(2.0f * (1.0f + i / 128.0f)));
        }
    }

    static unsigned int Mantissa(float fValue)
    {
        unsigned int uiBits;
        memcpy(&uiBits, &fValue, 4);
        return uiBits & 0x7FFFFFu;
    }
};
}  // namespace

const unsigned int* NiSqrtTable()
{
    static const SqrtTable s_kTable;
    return s_kTable.m_auiEntries;
}

float NiACos(float fValue)
{
    // Rounding can push a cosine slightly past 1, where std::acos would return NaN.
    if (fValue <= -1.0f)
        return kPi;
    if (fValue >= 1.0f)
        return 0.0f;
    return std::acos(fValue);
}
