/*
 * Tries to order two objects by their boxes, and compares the world spheres only when the boxes
 * overlap on all three axes.
 */
#include "libs/engine/core/scene/NiDrawOrder.h"

int CompareDrawOrder(const NiSortBox& kBoxA, const NiBound& kBoundA, const NiSortBox& kBoxB,
                     const NiBound& kBoundB, const NiPoint3& kEye)
{
    if (kBoxA.m_kMax.x < kBoxB.m_kMin.x || kBoxB.m_kMax.x < kBoxA.m_kMin.x ||
        kBoxA.m_kMax.y < kBoxB.m_kMin.y || kBoxB.m_kMax.y < kBoxA.m_kMin.y)
        return 0;
    if (kBoxA.m_kMax.z < kBoxB.m_kMin.z)
        return -1;
    if (kBoxB.m_kMax.z < kBoxA.m_kMin.z)
        return 1;

    float rA = kBoundA.GetRadius();
    float rB = kBoundB.GetRadius();
    // Radii 1 and 3 give t = 0.75, nearer A; two zero radii would divide by zero.
    float t = (rA + rB) == 0.0f ? 1.0f : rB / (rA + rB);
    NiPoint3 d = kBoundA.GetCenter() - kBoundB.GetCenter();
    NiPoint3 M = kBoundB.GetCenter() + d * t;
    return d.Dot(kEye - M) > 0.0f ? -1 : 1;
}
