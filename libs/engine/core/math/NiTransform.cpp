/*
 * Composes and inverts transforms; inversion needs an orthonormal rotation and a nonzero scale.
 */
#include "libs/engine/core/math/NiTransform.h"


NiTransform NiTransform::operator*(const NiTransform& kChild) const
{
    NiTransform kResult;
    kResult.m_Rotate = m_Rotate * kChild.m_Rotate;
    kResult.m_Translate = m_Rotate * kChild.m_Translate * m_fScale + m_Translate;
    kResult.m_fScale = m_fScale * kChild.m_fScale;
    return kResult;
}

// kDest must be another object, because its scale is written before m_fScale is last read.
void NiTransform::Invert(NiTransform& kDest) const
{
    kDest.m_Rotate = m_Rotate.Transpose();
    kDest.m_fScale = 1.0f / m_fScale;
    kDest.m_Translate = -(kDest.m_Rotate * m_Translate) / m_fScale;
}
