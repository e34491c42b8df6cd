/*
 * Solves for the ray parameter and the two triangle weights with cross and dot products, and
 * divides by the determinant only once every range test has passed. The outputs are written on a
 * hit only.
 */
#include "libs/engine/core/geometry/IntersectRayTriangle.h"

bool IntersectRayTriangle(const NiPoint3& kOrigin, const NiPoint3& kDir, const NiPoint3& P, const NiPoint3& Q,
                          const NiPoint3& R, bool bFrontOnly, NiPoint3& kPoint, float& fT, float& fU,
                          float& fV)
{
    const float fEpsilon = 1e-5f;
    const NiPoint3 kE1 = Q - P;
    const NiPoint3 kE2 = R - P;
    const NiPoint3 kH = kDir.Cross(kE2);
    const float fDet = kE1.Dot(kH);
    const NiPoint3 kS = kOrigin - P;
    const NiPoint3 kQ = kS.Cross(kE1);
    float fU0, fV0, fT0;
    // The values are still scaled by fDet, so the upper limit is fDet, not 1. With fDet 2, fU0 1
    // and fV0 0.5, the sum 1.5 passes and gives fU 0.5 and fV 0.25.
    if (fDet >= fEpsilon)
    {
        fU0 = kS.Dot(kH);
        if (fU0 < 0.0f || fU0 > fDet)
            return false;
        fV0 = kDir.Dot(kQ);
        if (fV0 < 0.0f || fU0 + fV0 > fDet)
            return false;
        fT0 = kE2.Dot(kQ);
        if (fT0 < 0.0f)
            return false;
    }
    else if (fDet <= -fEpsilon && !bFrontOnly)
    {
        // A negative determinant flips the sign of all three values, so each comparison is
        // reversed.
        fU0 = kS.Dot(kH);
        if (fU0 > 0.0f || fU0 < fDet)
            return false;
        fV0 = kDir.Dot(kQ);
        if (fV0 > 0.0f || fU0 + fV0 < fDet)
            return false;
        fT0 = kE2.Dot(kQ);
        if (fT0 > 0.0f)
            return false;
    }
    else
    {
        return false;
    }
    const float fInverse = 1.0f / fDet;
    fT = fT0 * fInverse;
    fU = fU0 * fInverse;
    fV = fV0 * fInverse;
    kPoint = kOrigin + kDir * fT;
    return true;
}
