// NiPlane: a plane {unit normal, constant}; p lies on its positive side when
// normal . p - constant > 0.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class NiPlane
{
public:
    NiPlane()
        : m_fConstant(0.0f)
    {
    }
    NiPlane(const NiPoint3& kNormal, float fConstant)
        : m_kNormal(kNormal)
        , m_fConstant(fConstant)
    {
    }
    NiPlane(const NiPoint3& kNormal, const NiPoint3& kPoint)
        : m_kNormal(kNormal)
        , m_fConstant(kNormal.Dot(kPoint))
    {
    }
    // Through three points: n = (p1 - p0) x (p2 - p1), normalised (zero when degenerate).
    NiPlane(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kP2);

    const NiPoint3& GetNormal() const { return m_kNormal; }
    void SetNormal(const NiPoint3& kNormal) { m_kNormal = kNormal; }
    float GetConstant() const { return m_fConstant; }
    void SetConstant(float fConstant) { m_fConstant = fConstant; }

    float Distance(const NiPoint3& kPoint) const { return m_kNormal.Dot(kPoint) - m_fConstant; }

    bool operator==(const NiPlane& p) const
    {
        return m_kNormal == p.m_kNormal && m_fConstant == p.m_fConstant;
    }

private:
    NiPoint3 m_kNormal;
    float m_fConstant;
};
