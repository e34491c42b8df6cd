/*
 * Animates a light's colour from position keys, whose x, y and z are taken as red, green and blue.
 * AnimateTarget turns the given time into key time, evaluates the keys, clamps the result and
 * writes it to the light, with the mode bits deciding which of the light's colours receive it.
 * Loading takes two steps: ReadFromStream takes in the key object's link id, and ResolveLinks
 * later fetches the object itself.
 */
#include "engine/anim/controllers/NiLightColorController.h"

#include "engine/anim/controllers/NiControllerSteps.h"
#include "engine/anim/keys/NiPosKey.h"
#include "engine/core/effects/NiLight.h"
#include "engine/core/object/NiViewerStrings.h"
#include "engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiLightColorController, NiTimeController);

namespace
{

float Clamp01(float f)
{
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

} // namespace

NiLightColorController::NiLightColorController()
    : m_uiLastIdx(0)
{
    // Clears flag bits 4-6 and keeps the others as the base constructor left them: 0x7C would
    // become 0x0C.
    m_usFlags = static_cast<unsigned short>(m_usFlags & ~0x70u);
}

NiLightColorController::~NiLightColorController()
{
}

NiObject* NiLightColorController::CreateObject()
{
    return new NiLightColorController;
}

NiObject* NiLightColorController::CopyForClone()
{
    NiLightColorController* pkCopy = new NiLightColorController;
    CopyMembers(pkCopy);
    // The copy points at the same key object, so a change to those keys shows in both controllers.
    pkCopy->m_spPosData = m_spPosData;
    return pkCopy;
}

bool NiLightColorController::IsTargetTypeValid() const
{
    // AnimateTarget casts the target to NiLight without a test of its own, so a target has to pass
    // this one first.
    return NiIsKindOf<NiLight>(m_pTarget);
}

void NiLightColorController::EnsureKeysAtRange(const Range& kRange)
{
    if (m_spPosData)
        m_spPosData->EnsureKeysAtRange(kRange.m_fBegin, kRange.m_fEnd);
}

bool NiLightColorController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    kStream.ReadLinkId();
    return !kStream.GetInput().Failed();
}

void NiLightColorController::ResolveLinks(NiStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    m_spPosData = static_cast<NiPosData*>(kStream.GetNextLinkedObject(&NiPosData::ms_kTypeRecord));
}

bool NiLightColorController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    if (m_spPosData)
        m_spPosData->RegisterForSave(kStream);
    return true;
}

void NiLightColorController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.WriteLinkId(m_spPosData);
}

bool NiLightColorController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiLightColorController* pkOther = static_cast<const NiLightColorController*>(pkObject);
    if (GetModeBits() != pkOther->GetModeBits())
        return false;
    // Two controllers without keys count as equal; one with keys and one without do not.
    if (!m_spPosData || !pkOther->m_spPosData)
        return !m_spPosData && !pkOther->m_spPosData;
    return m_spPosData->EqualTo(pkOther->m_spPosData);
}

void NiLightColorController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTimeController::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiLightColorController::AnimateTarget(float fTime)
{
    if (!NiAdvanceKeyTime(*this, fTime, m_bComputeScaledTime, m_fScaledTime))
        return;
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    const NiAnimationKey* pkKeys = m_spPosData ? m_spPosData->GetKeys(uiCount, eType) : nullptr;
    if (!pkKeys || !uiCount)
        return;
    NiPoint3 kValue;
    NiPosKey::Evaluate(kValue, m_fScaledTime, pkKeys, eType, uiCount, m_uiLastIdx);
    const NiColor kColor(Clamp01(kValue.x), Clamp01(kValue.y), Clamp01(kValue.z));
    if (!m_pTarget)
        return;
    NiLight* pkLight = static_cast<NiLight*>(m_pTarget);
    const NiColor kBlack(0.0f, 0.0f, 0.0f);
    // Three setters: the light's revision grows by 3.
    const bool bAmbient = (GetModeBits() & 1u) != 0;
    // The colours not selected are set to black, not left alone. For a key value of (0.5, 1.2,
    // -0.1) with the lowest mode bit clear, diffuse and specular become (0.5, 1, 0) and ambient
    // black; with the bit set, ambient takes the colour and the other two go black.
    pkLight->SetAmbientColor(bAmbient ? kColor : kBlack);
    pkLight->SetDiffuseColor(bAmbient ? kBlack : kColor);
    pkLight->SetSpecularColor(bAmbient ? kBlack : kColor);
}
