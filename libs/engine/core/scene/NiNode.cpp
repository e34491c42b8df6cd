/*
 * Passes scene work down through a node's children and brings their bounds back up. A full update
 * runs a node's controllers, then its world transform, then its children, and merges bounds last,
 * because each step uses the result of the one before. The selective passes skip children by flags
 * that ComputeSelectiveUpdateFlags stores in advance. Loading and cloning each take two steps:
 * ReadFromStream gathers link ids for ResolveLinks to turn into pointers, and CopyForClone builds
 * the tree to which RelinkClone then adds the effects. Parent pointers are plain pointers, so the
 * code that moves a child also sets or clears its parent.
 */
#include "libs/engine/core/scene/NiNode.h"

#include "libs/engine/core/scene/NiDynamicEffect.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/scene/ScenePicker.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/object/NiViewerStrings.h"

#include <vector>

NiImplementTypeRecord(NiNode, NiAVObject);

namespace
{
// Files from this version on list the effects last to first, as WriteToStream does; ResolveLinks
// picks the insertion end by it.
constexpr unsigned int kVersion4108 = NiStream::PackVersion("4.1.0.8");

// Calls kCall on every child that is there, in index order.
template <typename Call>
void ForEachChild(const NiTArray<NiPointer<NiAVObject>>& kChildren, Call kCall)
{
    for (unsigned int i = 0; i < kChildren.GetSize(); ++i)
    {
        if (NiAVObject* pkChild = kChildren.GetAt(i))
            kCall(*pkChild);
    }
}
}

NiNode::NiNode()
    : m_kChildren(1, 1)
{
    // A new node counts as visual although it has no children yet; the first MergeChildBounds sets
    // the flag by what it finds.
    m_usFlags |= VISUAL_MASK;
}

NiNode::~NiNode()
{
    // Each effect also records the nodes it affects, so both sides are undone here; otherwise an
    // effect that outlives the node would still refer to it.
    while (!m_kEffects.IsEmpty())
    {
        NiDynamicEffect* pkEffect = m_kEffects.GetHead()->m_kItem;
        m_kEffects.Remove(pkEffect);
        pkEffect->DetachAffectedNode(this);
    }
    // A child may be held elsewhere and live on, so its parent pointer has to be cleared before
    // this node is gone.
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
        DetachChildAt(i);
}

NiObject* NiNode::CreateObject()
{
    return new NiNode;
}

// --- Children ---

bool NiNode::IsSelfOrAncestor(const NiAVObject* pkObject) const
{
    // Starts at this node, so the node itself counts as a match. A null argument gives false,
    // since the loop ends before it could compare one.
    for (const NiAVObject* pkAt = this; pkAt; pkAt = pkAt->m_pkParent)
    {
        if (pkAt == pkObject)
            return true;
    }
    return false;
}

void NiNode::AttachChild(NiAVObject* pkChild, bool bFirstEmpty)
{
    if (!pkChild)
        return;
    // Held while it leaves its previous parent, which may hold the only other reference.
    NiPointer<NiAVObject> spChild = pkChild;
    pkChild->SetParent(this);
    if (bFirstEmpty)
        m_kChildren.AddFirstEmpty(spChild);
    else
        m_kChildren.Add(spChild);
}

NiPointer<NiAVObject> NiNode::DetachChild(NiAVObject* pkChild)
{
    if (!pkChild)
        return nullptr;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        // Compares by identity and stops at the first slot that matches.
        if (m_kChildren.GetAt(i) == pkChild)
            return DetachChildAt(i);
    }
    return nullptr;
}

NiPointer<NiAVObject> NiNode::DetachChildAt(unsigned int uiIndex)
{
    if (uiIndex >= m_kChildren.GetSize())
        return nullptr;
    // The reference moves from the slot to the returned pointer. If the caller drops the result
    // and nobody else holds the child, the child is destroyed.
    NiPointer<NiAVObject> spChild = m_kChildren.RemoveAt(uiIndex);
    if (spChild)
        spChild->m_pkParent = nullptr;
    return spChild;
}

NiPointer<NiAVObject> NiNode::SetAt(unsigned int uiIndex, NiAVObject* pkChild)
{
    // Taken before SetParent, for the same reason as in AttachChild.
    NiPointer<NiAVObject> spChild = pkChild;
    if (uiIndex < m_kChildren.GetSize())
    {
        // Keeps the replaced child alive after its slot is overwritten, so that it can be
        // returned.
        NiPointer<NiAVObject> spOld = m_kChildren.GetAt(uiIndex);
        // The old child is released before the new one is parented. When both are the same object,
        // the reverse order would leave it in the slot with a null parent.
        if (spOld)
            spOld->m_pkParent = nullptr;
        if (spChild)
            spChild->SetParent(this);
        // A null child empties the slot and leaves the other children at their indices.
        m_kChildren.StoreAt(uiIndex, spChild);
        return spOld;
    }
    if (spChild)
        spChild->SetParent(this);
    // Reached when the index is at or past the current size, so there is no previous child to
    // return.
    m_kChildren.StoreAtGrowing(uiIndex, spChild);
    return nullptr;
}

void NiNode::UpdateUpward()
{
    // The bound here must be merged before the parent's, which reads it. World transforms are not
    // recomputed on the way up.
    UpdateWorldBound();
    if (m_pkParent)
        m_pkParent->UpdateUpward();
}

// --- Effects ---

void NiNode::AttachEffect(NiDynamicEffect* pkEffect)
{
    // An effect already in the list is ignored, which keeps one list entry matched by one
    // AttachAffectedNode call.
    if (!pkEffect || m_kEffects.Contains(pkEffect))
        return;
    m_kEffects.AddHead(pkEffect);
    pkEffect->AttachAffectedNode(this);
}

void NiNode::DetachEffect(NiDynamicEffect* pkEffect)
{
    // The effect is told only if it really was in the list, so a stray detach does not upset the
    // pairing.
    if (m_kEffects.Remove(pkEffect))
        pkEffect->DetachAffectedNode(this);
}

// --- Scene file ---

bool NiNode::ReadFromStream(NiStream& kStream)
{
    if (!NiAVObject::ReadFromStream(kStream))
        return false;
    // The first list holds the children, the second the effects. ResolveLinks takes them in this
    // same order, so the two methods and WriteToStream have to change together.
    kStream.ReadLinkIdList();
    kStream.ReadLinkIdList();
    return !kStream.GetInput().Failed();
}

void NiNode::ResolveLinks(NiStream& kStream)
{
    // The base class takes its own links first; the child and effect links follow them in the
    // queue.
    NiAVObject::ResolveLinks(kStream);

    const unsigned int uiChildren = kStream.GetNextLinkCount();
    // Sizes the array once, up front, instead of letting SetAt grow it. A count of zero leaves the
    // array as it is.
    if (uiChildren != 0 && uiChildren != m_kChildren.GetAllocatedSize())
        m_kChildren.SetCapacity(uiChildren);
    for (unsigned int i = 0; i < uiChildren; ++i)
    {
        NiAVObject* pkChild =
            static_cast<NiAVObject*>(kStream.GetNextLinkedObject(&NiAVObject::ms_kTypeRecord));
        // A child that is this node or one of its ancestors would close a cycle.
        if (pkChild && IsSelfOrAncestor(pkChild))
        {
            // The load is marked as failed, but the loop goes on with an empty slot, so the
            // remaining links are still consumed in step.
            kStream.SetLinkFailed();
            pkChild = nullptr;
        }
        // Null links are stored too, so a child keeps the index it had when saved.
        SetAt(i, pkChild);
    }

    // A list A, B, C is written as C, B, A; adding each at the front restores A, B, C. Older files
    // are appended, which keeps the order in the file.
    const bool bFront = kStream.GetFileVersion() >= kVersion4108;
    const unsigned int uiEffects = kStream.GetNextLinkCount();
    for (unsigned int i = 0; i < uiEffects; ++i)
    {
        NiDynamicEffect* pkEffect =
            static_cast<NiDynamicEffect*>(kStream.GetNextLinkedObject(&NiDynamicEffect::ms_kTypeRecord));
        // Skips missing and repeated links, the same rule as in AttachEffect. That method is not
        // used here because it can only insert at the front.
        if (!pkEffect || m_kEffects.Contains(pkEffect))
            continue;
        if (bFront)
            m_kEffects.AddHead(pkEffect);
        else
            m_kEffects.AddTail(pkEffect);
        pkEffect->AttachAffectedNode(this);
    }
}

bool NiNode::RegisterForSave(NiStream& kStream)
{
    if (!NiAVObject::RegisterForSave(kStream))
        return false;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        // Empty slots are passed over here, though WriteToStream still writes a link for them.
        if (pkChild)
            pkChild->RegisterForSave(kStream);
    }
    for (const EffectNode* pkNode = GetEffectList(); pkNode; pkNode = pkNode->m_pkNext)
        pkNode->m_kItem->RegisterForSave(kStream);
    return true;
}

void NiNode::WriteToStream(NiStream& kStream)
{
    NiAVObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    // The count includes empty slots, and a link is written for each of them, so positions survive
    // a save and load.
    const unsigned int uiChildren = m_kChildren.GetSize();
    kOut.WriteUInt32(uiChildren);
    for (unsigned int i = 0; i < uiChildren; ++i)
        kStream.WriteLinkId(m_kChildren.GetAt(i));

    // Effects from the last entry to the first.
    std::vector<const NiDynamicEffect*> kEffects;
    for (const EffectNode* pkNode = GetEffectList(); pkNode; pkNode = pkNode->m_pkNext)
        kEffects.push_back(pkNode->m_kItem);
    kOut.WriteUInt32(static_cast<unsigned int>(kEffects.size()));
    // The test reads the index before lowering it, so the unsigned counter stops cleanly: three
    // effects are written as 2, 1, 0, and an empty list writes nothing.
    for (size_t i = kEffects.size(); i-- > 0;)
        kStream.WriteLinkId(kEffects[i]);
}

bool NiNode::EqualTo(const NiObject* pkObject) const
{
    if (!NiAVObject::EqualTo(pkObject))
        return false;
    // The cast needs the base comparison above to have turned down objects of another type.
    const NiNode* pkOther = static_cast<const NiNode*>(pkObject);
    if (IsVisual() != pkOther->IsVisual() || m_kChildren.GetSize() != pkOther->m_kChildren.GetSize())
        return false;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        const NiAVObject* pkA = m_kChildren.GetAt(i);
        const NiAVObject* pkB = pkOther->m_kChildren.GetAt(i);
        // Two empty slots match; an empty slot against a child does not.
        if (!pkA || !pkB)
        {
            if (pkA || pkB)
                return false;
            continue;
        }
        if (!pkA->EqualTo(pkB))
            return false;
    }
    const EffectNode* pkA = GetEffectList();
    const EffectNode* pkB = pkOther->GetEffectList();
    for (; pkA && pkB; pkA = pkA->m_pkNext, pkB = pkB->m_pkNext)
    {
        if (!pkA->m_kItem->EqualTo(pkB->m_kItem))
            return false;
    }
    // Both lists must end together, otherwise one has more effects than the other.
    return !pkA && !pkB;
}

void NiNode::DescribeFields(NiTArray<char*>& kLines) const
{
    NiAVObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeBool("m_bVisual", IsVisual()));
    int iIndex = 0;
    for (const EffectNode* pkNode = GetEffectList(); pkNode; pkNode = pkNode->m_pkNext, ++iIndex)
        kLines.Add(DescribeLine("effect[%d] = %p", iIndex, static_cast<const void*>(pkNode->m_kItem)));
}

// --- Cloning ---

NiObject* NiNode::CopyForClone()
{
    NiNode* pkCopy = new NiNode;
    // Copies members and children only. Effects wait for RelinkClone, because an effect may have a
    // clone of its own that does not exist yet.
    CopyChildren(pkCopy);
    return pkCopy;
}

void NiNode::CopyChildren(NiNode* pkCopy)
{
    CopyMembers(pkCopy);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        // The copy goes to the same index, so gaps between children are kept. SetAt also makes the
        // new node its parent.
        if (pkChild)
            pkCopy->SetAt(i, static_cast<NiAVObject*>(pkChild->CopyForClone()));
    }
}

void NiNode::RelinkClone()
{
    NiAVObject::RelinkClone();
    // Finds the copy that CopyForClone made of this node; without one there is nothing to attach
    // to.
    NiNode* pkCopy = static_cast<NiNode*>(NiObject::FindClone(this));
    if (pkCopy)
    {
        // Attaching puts an effect at the front, so walk the list backwards to keep its order.
        std::vector<NiDynamicEffect*> kEffects;
        for (const EffectNode* pkNode = GetEffectList(); pkNode; pkNode = pkNode->m_pkNext)
            kEffects.push_back(pkNode->m_kItem);
        for (size_t i = kEffects.size(); i-- > 0;)
        {
            NiDynamicEffect* pkEffect = static_cast<NiDynamicEffect*>(NiObject::FindClone(kEffects[i]));
            // Uses the effect's clone if it was cloned too; otherwise the copy shares the original
            // effect.
            pkCopy->AttachEffect(pkEffect ? pkEffect : kEffects[i]);
        }
    }
    // The walk follows the original children, not the copies, since each original looks up its own
    // clone.
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild)
            pkChild->RelinkClone();
    }
}

// --- Update ---

void NiNode::MergeChildBounds()
{
    bool bVisual = false;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild || !pkChild->IsVisual())
            continue;
        if (!bVisual)
        {
            // The first visual child replaces the old bound. Merging into the old value instead
            // would let the bound grow but not shrink when children move closer together.
            m_kWorldBound = pkChild->GetWorldBound();
            bVisual = true;
        }
        else
        {
            m_kWorldBound.Merge(pkChild->GetWorldBound());
        }
    }
    // With no visual child the world bound keeps its previous value, so it means something only
    // while the flag is set. Parents skip such a node for that reason.
    if (bVisual)
        m_usFlags |= VISUAL_MASK;
    else
        m_usFlags &= static_cast<unsigned short>(~VISUAL_MASK);
}

void NiNode::UpdateControllers(float fTime)
{
    NiAVObject::UpdateControllers(fTime);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild)
            pkChild->UpdateControllers(fTime);
    }
}

void NiNode::ComputeModelSpaceBound()
{
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild)
            pkChild->ComputeModelSpaceBound();
    }
    // Takes the world bound back into the node's own space, so the world transform and world bound
    // must be current. SelectiveUpdateRigid later applies the reverse step.
    NiTransform kInverse;
    m_kWorld.Invert(kInverse);
    m_kModelBound.Transform(m_kWorldBound, kInverse);
}

void NiNode::BakeTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bRelative)
{
    NiMatrix3 kOwnRotate = kRotate;
    NiPoint3 kOwnTranslate = kTranslate;
    // An absolute transform is used as given. If a relative one cannot be converted, the children
    // are left untouched.
    if (bRelative && !BakeTransformToOwnSpace(kRotate, kTranslate, kOwnRotate, kOwnTranslate))
        return;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->BakeTransform(kOwnRotate, kOwnTranslate, true);
    }
}

NiPoint3* NiNode::CreateWorldVertices()
{
    ForEachChild(m_kChildren, [](NiAVObject& kChild) { kChild.CreateWorldVertices(); });
    return nullptr;
}

void NiNode::UpdateWorldVertices()
{
    ForEachChild(m_kChildren, [](NiAVObject& kChild) { kChild.UpdateWorldVertices(); });
}

void NiNode::DestroyWorldVertices()
{
    ForEachChild(m_kChildren, [](NiAVObject& kChild) { kChild.DestroyWorldVertices(); });
}

NiPoint3* NiNode::CreateWorldNormals()
{
    ForEachChild(m_kChildren, [](NiAVObject& kChild) { kChild.CreateWorldNormals(); });
    return nullptr;
}

void NiNode::UpdateWorldNormals()
{
    ForEachChild(m_kChildren, [](NiAVObject& kChild) { kChild.UpdateWorldNormals(); });
}

void NiNode::DestroyWorldNormals()
{
    ForEachChild(m_kChildren, [](NiAVObject& kChild) { kChild.DestroyWorldNormals(); });
}

OBBTree* NiNode::CreateOBBTree(int iBinSize)
{
    ForEachChild(m_kChildren, [iBinSize](NiAVObject& kChild) { kChild.CreateOBBTree(iBinSize); });
    return nullptr;
}

void NiNode::DestroyOBBTree()
{
    ForEachChild(m_kChildren, [](NiAVObject& kChild) { kChild.DestroyOBBTree(); });
}

NiAVObject* NiNode::FindByName(const char* pcName)
{
    // The node itself is tried first, then each child's subtree in slot order, so among equal
    // names the first one met wins.
    if (NiAVObject* pkFound = NiAVObject::FindByName(pcName))
        return pkFound;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild)
            continue;
        if (NiAVObject* pkFound = pkChild->FindByName(pcName))
            return pkFound;
    }
    return nullptr;
}

void NiNode::ComputeSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                         bool& bRigid)
{
    const bool bTransformChanges = OwnControllersChangeTransform();
    // A moving ancestor changes every world transform below it, so the value handed in is kept and
    // passed on to the children.
    bSelectiveUpdateTransforms = bSelectiveUpdateTransforms || bTransformChanges;
    bSelectiveUpdate = bSelectiveUpdateTransforms;
    bRigid = true;

    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild)
            continue;
        bool bChildSelective = false;
        bool bChildRigid = true;
        pkChild->ComputeSelectiveUpdateFlags(bChildSelective, bSelectiveUpdateTransforms, bChildRigid);
        // One child in need of an update is enough to flag this node; otherwise the selective walk
        // would not reach that child.
        if (bChildSelective)
            bSelectiveUpdate = true;
        if (!bChildRigid)
            bRigid = false;
    }

    const bool bPropertyControllers = HasPropertyControllers();
    if (bPropertyControllers || GetFirstController())
        bSelectiveUpdate = true;

    // Clears only the four selective bits, so results of an earlier run do not linger and other
    // flags, such as the visual one, stay.
    unsigned short usFlags = static_cast<unsigned short>(
        m_usFlags & ~(SELECTIVE_UPDATE | SELECTIVE_XFORMS | SELECTIVE_PROP_CONTROLLER | SELECTIVE_RIGID));
    if (bSelectiveUpdate)
        usFlags |= SELECTIVE_UPDATE;
    if (bSelectiveUpdateTransforms)
        usFlags |= SELECTIVE_XFORMS;
    if (bPropertyControllers)
        usFlags |= SELECTIVE_PROP_CONTROLLER;
    if (bRigid)
        usFlags |= SELECTIVE_RIGID;
    m_usFlags = usFlags;

    // The stored flag says whether the subtree is rigid within this node; the result tells the
    // parent whether it is rigid within the parent. If only this node has a transform controller
    // and its children report rigid, it stores SELECTIVE_RIGID but returns false. The parent then
    // runs SelectiveUpdate, merges bounds again, and calls SelectiveUpdateRigid on this node.
    if (bTransformChanges)
        bRigid = false;
}

void NiNode::UpdateDownward(float fTime, bool bUpdateControllers)
{
    if (bUpdateControllers)
        RunControllers(fTime);
    UpdateWorldTransform();
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild)
            pkChild->UpdateDownward(fTime, bUpdateControllers);
    }
    // Has to follow the loop, since the children's world bounds are fresh only now.
    MergeChildBounds();
}

void NiNode::SelectiveUpdate(float fTime)
{
    RunControllers(fTime, (m_usFlags & SELECTIVE_PROP_CONTROLLER) != 0);
    if (m_usFlags & SELECTIVE_XFORMS)
        UpdateWorldTransform();

    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        // An unflagged child is left out with its whole subtree; its world data from the last
        // update still stands.
        if (!pkChild || !(pkChild->GetFlags() & SELECTIVE_UPDATE))
            continue;
        if (pkChild->GetFlags() & SELECTIVE_RIGID)
            pkChild->SelectiveUpdateRigid(fTime);
        else
            pkChild->SelectiveUpdate(fTime);
    }
    // Merges all visual children, including those skipped above, whose bounds are unchanged.
    MergeChildBounds();
}

void NiNode::SelectiveUpdateRigid(float fTime)
{
    RunControllers(fTime, (m_usFlags & SELECTIVE_PROP_CONTROLLER) != 0);
    if (m_usFlags & SELECTIVE_XFORMS)
    {
        UpdateWorldTransform();
        // Nothing moves inside a rigid subtree, so the stored bound is carried along instead of
        // merging the children. ComputeModelSpaceBound must have filled it beforehand.
        m_kWorldBound.Transform(m_kModelBound, m_kWorld);
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        // No rigid test is needed: this node is flagged rigid only if every child reported rigid.
        if (pkChild && (pkChild->GetFlags() & SELECTIVE_UPDATE))
            pkChild->SelectiveUpdateRigid(fTime);
    }
}

bool NiNode::IsVisual() const
{
    return (m_usFlags & VISUAL_MASK) != 0;
}

void NiNode::UpdatePropertyState(NiPropertyState* pkState)
{
    NiPointer<NiPropertyState> spState = PushLocalProperties(pkState, true);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild)
            pkChild->UpdatePropertyState(spState);
    }
}

void NiNode::UpdateEffectState(NiDynamicEffectState* pkState)
{
    NiPointer<NiDynamicEffectState> spState = pkState;
    if (GetEffectList())
    {
        // Works on a copy because the incoming state is also passed to siblings, which these
        // effects must not reach. A node without effects hands on the very same object.
        spState = pkState ? pkState->Copy() : new NiDynamicEffectState;
        for (const EffectNode* pkNode = GetEffectList(); pkNode; pkNode = pkNode->m_pkNext)
            spState->Add(pkNode->m_kItem);
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild)
            pkChild->UpdateEffectState(spState);
    }
}

bool NiNode::FindRayIntersections(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker)
{
    if (kPicker.m_bObserveAppCulled && GetAppCulled())
        return false;
    // A ray that misses the bound rules out the whole subtree.
    if (!RayHitsBound(kOrigin, kDir))
        return false;
    // With these settings the node itself is the result, and hitting its bound is enough; the
    // children are not tested.
    if (kPicker.m_iIntersectionKind == 0 && kPicker.m_iFirstSetting == 1)
    {
        kPicker.AddResult(this)->m_kColor = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
        return true;
    }
    bool bFound = false;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        // Checked before each child, so a result already in the picker, even from another branch,
        // ends the search.
        if (kPicker.StopAtFirstHit() && kPicker.GetResultCount())
            return true;
        // The call stands on the left of the ||, so later children are still searched after a hit.
        if (NiAVObject* pkChild = m_kChildren.GetAt(i))
            bFound = pkChild->FindRayIntersections(kOrigin, kDir, kPicker) || bFound;
    }
    return bFound;
}

void NiNode::Display(NiCamera* pkCamera)
{
    // The flag comes from the last MergeChildBounds; when it is clear, no child was visual then.
    if (!IsVisual())
        return;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild)
            pkChild->CullAndDisplay(pkCamera);
    }
}

void NiNode::UpdateWorldBound()
{
    MergeChildBounds();
}

// --- Collision ---

void NiNode::UpdateCollisionWorldData()
{
    NiAVObject::UpdateCollisionWorldData();
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->UpdateCollisionWorldData();
    }
}
