/*
 * Decides whether two triangles moving at constant velocities touch within a time step, and where,
 * by projecting both on a series of separating axes. Setup must come first: it expresses
 * everything relative to A's first vertex, with A at rest and B carrying the relative velocity.
 * RunAxes then feeds the axes to TestAxis, which rejects the pair or records the axis with the
 * latest entry time together with the sorted projections. ContactPoint reads that record to see
 * which features meet, a vertex, an edge or a face, and passes the harder pairings to the helpers
 * at the end.
 */
#include "libs/engine/core/collision/TriangleSweepTest.h"

#include <cmath>

namespace
{

// An absolute tolerance: it is compared with products of unnormalised vectors, so it does not
// stand for an angle.
const float kParallel = 1e-5f;
const float kThird = 0.33333334f;

// Sorts three values ascending; equal values keep their vertex order.
void SortProjections(const float afIn[3], float afOut[3], int aiOut[3])
{
    // For example {2, 0, 0} becomes {0, 0, 2} with vertex indices {1, 2, 0}. ContactPoint
    // recognises an edge or a face by equal neighbours and uses the indices to find its vertices.
    for (int i = 0; i < 3; ++i)
    {
        afOut[i] = afIn[i];
        aiOut[i] = i;
    }
    for (int i = 1; i < 3; ++i)
    {
        for (int j = i; j > 0 && afOut[j] < afOut[j - 1]; --j)
        {
            float f = afOut[j];
            afOut[j] = afOut[j - 1];
            afOut[j - 1] = f;
            int k = aiOut[j];
            aiOut[j] = aiOut[j - 1];
            aiOut[j - 1] = k;
        }
    }
}

float Min3(const float af[3])
{
    float f = af[0] < af[1] ? af[0] : af[1];
    return f < af[2] ? f : af[2];
}

float Max3(const float af[3])
{
    float f = af[0] > af[1] ? af[0] : af[1];
    return f > af[2] ? f : af[2];
}

} // namespace

// Keeps pointers to the vertices and velocities, not copies, so the caller's objects must outlive
// the queries that follow.
void TriangleSweepTest::Setup(const NiPoint3& kA0, const NiPoint3& kA1, const NiPoint3& kA2,
                              const NiPoint3& kVelA, const NiPoint3& kB0, const NiPoint3& kB1,
                              const NiPoint3& kB2, const NiPoint3& kVelB)
{
    m_pkA[0] = &kA0;
    m_pkA[1] = &kA1;
    m_pkA[2] = &kA2;
    m_pkB[0] = &kB0;
    m_pkB[1] = &kB1;
    m_pkB[2] = &kB2;
    m_pkVelA = &kVelA;
    m_pkVelB = &kVelB;
    m_kD = kB0 - kA0;
    m_kV = kVelB - kVelA;
    m_kE1 = kA1 - kA0;
    m_kE2 = kA2 - kA0;
    m_kE3 = m_kE2 - m_kE1;
    m_kF1 = kB1 - kB0;
    m_kF2 = kB2 - kB0;
    m_kF3 = m_kF2 - m_kF1;
    m_kNA = m_kE1.Cross(m_kE2);
    m_kNB = m_kF1.Cross(m_kF2);
    // The squared normal length is also the scale of the inside tests below: a weight of 1
    // corresponds to this value, which spares them a division.
    m_fSA = m_kNA.Dot(m_kNA);
    m_fSB = m_kNB.Dot(m_kNB);
    m_uiAxis = 0;
}

bool TriangleSweepTest::Test(float fTime)
{
    // Without the contact flag TestAxis records no entry, so only the yes or no is meaningful
    // afterwards.
    return RunAxes(fTime, false);
}

bool TriangleSweepTest::FindContact(float fTime, float& fContactTime, NiPoint3& kPoint, bool bNormals,
                                    NiPoint3& kNormalA, NiPoint3& kNormalB)
{
    // The parallel branch moves D and V; the contact point is computed from the moved values.
    if (!RunAxes(fTime, true))
        return false;
    fContactTime = m_fFirstTime;
    kPoint = ContactPoint(m_fFirstTime);
    // The normals are unit length and follow the vertex order. Without the flag the caller's two
    // vectors are left untouched.
    if (bNormals)
    {
        kNormalA = m_kNA;
        kNormalA.Normalize();
        kNormalB = m_kNB;
        kNormalB.Normalize();
    }
    return true;
}

// Tries the face normals first, then either the nine edge cross products or, for parallel faces,
// the in-plane edge normals. Because the parallel branch can overwrite D and V, another query
// after it needs a new Setup.
bool TriangleSweepTest::RunAxes(float fTime, bool bContact)
{
    m_fFirstTime = 0.0f;
    m_uiAxis = 0;
    if (!TestAxis(m_kNA, SHARE_FACE, SHARE_NONE, fTime, bContact, AXIS_NORMAL_A) ||
        !TestAxis(m_kNB, SHARE_NONE, SHARE_FACE, fTime, bContact, AXIS_NORMAL_B))
        return false;

    const NiPoint3 kCross = m_kNA.Cross(m_kNB);
    // With parallel faces the edge cross products all point along the common normal or vanish, so
    // they could not separate triangles lying side by side in one plane.
    if (kCross.Dot(kCross) > kParallel)
    {
        const NiPoint3* apkE[3] = {&m_kE1, &m_kE2, &m_kE3};
        const NiPoint3* apkF[3] = {&m_kF1, &m_kF2, &m_kF3};
        unsigned int uiCode = AXIS_EDGES_FIRST;
        for (int i = 0; i < 3; ++i)
        {
            // The code shifts once per pair and is not reset for the next i, so each pair has its
            // own bit: i = 1, j = 2 gets the first code shifted by 5.
            for (int j = 0; j < 3; ++j, uiCode <<= 1)
            {
                // The axis is perpendicular to both edges, so each triangle has one edge
                // projecting to a single value. The casts need the three edge enumerators to be
                // consecutive.
                if (!TestAxis(apkE[i]->Cross(*apkF[j]), static_cast<Shared>(SHARE_EDGE1 + i),
                              static_cast<Shared>(SHARE_EDGE1 + j), fTime, bContact, uiCode))
                    return false;
            }
        }
        return true;
    }

    // Parallel faces: move the pair to the moment the planes coincide.
    const float fApproach = m_kNA.Dot(m_kV);
    if (std::fabs(fApproach) > kParallel)
    {
        // With NA.D = 6 and NA.V = -3 the planes meet at t = 2. V is then cleared so that the
        // remaining axes test that moment only and RelB does not add the motion twice. When the
        // approach is about zero, the triangles slide in their planes and the axes below still
        // sweep them.
        const float t = -m_kNA.Dot(m_kD) / fApproach;
        m_kD += m_kV * t;
        m_kV = kZeroPoint;
    }
    const NiPoint3* apkF[3] = {&m_kF1, &m_kF2, &m_kF3};
    for (int j = 0; j < 3; ++j)
    {
        if (!TestAxis(m_kNB.Cross(*apkF[j]), SHARE_NONE, static_cast<Shared>(SHARE_EDGE1 + j), fTime,
                      bContact, AXIS_PLANE_B_FIRST << j))
            return false;
    }
    const NiPoint3* apkE[3] = {&m_kE1, &m_kE2, &m_kE3};
    for (int i = 0; i < 3; ++i)
    {
        if (!TestAxis(m_kNA.Cross(*apkE[i]), static_cast<Shared>(SHARE_EDGE1 + i), SHARE_NONE, fTime,
                      bContact, AXIS_PLANE_A_FIRST << i))
            return false;
    }
    return true;
}

// Returns false when a gap at the start is still open on the same side at the end of the step.
// Otherwise it returns true, and in contact mode it may also record the entry time.
bool TriangleSweepTest::TestAxis(const NiPoint3& kAxis, Shared eA, Shared eB, float fTime, bool bContact,
                                 unsigned int uiCode)
{
    // Vertices the axis is perpendicular to project exactly together.
    float afA[3] = {0.0f, kAxis.Dot(m_kE1), kAxis.Dot(m_kE2)};
    // Computed separately, these projections could differ by rounding, and ContactPoint, which
    // compares them exactly, would take an edge for a vertex. Edge 3 joins vertices 1 and 2, hence
    // the copy between those slots.
    switch (eA)
    {
        case SHARE_EDGE1: afA[1] = 0.0f; break;
        case SHARE_EDGE2: afA[2] = 0.0f; break;
        case SHARE_EDGE3: afA[2] = afA[1]; break;
        case SHARE_FACE: afA[1] = afA[2] = 0.0f; break;
        case SHARE_NONE: break;
    }
    const float fD = kAxis.Dot(m_kD);
    float afB[3] = {fD, fD + kAxis.Dot(m_kF1), fD + kAxis.Dot(m_kF2)};
    switch (eB)
    {
        case SHARE_EDGE1: afB[1] = fD; break;
        case SHARE_EDGE2: afB[2] = fD; break;
        case SHARE_EDGE3: afB[2] = afB[1]; break;
        case SHARE_FACE: afB[1] = afB[2] = fD; break;
        case SHARE_NONE: break;
    }
    const float fMinA = Min3(afA), fMaxA = Max3(afA);
    const float fMinB = Min3(afB), fMaxB = Max3(afB);
    const float fSpeed = kAxis.Dot(m_kV);
    const float fMove = fSpeed * fTime;

    float fEntry = 0.0f;
    if (fMinB > fMaxA)
    {
        // With A on [0, 2], B starting at 5 and speed -2, a step of 1 leaves B at 3 and separates
        // them. A step of 2 brings it to 1, and the entry is (2 - 5) / -2 = 1.5.
        if (fMinB + fMove > fMaxA)
            return false;
        if (!bContact || fSpeed == 0.0f)
            return true;
        fEntry = (fMaxA - fMinB) / fSpeed;
    }
    else if (fMaxB < fMinA)
    {
        if (fMaxB + fMove < fMinA)
            return false;
        if (!bContact || fSpeed == 0.0f)
            return true;
        fEntry = (fMinA - fMaxB) / fSpeed;
    }
    else
    {
        // Projections that overlap at the start set no entry. If this holds on every axis, the
        // time stays 0 and the axis code 0.
        return true;
    }

    // Until the latest entry some axis still separates the pair, so the largest time is kept. The
    // strict comparison leaves ties with the axis tried first. The stored projections are those at
    // time 0, which still show on which side B began.
    if (fEntry > m_fFirstTime)
    {
        m_fFirstTime = fEntry;
        m_uiAxis = uiCode;
        SortProjections(afA, m_afA, m_aiA);
        SortProjections(afB, m_afB, m_aiB);
    }
    return true;
}

NiPoint3 TriangleSweepTest::RelA(int i) const
{
    return i == 0 ? kZeroPoint : (i == 1 ? m_kE1 : m_kE2);
}

NiPoint3 TriangleSweepTest::RelB(int j, float t) const
{
    // B's position at time t as seen from A's first vertex. After the parallel branch V is zero
    // and D already holds the moved position, so t has no effect.
    NiPoint3 kRel = m_kD + m_kV * t;
    if (j == 1)
        kRel += m_kF1;
    else if (j == 2)
        kRel += m_kF2;
    return kRel;
}

NiPoint3 TriangleSweepTest::ContactPoint(float t) const
{
    const float* a = m_afA;
    const float* b = m_afB;
    // The axis code is checked first because the sorted arrays are only filled when an axis is
    // recorded. For a = {0, 3, 3} and b = {5, 5, 7}, A's upper two vertices tie and so do B's
    // lower two, so two edges meet.
    if (m_uiAxis != 0 && b[0] > a[2])
    {
        // B above A along the axis: A's top feature meets B's bottom feature.
        if (a[1] < a[2])
            return World(RelA(m_aiA[2]), t);
        if (a[0] < a[1])
        {
            if (b[0] < b[1])
                return World(RelB(m_aiB[0], t), t);
            if (b[1] < b[2])
                return EdgeEdgePoint(m_aiA[1], m_aiA[2], m_aiB[0], m_aiB[1], t);
            return EdgeOfAOnFaceB(m_aiA[1], m_aiA[2], t);
        }
        if (b[0] < b[1])
            return World(RelB(m_aiB[0], t), t);
        if (b[1] < b[2])
            return EdgeOfBOnFaceA(m_aiB[0], m_aiB[1], t);
        return FaceFacePoint(t);
    }
    if (m_uiAxis != 0 && b[2] < a[0])
    {
        // B below A: A's bottom feature meets B's top feature.
        if (a[0] < a[1])
            return World(RelA(m_aiA[0]), t);
        if (a[1] < a[2])
        {
            if (b[1] < b[2])
                return World(RelB(m_aiB[2], t), t);
            if (b[0] < b[1])
                return EdgeEdgePoint(m_aiA[0], m_aiA[1], m_aiB[1], m_aiB[2], t);
            return EdgeOfAOnFaceB(m_aiA[0], m_aiA[1], t);
        }
        if (b[1] < b[2])
            return World(RelB(m_aiB[2], t), t);
        if (b[0] < b[1])
            return EdgeOfBOnFaceA(m_aiB[1], m_aiB[2], t);
        return FaceFacePoint(t);
    }
    // Overlapping at the start: the centroid of the smaller triangle as it stands.
    if (m_fSB < m_fSA)
        return (*m_pkB[0] + *m_pkB[1] + *m_pkB[2]) * kThird;
    // Equal sizes choose A. The corners are read directly through the pointers kept by Setup,
    // since the contact time is 0 here.
    return (*m_pkA[0] + *m_pkA[1] + *m_pkA[2]) * kThird;
}

NiPoint3 TriangleSweepTest::EdgeEdgePoint(int iP0, int iP1, int iQ0, int iQ1, float t) const
{
    const NiPoint3 kP0 = RelA(iP0);
    const NiPoint3 kP1 = RelA(iP1);
    const NiPoint3 kE = kP1 - kP0;
    const NiPoint3 kR = RelB(iQ0, t) - kP0;
    const float d = kE.Dot(m_kNB);
    // B's edge lies in B's plane, so the meeting point is where A's edge pierces that plane. With
    // R.NB = 2 and E.NB = 8 it lies a quarter of the way from P0 to P1.
    if (std::fabs(d) > kParallel)
        return World(kP0 + kE * (kR.Dot(m_kNB) / d), t);

    // A's edge parallel to B's plane: an end of the overlap along A's edge.
    const float a = kR.Dot(kE);
    const float b = (RelB(iQ1, t) - kP1).Dot(kE);
    if (a <= b)
        return World(a >= 0.0f ? RelB(iQ0, t) : kP0, t);
    return World(b >= 0.0f ? RelB(iQ1, t) : kP0, t);
}

NiPoint3 TriangleSweepTest::EdgeOfAOnFaceB(int iP, int iP2, float t) const
{
    const NiPoint3 kB0 = RelB(0, t);
    const NiPoint3 kEnds[2] = {RelA(iP), RelA(iP2)};
    for (const NiPoint3& kX : kEnds)
    {
        const NiPoint3 kR = kX - kB0;
        const float u = m_kNB.Dot(kR.Cross(m_kF2));
        const float w = m_kNB.Dot(m_kF1.Cross(kR));
        // Both values are the weights of F1 and F2 multiplied by SB, and any offset along the
        // normal drops out. With SB = 16, weights 0.25 and 0.5 give 4 and 8, and their sum of 12
        // is inside.
        if (u >= 0.0f && w >= 0.0f && u + w <= m_fSB)
            return World(kX, t);
    }

    // Where one of B's edges from its first vertex crosses A's plane. When none does, the
    // middle of A's edge stands for the contact.
    NiPoint3 kPoint = World((kEnds[0] + kEnds[1]) * 0.5f, t);
    const NiPoint3 kR = kEnds[0] - kB0;
    const float g = m_kNA.Dot(kR);
    const NiPoint3* apkF[2] = {&m_kF1, &m_kF2};
    for (int k = 0; k < 2; ++k)
    {
        const float n = m_kNA.Dot(*apkF[k]);
        // g is the height of A's plane above B's first vertex along NA and n is the edge's rise,
        // so g / n is the fraction of the edge: 3 and 12 give a quarter. The paired conditions
        // keep it between 0 and 1 for either sign of n.
        if ((n > kParallel && g >= 0.0f && g <= n) || (n < -kParallel && g >= n && g <= 0.0f))
            return World(kB0 + *apkF[k] * (g / n), t);
        if (std::fabs(n) <= kParallel && std::fabs(m_kNB.Dot(kR)) <= kParallel)
        {
            // Only the fallback changes here; the loop goes on, so a crossing found on the second
            // edge is still preferred.
            kPoint = World(kB0, t);
        }
    }
    return kPoint;
}

// The counterpart of EdgeOfAOnFaceB with the roles swapped. A's first vertex is the origin, so B's
// points need no subtraction before the inside test.
NiPoint3 TriangleSweepTest::EdgeOfBOnFaceA(int iQ, int iQ2, float t) const
{
    const NiPoint3 kEnds[2] = {RelB(iQ, t), RelB(iQ2, t)};
    for (const NiPoint3& kX : kEnds)
    {
        const float u = m_kNA.Dot(kX.Cross(m_kE2));
        const float w = m_kNA.Dot(m_kE1.Cross(kX));
        if (u >= 0.0f && w >= 0.0f && u + w <= m_fSA)
            return World(kX, t);
    }

    // Where one of A's edges from its first vertex crosses B's plane; else the middle of B's edge.
    NiPoint3 kPoint = World((kEnds[0] + kEnds[1]) * 0.5f, t);
    const NiPoint3& kR = kEnds[0];
    const float g = m_kNB.Dot(kR);
    const NiPoint3* apkE[2] = {&m_kE1, &m_kE2};
    for (int k = 0; k < 2; ++k)
    {
        const float n = m_kNB.Dot(*apkE[k]);
        if ((n > kParallel && g >= 0.0f && g <= n) || (n < -kParallel && g >= n && g <= 0.0f))
            return World(*apkE[k] * (g / n), t);
        if (std::fabs(n) <= kParallel && std::fabs(m_kNA.Dot(kR)) <= kParallel)
        {
            kPoint = World(kZeroPoint, t);
        }
    }
    return kPoint;
}

NiPoint3 TriangleSweepTest::FaceFacePoint(float t) const
{
    // B's vertices in A's plane coordinates, scaled by SA.
    const NiPoint3 kAlphaAxis = -m_kNA.Cross(m_kE2);
    // Alpha and beta are the weights along E1 and E2 times SA: A's vertices sit at (0, 0), (SA, 0)
    // and (0, SA). Each axis is perpendicular to the other edge, which keeps the two weights
    // independent.
    const NiPoint3 kBetaAxis = m_kNA.Cross(m_kE1);
    const NiPoint3 kX0 = RelB(0, t);
    float afAlpha[3], afBeta[3];
    afAlpha[0] = kAlphaAxis.Dot(kX0);
    afBeta[0] = kBetaAxis.Dot(kX0);
    afAlpha[1] = afAlpha[0] + kAlphaAxis.Dot(m_kF1);
    afBeta[1] = afBeta[0] + kBetaAxis.Dot(m_kF1);
    afAlpha[2] = afAlpha[0] + kAlphaAxis.Dot(m_kF2);
    afBeta[2] = afBeta[0] + kBetaAxis.Dot(m_kF2);
    const float fSA = m_fSA;

    for (int j = 0; j < 3; ++j)
    {
        if (afAlpha[j] >= 0.0f && afBeta[j] >= 0.0f && afAlpha[j] + afBeta[j] <= fSA)
            return World(RelB(j, t), t);
    }

    // B's edges B0-B1, B0-B2, B2-B1 against A's edges A0-A1 (beta = 0) and A0-A2 (alpha = 0).
    const int aiEdge[3][2] = {{0, 1}, {0, 2}, {2, 1}};
    for (const auto& aiE : aiEdge)
    {
        const float fAlpha = afAlpha[aiE[0]], fBeta = afBeta[aiE[0]];
        const float fDAlpha = afAlpha[aiE[1]] - fAlpha;
        const float fDBeta = afBeta[aiE[1]] - fBeta;
        if (fDBeta != 0.0f)
        {
            const float fDen = fDBeta * fSA;
            // The position along E1 where the line through B's edge reaches beta = 0. With SA =
            // 16, a start of (4, -4) and a change of (0, 8), r is 32 / 128 = 0.25. The -1 fails
            // the range check, so a zero denominator counts as no crossing.
            const float r = fDen != 0.0f ? (fDBeta * fAlpha - fDAlpha * fBeta) / fDen : -1.0f;
            if (r >= 0.0f && r <= 1.0f)
                return World(m_kE1 * r, t);
        }
        else if (std::fabs(fBeta) <= kParallel && fSA != 0.0f)
        {
            float a = fAlpha;
            if ((fDAlpha > 0.0f && fAlpha < 0.0f) || (fDAlpha < 0.0f && fAlpha > fSA))
                a = afAlpha[aiE[1]];
            return World(m_kE1 * (a / fSA), t);
        }
        if (fDAlpha != 0.0f)
        {
            const float fDen = fDAlpha * fSA;
            // The same calculation with alpha and beta exchanged gives the position along E2.
            const float r = fDen != 0.0f ? (fDAlpha * fBeta - fDBeta * fAlpha) / fDen : -1.0f;
            if (r >= 0.0f && r <= 1.0f)
                return World(m_kE2 * r, t);
        }
        else if (std::fabs(fAlpha) <= kParallel && fSA != 0.0f)
        {
            float b = fBeta;
            if ((fDBeta > 0.0f && fBeta < 0.0f) || (fDBeta < 0.0f && fBeta > fSA))
                b = afBeta[aiE[1]];
            return World(m_kE2 * (b / fSA), t);
        }
    }
    // When no vertex or edge of B yields a point, A's first vertex stands for the contact.
    return World(kZeroPoint, t);
}
