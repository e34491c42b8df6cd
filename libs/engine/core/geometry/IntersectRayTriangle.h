// The ray-triangle test shared by picking and the box tree's ray query.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

// Whether the ray from kOrigin along kDir meets the triangle P, Q, R at a parameter t >= 0.
// Back faces (a determinant of -1e-5 or below) count unless bFrontOnly; a ray within 1e-5 of
// the triangle's plane never hits. On a hit kPoint = kOrigin + t kDir, and fU, fV weigh Q and R.
bool IntersectRayTriangle(const NiPoint3& kOrigin, const NiPoint3& kDir, const NiPoint3& P, const NiPoint3& Q,
                          const NiPoint3& R, bool bFrontOnly, NiPoint3& kPoint, float& fT, float& fU,
                          float& fV);
