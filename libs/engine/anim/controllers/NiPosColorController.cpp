/*
 * Shared part of the controllers that read point keys as colours. AnimateTarget advances the key
 * time, evaluates the point, clamps it to a colour and hands it to ApplyColor, where the derived
 * class writes it to its kind of target. The rest clones, compares and streams the link to the key
 * data, which may be null.
 */
#include "libs/engine/anim/controllers/NiPosColorController.h"

#include "libs/engine/anim/controllers/NiControllerSteps.h"
#include "libs/engine/anim/keys/NiPosKey.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

namespace
{

// Evaluated values can lie outside the colour range: 1.2 becomes 1 and -0.1 becomes 0.
float Clamp01(float f)
{
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

} // namespace

NiPosColorController::NiPosColorController()
    : m_uiLastIdx(0)
{
    // Clears bits 4 to 6, so a new controller starts in mode 0.
    m_usFlags = static_cast<unsigned short>(m_usFlags & ~0x70u);
}

// For the CopyForClone of derived classes. The key data is shared, and the copy's search index
// stays at its initial 0.
void NiPosColorController::CopyColorMembers(NiPosColorController* pkCopy)
{
    CopyMembers(pkCopy);
    pkCopy->m_spPosData = m_spPosData;
}

void NiPosColorController::EnsureKeysAtRange(const Range& kRange)
{
    if (m_spPosData)
        m_spPosData->EnsureKeysAtRange(kRange.m_fBegin, kRange.m_fEnd);
}

bool NiPosColorController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    // Reads one id for the key data, matching the one that WriteToStream writes even when there is
    // no data.
    kStream.ReadLinkId();
    return !kStream.GetInput().Failed();
}

void NiPosColorController::ResolveLinks(NiStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    m_spPosData = static_cast<NiPosData*>(kStream.GetNextLinkedObject(&NiPosData::ms_kTypeRecord));
}

bool NiPosColorController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    if (m_spPosData)
        m_spPosData->RegisterForSave(kStream);
    return true;
}

void NiPosColorController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.WriteLinkId(m_spPosData);
}

bool NiPosColorController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiPosColorController* pkOther = static_cast<const NiPosColorController*>(pkObject);
    // The mode decides which colour is driven, so equal keys alone do not make two controllers
    // equal.
    if (GetModeBits() != pkOther->GetModeBits())
        return false;
    if (!m_spPosData || !pkOther->m_spPosData)
        return !m_spPosData && !pkOther->m_spPosData;
    return m_spPosData->EqualTo(pkOther->m_spPosData);
}

void NiPosColorController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTimeController::DescribeFields(kLines);
    kLines.Add(DescribeTitle(GetTypeRecord()->GetName()));
}

void NiPosColorController::AnimateTarget(float fTime)
{
    if (!NiAdvanceKeyTime(*this, fTime, m_bComputeScaledTime, m_fScaledTime))
        return;
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    const NiAnimationKey* pkKeys = m_spPosData ? m_spPosData->GetKeys(uiCount, eType) : nullptr;
    if (!pkKeys || !uiCount)
        return;
    NiPoint3 kValue;
    // The last index is passed along so that the key search can continue from the previous call.
    NiPosKey::Evaluate(kValue, m_fScaledTime, pkKeys, eType, uiCount, m_uiLastIdx);
    const NiColor kColor(Clamp01(kValue.x), Clamp01(kValue.y), Clamp01(kValue.z));
    // ApplyColor in the derived classes uses the target without a null check, so this test has to
    // come first.
    if (!m_pTarget)
        return;
    ApplyColor(kColor);
}
