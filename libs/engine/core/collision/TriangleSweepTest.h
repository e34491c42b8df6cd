// TriangleSweepTest: whether two triangles, each moving with its own constant velocity, touch
// within a time step, and where and when they first touch. Separating axes over the interval:
// the two face normals, then the nine edge-pair axes, or for parallel faces the six in-plane
// axes after the pair has been moved to the moment the planes meet. The record refers to the
// caller's vertices and velocities; it does not copy them.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class TriangleSweepTest
{
public:
    // Axis codes of the kept axis (0: none, the triangles overlap at the start).
    enum : unsigned int
    {
        AXIS_NORMAL_A = 0x1,
        AXIS_NORMAL_B = 0x2,
        AXIS_EDGES_FIRST = 0x4,     // e1 x f1; the nine edge pairs follow in doubling codes
        AXIS_PLANE_A_FIRST = 0x800, // NA x e1, NA x e2, NA x e3
        AXIS_PLANE_B_FIRST = 0x4000 // NB x f1, NB x f2, NB x f3
    };

    void Setup(const NiPoint3& kA0, const NiPoint3& kA1, const NiPoint3& kA2, const NiPoint3& kVelA,
               const NiPoint3& kB0, const NiPoint3& kB1, const NiPoint3& kB2, const NiPoint3& kVelB);

    // True when no axis separates the triangles during [0, fTime].
    bool Test(float fTime);

    // False when an axis separates them; else the first contact time and a contact point, and
    // with bNormals the two unit face normals (the outputs are untouched without it).
    bool FindContact(float fTime, float& fContactTime, NiPoint3& kPoint, bool bNormals, NiPoint3& kNormalA,
                     NiPoint3& kNormalB);

    unsigned int GetAxisCode() const { return m_uiAxis; }

private:
    // Which vertices of a triangle an axis projects together: none, one edge, or the face.
    enum Shared
    {
        SHARE_NONE,
        SHARE_EDGE1, // vertices 0 and 1
        SHARE_EDGE2, // vertices 0 and 2
        SHARE_EDGE3, // vertices 1 and 2
        SHARE_FACE
    };

    bool RunAxes(float fTime, bool bContact);
    // False when the axis separates the pair; in the contact variant keeps a later entry time.
    bool TestAxis(const NiPoint3& kAxis, Shared eA, Shared eB, float fTime, bool bContact,
                  unsigned int uiCode);
    NiPoint3 ContactPoint(float t) const;

    // Vertex positions relative to A's first vertex: A's at rest, B's at time t of the
    // relative motion.
    NiPoint3 RelA(int i) const;
    NiPoint3 RelB(int j, float t) const;
    // World position of a relative point at time t (A's first vertex moved by A's velocity).
    NiPoint3 World(const NiPoint3& kRel, float t) const { return *m_pkA[0] + *m_pkVelA * t + kRel; }

    NiPoint3 EdgeEdgePoint(int iP0, int iP1, int iQ0, int iQ1, float t) const;
    NiPoint3 EdgeOfAOnFaceB(int iP, int iP2, float t) const;
    NiPoint3 EdgeOfBOnFaceA(int iQ, int iQ2, float t) const;
    NiPoint3 FaceFacePoint(float t) const;

    const NiPoint3* m_pkA[3];
    const NiPoint3* m_pkB[3];
    const NiPoint3* m_pkVelA;
    const NiPoint3* m_pkVelB;
    NiPoint3 m_kD;
    NiPoint3 m_kV;
    NiPoint3 m_kE1, m_kE2, m_kE3;
    NiPoint3 m_kF1, m_kF2, m_kF3;
    NiPoint3 m_kNA, m_kNB;
    float m_fSA = 0.0f;
    float m_fSB = 0.0f;

    float m_fFirstTime = 0.0f;
    unsigned int m_uiAxis = 0;
    float m_afA[3] = {0, 0, 0}; // kept axis: sorted projections and their vertex indices
    float m_afB[3] = {0, 0, 0};
    int m_aiA[3] = {0, 1, 2};
    int m_aiB[3] = {0, 1, 2};
};
