/*
 * Turns a time in milliseconds into the position, alpha or colour of one animation segment. Each
 * method answers for times up to 0 and from the duration on before it divides, so a zero duration
 * never reaches a division. The position methods compute the way from the start in double and add
 * it through to_offset.
 */
#include "libs/client/menus/decal_moves.h"

#include "libs/engine/core/math/NiMath.h"

namespace
{
// A way from the start worked out in double, as an int: a segment whose speed does not fit its
// length overshoots, but (with the track's values bounded) never past the range of an int.
int to_offset(double offset)
{
    const double limit = 1000000000.0;
    // Only NaN differs from itself; it would pass both comparisons below, and casting it to int is
    // undefined.
    if (!(offset == offset))
        return 0;
    return static_cast<int>(offset < -limit ? -limit : (offset > limit ? limit : offset));
}
} // namespace

int TDecalStraightMove::GetPosition(int t) const
{
    if (t <= 0)
        return m_start;
    if (t >= m_duration)
        return m_end;
    if (m_start == m_end)
        return m_start;
    const double part = static_cast<double>(t) / static_cast<double>(m_duration);
    return m_start + to_offset(part * static_cast<double>(m_end - m_start));
}

int TDecalAccelMove::GetPosition(int t) const
{
    if (t <= 0)
        return m_start;
    if (t >= m_duration)
        return m_end;
    const double s = static_cast<double>(t) * 0.001;
    const double total = static_cast<double>(m_duration) * 0.001;
    const double speed = static_cast<double>(m_extra);
    // Solves distance = speed * total + accel * total * total / 2 for accel, so that the curve
    // meets m_end at the duration. From 0 to 100 in 2000 ms with speed 0, accel is 200 / 4 = 50,
    // and at 1000 ms the position is 25.
    const double accel = (2.0 * static_cast<double>(m_end - m_start) - 2.0 * total * speed) / (total * total);
    return m_start + to_offset(0.5 * accel * s * s + speed * s);
}

int TDecalWobbleMove::GetPosition(int t) const
{
    if (t <= 0 || t >= m_duration || m_extra == 0)
        return m_start;
    const double period = static_cast<double>(m_duration) / static_cast<double>(m_extra);
    const double p = static_cast<double>(t) / period;
    // Keeps the fraction of the current period. With 1000 ms, 2 periods and amplitude 10, t = 625
    // gives p = 1.25 and f = 0.25, the crest; fading is 3.75, cut to an offset of 3.
    const double f = p - static_cast<double>(static_cast<long long>(p));
    const double amplitude = static_cast<double>(m_end);
    const double fading = amplitude - amplitude * static_cast<double>(t) / static_cast<double>(m_duration);
    const double wave = static_cast<double>(NiSin(static_cast<float>(2.0 * 3.1415927 * f)));
    return m_start + to_offset(wave * fading);
}

NiColor TDecalColor::GetColor(int t) const
{
    if (t <= 0)
        return m_from;
    if (t >= m_duration)
        return m_to;
    const float part = static_cast<float>(static_cast<double>(t) / static_cast<double>(m_duration));
    return NiColor(m_from.r + (m_to.r - m_from.r) * part, m_from.g + (m_to.g - m_from.g) * part,
                   m_from.b + (m_to.b - m_from.b) * part);
}

float TDecalFader::GetAlpha(int t) const
{
    if (t <= 0)
        return m_from;
    if (t >= m_duration)
        return m_to;
    const double part = static_cast<double>(t) / static_cast<double>(m_duration);
    return static_cast<float>(static_cast<double>(m_from) + part * static_cast<double>(m_to - m_from));
}
