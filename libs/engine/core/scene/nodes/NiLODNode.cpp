/*
 * Chooses one child by the camera's distance and lets the switch node draw it.
 * UpdateWorldTransform brings the centre and the ranges into world space and squares the ranges;
 * SelectLevel compares against them at each Display, so a changed range or scale takes effect only
 * after a transform update. Collision queries do not look at the distance: they go through the
 * children, or the active one alone if the node updates only that.
 */
#include "libs/engine/core/scene/nodes/NiLODNode.h"

#include "libs/engine/core/collision/CollisionTestRecord.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiLODNode, NiSwitchNode);

NiLODNode::NiLODNode()
    : m_kRanges(1)
{
}

NiLODNode::~NiLODNode() = default;

NiObject* NiLODNode::CreateObject()
{
    return new NiLODNode;
}

void NiLODNode::SetRange(unsigned int uiIndex, float fNear, float fFar)
{
    // Growing to reach the index fills any skipped entries with default ranges.
    if (uiIndex >= m_kRanges.size())
        m_kRanges.resize(uiIndex + 1);
    m_kRanges[uiIndex].m_fNear = fNear;
    m_kRanges[uiIndex].m_fFar = fFar;
}

unsigned int NiLODNode::GetPairedCount() const
{
    const unsigned int uiChildren = m_kChildren.GetSize();
    const unsigned int uiRanges = GetRangeCount();
    // A child without a range, or a range without a child, takes no part: 3 children and 2 ranges
    // give 2 levels.
    return uiChildren < uiRanges ? uiChildren : uiRanges;
}

void NiLODNode::UpdateWorldTransform()
{
    NiSwitchNode::UpdateWorldTransform();
    const float fScale = m_kWorld.m_fScale;
    m_kWorldCenter = m_kWorld.m_Rotate * (m_kCenter * fScale) + m_kWorld.m_Translate;
    for (unsigned int i = 0; i < GetPairedCount(); ++i)
    {
        Range& kRange = m_kRanges[i];
        const float fNear = kRange.m_fNear * fScale;
        const float fFar = kRange.m_fFar * fScale;
        // Squared so that SelectLevel needs no square root: near 10 at scale 2 gives 400.
        kRange.m_fWorldNearSqr = fNear * fNear;
        kRange.m_fWorldFarSqr = fFar * fFar;
    }
}

void NiLODNode::SelectLevel(const NiCamera* pkCamera)
{
    const float fAdjust = pkCamera->GetLODAdjust();
    // The adjustment is multiplied in twice because the distance is squared: distance 10 with
    // adjustment 2 counts as 20, so 400.
    const float fDistSqr = (m_kWorldCenter - pkCamera->GetWorldTranslate()).SqrLength() * fAdjust * fAdjust;
    // Stays -1, no level chosen, if no range holds the distance.
    m_iIndex = -1;
    // Runs from the last level down, so where ranges overlap the higher index wins. The near end
    // belongs to a range and the far end does not: with 0-10 and 10-50, distance 10 picks the
    // second.
    for (unsigned int i = GetPairedCount(); i-- > 0;)
    {
        const Range& kRange = m_kRanges[i];
        if (kRange.m_fWorldNearSqr <= fDistSqr && fDistSqr < kRange.m_fWorldFarSqr)
        {
            m_iIndex = static_cast<int>(i);
            return;
        }
    }
}

void NiLODNode::Display(NiCamera* pkCamera)
{
    SelectLevel(pkCamera);
    NiSwitchNode::Display(pkCamera);
}

// --- Scene file ---

bool NiLODNode::ReadFromStream(NiStream& kStream)
{
    if (!NiSwitchNode::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    m_kCenter.ReadFromStream(kStream);
    unsigned int uiCount = 0;
    // Each range takes 8 bytes, two floats; the count is checked against the remaining data before
    // the array is sized from it.
    if (!kIn.ReadUInt32(uiCount) || !kStream.CheckRemaining(uiCount, 8))
        return false;
    m_kRanges.assign(uiCount, Range());
    for (Range& kRange : m_kRanges)
    {
        kIn.ReadFloat(kRange.m_fNear);
        kIn.ReadFloat(kRange.m_fFar);
    }
    return !kIn.Failed();
}

void NiLODNode::WriteToStream(NiStream& kStream)
{
    NiSwitchNode::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    m_kCenter.WriteToStream(kStream);
    kOut.WriteUInt32(GetRangeCount());
    for (const Range& kRange : m_kRanges)
    {
        kOut.WriteFloat(kRange.m_fNear);
        kOut.WriteFloat(kRange.m_fFar);
    }
}

bool NiLODNode::EqualTo(const NiObject* pkObject) const
{
    if (!NiSwitchNode::EqualTo(pkObject))
        return false;
    const NiLODNode* pkOther = static_cast<const NiLODNode*>(pkObject);
    if (m_kCenter != pkOther->m_kCenter || m_kRanges.size() != pkOther->m_kRanges.size())
        return false;
    for (size_t i = 0; i < m_kRanges.size(); ++i)
    {
        // The squared world values are derived from these and the scale, so they are not compared.
        if (m_kRanges[i].m_fNear != pkOther->m_kRanges[i].m_fNear ||
            m_kRanges[i].m_fFar != pkOther->m_kRanges[i].m_fFar)
            return false;
    }
    return true;
}

void NiLODNode::DescribeFields(NiTArray<char*>& kLines) const
{
    NiSwitchNode::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeColor("m_kCenter", m_kCenter.x, m_kCenter.y, m_kCenter.z));
    for (const Range& kRange : m_kRanges)
        kLines.Add(DescribeLine("N=%g,WN^2=%g,F=%g,WF^2=%g", kRange.m_fNear, kRange.m_fWorldNearSqr,
                                kRange.m_fFar, kRange.m_fWorldFarSqr));
}

NiObject* NiLODNode::CopyForClone()
{
    NiLODNode* pkCopy = new NiLODNode;
    CopyMembers(pkCopy);
    pkCopy->m_kCenter = m_kCenter;
    pkCopy->m_kRanges = m_kRanges;
    return pkCopy;
}

// --- Collision ---

int NiLODNode::CollideChildren(bool bFind, float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther)
{
    NiAVObject* pkOther = kOther.m_pkObject;
    if (!pkOther)
        return 0;
    const bool bOnlyActive = GetUpdateOnlyActive();
    NiAVObject* pkActive = bOnlyActive ? GetActiveChild() : nullptr;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild || (bOnlyActive && pkChild != pkActive))
            continue;
        // The roles swap here: the other object runs the query, with the child as its opposite
        // side.
        CollisionQuerySide kChild = CollisionQuerySide::ForChild(kThis, pkChild);
        if (bFind ? pkOther->FindCollisions(fTime, kOther, kChild) == 1
                  : pkOther->TestCollisions(fTime, kOther, kChild))
            return 1;
        // The active child has been tried, and the remaining slots would be skipped anyway.
        if (bOnlyActive)
            break;
    }
    return 0;
}

bool NiLODNode::TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther)
{
    return CollideChildren(false, fTime, kThis, kOther) != 0;
}

int NiLODNode::FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther)
{
    return CollideChildren(true, fTime, kThis, kOther);
}
