/*
 * Drives the rotation, translation and scale of a scene object from three key groups. Unlike a
 * deferred blend, AnimateTarget evaluates and applies the keys at once, and a group without keys
 * leaves its part of the transform as it was. The key-time range doubles as a check that there is
 * something to play, so it has to be recomputed when the data is replaced. Clones share the key
 * data, while CreateSubrangeCopy builds separate data from the keys of the requested range.
 */
#include "libs/engine/anim/controllers/NiKeyframeController.h"

#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiPosKey.h"
#include "libs/engine/anim/keys/NiRotKey.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/scene/NiAVObject.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cmath>

NiImplementTypeRecord(NiKeyframeController, NiTimeController);

namespace
{

const float kLargestFloat = 3.4028235e38f;
// Files up to this version get keys at both ends of the controller's range.
constexpr unsigned int kLastVersionWithoutRangeKeys = NiStream::PackVersion("4.1.0.12");

void WidenRange(const NiKeyGroup& kGroup, float& fLo, float& fHi)
{
    if (!kGroup.m_uiNumKeys || !kGroup.m_pkKeys)
        return;
    fLo = std::fmin(fLo, kGroup.m_pkKeys->GetTime());
    fHi = std::fmax(fHi, kGroup.m_pkKeys->GetKeyAt(kGroup.m_uiNumKeys - 1)->GetTime());
}

} // namespace

NiKeyframeController::NiKeyframeController()
    : m_uiLastRotIdx(0)
    , m_uiLastPosIdx(0)
    , m_uiLastScaleIdx(0)
    , m_iPriority(-1)
    , m_bDriven(false)
{
    // AnimateTarget here calls ScaledTime itself and does not consult this flag.
    m_bComputeScaledTime = false;
}

NiKeyframeController::~NiKeyframeController()
{
}

NiObject* NiKeyframeController::CreateObject()
{
    return new NiKeyframeController;
}

void NiKeyframeController::SetData(NiKeyframeData* pkData)
{
    m_spData = pkData;
    // The indices refer to positions in the old key arrays and may lie beyond the end of the new
    // ones.
    m_uiLastRotIdx = m_uiLastPosIdx = m_uiLastScaleIdx = 0;
    ComputeKeyTimeRange();
}

void NiKeyframeController::ComputeKeyTimeRange()
{
    // These inverted limits also mark an empty range: AnimateTarget compares against exactly these
    // values and does nothing while either is still in place.
    m_fLoKeyTime = kLargestFloat;
    m_fHiKeyTime = -kLargestFloat;
    if (!m_spData)
        return;
    const NiKeyGroup& kRot = m_spData->GetRotationGroup();
    // An Euler rotation keeps a separate float curve for each axis inside its key, so the times
    // come from those curves. With x over 0.0 to 2.0, y over 1.0 to 4.0 and no z keys, the range
    // is 0.0 to 4.0.
    if (kRot.m_eType == NiAnimationKey::KEY_EULER && kRot.m_uiNumKeys && kRot.m_pkKeys)
    {
        const NiEulerRotKey* pkEuler = static_cast<const NiEulerRotKey*>(kRot.m_pkKeys);
        for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
        {
            const unsigned int uiCount = pkEuler->m_auiNumKeys[uiAxis];
            const NiFloatKey* pkKeys = pkEuler->m_apkKeys[uiAxis];
            if (!uiCount || !pkKeys)
                continue;
            m_fLoKeyTime = std::fmin(m_fLoKeyTime, pkKeys->GetTime());
            m_fHiKeyTime = std::fmax(m_fHiKeyTime, pkKeys->GetKeyAt(uiCount - 1)->GetTime());
        }
    }
    else
    {
        WidenRange(kRot, m_fLoKeyTime, m_fHiKeyTime);
    }
    WidenRange(m_spData->GetPositionGroup(), m_fLoKeyTime, m_fHiKeyTime);
    WidenRange(m_spData->GetScaleGroup(), m_fLoKeyTime, m_fHiKeyTime);
}

void NiKeyframeController::AnimateTarget(float fTime)
{
    // m_bDriven lets an update through at an unchanged time, but not while the controller is
    // inactive. The early returns leave it set, so the request stays pending until an update gets
    // past them.
    if (!GetActive() || (fTime == m_fLastTime && !m_bDriven))
        return;
    if (!m_spData || m_fHiKeyTime == -kLargestFloat || m_fLoKeyTime == kLargestFloat)
        return;
    m_fScaledTime = ScaledTime(fTime);
    // The cast is unchecked and depends on the target being of the kind IsTargetTypeValid accepts.
    NiAVObject* pkTarget = static_cast<NiAVObject*>(m_pTarget);
    if (pkTarget)
    {
        const NiKeyGroup& kRot = m_spData->GetRotationGroup();
        if (kRot.m_uiNumKeys)
        {
            NiQuaternion kQuat;
            NiRotKey::Evaluate(kQuat, m_fScaledTime, kRot.m_pkKeys, kRot.m_eType, kRot.m_uiNumKeys,
                               m_uiLastRotIdx);
            // The keys give a quaternion, but the target takes its rotation as a matrix.
            NiMatrix3 kRotate;
            kQuat.ToRotation(kRotate);
            pkTarget->SetRotate(kRotate);
        }
        const NiKeyGroup& kPos = m_spData->GetPositionGroup();
        if (kPos.m_uiNumKeys)
        {
            NiPoint3 kTranslate;
            NiPosKey::Evaluate(kTranslate, m_fScaledTime, kPos.m_pkKeys, kPos.m_eType, kPos.m_uiNumKeys,
                               m_uiLastPosIdx);
            pkTarget->SetTranslate(kTranslate);
        }
        const NiKeyGroup& kScale = m_spData->GetScaleGroup();
        if (kScale.m_uiNumKeys)
        {
            // The sign is dropped so that the target never gets a negative scale: a curve value of
            // -0.5 is applied as 0.5.
            pkTarget->SetScale(std::fabs(NiFloatKey::Evaluate(m_fScaledTime, kScale.m_pkKeys, kScale.m_eType,
                                                              kScale.m_uiNumKeys, m_uiLastScaleIdx)));
        }
    }
    // The request holds for one update; after it, a repeated time is skipped again.
    m_bDriven = false;
}

bool NiKeyframeController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiAVObject>(m_pTarget);
}

NiObject* NiKeyframeController::CopyForClone()
{
    NiKeyframeController* pkCopy = new NiKeyframeController;
    CopyMembers(pkCopy);
    // The keys are shared, not duplicated, but the copy starts with its own last-key indices at 0.
    pkCopy->m_spData = m_spData;
    pkCopy->ComputeKeyTimeRange();
    return pkCopy;
}

NiTimeController* NiKeyframeController::CreateSubrangeCopy(const Range& kRange)
{
    NiKeyframeController* pkCopy = new NiKeyframeController;
    CopyTimingForSubrange(pkCopy, kRange);
    // The copy then carries the timing alone, with no data of its own.
    if (!m_spData)
        return pkCopy;
    NiKeyframeData* pkData = nullptr;
    // Pairs each group with its kind of key content, so one loop can cut all three. The groups are
    // held by reference and must outlive the loop, which they do as part of m_spData.
    const struct
    {
        const NiKeyGroup& kGroup;
        NiAnimationKey::KeyContent eContent;
    } akGroups[] = {{m_spData->GetRotationGroup(), NiAnimationKey::ROTKEY},
                    {m_spData->GetPositionGroup(), NiAnimationKey::POSKEY},
                    {m_spData->GetScaleGroup(), NiAnimationKey::FLOATKEY}};
    for (const auto& kEntry : akGroups)
    {
        // Groups without keys are passed over, so if all three are empty the copy ends up without
        // a data object.
        if (!kEntry.kGroup.m_uiNumKeys)
            continue;
        NiAnimationKey* pkNew = nullptr;
        unsigned int uiNew = 0;
        NiAnimationKey::CopyKeySubrange(kEntry.eContent, kEntry.kGroup.m_eType, kEntry.kGroup.m_pkKeys,
                                        kEntry.kGroup.m_uiNumKeys, kRange.m_fBegin, kRange.m_fEnd, pkNew,
                                        uiNew);
        // Created at the first group that has keys and given to the copy at once; later groups go
        // into the same object.
        if (!pkData)
        {
            pkData = new NiKeyframeData;
            pkCopy->m_spData = pkData;
        }
        if (kEntry.eContent == NiAnimationKey::ROTKEY)
            pkData->ReplaceRotationKeys(pkNew, uiNew, kEntry.kGroup.m_eType);
        else if (kEntry.eContent == NiAnimationKey::POSKEY)
            pkData->ReplacePositionKeys(pkNew, uiNew, kEntry.kGroup.m_eType);
        else
            pkData->ReplaceScaleKeys(pkNew, uiNew, kEntry.kGroup.m_eType);
        pkCopy->m_uiLastRotIdx = pkCopy->m_uiLastPosIdx = pkCopy->m_uiLastScaleIdx = 0;
        // Repeated after each group, so the last pass sees all the groups that were copied.
        pkCopy->ComputeKeyTimeRange();
    }
    return pkCopy;
}

void NiKeyframeController::EnsureKeysAtRange(const Range& kRange)
{
    // The data may be shared with clones, so keys added here are seen by them too.
    if (m_spData)
        m_spData->EnsureKeysAtRange(kRange.m_fBegin, kRange.m_fEnd);
}

bool NiKeyframeController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    kStream.ReadLinkId();
    return !kStream.GetInput().Failed();
}

void NiKeyframeController::ResolveLinks(NiStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    m_spData = static_cast<NiKeyframeData*>(kStream.GetNextLinkedObject(&NiKeyframeData::ms_kTypeRecord));
    // Needs both the timing loaded by the base and the resolved data, so it has to come last.
    if (m_spData && kStream.GetFileVersion() <= kLastVersionWithoutRangeKeys)
        m_spData->EnsureKeysAtRange(m_fLoKeyTime, m_fHiKeyTime);
}

bool NiKeyframeController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    if (m_spData)
        m_spData->RegisterForSave(kStream);
    return true;
}

void NiKeyframeController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    // A missing data object still takes up a link, keeping the layout the same for ReadFromStream.
    kStream.WriteLinkId(m_spData);
}

bool NiKeyframeController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiKeyframeController* pkOther = static_cast<const NiKeyframeController*>(pkObject);
    // The pointers are settled first, so the contents are compared only when both sides have data.
    if (!m_spData || !pkOther->m_spData)
        return !m_spData && !pkOther->m_spData;
    return m_spData->EqualTo(pkOther->m_spData);
}

void NiKeyframeController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTimeController::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
