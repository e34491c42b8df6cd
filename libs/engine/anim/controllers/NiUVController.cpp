/*
 * Scrolls and scales one texture-coordinate set in place, in two stages. AnimateTarget only
 * advances the key time and sets a pending flag; FinishPendingUpdate later evaluates the four key
 * groups at that time and rewrites the coordinates. No untouched copy of the coordinates is kept:
 * the key data remembers the offset and tiling applied last, and each update replaces those with
 * the new values. AttachToTarget resets that memory, so it has to run before the first rewrite of
 * a new target.
 */
#include "libs/engine/anim/controllers/NiUVController.h"

#include "libs/engine/anim/controllers/NiControllerSteps.h"
#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/core/geometry/NiGeometry.h"
#include "libs/engine/core/geometry/NiGeometryData.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cmath>

NiImplementTypeRecord(NiUVController, NiTimeController);

namespace
{

const float kLargestFloat = 3.4028235e38f;
// Change flag of geometry data: texture coordinates.
const unsigned int kTextureCoordinatesChanged = 0x08;

} // namespace

NiUVController::NiUVController()
    : m_auiLastIdx()
    , m_usTextureSet(0)
    , m_bPending(false)
{
}

NiUVController::~NiUVController()
{
}

NiObject* NiUVController::CreateObject()
{
    return new NiUVController;
}

// Reads only the first and last key of each group, so the keys must be in ascending time order.
// Groups spanning 0.5 to 2 and 1 to 4 give a range of 0.5 to 4.
void NiUVController::ComputeKeyTimeRange()
{
    // Starts with an inverted range so that the first group with keys sets both ends. Without any
    // keys it stays inverted, low above high.
    m_fLoKeyTime = kLargestFloat;
    m_fHiKeyTime = -kLargestFloat;
    for (unsigned int i = 0; m_spUVData && i < NiUVData::NUM_GROUPS; ++i)
    {
        const NiKeyGroup& kGroup = m_spUVData->GetGroup(static_cast<NiUVData::Group>(i));
        if (!kGroup.m_uiNumKeys || !kGroup.m_pkKeys)
            continue;
        m_fLoKeyTime = std::fmin(m_fLoKeyTime, kGroup.m_pkKeys->GetTime());
        // GetKeyAt does the indexing because the array is held through a base class pointer; plain
        // pointer arithmetic would step by the size of the base key.
        m_fHiKeyTime = std::fmax(m_fHiKeyTime, kGroup.m_pkKeys->GetKeyAt(kGroup.m_uiNumKeys - 1)->GetTime());
    }
}

NiObject* NiUVController::CopyForClone()
{
    NiUVController* pkCopy = new NiUVController;
    CopyMembers(pkCopy);
    pkCopy->m_usTextureSet = m_usTextureSet;
    pkCopy->m_spUVData = m_spUVData;
    // Has to follow the assignment of the key data, from which the range is computed. The clone
    // starts with nothing pending.
    pkCopy->ComputeKeyTimeRange();
    return pkCopy;
}

void NiUVController::AnimateTarget(float fTime)
{
    // Several updates before the next rewrite collapse into one, which uses the latest
    // m_fScaledTime.
    if (NiAdvanceKeyTime(*this, fTime, m_bComputeScaledTime, m_fScaledTime))
        m_bPending = true;
}

void NiUVController::AttachToTarget(NiObjectNET* pkTarget)
{
    if (m_spUVData)
    {
        // Offset 0 and tiling 1 mean "nothing applied yet": the coordinates found on the new
        // target are taken as the unanimated ones.
        m_spUVData->m_fLastUOffset = 0.0f;
        m_spUVData->m_fLastVOffset = 0.0f;
        m_spUVData->m_fLastUTiling = 1.0f;
        m_spUVData->m_fLastVTiling = 1.0f;
    }
    NiTimeController::AttachToTarget(pkTarget);
}

void NiUVController::FinishPendingUpdate()
{
    if (!m_bPending || !m_spUVData)
        return;
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(m_pTarget);
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // This return and the one for a missing array leave the pending flag set, so the work is tried
    // again on the next call.
    if (!pkData || m_usTextureSet >= pkData->GetTextureSets())
        return;
    NiPoint2* pkTexture = pkData->GetTextureSet(m_usTextureSet);
    if (!pkTexture)
        return;

    // Groups without keys use these values in the order of the Group enum: no offset, and a tiling
    // of 1.
    static const float afDefaults[NiUVData::NUM_GROUPS] = {0.0f, 0.0f, 1.0f, 1.0f};
    float afValue[NiUVData::NUM_GROUPS];
    for (unsigned int i = 0; i < NiUVData::NUM_GROUPS; ++i)
    {
        const NiKeyGroup& kGroup = m_spUVData->GetGroup(static_cast<NiUVData::Group>(i));
        afValue[i] = kGroup.m_uiNumKeys ? NiFloatKey::Evaluate(m_fScaledTime, kGroup.m_pkKeys, kGroup.m_eType,
                                                               kGroup.m_uiNumKeys, m_auiLastIdx[i])
                                        : afDefaults[i];
    }
    const float fUOffset = afValue[NiUVData::U_OFFSET];
    const float fVOffset = afValue[NiUVData::V_OFFSET];
    const float fUTiling = afValue[NiUVData::U_TILING];
    const float fVTiling = afValue[NiUVData::V_TILING];
    // A zero tiling collapses the coordinates and could never be undone (the next update
    // divides by it): such a value is not applied.
    if (fUTiling == 0.0f || fVTiling == 0.0f)
    {
        m_bPending = false;
        return;
    }
    NiUVData& kUV = *m_spUVData;
    // The ratio turns the old tiling into the new one: going from 2 to 3 scales by 1.5. The
    // divisors stay nonzero because they start at 1 and a zero tiling returns before it is stored.
    const float fRU = fUTiling / kUV.m_fLastUTiling;
    const float fRV = fVTiling / kUV.m_fLastVTiling;
    const unsigned int uiVertices = pkData->GetVertexCount();
    for (unsigned int k = 0; k < uiVertices; ++k)
    {
        NiPoint2& kUVPoint = pkTexture[k];
        // Undoes the last offset, scales about the centre 0.5 and applies the new offset, which is
        // subtracted in u but added in v. With tiling 1 to 2, offset 0 to 0.1 and x = 0.75 this
        // gives -0.5 - 0.1 + 1.5 = 0.9.
        kUVPoint.x = (1.0f - fRU) * 0.5f - (fUOffset - fRU * kUV.m_fLastUOffset) + fRU * kUVPoint.x;
        kUVPoint.y = (fVOffset - fRV * kUV.m_fLastVOffset) + (1.0f - fRV) * 0.5f + fRV * kUVPoint.y;
    }
    // Stored only after the whole loop, since every vertex needs the old values. Skipping this
    // would apply the same change again on the next update.
    kUV.m_fLastUOffset = fUOffset;
    kUV.m_fLastVOffset = fVOffset;
    kUV.m_fLastUTiling = fUTiling;
    kUV.m_fLastVTiling = fVTiling;
    pkData->MarkChanged(kTextureCoordinatesChanged);
    m_bPending = false;
}

void NiUVController::EnsureKeysAtRange(const Range& kRange)
{
    if (m_spUVData)
        m_spUVData->EnsureKeysAtRange(kRange.m_fBegin, kRange.m_fEnd);
}

bool NiUVController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiGeometry>(m_pTarget);
}

bool NiUVController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    kStream.GetInput().ReadUInt16(m_usTextureSet);
    kStream.ReadLinkId();
    return !kStream.GetInput().Failed();
}

void NiUVController::ResolveLinks(NiStream& kStream)
{
    // Links are taken in the order ReadFromStream read their ids, so the base's come before the
    // key data.
    NiTimeController::ResolveLinks(kStream);
    m_spUVData = static_cast<NiUVData*>(kStream.GetNextLinkedObject(&NiUVData::ms_kTypeRecord));
}

bool NiUVController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    if (m_spUVData)
        m_spUVData->RegisterForSave(kStream);
    return true;
}

void NiUVController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.GetOutput().WriteUInt16(m_usTextureSet);
    kStream.WriteLinkId(m_spUVData);
}

bool NiUVController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiUVController* pkOther = static_cast<const NiUVController*>(pkObject);
    if (m_usTextureSet != pkOther->m_usTextureSet)
        return false;
    // With a key data link missing, the two are equal only if both lack it.
    if (!m_spUVData || !pkOther->m_spUVData)
        return !m_spUVData && !pkOther->m_spUVData;
    return m_spUVData->EqualTo(pkOther->m_spUVData);
}

void NiUVController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTimeController::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
