// Triangle-level contact of two box-tree leaves: each triangle's edges are swept against the
// other triangle held still, and the earlier hit wins.
#include "libs/engine/core/collision/OBBNode.h"

#include "libs/engine/core/collision/OBBTree.h"
#include "libs/engine/core/scene/CollisionContact.h"

namespace
{

const float kMaxFloat = 3.4028235e38f;

// Barycentric coordinates of a point in the triangle's plane, from the edges Q0 - Q2 and
// Q1 - Q2; false for a triangle without area.
bool Barycentric(const NiPoint3& kP, const NiPoint3 akQ[3], float afC[3])
{
    const NiPoint3 kU = akQ[0] - akQ[2];
    const NiPoint3 kV = akQ[1] - akQ[2];
    const NiPoint3 kW = kP - akQ[2];
    const float a00 = kU.Dot(kU), a01 = kU.Dot(kV), a11 = kV.Dot(kV);
    const float b0 = kW.Dot(kU), b1 = kW.Dot(kV);
    const float fDet = a00 * a11 - a01 * a01;
    if (fDet == 0.0f)
        return false;
    afC[0] = (a11 * b0 - a01 * b1) / fDet;
    afC[1] = (a00 * b1 - a01 * b0) / fDet;
    afC[2] = 1.0f - afC[0] - afC[1];
    return true;
}

// Sweeps the edge E0-E1 with velocity v over [0, fStep] against the still triangle; keeps a
// hit that is strictly earlier than the kept one.
void SweepEdge(const NiPoint3& kE0, const NiPoint3& kE1, const NiPoint3& kVel, float fStep,
               const NiPoint3 akQ[3], float& fBest, NiPoint3& kBest)
{
    const NiPoint3 kN = (akQ[1] - akQ[0]).Cross(akQ[2] - akQ[0]);
    const float fPlane = kN.Dot(akQ[0]);
    const NiPoint3 kMove = kVel * fStep;
    const NiPoint3 kE0End = kE0 + kMove;
    const NiPoint3 kE1End = kE1 + kMove;

    // The swept quadrilateral's sides: edge at 0, path of E0, path of E1, edge at the end.
    struct Side
    {
        NiPoint3 kStart, kEnd;
        float fStartTime, fEndTime;
    };
    const Side akSides[4] = {{kE0, kE1, 0.0f, 0.0f},
                             {kE0, kE0End, 0.0f, fStep},
                             {kE1, kE1End, 0.0f, fStep},
                             {kE0End, kE1End, fStep, fStep}};
    float afTime[2];
    NiPoint3 akPoint[2];
    int iFound = 0;
    for (const Side& kSide : akSides)
    {
        const float d0 = kN.Dot(kSide.kStart) - fPlane;
        const float d1 = kN.Dot(kSide.kEnd) - fPlane;
        if (d0 * d1 > 0.0f)
            continue;
        if (d0 == 0.0f && d1 == 0.0f)
        {
            // The side lies in the plane: its two ends are the crossings.
            afTime[0] = kSide.fStartTime;
            akPoint[0] = kSide.kStart;
            afTime[1] = kSide.fEndTime;
            akPoint[1] = kSide.kEnd;
            iFound = 2;
            break;
        }
        const float h = d0 / (d0 - d1);
        afTime[iFound] = kSide.fStartTime + h * (kSide.fEndTime - kSide.fStartTime);
        akPoint[iFound] = kSide.kStart + (kSide.kEnd - kSide.kStart) * h;
        if (++iFound == 2)
            break;
    }
    if (iFound == 0)
        return;
    if (iFound == 1)
    {
        afTime[1] = afTime[0];
        akPoint[1] = akPoint[0];
    }
    else if (afTime[1] < afTime[0])
    {
        const float fTime = afTime[0];
        afTime[0] = afTime[1];
        afTime[1] = fTime;
        const NiPoint3 kPoint = akPoint[0];
        akPoint[0] = akPoint[1];
        akPoint[1] = kPoint;
    }

    float afC1[3], afC2[3];
    if (!Barycentric(akPoint[0], akQ, afC1) || !Barycentric(akPoint[1], akQ, afC2))
        return;
    float fTime = afTime[0];
    NiPoint3 kPoint = akPoint[0];
    int iNegative = -1;
    for (int k = 0; k < 3 && iNegative < 0; ++k)
    {
        if (afC1[k] < 0.0f)
            iNegative = k;
    }
    if (iNegative >= 0)
    {
        // Walk from the first crossing towards the second until the coordinate reaches 0.
        if (afC2[iNegative] < 0.0f)
            return;
        const float h = afC1[iNegative] / (afC1[iNegative] - afC2[iNegative]);
        for (int k = 0; k < 3; ++k)
        {
            if (k != iNegative && (1.0f - h) * afC1[k] + h * afC2[k] < 0.0f)
                return;
        }
        fTime = (1.0f - h) * afTime[0] + h * afTime[1];
        kPoint = akPoint[0] * (1.0f - h) + akPoint[1] * h;
    }
    if (fTime < fBest)
    {
        fBest = fTime;
        kBest = kPoint;
    }
}

void SweepTriangleEdges(const NiPoint3* const apkP[3], const NiPoint3& kVel, float fStep,
                        const NiPoint3 akQ[3], float& fBest, NiPoint3& kBest)
{
    SweepEdge(*apkP[0], *apkP[1], kVel, fStep, akQ, fBest, kBest);
    SweepEdge(*apkP[0], *apkP[2], kVel, fStep, akQ, fBest, kBest);
    SweepEdge(*apkP[1], *apkP[2], kVel, fStep, akQ, fBest, kBest);
}

} // namespace

int OBBLeaf::FindTriangleContact(OBBLeaf* pkOther, NiAVObject* pkRootA, NiAVObject* pkRootB,
                                 NiAVObject* pkObjectA, NiAVObject* pkObjectB)
{
    const float fStep = m_kBox.m_pkTree->GetTime();
    const NiPoint3& kVelP = m_kBox.m_pkTree->GetVelocity();
    const NiPoint3& kVelQ = pkOther->m_kBox.m_pkTree->GetVelocity();
    const NiPoint3 akP[3] = {*m_apkWorld[0], *m_apkWorld[1], *m_apkWorld[2]};
    const NiPoint3 akQ[3] = {*pkOther->m_apkWorld[0], *pkOther->m_apkWorld[1], *pkOther->m_apkWorld[2]};

    float fTimeP = kMaxFloat, fTimeQ = kMaxFloat;
    NiPoint3 kPointP, kPointQ;
    SweepTriangleEdges(m_apkWorld, kVelP - kVelQ, fStep, akQ, fTimeP, kPointP);
    SweepTriangleEdges(pkOther->m_apkWorld, kVelQ - kVelP, fStep, akP, fTimeQ, kPointQ);
    const bool bHitP = fTimeP < kMaxFloat;
    const bool bHitQ = fTimeQ < kMaxFloat;
    if (!bHitP && !bHitQ)
        return 0;

    // Back to world positions at the contact time.
    CollisionContact kContact;
    if (bHitP && (!bHitQ || fTimeQ >= fTimeP))
    {
        kContact.m_fTime = fTimeP;
        kContact.m_kPoint = kPointP + kVelQ * fTimeP;
    }
    else
    {
        kContact.m_fTime = fTimeQ;
        kContact.m_kPoint = kPointQ + kVelP * fTimeQ;
    }
    m_kBox.NormalAt(kContact.m_kPoint, kContact.m_kNormalA);
    pkOther->m_kBox.NormalAt(kContact.m_kPoint, kContact.m_kNormalB);
    kContact.m_pkRootA = pkRootA;
    kContact.m_pkRootB = pkRootB;
    kContact.m_pkObjectA = pkObjectA;
    kContact.m_pkObjectB = pkObjectB;
    return ReportContact(kContact);
}
