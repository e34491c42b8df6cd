/*
 * Keeps several children but draws and picks just the active one. While only the active child is
 * updated, each update pass raises a counter and stamps that child with it, so the others fall
 * behind. Display compares the stamp with the counter and, on a mismatch, first updates the child
 * with the saved time and controller setting. When there is no single child to update, the update
 * methods hand over to NiNode, which treats the node as an ordinary one.
 */
#include "libs/engine/core/scene/nodes/NiSwitchNode.h"

#include "libs/engine/core/collision/CollisionTestRecord.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/scene/ScenePicker.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiSwitchNode, NiNode);

NiSwitchNode::NiSwitchNode()
    : m_iIndex(-1)
    , m_fSavedTime(0.0f)
    , m_uiUpdateCount(1)
    , m_kChildStamps(1, 1)
    , m_bSavedUpdateControllers(true)
{
    m_usFlags |= UPDATE_ONLY_ACTIVE_MASK;
}

NiSwitchNode::~NiSwitchNode() = default;

NiObject* NiSwitchNode::CreateObject()
{
    return new NiSwitchNode;
}

// Null has three causes: a negative index, an index past the slots, or an empty slot, so callers
// test the pointer and not the index.
NiAVObject* NiSwitchNode::GetActiveChild() const
{
    if (m_iIndex < 0 || static_cast<unsigned int>(m_iIndex) >= m_kChildren.GetSize())
        return nullptr;
    return m_kChildren.GetAt(static_cast<unsigned int>(m_iIndex));
}

void NiSwitchNode::SetUpdateOnlyActive(bool bOnlyActive)
{
    // The bit operations promote to int, hence the cast back to the flags' type.
    m_usFlags = static_cast<unsigned short>(bOnlyActive ? (m_usFlags | UPDATE_ONLY_ACTIVE_MASK)
                                                        : (m_usFlags & ~UPDATE_ONLY_ACTIVE_MASK));
}

// --- Children ---

void NiSwitchNode::AttachChild(NiAVObject* pkChild, bool bFirstEmpty)
{
    NiNode::AttachChild(pkChild, bFirstEmpty);
    m_uiUpdateCount = 1;
    m_kChildStamps.Add(0);
}

NiPointer<NiAVObject> NiSwitchNode::DetachChild(NiAVObject* pkChild)
{
    m_uiUpdateCount = 1;
    // The slot must be found before the base call, which takes the child out; afterwards the
    // search would miss it. Stamp 0 differs from the restarted counter of 1, so a new occupant of
    // the slot counts as not yet updated.
    for (unsigned int i = 0; pkChild && i < m_kChildren.GetSize(); ++i)
    {
        if (m_kChildren.GetAt(i) == pkChild)
        {
            m_kChildStamps.StoreAt(i, 0);
            break;
        }
    }
    NiPointer<NiAVObject> spChild = NiNode::DetachChild(pkChild);
    ClampIndex();
    return spChild;
}

NiPointer<NiAVObject> NiSwitchNode::DetachChildAt(unsigned int uiIndex)
{
    m_uiUpdateCount = 1;
    // Both sizes are checked because the stamps are a separate array and can be shorter than the
    // children.
    if (uiIndex < m_kChildren.GetSize() && uiIndex < m_kChildStamps.GetSize())
        m_kChildStamps.StoreAt(uiIndex, 0);
    NiPointer<NiAVObject> spChild = NiNode::DetachChildAt(uiIndex);
    ClampIndex();
    return spChild;
}

NiPointer<NiAVObject> NiSwitchNode::SetAt(unsigned int uiIndex, NiAVObject* pkChild)
{
    m_uiUpdateCount = 1;
    // Growing lets the index lie beyond the present stamps.
    m_kChildStamps.StoreAtGrowing(uiIndex, 0);
    return NiNode::SetAt(uiIndex, pkChild);
}

// With an effective size of 2, index 2 becomes 1; with a size of 0, index 0 becomes -1, which
// means no active child. A negative index is left as it is.
void NiSwitchNode::ClampIndex()
{
    const int iCount = static_cast<int>(m_kChildren.GetEffectiveSize());
    if (m_iIndex >= 0 && m_iIndex >= iCount)
        m_iIndex = iCount - 1;
}

// --- Update ---
//
// With only the active child updated and nothing active, the node updates as a plain node: a
// level-of-detail node picks its child from its world centre at draw time and culling needs
// the children's bound, and a child activated later catches up from a current transform.

void NiSwitchNode::TakeActiveChildState(NiAVObject* pkChild)
{
    // Matching the counter tells Display that this child needs no catch-up.
    m_kChildStamps.StoreAtGrowing(static_cast<unsigned int>(m_iIndex), m_uiUpdateCount);
    if (pkChild->IsVisual())
        m_usFlags |= VISUAL_MASK;
    else
        m_usFlags &= static_cast<unsigned short>(~VISUAL_MASK);
    // The bound is replaced, not merged, so inactive children add nothing to it.
    m_kWorldBound = pkChild->GetWorldBound();
}

// Null covers two cases, the flag being off and the flag being on with no active child; callers
// answer both with the NiNode version.
NiAVObject* NiSwitchNode::GetOnlyUpdatedChild() const
{
    return GetUpdateOnlyActive() ? GetActiveChild() : nullptr;
}

void NiSwitchNode::UpdateControllers(float fTime)
{
    NiAVObject* pkChild = GetOnlyUpdatedChild();
    if (!pkChild)
    {
        NiNode::UpdateControllers(fTime);
        return;
    }
    RunControllers(fTime);
    pkChild->UpdateControllers(fTime);
}

void NiSwitchNode::UpdateDownward(float fTime, bool bUpdateControllers)
{
    // Both arguments are kept so that a child activated later is updated in Display as it would
    // have been in this pass.
    m_fSavedTime = fTime;
    m_bSavedUpdateControllers = bUpdateControllers;
    // Example: the counter goes from 1 to 2 and active child 0 is stamped 2. If the index then
    // changes to 1, that child's older stamp differs from 2 and Display updates it once.
    if (GetUpdateOnlyActive())
        ++m_uiUpdateCount;
    NiAVObject* pkChild = GetOnlyUpdatedChild();
    if (!pkChild)
    {
        NiNode::UpdateDownward(fTime, bUpdateControllers);
        return;
    }
    if (bUpdateControllers)
        RunControllers(fTime);
    // The node's world transform must be current before the child updates, since the child's is
    // built on it.
    UpdateWorldTransform();
    pkChild->UpdateDownward(fTime, bUpdateControllers);
    TakeActiveChildState(pkChild);
}

void NiSwitchNode::SelectiveUpdate(float fTime)
{
    // Only the time is saved here; the controller setting stays as the last UpdateDownward left
    // it.
    m_fSavedTime = fTime;
    if (GetUpdateOnlyActive())
        ++m_uiUpdateCount;
    NiAVObject* pkChild = GetOnlyUpdatedChild();
    if (!pkChild)
    {
        NiNode::SelectiveUpdate(fTime);
        return;
    }
    RunControllers(fTime, (m_usFlags & SELECTIVE_PROP_CONTROLLER) != 0);
    UpdateWorldTransform();
    const unsigned short usChildFlags = pkChild->GetFlags();
    // A child without the selective flag is skipped, yet still stamped below, so Display treats it
    // as up to date.
    if (usChildFlags & SELECTIVE_UPDATE)
    {
        if (usChildFlags & SELECTIVE_RIGID)
            pkChild->SelectiveUpdateRigid(fTime);
        else
            pkChild->SelectiveUpdate(fTime);
    }
    TakeActiveChildState(pkChild);
}

void NiSwitchNode::SelectiveUpdateRigid(float fTime)
{
    m_fSavedTime = fTime;
    if (GetUpdateOnlyActive())
        ++m_uiUpdateCount;
    NiAVObject* pkChild = GetOnlyUpdatedChild();
    if (!pkChild)
    {
        NiNode::SelectiveUpdateRigid(fTime);
        return;
    }
    RunControllers(fTime, (m_usFlags & SELECTIVE_PROP_CONTROLLER) != 0);
    UpdateWorldTransform();
    // Once in a rigid pass the child is updated rigidly too, whatever its own rigid flag says.
    if (pkChild->GetFlags() & SELECTIVE_UPDATE)
        pkChild->SelectiveUpdateRigid(fTime);
    TakeActiveChildState(pkChild);
}

void NiSwitchNode::UpdateWorldBound()
{
    NiAVObject* pkChild = GetOnlyUpdatedChild();
    if (!pkChild)
    {
        NiNode::UpdateWorldBound();
        return;
    }
    if (pkChild->IsVisual())
    {
        m_kWorldBound = pkChild->GetWorldBound();
        m_usFlags |= VISUAL_MASK;
    }
    else
    {
        // The old bound stays in place when the child is not visual; only the flag changes.
        m_usFlags &= static_cast<unsigned short>(~VISUAL_MASK);
    }
}

void NiSwitchNode::Display(NiCamera* pkCamera)
{
    NiAVObject* pkChild = GetActiveChild();
    if (!pkChild)
        return;
    const unsigned int uiIndex = static_cast<unsigned int>(m_iIndex);
    // A child that missed updates while inactive catches up once.
    if (m_kChildStamps.GetAt(uiIndex) != m_uiUpdateCount)
    {
        // A full downward update is used even if the missed passes were selective, and several
        // missed passes cost only this one.
        m_kChildStamps.StoreAtGrowing(uiIndex, m_uiUpdateCount);
        pkChild->UpdateDownward(m_fSavedTime, m_bSavedUpdateControllers);
    }
    pkChild->CullAndDisplay(pkCamera);
}

// --- Scene file ---

bool NiSwitchNode::ReadFromStream(NiStream& kStream)
{
    if (!NiNode::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    if (!kIn.ReadInt32(m_iIndex))
        return false;
    // -1 is the only index below the child slots.
    if (m_iIndex < -1)
    {
        // The upper limit cannot be checked yet, as the children are attached only in
        // ResolveLinks.
        kIn.MarkFailed();
        return false;
    }
    return true;
}

void NiSwitchNode::ResolveLinks(NiStream& kStream)
{
    // Index 3 with 3 slots fails the load below, while -1 passes as no active child.
    const int iIndex = m_iIndex;
    NiNode::ResolveLinks(kStream);
    // Attaching the children may move the index (frame animation); the file's value is checked.
    if (iIndex >= 0 && static_cast<unsigned int>(iIndex) >= m_kChildren.GetSize())
        kStream.SetLinkFailed();
    m_iIndex = iIndex;
}

void NiSwitchNode::WriteToStream(NiStream& kStream)
{
    NiNode::WriteToStream(kStream);
    kStream.GetOutput().WriteInt32(m_iIndex);
}

bool NiSwitchNode::EqualTo(const NiObject* pkObject) const
{
    if (!NiNode::EqualTo(pkObject))
        return false;
    const NiSwitchNode* pkOther = static_cast<const NiSwitchNode*>(pkObject);
    // Counter, stamps and saved time are left out: they describe update progress, not content.
    return m_iIndex == pkOther->m_iIndex && GetUpdateOnlyActive() == pkOther->GetUpdateOnlyActive();
}

void NiSwitchNode::DescribeFields(NiTArray<char*>& kLines) const
{
    NiNode::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeInt("m_iIndex", m_iIndex));
    kLines.Add(DescribeBool("m_bUpdateOnlyActive", GetUpdateOnlyActive()));
}

// --- Cloning ---

NiObject* NiSwitchNode::CopyForClone()
{
    NiSwitchNode* pkCopy = new NiSwitchNode;
    CopyMembers(pkCopy);
    return pkCopy;
}

// The index is set after the children, because attaching them may move it. Stamps and counter are
// not carried over; the copy builds its own.
void NiSwitchNode::CopyMembers(NiSwitchNode* pkCopy)
{
    CopyChildren(pkCopy);
    pkCopy->m_iIndex = m_iIndex;
}

// --- Collision and picking ---

bool NiSwitchNode::TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther)
{
    if (!GetUpdateOnlyActive())
        return NiNode::TestCollisions(fTime, kThis, kOther);
    NiAVObject* pkChild = GetActiveChild();
    if (!pkChild || !kOther.m_pkObject)
        return false;
    CollisionQuerySide kChild = CollisionQuerySide::ForChild(kThis, pkChild);
    // The sides swap places: the other object runs the test with its own side first, so it can
    // descend its own children against this one child.
    return kOther.m_pkObject->TestCollisions(fTime, kOther, kChild);
}

int NiSwitchNode::FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther)
{
    if (!GetUpdateOnlyActive())
        return NiNode::FindCollisions(fTime, kThis, kOther);
    NiAVObject* pkChild = GetActiveChild();
    // No active child or no opponent means no contacts, hence 0.
    if (!pkChild || !kOther.m_pkObject)
        return 0;
    CollisionQuerySide kChild = CollisionQuerySide::ForChild(kThis, pkChild);
    return kOther.m_pkObject->FindCollisions(fTime, kOther, kChild);
}

bool NiSwitchNode::FindRayIntersections(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker)
{
    if (kPicker.m_bObserveAppCulled && GetAppCulled())
        return false;
    if (!RayHitsBound(kOrigin, kDir))
        return false;
    // In this setting the node itself is the result once its bound is hit, and the children are
    // not searched.
    if (kPicker.m_iIntersectionKind == 0 && kPicker.m_iFirstSetting == 1)
    {
        kPicker.AddResult(this)->m_kColor = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
        return true;
    }
    // Picking follows the active child even when all children are updated, unlike the collision
    // queries above.
    NiAVObject* pkChild = GetActiveChild();
    return pkChild && pkChild->FindRayIntersections(kOrigin, kDir, kPicker);
}
