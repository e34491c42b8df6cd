// NiBound: a bounding sphere {centre, radius} with merging, moving and the moving-sphere
// intersection tests. File form: 16 bytes, centre, radius.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class NiPlane;
class NiStream;
class NiTransform;

class NiBound
{
public:
    enum
    {
        NO_SIDE = 0,
        POSITIVE_SIDE = 1,
        NEGATIVE_SIDE = 2
    };

    NiBound()
        : m_fRadius(0.0f)
    {
    }
    NiBound(const NiPoint3& kCenter, float fRadius)
        : m_kCenter(kCenter)
        , m_fRadius(fRadius)
    {
    }

    const NiPoint3& GetCenter() const { return m_kCenter; }
    float GetRadius() const { return m_fRadius; }
    void SetCenter(const NiPoint3& kCenter) { m_kCenter = kCenter; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }
    void SetCenterAndRadius(const NiPoint3& kCenter, float fRadius)
    {
        m_kCenter = kCenter;
        m_fRadius = fRadius;
    }

    bool operator==(const NiBound& b) const { return m_kCenter == b.m_kCenter && m_fRadius == b.m_fRadius; }
    bool operator!=(const NiBound& b) const { return !operator==(b); }

    // Centre at the middle of the points' axis-aligned box, radius the largest distance from
    // it; a count <= 0 gives the default sphere.
    void ComputeFromPoints(int iCount, const NiPoint3* pkPoints);
    // The smallest sphere around this one and kOther.
    void Merge(const NiBound& kOther);
    // The first bound merged with each further one in order; the default sphere for none.
    void MergeArray(const NiBound* pkBounds, unsigned int uiCount);
    // This becomes kBound moved by kTransform.
    void Transform(const NiBound& kBound, const NiTransform& kTransform);
    // NEGATIVE_SIDE, POSITIVE_SIDE or NO_SIDE (the plane cuts the sphere).
    int WhichSide(const NiPlane& kPlane) const;

    // Whether sphere A moving with kVelA and sphere B moving with kVelB meet within fTime.
    static bool TestIntersect(float fTime, const NiBound& kA, const NiPoint3& kVelA, const NiBound& kB,
                              const NiPoint3& kVelB);
    // As TestIntersect, also giving the first contact time and point and, when asked, the
    // contact normals of both spheres.
    static bool FindIntersect(float fTime, const NiBound& kA, const NiPoint3& kVelA, const NiBound& kB,
                              const NiPoint3& kVelB, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                              NiPoint3& kNormal0, NiPoint3& kNormal1);

    void ReadFromStream(NiStream& kStream);
    void WriteToStream(NiStream& kStream) const;

private:
    NiPoint3 m_kCenter;
    float m_fRadius;
};
