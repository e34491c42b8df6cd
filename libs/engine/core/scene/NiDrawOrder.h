// The draw-order comparison of the sorting alpha accumulator: which of two transparent objects
// whose screen boxes overlap is nearer the eye.
#pragma once

#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiPoint3.h"

// An object's box in view space.
struct NiSortBox
{
    NiPoint3 m_kMin;
    NiPoint3 m_kMax;
};

// 0 when the boxes do not overlap in x or y; -1 when A lies wholly before B in z, 1 when B lies
// wholly before A; otherwise decided by the world spheres: -1 when A is on the eye's side of the
// point that divides the centres in the ratio of the radii. -1 means A is nearer the eye (drawn
// after B).
int CompareDrawOrder(const NiSortBox& kBoxA, const NiBound& kBoundA, const NiSortBox& kBoxB,
                     const NiBound& kBoundB, const NiPoint3& kEye);
