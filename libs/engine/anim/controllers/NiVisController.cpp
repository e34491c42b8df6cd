/*
 * Turns boolean keys into the culled flag of a scene object. Each update advances the key time,
 * evaluates the keys at that time and sets the flag; without key data, keys or a target the flag
 * keeps its current value. The key data is linked, not owned alone, so clones play the same keys.
 */
#include "libs/engine/anim/controllers/NiVisController.h"

#include "libs/engine/anim/controllers/NiControllerSteps.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/scene/NiAVObject.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiVisController, NiTimeController);

NiVisController::NiVisController()
    : m_uiLastIdx(0)
{
}

NiVisController::~NiVisController()
{
}

NiObject* NiVisController::CreateObject()
{
    return new NiVisController;
}

NiObject* NiVisController::CopyForClone()
{
    NiVisController* pkCopy = new NiVisController;
    CopyMembers(pkCopy);
    // The clone shares the key data but starts with its own evaluation index of 0.
    pkCopy->m_spVisData = m_spVisData;
    return pkCopy;
}

void NiVisController::AnimateTarget(float fTime)
{
    if (!NiAdvanceKeyTime(*this, fTime, m_bComputeScaledTime, m_fScaledTime))
        return;
    // Driven only by its own target's update; the target test costs nothing and guards code use.
    if (!m_spVisData || !m_spVisData->GetNumKeys() || !m_pTarget)
        return;
    const bool bVisible =
        NiBoolKey::Evaluate(m_fScaledTime, m_spVisData->GetKeys(), m_spVisData->GetNumKeys(), m_uiLastIdx);
    // The flag means hidden, hence the negation: a true key shows the object.
    static_cast<NiAVObject*>(m_pTarget)->SetAppCulled(!bVisible);
}

bool NiVisController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiAVObject>(m_pTarget);
}

bool NiVisController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    // The id read here is turned into a pointer only in ResolveLinks, so m_spVisData must not be
    // relied on before that.
    kStream.ReadLinkId();
    return !kStream.GetInput().Failed();
}

void NiVisController::ResolveLinks(NiStream& kStream)
{
    // The base goes first because it also read its link ids first.
    NiTimeController::ResolveLinks(kStream);
    m_spVisData = static_cast<NiVisData*>(kStream.GetNextLinkedObject(&NiVisData::ms_kTypeRecord));
}

bool NiVisController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    if (m_spVisData)
        m_spVisData->RegisterForSave(kStream);
    return true;
}

void NiVisController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    // Must stay after the base's record, where ReadFromStream expects it.
    kStream.WriteLinkId(m_spVisData);
}

bool NiVisController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiVisController* pkOther = static_cast<const NiVisController*>(pkObject);
    // A missing link equals only another missing link; this also keeps the call below from using a
    // null pointer.
    if (!m_spVisData || !pkOther->m_spVisData)
        return !m_spVisData && !pkOther->m_spVisData;
    return m_spVisData->EqualTo(pkOther->m_spVisData);
}

void NiVisController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTimeController::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
