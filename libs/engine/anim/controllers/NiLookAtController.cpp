/*
 * Computes a local rotation that points one axis of the target along the line to another object.
 * AnimateTarget works in world space, building the direction, an up vector and a right vector, and
 * then takes the parent's rotation out of the result. The followed object is held by a plain
 * pointer, which cloning and streaming have to reconnect in a second pass, after the objects
 * themselves exist.
 */
#include "libs/engine/anim/controllers/NiLookAtController.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiLookAtController, NiTimeController);

NiLookAtController::NiLookAtController()
    : m_pkLookAt(nullptr)
{
    // Clears bits 4 to 6, which means no flip and axis 0.
    m_usFlags = static_cast<unsigned short>(m_usFlags & ~0x70u);
    // AnimateTarget ignores its time argument, so no scaled time is needed.
    m_bComputeScaledTime = false;
}

NiLookAtController::~NiLookAtController()
{
}

NiObject* NiLookAtController::CreateObject()
{
    return new NiLookAtController;
}

void NiLookAtController::AnimateTarget(float)
{
    NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(m_pTarget);
    if (!m_pkLookAt || !GetActive() || !pkTarget)
        return;
    const NiPoint3 kP = m_pkLookAt->GetWorldTranslate();
    NiMatrix3 kParentRotate = kIdentityMatrix;
    NiPoint3 kQ = pkTarget->GetTranslate();
    if (const NiNode* pkParent = pkTarget->GetParent())
    {
        kParentRotate = pkParent->GetWorldRotate();
        // The target's world position is derived from its parent's world transform and its own
        // local translation, so its own world transform is not read here.
        kQ = pkParent->GetWorldScale() * (kParentRotate * kQ) + pkParent->GetWorldTranslate();
    }
    NiPoint3 kD = kP - kQ;
    // Closer than about 0.03 units the direction is too short to normalise reliably.
    if (kD.SqrLength() < 0.001f)
    {
        pkTarget->SetRotate(kIdentityMatrix);
        return;
    }
    kD = kD / kD.Length();
    // Straight up, the z reference would be parallel to the direction: y serves instead.
    const bool bUp = kD.z > 0.999f && kD.z < 1.001f;
    const NiPoint3 kReference = bUp ? NiPoint3(0.0f, 1.0f, 0.0f) : NiPoint3(0.0f, 0.0f, 1.0f);
    const float fAlong = bUp ? kD.y : kD.z;
    // Removes the part of the reference that lies along the direction, leaving a perpendicular.
    // For direction (0.6, 0, 0.8) this gives (-0.48, 0, 0.36), which normalises to (-0.8, 0, 0.6).
    NiPoint3 kUpVector = kReference - fAlong * kD;
    const float fUpLength = kUpVector.Length();
    kUpVector = fUpLength > 1e-6f ? kUpVector / fUpLength : NiPoint3(0.0f, 0.0f, 0.0f);
    if (!GetFlip())
        kD = -kD;
    const NiPoint3 kRight = kUpVector.Cross(kD);
    NiMatrix3 kWorld;
    switch (GetAxis())
    {
        // The signs differ per axis so that the three columns stay a right-handed basis; axis
        // value 3 falls into the default with 2.
        case 0: kWorld.SetColumns(kD, kUpVector, -kRight); break;
        case 1: kWorld.SetColumns(kRight, kD, -kUpVector); break;
        default: kWorld.SetColumns(kRight, kUpVector, kD); break;
    }
    // A rotation's transpose is its inverse, so this turns the world rotation into one relative to
    // the parent.
    pkTarget->SetRotate(kParentRotate.TransposeTimes(kWorld));
}

bool NiLookAtController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiAVObject>(m_pTarget);
}

NiObject* NiLookAtController::CopyForClone()
{
    NiLookAtController* pkCopy = new NiLookAtController;
    CopyMembers(pkCopy);
    pkCopy->m_pkLookAt = m_pkLookAt;
    return pkCopy;
}

void NiLookAtController::RelinkClone()
{
    NiLookAtController* pkCopy = NiDynamicCast<NiLookAtController>(FindClone(this));
    NiTimeController::RelinkClone();
    if (pkCopy)
    {
        NiAVObject* pkLookAtCopy = NiDynamicCast<NiAVObject>(FindClone(m_pkLookAt));
        // If the followed object was cloned too, the copy follows that clone; otherwise it keeps
        // following the original.
        pkCopy->m_pkLookAt = pkLookAtCopy ? pkLookAtCopy : m_pkLookAt;
    }
}

bool NiLookAtController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    kStream.ReadLinkId();
    return !kStream.GetInput().Failed();
}

void NiLookAtController::ResolveLinks(NiStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    // Links must be taken in the order their ids were read: those of the base class first, then
    // this one.
    m_pkLookAt = static_cast<NiAVObject*>(kStream.GetNextLinkedObject(&NiAVObject::ms_kTypeRecord));
}

bool NiLookAtController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    if (m_pkLookAt)
        m_pkLookAt->RegisterForSave(kStream);
    return true;
}

void NiLookAtController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.WriteLinkId(m_pkLookAt);
}

bool NiLookAtController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiLookAtController* pkOther = static_cast<const NiLookAtController*>(pkObject);
    if (!m_pkLookAt || !pkOther->m_pkLookAt)
        return !m_pkLookAt && !pkOther->m_pkLookAt;
    return m_pkLookAt->EqualTo(pkOther->m_pkLookAt);
}

void NiLookAtController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTimeController::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
