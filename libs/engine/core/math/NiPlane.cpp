/*
 * Fits a plane through three points, whose winding decides the normal's side.
 */
#include "libs/engine/core/math/NiPlane.h"

NiPlane::NiPlane(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2)
{
    m_kNormal = (kP1 - kP0).Cross(kP2 - kP1);
    m_kNormal.Normalize();
    m_fConstant = m_kNormal.Dot(kP0);
}
