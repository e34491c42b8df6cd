/*
 * Drives a single colour of a material from position keys, reading x, y and z as red, green and
 * blue. AnimateTarget evaluates the keys at the scaled time, and the mode bits held in the flags
 * word pick the setter that gets the clamped result. The key object is shared with clones, takes
 * part in comparison, and is saved and loaded as a link after the base class's own data.
 */
#include "engine/anim/controllers/NiMaterialColorController.h"

#include "engine/anim/controllers/NiControllerSteps.h"
#include "engine/anim/keys/NiPosKey.h"
#include "engine/core/properties/NiMaterialProperty.h"
#include "engine/core/object/NiViewerStrings.h"
#include "engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiMaterialColorController, NiTimeController);

namespace
{

float Clamp01(float f)
{
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

} // namespace

NiMaterialColorController::NiMaterialColorController()
    : m_uiLastIdx(0)
{
    // With the mode bits at 0, a new controller drives the ambient colour until the flags are
    // changed.
    m_usFlags = static_cast<unsigned short>(m_usFlags & ~0x70u);
}

NiMaterialColorController::~NiMaterialColorController()
{
}

NiObject* NiMaterialColorController::CreateObject()
{
    return new NiMaterialColorController;
}

NiObject* NiMaterialColorController::CopyForClone()
{
    NiMaterialColorController* pkCopy = new NiMaterialColorController;
    CopyMembers(pkCopy);
    pkCopy->m_spPosData = m_spPosData;
    return pkCopy;
}

bool NiMaterialColorController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiMaterialProperty>(m_pTarget);
}

void NiMaterialColorController::EnsureKeysAtRange(const Range& kRange)
{
    if (m_spPosData)
        m_spPosData->EnsureKeysAtRange(kRange.m_fBegin, kRange.m_fEnd);
}

bool NiMaterialColorController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    // Links are matched by order: the base class reads its ids first and also resolves first in
    // ResolveLinks. Changing the order in just one of the two would pair this id with the wrong
    // object.
    kStream.ReadLinkId();
    return !kStream.GetInput().Failed();
}

void NiMaterialColorController::ResolveLinks(NiStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    m_spPosData = static_cast<NiPosData*>(kStream.GetNextLinkedObject(&NiPosData::ms_kTypeRecord));
}

bool NiMaterialColorController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    // The result of registering the keys is not passed on; the return value speaks for this
    // controller alone.
    if (m_spPosData)
        m_spPosData->RegisterForSave(kStream);
    return true;
}

void NiMaterialColorController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.WriteLinkId(m_spPosData);
}

bool NiMaterialColorController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    // The cast checks nothing itself, so it relies on the base comparison to have turned away an
    // object of another type.
    const NiMaterialColorController* pkOther = static_cast<const NiMaterialColorController*>(pkObject);
    if (GetModeBits() != pkOther->GetModeBits())
        return false;
    if (!m_spPosData || !pkOther->m_spPosData)
        return !m_spPosData && !pkOther->m_spPosData;
    return m_spPosData->EqualTo(pkOther->m_spPosData);
}

void NiMaterialColorController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTimeController::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiMaterialColorController::AnimateTarget(float fTime)
{
    if (!NiAdvanceKeyTime(*this, fTime, m_bComputeScaledTime, m_fScaledTime))
        return;
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    const NiAnimationKey* pkKeys = m_spPosData ? m_spPosData->GetKeys(uiCount, eType) : nullptr;
    if (!pkKeys || !uiCount)
        return;
    NiPoint3 kValue;
    // m_uiLastIdx is kept between calls as the starting point for the key search. It moves on even
    // when there is no target, as that is tested afterwards.
    NiPosKey::Evaluate(kValue, m_fScaledTime, pkKeys, eType, uiCount, m_uiLastIdx);
    const NiColor kColor(Clamp01(kValue.x), Clamp01(kValue.y), Clamp01(kValue.z));
    if (!m_pTarget)
        return;
    NiMaterialProperty* pkMaterial = static_cast<NiMaterialProperty*>(m_pTarget);
    // Flags of 0x2C give mode 2, so only the specular colour is written and the other three keep
    // their values.
    switch (GetModeBits())
    {
        case 0: pkMaterial->SetAmbientColor(kColor); break;
        case 1: pkMaterial->SetDiffuseColor(kColor); break;
        case 2: pkMaterial->SetSpecularColor(kColor); break;
        case 3: pkMaterial->SetEmittance(kColor); break;
        default: break; // 4-7 select nothing
    }
}
