/*
 * Gives derived controllers the value of one float key curve at the current key time. The curve
 * sits in a data object that may be absent, and the methods here allow for that. After a load it
 * is available only once ResolveLinks has turned the link id taken by ReadFromStream into a
 * pointer.
 */
#include "libs/engine/anim/controllers/NiFloatController.h"

#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiFloatController, NiTimeController);

NiFloatController::NiFloatController()
    : m_uiLastIdx(0)
{
}

NiFloatController::~NiFloatController()
{
}

NiAnimationKey* NiFloatController::GetKeys(unsigned int& uiCount, NiAnimationKey::KeyType& eType) const
{
    if (!m_spFloatData)
    {
        uiCount = 0;
        eType = NiAnimationKey::KEY_NONE;
        return nullptr;
    }
    return m_spFloatData->GetKeys(uiCount, eType);
}

bool NiFloatController::EvaluateKeys(float& fValue)
{
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    NiAnimationKey* pkKeys = GetKeys(uiCount, eType);
    // On false fValue is left untouched, so a caller must not use it without checking the result.
    if (!pkKeys || !uiCount)
        return false;
    // Reads m_fScaledTime as it stands: the caller has to bring the key time up to date first.
    fValue = NiFloatKey::Evaluate(m_fScaledTime, pkKeys, eType, uiCount, m_uiLastIdx);
    return true;
}

void NiFloatController::CopyMembers(NiFloatController* pkCopy)
{
    NiTimeController::CopyMembers(pkCopy);
    // Only the pointer is copied, so a change to the keys shows in both controllers. The copy's
    // m_uiLastIdx keeps its initial 0.
    pkCopy->m_spFloatData = m_spFloatData;
}

void NiFloatController::EnsureKeysAtRange(const Range& kRange)
{
    if (m_spFloatData)
        m_spFloatData->EnsureKeysAtRange(kRange.m_fBegin, kRange.m_fEnd);
}

bool NiFloatController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    kStream.ReadLinkId();
    return !kStream.GetInput().Failed();
}

void NiFloatController::ResolveLinks(NiStream& kStream)
{
    // The base takes its links first, matching the order in which ReadFromStream recorded them.
    NiTimeController::ResolveLinks(kStream);
    m_spFloatData = static_cast<NiFloatData*>(kStream.GetNextLinkedObject(&NiFloatData::ms_kTypeRecord));
}

bool NiFloatController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    if (m_spFloatData)
        m_spFloatData->RegisterForSave(kStream);
    return true;
}

void NiFloatController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    // Written even without data, because ReadFromStream expects one link id here in every case.
    kStream.WriteLinkId(m_spFloatData);
}

bool NiFloatController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiFloatController* pkOther = static_cast<const NiFloatController*>(pkObject);
    // Two controllers without data match; one with data and one without do not.
    if (!m_spFloatData || !pkOther->m_spFloatData)
        return !m_spFloatData && !pkOther->m_spFloatData;
    return m_spFloatData->EqualTo(pkOther->m_spFloatData);
}

void NiFloatController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTimeController::DescribeFields(kLines);
    kLines.Add(DescribeTitle(GetTypeRecord()->GetName()));
}
