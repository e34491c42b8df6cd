/*
 * Advances one particle: size and colour follow from its age, while position builds up step by
 * step.
 */
#include "libs/engine/anim/particles/NiSimpleParticle.h"

bool NiSimpleParticle::Advance(float fTime, float fStep)
{
    if (fTime > m_fDeathTime)
        return false;
    const float fLife = m_fDeathTime - m_fBirthTime;
    // A particle without lifetime is at its end.
    const float s = fLife > 0.0f ? (fTime - m_fBirthTime) / fLife : 1.0f;
    // Born at 2 and dying at 4, a particle at time 2.5 has s = 0.25, so sizes 1 and 3 give 1.5.
    m_fSize = m_fStartSize + s * (m_fEndSize - m_fStartSize);
    m_kPosition += m_kVelocity * fStep;
    m_kColor = NiColorA(m_kStartColor.r + s * (m_kEndColor.r - m_kStartColor.r),
                        m_kStartColor.g + s * (m_kEndColor.g - m_kStartColor.g),
                        m_kStartColor.b + s * (m_kEndColor.b - m_kStartColor.b),
                        m_kStartColor.a + s * (m_kEndColor.a - m_kStartColor.a));
    return true;
}
