// NiTransform: a rigid transform with uniform scale {rotate, translate, scale}. A point p maps
// to rotate x p x scale + translate. File form: 52 bytes, rotate, translate, scale.
#pragma once

#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/math/NiPoint3.h"

class NiStream;

class NiTransform
{
public:
    NiMatrix3 m_Rotate;
    NiPoint3 m_Translate;
    float m_fScale;

    constexpr NiTransform()
        : m_Rotate(kIdentityMatrix)
        , m_Translate(kZeroPoint)
        , m_fScale(1.0f)
    {
    }

    bool operator!=(const NiTransform& t) const
    {
        return m_Rotate != t.m_Rotate || m_Translate != t.m_Translate || m_fScale != t.m_fScale;
    }
    bool operator==(const NiTransform& t) const { return !operator!=(t); }

    // This (the parent) applied to a child transform.
    NiTransform operator*(const NiTransform& kChild) const;
    NiPoint3 operator*(const NiPoint3& p) const { return m_Rotate * p * m_fScale + m_Translate; }

    // Rotation transposed, scale 1 / scale, translation -(transposed rotation x translation) / scale.
    void Invert(NiTransform& kDest) const;

    void ReadFromStream(NiStream& kStream);
    void WriteToStream(NiStream& kStream) const;
};
