/*
 * Tests a ray against a sphere by the quadratic's discriminant, without square roots or
 * normalising.
 */
#include "libs/engine/core/object/NiEngineUtilities.h"

bool RayHitsSphere(const NiPoint3& kOrigin, const NiPoint3& kDir, const NiBound& kSphere)
{
    NiPoint3 o = kOrigin - kSphere.GetCenter();
    float q = o.Dot(o) - kSphere.GetRadius() * kSphere.GetRadius();
    if (q <= 0.0f)
        return true; // the origin is inside
    float fOD = o.Dot(kDir);
    // From (0,0,-5) along (0,0,2) with radius 1: q is 24, fOD is -10, and 96 <= 100 is a hit.
    return fOD < 0.0f && q * kDir.Dot(kDir) <= fOD * fOD;
}
