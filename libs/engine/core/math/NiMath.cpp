#include "libs/engine/core/math/NiMath.h"

#include <cmath>
#include <cstring>

namespace
{
struct SqrtTable
{
    unsigned int m_auiEntries[256];

    SqrtTable()
    {
        for (int i = 0; i < 128; ++i)
        {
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

// The trigonometry below uses only double additions, multiplications, divisions and square
// roots, which the SSE2 unit rounds exactly as IEEE prescribes; the run-time library's versions
// use the x87 transcendental instructions, whose last bits differ between processor makers.

const double kPiD = 3.14159265358979311600e+00;
const double kHalfPiD = 1.57079632679489655800e+00;
const double kTwoOverPi = 6.36619772367581382433e-01;
// pi / 2 in two parts: the first has its low bits zero, so k x part is exact for |k| < 2^20.
const double kHalfPi1 = 1.57079632673412561417e+00;
const double kHalfPi1Tail = 6.07710050650619224932e-11;

// sin r for |r| <= pi / 4.
double KernelSin(double r)
{
    const double z = r * r;
    const double p = -1.66666666666666324348e-01 +
                     z * (8.33333333332248946124e-03 +
                          z * (-1.98412698298579493134e-04 +
                               z * (2.75573137070700676789e-06 +
                                    z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10))));
    return r + r * z * p;
}

// cos r for |r| <= pi / 4.
double KernelCos(double r)
{
    const double z = r * r;
    const double p = 4.16666666666666019037e-02 +
                     z * (-1.38888888888741095749e-03 +
                          z * (2.48015872894767294178e-05 +
                               z * (-2.75573143513906633035e-07 +
                                    z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11))));
    return 1.0 - 0.5 * z + z * z * p;
}

// Splits x into r (|r| <= about pi / 4) and the quarter turn k (mod 4) with x = k pi/2 + r.
int ReduceQuarterTurns(double x, double& r)
{
    if (!(std::fabs(x) < 1.0e6))
        x = std::fmod(x, 2.0 * kPiD); // exact, so the same everywhere
    double t = x * kTwoOverPi;
    int k = static_cast<int>(t < 0.0 ? t - 0.5 : t + 0.5);
    r = (x - k * kHalfPi1) - k * kHalfPi1Tail;
    return k & 3;
}

// asin(x) / x - 1 as a rational function of z = x^2, for 0 <= z <= 0.25.
double AsinRational(double z)
{
    const double p =
        z * (1.66666666666666657415e-01 +
             z * (-3.25565818622400915405e-01 +
                  z * (2.01212532134862925881e-01 +
                       z * (-4.00555345006794114027e-02 +
                            z * (7.91534994289814532176e-04 + z * 3.47933107596021167570e-05)))));
    const double q = 1.0 + z * (-2.40339491173441421878e+00 +
                                z * (2.02094576023350569471e+00 +
                                     z * (-6.88283971605453293030e-01 + z * 7.70381505559019352791e-02)));
    return p / q;
}
} // namespace

const unsigned int* NiSqrtTable()
{
    static const SqrtTable s_kTable;
    return s_kTable.m_auiEntries;
}

namespace
{
// sin(angle + iQuarterTurns x pi / 2).
float ShiftedSine(float fAngle, int iQuarterTurns)
{
    if (std::isnan(fAngle) || std::isinf(fAngle))
        return fAngle - fAngle;
    double r;
    switch ((ReduceQuarterTurns(fAngle, r) + iQuarterTurns) & 3)
    {
        case 0: return static_cast<float>(KernelSin(r));
        case 1: return static_cast<float>(KernelCos(r));
        case 2: return static_cast<float>(-KernelSin(r));
        default: return static_cast<float>(-KernelCos(r));
    }
}
} // namespace

float NiSin(float fAngle)
{
    return ShiftedSine(fAngle, 0);
}

float NiCos(float fAngle)
{
    return ShiftedSine(fAngle, 1);
}

float NiACos(float fValue)
{
    if (fValue <= -1.0f)
        return kPi;
    if (fValue >= 1.0f || std::isnan(fValue))
        return fValue >= 1.0f ? 0.0f : fValue;
    const double x = fValue;
    if (std::fabs(x) <= 0.5)
        return static_cast<float>(kHalfPiD - (x + x * AsinRational(x * x)));
    // acos x = 2 asin(sqrt((1 - |x|) / 2)), mirrored for negative x.
    const double z = (1.0 - std::fabs(x)) * 0.5;
    const double s = std::sqrt(z);
    const double fHalf = s + s * AsinRational(z);
    return static_cast<float>(x > 0.0 ? 2.0 * fHalf : kPiD - 2.0 * fHalf);
}

namespace
{
// atan u for |u| <= tan(pi / 12), by its series (the terms fall below 1e-17 by the 14th).
double KernelATan(double u)
{
    const double z = u * u;
    double sum = 0.0;
    for (int n = 14; n >= 1; --n)
        sum = (n & 1 ? -1.0 : 1.0) / (2 * n + 1) + z * sum;
    return u + u * z * sum;
}

// atan a for 0 <= a <= 1.
double ATanUnit(double a)
{
    const double kTanTwelfth = 2.67949192431122706473e-01; // tan(pi / 12) = 2 - sqrt 3
    const double kSqrt3 = 1.73205080756887719318e+00;
    const double kSixthPi = 5.23598775598298815659e-01;
    if (a <= kTanTwelfth)
        return KernelATan(a);
    // atan a = pi / 6 + atan((a sqrt 3 - 1) / (a + sqrt 3)).
    return kSixthPi + KernelATan((a * kSqrt3 - 1.0) / (a + kSqrt3));
}
} // namespace

float NiATan2(float fY, float fX)
{
    if (std::isnan(fY) || std::isnan(fX))
        return fY + fX;
    const double y = std::fabs(static_cast<double>(fY));
    const double x = std::fabs(static_cast<double>(fX));
    double r;
    if (y == 0.0 && x == 0.0)
        r = 0.0;
    else if (std::isinf(y) || std::isinf(x))
        r = std::isinf(y) ? (std::isinf(x) ? kHalfPiD * 0.5 : kHalfPiD) : 0.0;
    else if (y <= x)
        r = ATanUnit(y / x);
    else
        r = kHalfPiD - ATanUnit(x / y);
    if (std::signbit(fX))
        r = kPiD - r;
    return static_cast<float>(std::signbit(fY) ? -r : r);
}

float NiATan(float fValue)
{
    return NiATan2(fValue, 1.0f);
}

float NiExp(float fValue)
{
    if (std::isnan(fValue))
        return fValue;
    if (fValue > 88.72f)
        return HUGE_VALF;
    if (fValue < -104.0f)
        return 0.0f;
    // x = k ln 2 + r with |r| <= ln 2 / 2, ln 2 in two parts so that k x part is exact; then
    // exp r from its series (|r| <= 0.35: 13 terms are far below a float's last place) and the
    // exact scaling by 2^k.
    const double kLn2Hi = 6.93147180369123816490e-01;
    const double kLn2Lo = 1.90821492927058770002e-10;
    const double kInvLn2 = 1.44269504088896338700e+00;
    const double x = fValue;
    const double t = x * kInvLn2;
    const int k = static_cast<int>(t < 0.0 ? t - 0.5 : t + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double dSum = 1.0;
    double dTerm = 1.0;
    for (int n = 1; n <= 13; ++n)
    {
        dTerm = dTerm * r / n;
        dSum += dTerm;
    }
    return static_cast<float>(std::ldexp(dSum, k));
}
