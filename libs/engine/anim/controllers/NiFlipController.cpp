/*
 * Picks a texture from a list by the current key time and puts it into one map of the target
 * texturing property. Changes to the list, the start time or the time per texture go through
 * UpdateTiming, which derives the cycle duration AnimateTarget divides by. Loading takes two
 * steps: ReadFromStream gets the plain values and link ids, and ResolveLinks later fills the list
 * and derives the timing. Saving writes the same values in the same order.
 */
#include "libs/engine/anim/controllers/NiFlipController.h"

#include "libs/engine/anim/controllers/NiControllerSteps.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiFlipController, NiTimeController);

NiFlipController::NiFlipController()
    : m_kTextures(1, 1)
    , m_uiIndex(0)
    , m_uiAffectedMap(0)
    , m_fFlipStartTime(3.4028235e38f)
    , m_fCycleDuration(0.0f)
    , m_fSecondsPerTexture(1.0f / 30.0f)
{
}

NiFlipController::~NiFlipController()
{
}

NiObject* NiFlipController::CreateObject()
{
    return new NiFlipController;
}

void NiFlipController::AttachTexture(NiTexture* pkTexture)
{
    m_kTextures.Add(pkTexture);
    UpdateTiming();
}

void NiFlipController::SetStartTime(float fTime)
{
    m_fFlipStartTime = fTime;
    // AnimateTarget measures elapsed time from the low key time, so it has to move together with
    // the start time.
    m_fLoKeyTime = fTime;
    UpdateTiming();
}

void NiFlipController::SetSecondsPerTexture(float fSeconds)
{
    m_fSecondsPerTexture = fSeconds;
    UpdateTiming();
}

void NiFlipController::UpdateTiming()
{
    const unsigned int uiCount = m_kTextures.GetSize();
    // Four textures at 0.5 seconds each give a cycle of 2.0; with a start time of 1.0 the high key
    // time becomes 3.0.
    m_fCycleDuration = static_cast<float>(uiCount) * m_fSecondsPerTexture;
    m_fHiKeyTime = m_fFlipStartTime + m_fCycleDuration;
    if (m_uiIndex >= uiCount)
        m_uiIndex = 0;
}

void NiFlipController::AnimateTarget(float fTime)
{
    if (!NiAdvanceKeyTime(*this, fTime, m_bComputeScaledTime, m_fScaledTime))
        return;
    // The negated comparison below also stops a NaN duration, which a test for <= 0 would let
    // through.
    const unsigned int uiCount = m_kTextures.GetSize();
    // Without textures, or with no time per texture, there is nothing to flip through.
    if (!uiCount || !(m_fCycleDuration > 0.0f))
        return;
    // With four textures, a cycle of 2.0 and a low key time of 1.0, a key time of 2.2 gives 2.4
    // and so texture 2. A key time of 3.5 gives 5.0, which is held at texture 3, and a time before
    // 1.0 gives texture 0.
    const float fIndex = (m_fScaledTime - m_fLoKeyTime) / m_fCycleDuration * static_cast<float>(uiCount);
    // Clamped while still a float: a time far past the cycle must not overflow the conversion.
    unsigned int uiIndex = 0;
    if (fIndex >= static_cast<float>(uiCount - 1))
        uiIndex = uiCount - 1;
    else if (fIndex > 0.0f)
        uiIndex = static_cast<unsigned int>(fIndex);
    // Stored before the target is checked, so GetCurrentIndex follows the time even when there is
    // no map to change.
    m_uiIndex = uiIndex;

    NiTexturingProperty* pkProperty = NiDynamicCast<NiTexturingProperty>(m_pTarget);
    if (!pkProperty || m_uiAffectedMap >= pkProperty->GetMapCount())
        return;
    NiTexturingProperty::Map* pkMap = pkProperty->GetMap(m_uiAffectedMap);
    NiTexture* pkTexture = m_kTextures.GetAt(uiIndex);
    if (pkMap && pkMap->m_spTexture != pkTexture)
        pkMap->m_spTexture = pkTexture;
}

bool NiFlipController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiTexturingProperty>(m_pTarget);
}

NiObject* NiFlipController::CopyForClone()
{
    NiFlipController* pkCopy = new NiFlipController;
    CopyMembers(pkCopy);
    pkCopy->m_uiAffectedMap = m_uiAffectedMap;
    pkCopy->m_fFlipStartTime = m_fFlipStartTime;
    // Set from the start time, as in SetStartTime, before UpdateTiming derives the high end.
    pkCopy->m_fLoKeyTime = m_fFlipStartTime;
    pkCopy->m_fSecondsPerTexture = m_fSecondsPerTexture;
    // The copy gets its own list, but its entries refer to the same texture objects.
    for (unsigned int i = 0; i < m_kTextures.GetSize(); ++i)
        pkCopy->m_kTextures.Add(m_kTextures.GetAt(i));
    pkCopy->UpdateTiming();
    return pkCopy;
}

bool NiFlipController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadUInt32(m_uiAffectedMap);
    kIn.ReadFloat(m_fFlipStartTime);
    kIn.ReadFloat(m_fSecondsPerTexture);
    kStream.ReadLinkIdList();
    return !kIn.Failed();
}

void NiFlipController::ResolveLinks(NiStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    // Every texture id is taken, whatever the target, so the links of later objects stay in step.
    const unsigned int uiCount = kStream.GetNextLinkCount();
    m_kTextures.RemoveAll();
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        NiTexture* pkTexture =
            static_cast<NiTexture*>(kStream.GetNextLinkedObject(&NiTexture::ms_kTypeRecord));
        // An id that resolves to nothing is dropped, so later textures move up and the list can be
        // shorter than the link count.
        if (pkTexture)
            m_kTextures.Add(pkTexture);
    }
    // The cycle duration is not stored in the stream; it can only be worked out now that the
    // number of textures is known.
    UpdateTiming();
}

bool NiFlipController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    for (unsigned int i = 0; i < m_kTextures.GetSize(); ++i)
        if (NiTexture* pkTexture = m_kTextures.GetAt(i))
            pkTexture->RegisterForSave(kStream);
    return true;
}

void NiFlipController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt32(m_uiAffectedMap);
    kOut.WriteFloat(m_fFlipStartTime);
    kOut.WriteFloat(m_fSecondsPerTexture);
    kOut.WriteUInt32(m_kTextures.GetSize());
    for (unsigned int i = 0; i < m_kTextures.GetSize(); ++i)
        kStream.WriteLinkId(m_kTextures.GetAt(i));
}

bool NiFlipController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiFlipController* pkOther = static_cast<const NiFlipController*>(pkObject);
    return m_uiAffectedMap == pkOther->m_uiAffectedMap && m_fFlipStartTime == pkOther->m_fFlipStartTime &&
           m_fCycleDuration == pkOther->m_fCycleDuration &&
           m_fSecondsPerTexture == pkOther->m_fSecondsPerTexture;
}
