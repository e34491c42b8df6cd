/*
 * Implements the base scene object: it keeps a local transform, properties, packed flags and an
 * optional collision volume, and derives world data from them. Update runs controllers, recomputes
 * the world transform and bound, then calls upward into the parent; a selective update uses the
 * flags to skip work. Property and effect states are gathered from the root down and handed to the
 * update hooks. Culling works on one shared plane set that is changed before Display and put back
 * afterwards. Collision checks use world volumes the registry can test and fall back to bounding
 * spheres.
 */
#include "libs/engine/core/scene/NiAVObject.h"

#include "libs/engine/core/object/NiEnumLine.h"
#include "libs/engine/core/scene/BoundingVolume.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/math/NiPlane.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/object/NiTimeController.h"
#include "libs/engine/core/object/NiViewerStrings.h"

#include <cmath>
#include <cstring>
#include <vector>

NiImplementTypeRecord(NiAVObject, NiObjectNET);

namespace
{

// Shared by all objects and only borrowed: SetCullingPlanes stores the pointer without taking
// ownership, so the planes must stay alive while objects are being culled.
NiFrustumPlanes* g_pkCullingPlanes = nullptr;

constexpr unsigned int kVersion4100 = NiStream::PackVersion("4.1.0.0");
constexpr unsigned int kVersion4108 = NiStream::PackVersion("4.1.0.8");
constexpr unsigned int kVersion4111 = NiStream::PackVersion("4.1.0.11");
constexpr unsigned int kVersion4112 = NiStream::PackVersion("4.1.0.12");

// Indexed by the propagation mode number, so the order must follow the PropagationMode values.
// DescribeFields passes the length 4 by hand; change both together.
const char* const kPropagateNames[] = {"NONE", "USE_TRIANGLES", "USE_OBBS", "CONTINUE"};

} // namespace

NiAVObject::NiAVObject()
    : m_usFlags(SELECTIVE_RIGID | (PROPAGATE_USE_OBBS << PROPAGATE_SHIFT))
    , m_pkParent(nullptr)
    , m_auiSavedPlaneBits{0, 0, 0, 0}
{
}

NiAVObject::~NiAVObject()
{
    // Passing null frees both the model volume and the world volume made from it.
    SetModelCollisionVolume(nullptr);
}

// --- Scene file ---

bool NiAVObject::ReadFromStream(NiStream& kStream)
{
    if (!NiObjectNET::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    const unsigned int uiVersion = kStream.GetFileVersion();

    unsigned short usFlags = 0;
    kIn.ReadUInt16(usFlags);
    // The order of these reads is the file layout and must match WriteToStream. Single reads are
    // not checked here; a failure is reported once at the end through Failed().
    m_kLocal.m_Translate.ReadFromStream(kStream);
    m_kLocal.m_Rotate.ReadFromStream(kStream);
    kIn.ReadFloat(m_kLocal.m_fScale);
    m_kLocalVelocity.ReadFromStream(kStream);
    kStream.ReadLinkIdList();

    unsigned int uiHasVolume = 0;
    if (uiVersion < kVersion4100)
    {
        kIn.ReadUInt32(uiHasVolume);
    }
    else
    {
        unsigned char ucHasVolume = 0;
        kIn.ReadUInt8(ucHasVolume);
        uiHasVolume = ucHasVolume;
    }
    // A volume record is its 4-byte kind, then for kinds 0-5 the kind's own data: a kind
    // without reader or a bad record fails the stream; any other kind gives no volume.
    if (uiHasVolume != 0)
        SetModelCollisionVolume(ReadBoundingVolume(kStream));

    if (uiVersion < kVersion4111)
        usFlags = static_cast<unsigned short>(((usFlags & 0xFFF8) << 1) | (usFlags & 7));
    if (uiVersion < kVersion4112)
        usFlags = static_cast<unsigned short>((usFlags & 0xF) | 0x70 | ((usFlags >> 4) << 8));
    m_usFlags = usFlags;
    return !kIn.Failed();
}

void NiAVObject::ResolveLinks(NiStream& kStream)
{
    NiObjectNET::ResolveLinks(kStream);
    const bool bFront = kStream.GetFileVersion() >= kVersion4108;
    const unsigned int uiCount = kStream.GetNextLinkCount();
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        NiProperty* pkProperty =
            static_cast<NiProperty*>(kStream.GetNextLinkedObject(&NiProperty::ms_kTypeRecord));
        // A link that yields no property is skipped, so no entry of the list is null; the loops
        // over the list use their items without a check.
        if (!pkProperty)
            continue;
        if (bFront)
            m_kPropertyList.AddHead(pkProperty);
        else
            m_kPropertyList.AddTail(pkProperty);
    }
}

bool NiAVObject::RegisterForSave(NiStream& kStream)
{
    if (!NiObjectNET::RegisterForSave(kStream))
        return false;
    // WriteToStream stores properties only as link ids, so the properties themselves have to be
    // registered here to be saved too.
    for (const NiPropertyList::Node* pkNode = m_kPropertyList.GetHead(); pkNode; pkNode = pkNode->m_pkNext)
        pkNode->m_kItem->RegisterForSave(kStream);
    return true;
}

void NiAVObject::WriteToStream(NiStream& kStream)
{
    NiObjectNET::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt16(m_usFlags);
    m_kLocal.m_Translate.WriteToStream(kStream);
    m_kLocal.m_Rotate.WriteToStream(kStream);
    kOut.WriteFloat(m_kLocal.m_fScale);
    m_kLocalVelocity.WriteToStream(kStream);

    // Properties in reverse list order, so a reader that puts each at the front rebuilds
    // the list as it is.
    const unsigned int uiCount = m_kPropertyList.GetCount();
    kOut.WriteUInt32(uiCount);
    // The list is walked forwards into an array, which can then be read backwards.
    std::vector<const NiProperty*> kProperties;
    for (const NiPropertyList::Node* pkNode = m_kPropertyList.GetHead(); pkNode; pkNode = pkNode->m_pkNext)
        kProperties.push_back(pkNode->m_kItem);
    // The test i-- > 0 lowers i after comparing, so the body sees size - 1 down to 0 and an empty
    // list writes nothing. The number of ids must equal the count written before them.
    for (size_t i = kProperties.size(); i-- > 0;)
        kStream.WriteLinkId(kProperties[i]);
    kOut.WriteUInt8(m_pkModelABV ? 1 : 0);
    if (m_pkModelABV)
        m_pkModelABV->WriteToStream(kStream);
}

bool NiAVObject::EqualTo(const NiObject* pkObject) const
{
    if (!NiObjectNET::EqualTo(pkObject))
        return false;
    const NiAVObject* pkOther = static_cast<const NiAVObject*>(pkObject);
    // Only stored state counts: world transform, world bound and the other flag bits are not
    // compared here.
    if (GetAppCulled() != pkOther->GetAppCulled() || m_kLocal != pkOther->m_kLocal ||
        m_kLocalVelocity != pkOther->m_kLocalVelocity ||
        GetPropagationMode() != pkOther->GetPropagationMode())
        return false;
    // Either both objects have a volume or neither does; the first half guarantees that the
    // dereference in the second half has a volume on both sides.
    if ((m_pkModelABV == nullptr) != (pkOther->m_pkModelABV == nullptr) ||
        (m_pkModelABV && m_pkModelABV->Differs(*pkOther->m_pkModelABV)))
        return false;

    // Properties are compared pairwise by content and in order, so the same properties in another
    // order make the objects unequal. Both walks must end together, which catches lists of
    // different length.
    const NiPropertyList::Node* pkA = m_kPropertyList.GetHead();
    const NiPropertyList::Node* pkB = pkOther->m_kPropertyList.GetHead();
    for (; pkA && pkB; pkA = pkA->m_pkNext, pkB = pkB->m_pkNext)
    {
        if (!pkA->m_kItem->EqualTo(pkB->m_kItem))
            return false;
    }
    return !pkA && !pkB;
}

void NiAVObject::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObjectNET::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeBool("m_bAppCulled", GetAppCulled()));
    const NiPoint3& kT = m_kLocal.m_Translate;
    kLines.Add(DescribeColor("m_localTranslate", kT.x, kT.y, kT.z));
    kLines.Add(DescribeMatrix3("m_localRotate", m_kLocal.m_Rotate));
    kLines.Add(DescribeFloat("m_fLocalScale", m_kLocal.m_fScale));
    kLines.Add(DescribeColor("m_kLocalVelocity", m_kLocalVelocity.x, m_kLocalVelocity.y, m_kLocalVelocity.z));
    const NiPoint3& kW = m_kWorld.m_Translate;
    kLines.Add(DescribeColor("m_worldTranslate", kW.x, kW.y, kW.z));
    kLines.Add(DescribeMatrix3("m_worldRotate", m_kWorld.m_Rotate));
    kLines.Add(DescribeFloat("m_worldScale", m_kWorld.m_fScale));
    kLines.Add(DescribeColor("m_kWorldVelocity", m_kWorldVelocity.x, m_kWorldVelocity.y, m_kWorldVelocity.z));
    kLines.Add(DescribeBound("m_kWorldBound", m_kWorldBound));
    // The 3-bit field comes from the file: a mode without a name is shown as its number.
    kLines.Add(DescribeEnum("m_ePropagate", static_cast<int>(GetPropagationMode()), kPropagateNames, 4));
    if (m_pkModelABV)
        m_pkModelABV->DescribeFields("m_pkModelABV->Type", kLines);
    for (const NiPropertyList::Node* pkNode = m_kPropertyList.GetHead(); pkNode; pkNode = pkNode->m_pkNext)
        kLines.Add(DescribePointer(pkNode->m_kItem->GetClassName(), pkNode->m_kItem.Get()));
}

// --- Cloning ---

void NiAVObject::CopyMembers(NiAVObject* pkCopy)
{
    NiObjectNET::CopyMembers(pkCopy);
    pkCopy->m_usFlags = m_usFlags;
    pkCopy->m_kLocal = m_kLocal;
    pkCopy->m_kLocalVelocity = m_kLocalVelocity;
    // The copy gets its own clone of the volume, since each object deletes the volume it holds.
    // World data is not copied here, so the world volume is built from the copy's own world
    // transform and needs refreshing once that has been updated.
    pkCopy->SetModelCollisionVolume(m_pkModelABV ? m_pkModelABV->Clone() : nullptr);
    pkCopy->m_kPropertyList.RemoveAll();
    for (const NiPropertyList::Node* pkNode = m_kPropertyList.GetHead(); pkNode; pkNode = pkNode->m_pkNext)
    {
        // A property that already has a clone is replaced by that clone, so objects sharing a
        // property can go on sharing its copy. Otherwise CopyForClone decides what the copy refers
        // to. AddTail keeps the list order.
        NiObject* pkPropertyCopy = NiObject::FindClone(pkNode->m_kItem);
        if (!pkPropertyCopy)
            pkPropertyCopy = pkNode->m_kItem->CopyForClone();
        pkCopy->m_kPropertyList.AddTail(static_cast<NiProperty*>(pkPropertyCopy));
    }
}

// --- Flags ---

void NiAVObject::SetAppCulled(bool bCulled)
{
    m_usFlags =
        static_cast<unsigned short>(bCulled ? (m_usFlags | APP_CULLED_MASK) : (m_usFlags & ~APP_CULLED_MASK));
}

void NiAVObject::SetPropagationMode(PropagationMode eMode)
{
    // The old mode is cleared first and the new one is masked after the shift, so an oversized
    // value cannot spill into neighbouring flags.
    m_usFlags =
        static_cast<unsigned short>((m_usFlags & ~PROPAGATE_MASK) |
                                    ((static_cast<unsigned int>(eMode) << PROPAGATE_SHIFT) & PROPAGATE_MASK));
}

void NiAVObject::SetSavedPlaneBits(const unsigned int* puiBits)
{
    for (int i = 0; i < 4; ++i)
        m_auiSavedPlaneBits[i] = puiBits[i];
}

// --- Hierarchy ---

void NiAVObject::SetParent(NiNode* pkParent)
{
    if (m_pkParent)
    {
        // The old parent gives up the object before the new link is stored. The returned pointer
        // lives only to the end of this block, so a caller that goes on using the object should
        // hold its own reference.
        NiPointer<NiAVObject> spDropped = m_pkParent->DetachChild(this);
    }
    m_pkParent = pkParent;
}

NiAVObject* NiAVObject::FindByName(const char* pcName)
{
    if (pcName && m_pName && strcmp(pcName, m_pName) == 0)
        return this;
    return nullptr;
}

// --- Properties ---

NiProperty* NiAVObject::FindPropertyByType(int iType) const
{
    for (const NiPropertyList::Node* pkNode = m_kPropertyList.GetHead(); pkNode; pkNode = pkNode->m_pkNext)
    {
        if (pkNode->m_kItem->GetPropertyType() == iType)
            return pkNode->m_kItem;
    }
    return nullptr;
}

NiPointer<NiProperty> NiAVObject::RemovePropertyByType(int iType)
{
    if (iType < 0 || iType >= NiProperty::MAX_TYPES)
        return nullptr;
    // The smart pointer keeps the property alive after the list lets go of it and hands it to the
    // caller. Only the first property of the type is removed; a later one of the same type then
    // takes effect.
    NiPointer<NiProperty> spProperty = FindPropertyByType(iType);
    if (spProperty)
        m_kPropertyList.Remove(spProperty);
    return spProperty;
}

// With bCopy the caller's state stays as it was and a changed copy is returned; without it pkState
// itself is changed. An object without properties returns pkState itself in both cases, so the
// result may be shared and must not be assumed to be a fresh copy.
NiPointer<NiPropertyState> NiAVObject::PushLocalProperties(NiPropertyState* pkState, bool bCopy) const
{
    if (m_kPropertyList.IsEmpty() || !pkState)
        return pkState;
    NiPointer<NiPropertyState> spState = bCopy ? new NiPropertyState(*pkState) : pkState;
    // The first property of a type in list order wins.
    bool abSet[NiProperty::MAX_TYPES] = {};
    for (const NiPropertyList::Node* pkNode = m_kPropertyList.GetHead(); pkNode; pkNode = pkNode->m_pkNext)
    {
        const int iType = pkNode->m_kItem->GetPropertyType();
        if (iType < 0 || iType >= NiProperty::MAX_TYPES || abSet[iType])
            continue;
        abSet[iType] = true;
        spState->SetProperty(pkNode->m_kItem);
    }
    return spState;
}

NiPointer<NiPropertyState> NiAVObject::BuildParentPropertyState() const
{
    if (!m_pkParent)
        return new NiPropertyState;
    // Recursion reaches the root first and the properties are applied on the way back, so a nearer
    // ancestor replaces a farther one of the same type. The state is new for this call, so it can
    // be edited in place with bCopy false. The object's own properties are left out.
    NiPointer<NiPropertyState> spState = m_pkParent->BuildParentPropertyState();
    m_pkParent->PushLocalProperties(spState, false);
    return spState;
}

void NiAVObject::RefreshPropertyState()
{
    NiPointer<NiPropertyState> spState = BuildParentPropertyState();
    UpdatePropertyState(spState);
}

NiPointer<NiDynamicEffectState> NiAVObject::BuildParentEffectState() const
{
    if (!m_pkParent)
        return nullptr;
    NiPointer<NiDynamicEffectState> spState = m_pkParent->BuildParentEffectState();
    const NiNode::EffectNode* pkEffects = m_pkParent->GetEffectList();
    if (pkEffects)
    {
        // A state is created only when the first node with effects is met, so the result stays
        // null if no ancestor has any. Effects of farther ancestors are added before those of
        // nearer ones.
        if (!spState)
            spState = new NiDynamicEffectState;
        for (; pkEffects; pkEffects = pkEffects->m_pkNext)
            spState->Add(pkEffects->m_kItem);
    }
    return spState;
}

void NiAVObject::RefreshEffectState()
{
    // The shared state is cleared on both sides of the pass, so this update neither picks up one
    // left by earlier work nor leaves its own behind.
    NiDynamicEffectState::SetShared(nullptr);
    NiPointer<NiDynamicEffectState> spState = BuildParentEffectState();
    UpdateEffectState(spState);
    NiDynamicEffectState::SetShared(nullptr);
}

void NiAVObject::SetEffectStateOverride(NiDynamicEffectState* pkState, bool bRecursive)
{
    // The whole subtree refers to the same state object when bRecursive is set. Passing null
    // removes the override.
    m_spEffectStateOverride = pkState;
    if (!bRecursive)
        return;
    NiNode* pkNode = NiDynamicCast<NiNode>(this);
    if (!pkNode)
        return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
    {
        NiAVObject* pkChild = pkNode->GetAt(i);
        // Array slots may be empty, hence the check before descending.
        if (pkChild)
            pkChild->SetEffectStateOverride(pkState, true);
    }
}

// --- Update ---

bool NiAVObject::HasPropertyControllers() const
{
    for (const NiPropertyList::Node* pkNode = m_kPropertyList.GetHead(); pkNode; pkNode = pkNode->m_pkNext)
    {
        if (pkNode->m_kItem->HasControllers())
            return true;
    }
    return false;
}

bool NiAVObject::OwnControllersChangeTransform() const
{
    for (NiTimeController* pkController = GetFirstController(); pkController;
         pkController = pkController->GetNext())
    {
        if (pkController->ChangesTransform())
            return true;
    }
    return false;
}

void NiAVObject::RunControllers(float fTime, bool bPropertyControllers)
{
    // Property controllers run before the object's own. The flag sits in the loop condition, so a
    // false value skips the whole walk.
    for (const NiPropertyList::Node* pkNode = m_kPropertyList.GetHead(); bPropertyControllers && pkNode;
         pkNode = pkNode->m_pkNext)
    {
        if (pkNode->m_kItem->HasControllers())
            pkNode->m_kItem->UpdateControllers(fTime);
    }
    // A file may attach a controller to an object of a kind it cannot drive: it stays still.
    for (NiTimeController* pkController = GetFirstController(); pkController;
         pkController = pkController->GetNext())
        if (pkController->IsTargetTypeValid())
            pkController->AnimateTarget(fTime);
}

void NiAVObject::UpdateControllers(float fTime)
{
    RunControllers(fTime);
}

// This base version and the geometry functions below it do nothing, and the Create functions
// return null. Callers must accept null for an object without vertices, normals or a tree.
void NiAVObject::ComputeModelSpaceBound()
{
}

void NiAVObject::BakeTransform(const NiMatrix3&, const NiPoint3&, bool)
{
}

NiPoint3* NiAVObject::CreateWorldVertices()
{
    return nullptr;
}

void NiAVObject::UpdateWorldVertices()
{
}

void NiAVObject::DestroyWorldVertices()
{
}

NiPoint3* NiAVObject::CreateWorldNormals()
{
    return nullptr;
}

void NiAVObject::UpdateWorldNormals()
{
}

void NiAVObject::DestroyWorldNormals()
{
}

OBBTree* NiAVObject::CreateOBBTree(int)
{
    return nullptr;
}

void NiAVObject::DestroyOBBTree()
{
}

// Finds the transform in the object's own space that has the same effect as the given one applied
// after the local transform. With local rotation R, translation T and scale s, the result is R^T *
// Q * R and R^T * (Q * T + t - T) / s. Without rotations, for T = 1, s = 2 and t = 4 along x, it
// gives (1 + 4 - 1) / 2 = 2: point 3 becomes 5 and then 2 * 5 + 1 = 11, the same as 7 + 4. A scale
// of 0 cannot be undone, so the outputs stay untouched.
bool NiAVObject::BakeTransformToOwnSpace(const NiMatrix3& kRotate, const NiPoint3& kTranslate,
                                         NiMatrix3& kOwnRotate, NiPoint3& kOwnTranslate) const
{
    const float fScale = m_kLocal.m_fScale;
    if (fScale == 0.0f)
        return false;
    const NiMatrix3& kLocal = m_kLocal.m_Rotate;
    const NiPoint3& kLocalTranslate = m_kLocal.m_Translate;
    kOwnRotate = kLocal.TransposeTimes(kRotate * kLocal);
    kOwnTranslate =
        kLocal.Transpose() * (kRotate * kLocalTranslate + kTranslate - kLocalTranslate) * (1.0f / fScale);
    return true;
}

// Works out which parts a selective update must redo. The transform flag comes in from the caller
// and is widened by the object's own controllers; bSelectiveUpdate and bRigid are pure results. An
// object whose only controller leaves the transform alone gets SELECTIVE_UPDATE but not
// SELECTIVE_XFORMS, so SelectiveUpdate runs the controller and skips the world data. The flags
// must be computed again when controllers are added or removed.
void NiAVObject::ComputeSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                             bool& bRigid)
{
    const bool bTransformChanges = OwnControllersChangeTransform();
    bRigid = !bTransformChanges;
    bSelectiveUpdateTransforms = bSelectiveUpdateTransforms || bTransformChanges;
    const bool bPropertyControllers = HasPropertyControllers();

    // Old answers are cleared first, otherwise a removed controller would leave its bit set.
    unsigned short usFlags = static_cast<unsigned short>(
        m_usFlags & ~(SELECTIVE_UPDATE | SELECTIVE_XFORMS | SELECTIVE_PROP_CONTROLLER));
    if (bPropertyControllers || bSelectiveUpdateTransforms || GetFirstController())
    {
        bSelectiveUpdate = true;
        usFlags |= SELECTIVE_UPDATE;
        if (bSelectiveUpdateTransforms)
            usFlags |= SELECTIVE_XFORMS;
        if (bPropertyControllers)
            usFlags |= SELECTIVE_PROP_CONTROLLER;
    }
    else
    {
        bSelectiveUpdate = false;
    }
    m_usFlags = static_cast<unsigned short>(usFlags | SELECTIVE_RIGID);
}

void NiAVObject::UpdateDownward(float fTime, bool bUpdateControllers)
{
    // Controllers come first because they may change the local transform, which the world
    // transform is built from.
    if (bUpdateControllers)
        RunControllers(fTime);
    UpdateWorldTransform();
    UpdateWorldBound();
}

void NiAVObject::SelectiveUpdate(float fTime)
{
    RunControllers(fTime, (m_usFlags & SELECTIVE_PROP_CONTROLLER) != 0);
    if (m_usFlags & SELECTIVE_XFORMS)
    {
        UpdateWorldTransform();
        UpdateWorldBound();
    }
}

void NiAVObject::SelectiveUpdateRigid(float fTime)
{
    // The qualified name runs this class's version even if a derived class overrides
    // SelectiveUpdate.
    NiAVObject::SelectiveUpdate(fTime);
}

void NiAVObject::Update(float fTime, bool bUpdateControllers)
{
    // The object's own world data must be up to date before the parent's upward pass starts.
    UpdateDownward(fTime, bUpdateControllers);
    if (m_pkParent)
        m_pkParent->UpdateUpward();
}

bool NiAVObject::IsVisual() const
{
    return true;
}

void NiAVObject::UpdatePropertyState(NiPropertyState*)
{
}

void NiAVObject::UpdateEffectState(NiDynamicEffectState*)
{
}

NiPointer<NiPropertyState> NiAVObject::GetPropertyState() const
{
    return nullptr;
}

NiPointer<NiDynamicEffectState> NiAVObject::GetEffectState() const
{
    return m_spEffectStateOverride;
}

void NiAVObject::Display(NiCamera*)
{
}

void NiAVObject::UpdateWorldBound()
{
}

void NiAVObject::UpdateWorldTransform()
{
    if (m_pkParent)
    {
        // The parent's world transform must already be current, so updates have to go from the
        // root down. With no rotation, a parent at x = 10 with scale 2 and a local x of 3 give 3 *
        // 2 + 10 = 16.
        const NiTransform& kParent = m_pkParent->GetWorldTransform();
        m_kWorld.m_fScale = kParent.m_fScale * m_kLocal.m_fScale;
        m_kWorld.m_Rotate = kParent.m_Rotate * m_kLocal.m_Rotate;
        m_kWorld.m_Translate =
            kParent.m_Rotate * m_kLocal.m_Translate * kParent.m_fScale + kParent.m_Translate;
    }
    else
    {
        m_kWorld = m_kLocal;
        m_kWorldVelocity = m_kLocalVelocity;
    }
}

// Sets the local transform that yields the given world transform under the parent's current one;
// m_kWorld itself changes only at the next update. With no rotation, a parent at x = 10 with scale
// 2 has the inverse scale 0.5 and translation -5, so world x = 16 gives 16 * 0.5 - 5 = 3. The
// result is true only when a parent's transform had to be undone. The stored scale is made
// non-negative in both cases.
bool NiAVObject::SetLocalFromWorld(const NiTransform& kWorld)
{
    if (m_pkParent && m_pkParent->GetWorldTransform() != NiTransform())
    {
        NiTransform kInverse;
        m_pkParent->GetWorldTransform().Invert(kInverse);
        m_kLocal.m_Rotate = kInverse.m_Rotate * kWorld.m_Rotate;
        m_kLocal.m_Translate =
            kInverse.m_Rotate * kWorld.m_Translate * kInverse.m_fScale + kInverse.m_Translate;
        m_kLocal.m_fScale = std::fabs(kInverse.m_fScale * kWorld.m_fScale);
        return true;
    }
    m_kLocal.m_Rotate = kWorld.m_Rotate;
    m_kLocal.m_Translate = kWorld.m_Translate;
    m_kLocal.m_fScale = std::fabs(kWorld.m_fScale);
    return false;
}

// --- Culling ---

void NiAVObject::SetCullingPlanes(NiFrustumPlanes* pkPlanes)
{
    g_pkCullingPlanes = pkPlanes;
}

NiFrustumPlanes* NiAVObject::GetCullingPlanes()
{
    return g_pkCullingPlanes;
}

void NiAVObject::CullAndDisplay(NiCamera* pkCamera)
{
    if (GetAppCulled())
        return;
    NiFrustumPlanes* pkPlanes = g_pkCullingPlanes;
    // No active plane is left to test, so the object is displayed without checking its bound or
    // saving the plane state.
    if (!pkPlanes || pkPlanes->m_uiActivePlanes == 0)
    {
        Display(pkCamera);
        return;
    }

    // The marks made below hold only for this object and whatever Display reaches through it. They
    // are saved so that objects culled afterwards start from the same state.
    unsigned int auiSaved[4];
    for (int i = 0; i < 4; ++i)
        auiSaved[i] = pkPlanes->m_auiPlaneBits[i];
    const unsigned int uiSavedActive = pkPlanes->m_uiActivePlanes;
    auto Restore = [&]()
    {
        for (int i = 0; i < 4; ++i)
            pkPlanes->m_auiPlaneBits[i] = auiSaved[i];
        pkPlanes->m_uiActivePlanes = uiSavedActive;
    };

    unsigned int uiCount = pkPlanes->m_uiPlaneCount;
    if (uiCount > NiFrustumPlanes::MAX_PLANES)
        uiCount = NiFrustumPlanes::MAX_PLANES;
    // Counts down from the last plane to 0. Plane 37 uses bit 5 of word 1. A set bit means the
    // plane needs no further test, because an enclosing bound was already found wholly on its
    // positive side.
    for (unsigned int i = uiCount; i-- > 0;)
    {
        const unsigned int uiBit = 1u << (i % 32);
        unsigned int& uiWord = pkPlanes->m_auiPlaneBits[i / 32];
        if (uiWord & uiBit)
            continue;
        const int iSide = m_kWorldBound.WhichSide(pkPlanes->m_pkPlanes[i]);
        if (iSide == NiBound::NEGATIVE_SIDE)
        {
            // Planes handled earlier in this loop may already have been marked, so the state is
            // put back on this exit as well.
            Restore();
            return;
        }
        if (iSide == NiBound::POSITIVE_SIDE)
        {
            // The bound lies wholly on the positive side, so the plane is switched off and the
            // active count lowered with it. A bound that straddles the plane changes nothing, and
            // the plane stays active during Display.
            uiWord |= uiBit;
            if (pkPlanes->m_uiActivePlanes)
                --pkPlanes->m_uiActivePlanes;
        }
    }
    Display(pkCamera);
    Restore();
}

bool NiAVObject::FindRayIntersections(const NiPoint3&, const NiPoint3&, ScenePicker&)
{
    return false;
}

// Solves the ray and sphere equation without a square root or a division. An origin inside or on
// the sphere is a hit at once; otherwise the ray must point towards the centre and the
// discriminant must not be negative. From (0,0,-5) with direction (0,0,2) and a sphere of radius 3
// at the origin, fQ = 16 and fDot = -10, and 16 * 4 = 64 <= 100 is a hit. The direction need not
// have unit length.
bool NiAVObject::RayHitsBound(const NiPoint3& kOrigin, const NiPoint3& kDir) const
{
    const NiPoint3 kDiff = kOrigin - m_kWorldBound.GetCenter();
    const float fRadius = m_kWorldBound.GetRadius();
    const float fQ = kDiff.Dot(kDiff) - fRadius * fRadius;
    if (fQ <= 0.0f)
        return true;
    const float fDot = kDiff.Dot(kDir);
    return fDot < 0.0f && fQ * kDir.Dot(kDir) <= fDot * fDot;
}

// --- Collision ---

void NiAVObject::SetModelCollisionVolume(BoundingVolume* pkVolume)
{
    // Takes ownership of pkVolume and frees the old pair first, so the volume already held must
    // not be passed in again. The world volume is filled at once from the current world transform.
    delete m_pkModelABV;
    delete m_pkWorldABV;
    m_pkModelABV = pkVolume;
    m_pkWorldABV = nullptr;
    if (pkVolume)
    {
        m_pkWorldABV = pkVolume->CreateWorldCounterpart();
        m_pkWorldABV->UpdateWorldData(*pkVolume, m_kWorld);
    }
}

int NiAVObject::CallCollisionCallbacks(CollisionContact& kContact)
{
    int iAnswer = 0;
    // Each answer is reduced to 0 or 1 and combined, so the second callback runs even when the
    // first has asked to stop.
    if (kContact.m_pkRootA && kContact.m_pkRootA->m_pfnCollideCallback)
        iAnswer |= kContact.m_pkRootA->m_pfnCollideCallback(kContact) != 0 ? 1 : 0;
    if (kContact.m_pkRootB && kContact.m_pkRootB->m_pfnCollideCallback)
    {
        // The second root's callback also finds itself as root A with its own normal as normal A,
        // so a callback need not know which side it was on. Roots and normals are changed back
        // afterwards for the caller.
        NiAVObject* pkRoot = kContact.m_pkRootA;
        kContact.m_pkRootA = kContact.m_pkRootB;
        kContact.m_pkRootB = pkRoot;
        const NiPoint3 kNormal = kContact.m_kNormalA;
        kContact.m_kNormalA = kContact.m_kNormalB;
        kContact.m_kNormalB = kNormal;
        iAnswer |= kContact.m_pkRootA->m_pfnCollideCallback(kContact) != 0 ? 1 : 0;
        kContact.m_pkRootB = kContact.m_pkRootA;
        kContact.m_pkRootA = pkRoot;
        kContact.m_kNormalB = kContact.m_kNormalA;
        kContact.m_kNormalA = kNormal;
    }
    return iAnswer;
}

void NiAVObject::UpdateCollisionWorldData()
{
    // Must follow a change of m_kWorld, since the collision checks read the world volume as it was
    // last filled.
    if (m_pkModelABV && m_pkWorldABV)
        m_pkWorldABV->UpdateWorldData(*m_pkModelABV, m_kWorld);
}

const BoundingVolume* NiAVObject::GetTestedCollisionVolume() const
{
    // A volume without any registered test counts as absent, which makes the callers use the
    // bounding sphere instead.
    return m_pkWorldABV && BoundingVolumeIsTestable(*m_pkWorldABV) ? m_pkWorldABV : nullptr;
}

bool NiAVObject::TestCollisions(float, CollisionQuerySide&, CollisionQuerySide&)
{
    return false;
}

int NiAVObject::FindCollisions(float, CollisionQuerySide&, CollisionQuerySide&)
{
    return 0;
}

namespace
{

// The two world volumes of a pair with at least one, the missing one made from the sphere.
struct VolumePair
{
    const BoundingVolume* m_pkA = nullptr;
    const BoundingVolume* m_pkB = nullptr;
    // Owned by the pair, unlike the two pointers above, one of which may refer to the same volume.
    BoundingVolume* m_pkMade = nullptr;

    VolumePair(const BoundingVolume* pkA, const NiBound& kBoundA, const BoundingVolume* pkB,
               const NiBound& kBoundB)
        : m_pkA(pkA)
        , m_pkB(pkB)
    {
        // At most one side is made, as the callers handle the case of two missing volumes before.
        // Without a registered maker the side stays null, which the callers must check.
        if (!m_pkA)
            m_pkA = m_pkMade = MakeBoundingVolumeFromSphere(kBoundA);
        else if (!m_pkB)
            m_pkB = m_pkMade = MakeBoundingVolumeFromSphere(kBoundB);
    }
    ~VolumePair() { delete m_pkMade; }
    // A copy would delete the made volume a second time.
    VolumePair(const VolumePair&) = delete;
    VolumePair& operator=(const VolumePair&) = delete;
};

} // namespace

bool NiAVObject::TestCollision(float fTime, const NiAVObject& kOther) const
{
    const BoundingVolume* pkOwn = GetTestedCollisionVolume();
    const BoundingVolume* pkOther = kOther.GetTestedCollisionVolume();
    // With no testable volume on either side the two spheres are tested directly, which needs no
    // registry.
    if (!pkOwn && !pkOther)
        return NiBound::TestIntersect(fTime, m_kWorldBound, m_kWorldVelocity, kOther.m_kWorldBound,
                                      kOther.m_kWorldVelocity);
    VolumePair kPair(pkOwn, m_kWorldBound, pkOther, kOther.m_kWorldBound);
    if (!kPair.m_pkA || !kPair.m_pkB)
        return false;
    // Both velocities are the objects' own world velocities, also for a side whose volume was made
    // from its sphere.
    return TestBoundingVolumes(fTime, *kPair.m_pkA, m_kWorldVelocity, *kPair.m_pkB, kOther.m_kWorldVelocity);
}

bool NiAVObject::FindCollision(float fTime, const NiAVObject& kOther, float& fTimeOut, NiPoint3& kPoint,
                               bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1) const
{
    const BoundingVolume* pkOwn = GetTestedCollisionVolume();
    const BoundingVolume* pkOther = kOther.GetTestedCollisionVolume();
    if (!pkOwn && !pkOther)
        return NiBound::FindIntersect(fTime, m_kWorldBound, m_kWorldVelocity, kOther.m_kWorldBound,
                                      kOther.m_kWorldVelocity, fTimeOut, kPoint, bCalcNormals, kNormal0,
                                      kNormal1);
    // Follows the same choice of volumes as TestCollision, so both judge a pair by the same
    // shapes. The made volume lives until this function returns, which covers the contact search
    // below.
    VolumePair kPair(pkOwn, m_kWorldBound, pkOther, kOther.m_kWorldBound);
    if (!kPair.m_pkA || !kPair.m_pkB)
        return false;
    return FindBoundingVolumeContact(fTime, *kPair.m_pkA, m_kWorldVelocity, *kPair.m_pkB,
                                     kOther.m_kWorldVelocity, fTimeOut, kPoint, bCalcNormals, kNormal0,
                                     kNormal1);
}
