/*
 * Builds a binary tree of oriented boxes over a triangle list and answers overlap, contact and ray
 * queries by walking it. The root constructor gathers shared triangle data, Build fits a box to a
 * range of triangles and splits it, and MakeChild turns a single triangle into an OBBLeaf. Boxes
 * stay in model space; Refresh brings one into the world when the tree's stamp has changed, so the
 * box queries call it before testing. Contacts end in the collision callbacks, and a result of 1
 * stops the contact and ray walks.
 */
#include "libs/engine/core/collision/OBBNode.h"

#include "libs/engine/core/collision/OBBTree.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/scene/CollisionContact.h"
#include "libs/engine/core/scene/NiAVObject.h"

#include <vector>

namespace
{

const float kThird = 0.33333334f;

} // namespace

// What building a tree shares: the triangles' corners, areas and centroids.
struct OBBNode::BuildData
{
    // This data lives for the duration of the root constructor. m_kCorners points into the
    // caller's model vertices, so that array must not move during the build.
    OBBTree* m_pkTree;
    int m_iBinSize;
    std::vector<const NiPoint3*> m_kCorners; // three per triangle, model space
    std::vector<float> m_kArea;
    std::vector<NiPoint3> m_kCentroid;
    const unsigned short* m_pusTriList;
    unsigned short m_usVertices;
    const NiPoint3* m_pkModel;
    const NiPoint3* m_pkWorld;
};

namespace
{

unsigned short CheckedIndex(const unsigned short* pusTriList, unsigned int uiSlot, unsigned short usVertices)
{
    const unsigned short us = pusTriList[uiSlot];
    // An index out of range falls back to vertex 0. A mesh with triangles therefore needs at least
    // one vertex, and the list needs three entries per triangle.
    return us < usVertices ? us : 0;
}

} // namespace

OBBNode::OBBNode(OBBTree* pkTree, unsigned short usTriangles, const unsigned short* pusTriList,
                 unsigned short usVertices, const NiPoint3* pkModel, const NiPoint3* pkWorld, int iBinSize)
{
    BuildData kData;
    kData.m_pkTree = pkTree;
    kData.m_iBinSize = iBinSize;
    kData.m_pusTriList = pusTriList;
    kData.m_usVertices = usVertices;
    kData.m_pkModel = pkModel;
    kData.m_pkWorld = pkWorld;
    kData.m_kCorners.resize(usTriangles * 3u);
    kData.m_kArea.resize(usTriangles);
    kData.m_kCentroid.resize(usTriangles);
    for (unsigned int j = 0; j < usTriangles; ++j)
    {
        for (unsigned int k = 0; k < 3; ++k)
            kData.m_kCorners[j * 3 + k] = &pkModel[CheckedIndex(pusTriList, j * 3 + k, usVertices)];
        const NiPoint3& kP0 = *kData.m_kCorners[j * 3];
        const NiPoint3& kP1 = *kData.m_kCorners[j * 3 + 1];
        const NiPoint3& kP2 = *kData.m_kCorners[j * 3 + 2];
        // Half the length of the cross product: corners (0,0,0), (2,0,0) and (0,2,0) give an area
        // of 2.
        kData.m_kArea[j] = (kP1 - kP0).Cross(kP2 - kP0).Length() * 0.5f;
        kData.m_kCentroid[j] = (kP0 + kP1 + kP2) * kThird;
    }
    // Two index buffers of equal size, which exchange their roles at each level of the recursion.
    std::vector<unsigned int> kIn(usTriangles), kOut(usTriangles);
    for (unsigned int j = 0; j < usTriangles; ++j)
        kIn[j] = j;
    // With no triangles there is no range to fit, and FitRange would divide by a zero count.
    if (usTriangles > 0)
        Build(kData, 0, usTriangles - 1, kIn.data(), kOut.data());
}

OBBNode::OBBNode(BuildData& kData, int iStart, int iEnd, unsigned int* puiIn, unsigned int* puiOut)
{
    Build(kData, iStart, iEnd, puiIn, puiOut);
}

OBBNode::~OBBNode()
{
    // A node owns its children; deleting the root frees the whole tree.
    delete m_pkChildA;
    delete m_pkChildB;
}

void OBBNode::FitRange(BuildData& kData, int iStart, int iEnd, const unsigned int* puiIndex)
{
    // Area-weighted mean and covariance of the triangles, each counted as its three corners
    // and its centroid. Triangles without area weigh 1 each when the whole range has none.
    float fTotal = 0.0f;
    for (int k = iStart; k <= iEnd; ++k)
        fTotal += kData.m_kArea[puiIndex[k]];
    // Written as a negation so that a total that is not a number also selects equal weights.
    const bool bUniform = !(fTotal > 0.0f);
    if (bUniform)
        fTotal = static_cast<float>(iEnd - iStart + 1);

    NiPoint3 kMean;
    float afSum[6] = {0, 0, 0, 0, 0, 0}; // xx, xy, xz, yy, yz, zz
    std::vector<const NiPoint3*> kPoints;
    kPoints.reserve((iEnd - iStart + 1) * 3u);
    for (int k = iStart; k <= iEnd; ++k)
    {
        const unsigned int j = puiIndex[k];
        const float fWeight = bUniform ? 1.0f : kData.m_kArea[j];
        kMean += kData.m_kCentroid[j] * fWeight;
        const NiPoint3* apkP[4] = {kData.m_kCorners[j * 3], kData.m_kCorners[j * 3 + 1],
                                   kData.m_kCorners[j * 3 + 2], &kData.m_kCentroid[j]};
        for (const NiPoint3* pkP : apkP)
        {
            afSum[0] += fWeight * pkP->x * pkP->x;
            afSum[1] += fWeight * pkP->x * pkP->y;
            afSum[2] += fWeight * pkP->x * pkP->z;
            afSum[3] += fWeight * pkP->y * pkP->y;
            afSum[4] += fWeight * pkP->y * pkP->z;
            afSum[5] += fWeight * pkP->z * pkP->z;
        }
        // The centroid is left out of the fitted points, as it lies within its triangle's corners
        // and cannot widen the box.
        for (int c = 0; c < 3; ++c)
            kPoints.push_back(apkP[c]);
    }
    kMean = kMean * (1.0f / fTotal);
    // Each triangle put four points into the sums, hence the 4. The covariance is then the mean of
    // the products minus the product of the means.
    const float fScale = 1.0f / (4.0f * fTotal);
    const float xx = afSum[0] * fScale - kMean.x * kMean.x;
    const float xy = afSum[1] * fScale - kMean.x * kMean.y;
    const float xz = afSum[2] * fScale - kMean.x * kMean.z;
    const float yy = afSum[3] * fScale - kMean.y * kMean.y;
    const float yz = afSum[4] * fScale - kMean.y * kMean.z;
    const float zz = afSum[5] * fScale - kMean.z * kMean.z;
    const NiMatrix3 kCovariance(xx, xy, xz, xy, yy, yz, xz, yz, zz);

    float afValues[3];
    NiMatrix3 kVectors;
    NiPoint3 akAxis[3] = {NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)};
    // If no eigenvectors are found, the box keeps the coordinate axes.
    if (kCovariance.SymmetricEigen(afValues, kVectors))
    {
        for (int k = 0; k < 3; ++k)
            akAxis[k] = kVectors.GetCol(k);
        // Eigenvectors can form a left-handed frame. The edge-axis formulas in BoxAxes expect a
        // right-handed one, so the third is turned round.
        if (akAxis[0].Cross(akAxis[1]).Dot(akAxis[2]) < 0.0f)
            akAxis[2] = -akAxis[2];
    }
    m_kBox.Fit(kMean, akAxis, kPoints.data(), static_cast<unsigned int>(kPoints.size()));
    // Refresh and the moving box tests reach the transform, stamp and velocity through this
    // pointer.
    m_kBox.m_pkTree = kData.m_pkTree;
}

void OBBNode::Build(BuildData& kData, int iStart, int iEnd, unsigned int* puiIn, unsigned int* puiOut)
{
    FitRange(kData, iStart, iEnd, puiIn);
    // With a bin size of 4, ranges of up to four triangles stop here and keep just a box, without
    // leaves. The bin size must be at least 1, so that a root with a single triangle is not split.
    if (iEnd - iStart < kData.m_iBinSize)
        return;

    // Split by the centroids' side of the box centre along the first axis that leaves both
    // parts non-empty; else at the middle in input order.
    const int iMid = (iStart + iEnd) / 2;
    int iFront = iStart - 1, iBack = iEnd + 1;
    bool bSplit = false;
    for (int k = 0; k < 3 && !bSplit; ++k)
    {
        iFront = iStart - 1;
        iBack = iEnd + 1;
        for (int i = iStart; i <= iEnd; ++i)
        {
            const float x =
                (kData.m_kCentroid[puiIn[i]] - m_kBox.m_kModelCenter).Dot(m_kBox.m_akModelAxis[k]);
            // The front part fills puiOut from the start and the back part from the end, in
            // reverse order. Centroids exactly on the plane are divided by position: with four of
            // them in slots 0 to 3, slots 0 and 1 go to the front and the others to the back.
            if (x > 0.0f || (x == 0.0f && i <= iMid))
                puiOut[++iFront] = puiIn[i];
            else
                puiOut[--iBack] = puiIn[i];
        }
        // Both parts must hold something; each is then smaller than the range, and the recursion
        // ends.
        bSplit = iFront >= iStart && iBack <= iEnd;
    }
    if (!bSplit)
    {
        for (int i = iStart; i <= iEnd; ++i)
            puiOut[i] = puiIn[i];
        iFront = iMid;
        iBack = iMid + 1;
    }
    // The buffers swap: the children read the order just written and use the old input as scratch
    // space. Each stays within its own range, so building A leaves B's part alone.
    m_pkChildA = MakeChild(kData, iStart, iFront, puiOut, puiIn);
    m_pkChildB = MakeChild(kData, iBack, iEnd, puiOut, puiIn);
}

OBBNode* OBBNode::MakeChild(BuildData& kData, int iStart, int iEnd, unsigned int* puiIn, unsigned int* puiOut)
{
    if (iEnd > iStart)
        return new OBBNode(kData, iStart, iEnd, puiIn, puiOut);
    // A range of one triangle becomes a leaf, which fits its box to the triangle's own edges.
    return new OBBLeaf(kData.m_pkTree, kData.m_pusTriList, kData.m_usVertices, kData.m_pkModel,
                       kData.m_pkWorld, static_cast<unsigned short>(puiIn[iStart]));
}

void OBBNode::Refresh()
{
    const unsigned int uiStamp = m_kBox.m_pkTree->GetStamp();
    // A box is transformed at most once per stamp, so nodes that no query reaches cost nothing.
    // The tree has to change its stamp whenever its transform changes.
    if (m_uiStamp != uiStamp)
    {
        m_kBox.Transform(m_kBox.m_pkTree->GetTransform());
        m_uiStamp = uiStamp;
    }
}

// --- Boolean query ---

bool OBBNode::Test(OBBNode* pkOther, int iDepthA, int iDepthB)
{
    if (!pkOther)
        return false;
    Refresh();
    pkOther->Refresh();
    if (!m_kBox.TestMoving(pkOther->m_kBox))
        return false;
    // Overlapping boxes are the answer once a depth limit is used up or nothing lies below. A
    // negative depth does not reach 0 on the way down and so sets no limit.
    if (iDepthA == 0 || iDepthB == 0 || !HasChildren())
        return true;
    // The other side cannot be divided further, so just this side descends and iDepthB keeps its
    // value.
    if (pkOther->IsLeaf() || !pkOther->HasChildren())
        return m_pkChildA->Test(pkOther, iDepthA - 1, iDepthB) ||
               m_pkChildB->Test(pkOther, iDepthA - 1, iDepthB);
    OBBNode* apkMine[2] = {m_pkChildA, m_pkChildB};
    OBBNode* apkOther[2] = {pkOther->m_pkChildA, pkOther->m_pkChildB};
    for (OBBNode* pkMine : apkMine)
    {
        for (OBBNode* pkTheirs : apkOther)
        {
            // When both have children, all four pairings are tried until one overlaps.
            if (pkMine->Test(pkTheirs, iDepthA - 1, iDepthB - 1))
                return true;
        }
    }
    return false;
}

bool OBBLeaf::Test(OBBNode* pkOther, int /*iDepthA*/, int iDepthB)
{
    if (!pkOther)
        return false;
    Refresh();
    pkOther->Refresh();
    if (!m_kBox.TestMoving(pkOther->GetBox()))
        return false;
    // Two leaves count as touching when their boxes do; the triangles themselves are not compared
    // in this query.
    if (pkOther->IsLeaf() || iDepthB == 0 || !pkOther->HasChildren())
        return true;
    // A leaf has nothing to divide, so it stays in place while the other tree is walked down to
    // it.
    return Test(pkOther->GetChildA(), 0, iDepthB - 1) || Test(pkOther->GetChildB(), 0, iDepthB - 1);
}

// --- Contact query ---

int OBBNode::FindContacts(OBBNode* pkOther, NiAVObject* pkRootA, NiAVObject* pkRootB, NiAVObject* pkObjectA,
                          NiAVObject* pkObjectB, int iDepthA, int iDepthB)
{
    if (!pkOther)
        return 0;
    Refresh();
    pkOther->Refresh();
    if (!m_kBox.TestMoving(pkOther->m_kBox))
        return 0;
    if (iDepthA == 0 || iDepthB == 0 || !HasChildren())
        return ReportBoxContact(pkOther, pkRootA, pkRootB, pkObjectA, pkObjectB);
    // Unlike Test, this goes down its own side first and hands the other node on whole; the leaves
    // reached then walk down the other tree.
    if (m_pkChildA->FindContacts(pkOther, pkRootA, pkRootB, pkObjectA, pkObjectB, iDepthA - 1, iDepthB) == 1)
        return 1;
    return m_pkChildB->FindContacts(pkOther, pkRootA, pkRootB, pkObjectA, pkObjectB, iDepthA - 1, iDepthB);
}

int OBBLeaf::FindContacts(OBBNode* pkOther, NiAVObject* pkRootA, NiAVObject* pkRootB, NiAVObject* pkObjectA,
                          NiAVObject* pkObjectB, int iDepthA, int iDepthB)
{
    if (!pkOther)
        return 0;
    Refresh();
    pkOther->Refresh();
    if (!m_kBox.TestMoving(pkOther->GetBox()))
        return 0;
    if (pkOther->IsLeaf())
    {
        // Triangles are compared just when both depths began negative, that is, without limit. A
        // depth that starts at 0 or above ends its descent at 0 and cannot fall below it, so such
        // queries report a contact from the boxes.
        if (iDepthA < 0 && iDepthB < 0)
            return FindTriangleContact(static_cast<OBBLeaf*>(pkOther), pkRootA, pkRootB, pkObjectA,
                                       pkObjectB);
        return ReportBoxContact(pkOther, pkRootA, pkRootB, pkObjectA, pkObjectB);
    }
    if (pkOther->HasChildren() && iDepthB != 0)
    {
        if (FindContacts(pkOther->GetChildA(), pkRootA, pkRootB, pkObjectA, pkObjectB, iDepthA,
                         iDepthB - 1) == 1)
            return 1;
        return FindContacts(pkOther->GetChildB(), pkRootA, pkRootB, pkObjectA, pkObjectB, iDepthA,
                            iDepthB - 1);
    }
    return ReportBoxContact(pkOther, pkRootA, pkRootB, pkObjectA, pkObjectB);
}

int OBBNode::ReportBoxContact(OBBNode* pkOther, NiAVObject* pkRootA, NiAVObject* pkRootB,
                              NiAVObject* pkObjectA, NiAVObject* pkObjectB)
{
    const OBBBox& kA = m_kBox;
    const OBBBox& kB = pkOther->m_kBox;
    CollisionContact kContact;
    // With neither tree moving there is no time of entry, so the contact gets time 0 and the point
    // halfway between the centres.
    if (kA.m_pkTree->GetVelocity() == kZeroPoint && kB.m_pkTree->GetVelocity() == kZeroPoint)
    {
        kContact.m_fTime = 0.0f;
        kContact.m_kPoint = (kA.m_kCenter + kB.m_kCenter) * 0.5f;
    }
    else if (!kA.FindMovingContact(kB, kContact.m_fTime, kContact.m_kPoint))
    {
        return 0;
    }
    // Both normals are taken at the same point, each from the shape of its own box.
    kA.NormalAt(kContact.m_kPoint, kContact.m_kNormalA);
    kB.NormalAt(kContact.m_kPoint, kContact.m_kNormalB);
    kContact.m_pkRootA = pkRootA;
    kContact.m_pkRootB = pkRootB;
    kContact.m_pkObjectA = pkObjectA;
    kContact.m_pkObjectB = pkObjectB;
    return ReportContact(kContact);
}

int OBBNode::ReportContact(CollisionContact& kContact)
{
    return NiAVObject::CallCollisionCallbacks(kContact);
}

// --- Ray query ---

int OBBNode::FindRayHits(const NiPoint3& kOrigin, const NiPoint3& kDir, OBBRayQuery& kQuery, bool& bHit,
                         NiAVObject* pkOwner)
{
    Refresh();
    // A node that Build left undivided has no leaves to offer, so the ray finds nothing there even
    // if it meets the box.
    if (!m_kBox.TestRay(kOrigin, kDir) || !HasChildren())
        return 0;
    if (m_pkChildA->FindRayHits(kOrigin, kDir, kQuery, bHit, pkOwner) == 1)
        return 1;
    return m_pkChildB->FindRayHits(kOrigin, kDir, kQuery, bHit, pkOwner);
}

// --- Leaf ---

OBBLeaf::OBBLeaf(OBBTree* pkTree, const unsigned short* pusTriList, unsigned short usVertices,
                 const NiPoint3* pkModel, const NiPoint3* pkWorld, unsigned short usTriangle)
    : m_usTriangle(usTriangle)
{
    const NiPoint3* apkModel[3];
    for (unsigned int k = 0; k < 3; ++k)
    {
        const unsigned short usIndex = CheckedIndex(pusTriList, usTriangle * 3u + k, usVertices);
        apkModel[k] = &pkModel[usIndex];
        // The leaf keeps pointers into the world vertices, so that array must outlive the tree and
        // stay at its address.
        m_apkWorld[k] = &pkWorld[usIndex];
    }
    const NiPoint3 kMean = (*apkModel[0] + *apkModel[1] + *apkModel[2]) * kThird;
    NiPoint3 akAxis[3];
    akAxis[0] = *apkModel[1] - *apkModel[0];
    akAxis[0].Normalize();
    const NiPoint3 kSide = *apkModel[2] - *apkModel[0];
    // Removes the part of the second side that runs along the first edge. For corners (0,0,0),
    // (4,0,0) and (1,3,0) the side (1,3,0) loses (1,0,0), which leaves the direction (0,1,0).
    akAxis[1] = kSide - akAxis[0] * kSide.Dot(akAxis[0]);
    akAxis[1].Normalize();
    // The triangle's normal. The box has practically no thickness along it, so for a triangle with
    // area NormalAt returns this axis.
    akAxis[2] = akAxis[0].Cross(akAxis[1]);
    m_kBox.Fit(kMean, akAxis, apkModel, 3);
    m_kBox.m_pkTree = pkTree;
}

int OBBLeaf::FindRayHits(const NiPoint3& kOrigin, const NiPoint3& kDir, OBBRayQuery& kQuery, bool& bHit,
                         NiAVObject* pkOwner)
{
    Refresh();
    NiPoint3 kPoint;
    float fT = 0.0f;
    const NiPoint3& kP0 = *m_apkWorld[0];
    const NiPoint3& kP1 = *m_apkWorld[1];
    const NiPoint3& kP2 = *m_apkWorld[2];
    float fU = 0.0f, fV = 0.0f;
    // The triangle is tested directly in world space, without trying the leaf's box first.
    bHit = kQuery.IntersectTriangle(kOrigin, kDir, kP0, kP1, kP2, kPoint, fT, fU, fV);
    // The query object decides whether to go on: a true answer from AddHit ends the walk through
    // the whole tree.
    if (bHit && kQuery.AddHit(pkOwner, m_usTriangle, kPoint, fT, fU, fV))
        return 1;
    return 0;
}
