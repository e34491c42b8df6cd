/*
 * Blends weighted vertex sets into a geometry in two stages. AnimateTarget only updates the key
 * time and marks a blend as due; FinishPendingUpdate later does the vertex work and clears the
 * mark, so several updates in between cost one blend. The base class handles data, timing and
 * streaming, and reaches the output vertices and the bound through two virtual methods. The blend
 * itself never touches the bound, which is set when morph data or a target is assigned, copied or
 * loaded.
 */
#include "libs/engine/anim/controllers/NiGeomMorpherController.h"

#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/core/geometry/NiGeometry.h"
#include "libs/engine/core/geometry/NiGeometryData.h"
#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/stream/NiStream.h"

#include <algorithm>
#include <cmath>

NiImplementTypeRecord(NiMorpherController, NiTimeController);
NiImplementTypeRecord(NiGeomMorpherController, NiMorpherController);

namespace
{

const float kLargestFloat = 3.4028235e38f;
constexpr unsigned int kFirstVersionWithUpdateFlag = NiStream::PackVersion("4.0.0.2");
constexpr unsigned int kLastVersionWithoutRangeKeys = NiStream::PackVersion("4.1.0.12");
// Controller flag: recompute the normals after a blend.
const unsigned short kUpdateNormals = 0x10;
// Change flag of geometry data: positions.
const unsigned int kVerticesChanged = 0x01;

} // namespace

NiMorpherController::NiMorpherController(NiMorphData* pkData)
    : m_spMorphData(pkData)
    , m_bBlendDue(false)
    , m_bAlwaysUpdate(false)
{
    // SetMorphBound is left out here: it is pure virtual at this level, and a derived override
    // cannot be reached while the base is being constructed.
    if (pkData)
        ComputeKeyTimeRange();
}

NiMorpherController::~NiMorpherController()
{
}

void NiMorpherController::SetMorphData(NiMorphData* pkData)
{
    m_spMorphData = pkData;
    ComputeKeyTimeRange();
    SetMorphBound();
}

void NiMorpherController::ComputeKeyTimeRange()
{
    // The range starts inverted so that the first key time found replaces both ends. Without any
    // weight keys it stays inverted, with the low end above the high end.
    m_fLoKeyTime = kLargestFloat;
    m_fHiKeyTime = -kLargestFloat;
    for (unsigned int i = 0; m_spMorphData && i < m_spMorphData->GetNumTargets(); ++i)
    {
        const NiKeyGroup& kWeights = m_spMorphData->GetTarget(i)->m_kWeights;
        if (!kWeights.m_uiNumKeys || !kWeights.m_pkKeys)
            continue;
        // Only the first and last key of each curve are looked at, which relies on keys being in
        // time order. Curves over 0.5 to 2.0 and 1.0 to 3.0 give a range of 0.5 to 3.0.
        m_fLoKeyTime = std::fmin(m_fLoKeyTime, kWeights.m_pkKeys->GetTime());
        m_fHiKeyTime =
            std::fmax(m_fHiKeyTime, kWeights.m_pkKeys->GetKeyAt(kWeights.m_uiNumKeys - 1)->GetTime());
    }
}

void NiMorpherController::AnimateTarget(float fTime)
{
    if (!m_spMorphData)
        return;
    if (GetActive() && fTime != m_fLastTime)
    {
        // Without scaled time there is no key time to compare, so each new update time makes a
        // blend due, and m_fScaledTime is used as it stands.
        if (!m_bComputeScaledTime)
        {
            m_bBlendDue = true;
            return;
        }
        const float fScaled = ScaledTime(fTime);
        // Different update times can map to the same key time; the vertices would come out the
        // same, so no blend is requested for that reason.
        if (fScaled != m_fScaledTime)
        {
            m_fScaledTime = fScaled;
            m_bBlendDue = true;
            return;
        }
    }
    // Reached while inactive, at a repeated time or with an unchanged key time. The flag forces a
    // blend in these cases too.
    if (m_bAlwaysUpdate)
        m_bBlendDue = true;
}

void NiMorpherController::BlendVertices(float fTime)
{
    unsigned int uiVertices = 0;
    NiPoint3* pkOut = GetVertexArray(uiVertices);
    if (!pkOut || !m_spMorphData)
        return;
    // The targets are added up below, so the output has to start from zero rather than from the
    // previous blend.
    for (unsigned int k = 0; k < uiVertices; ++k)
        pkOut[k] = NiPoint3(0.0f, 0.0f, 0.0f);
    // Targets hold their own vertex count: never read past it when the geometry has more.
    const unsigned int uiCommon = std::min(uiVertices, m_spMorphData->GetNumVertsPerTarget());
    const unsigned int uiTargets = m_spMorphData->GetNumTargets();
    for (unsigned int i = 0; i < uiTargets; ++i)
    {
        NiMorphData::MorphTarget* pkTarget = m_spMorphData->GetTarget(i);
        float fWeight = 1.0f;
        // With relative targets, target 0 is the base shape at full weight and the others are
        // offsets: a base x of 10 plus an offset of 4 at weight 0.25 gives 11. Otherwise target 0
        // is weighted like the rest: 10 at 0.75 plus 14 at 0.25 also gives 11.
        if (i != 0 || !m_spMorphData->GetRelativeTargets())
        {
            const NiKeyGroup& kWeights = pkTarget->m_kWeights;
            // A target without weight keys adds nothing; the initial 1.0 is meant for the relative
            // base only.
            if (!kWeights.m_uiNumKeys)
                continue;
            // The last key index is kept in the target, not in the controller, so controllers
            // sharing the morph data share it as well.
            fWeight = NiFloatKey::Evaluate(fTime, kWeights.m_pkKeys, kWeights.m_eType, kWeights.m_uiNumKeys,
                                           pkTarget->m_uiLastIdx);
            // A zero weight would not change the sum, so the pass over the vertices is saved.
            if (fWeight == 0.0f)
                continue;
        }
        const NiPoint3* pkVerts = pkTarget->m_pkVertices;
        for (unsigned int k = 0; pkVerts && k < uiCommon; ++k)
            pkOut[k] += fWeight * pkVerts[k];
    }
}

void NiMorpherController::CopyMembers(NiMorpherController* pkCopy)
{
    NiTimeController::CopyMembers(pkCopy);
    if (m_spMorphData)
    {
        pkCopy->m_spMorphData = m_spMorphData;
        pkCopy->SetMorphBound();
    }
}

void NiMorpherController::EnsureKeysAtRange(const Range& kRange)
{
    if (m_spMorphData)
        m_spMorphData->EnsureKeysAtRange(kRange.m_fBegin, kRange.m_fEnd);
}

bool NiMorpherController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    kStream.ReadLinkId();
    // Reset first, so that a file too old to hold the flag ends up with it off.
    m_bAlwaysUpdate = false;
    if (kStream.GetFileVersion() >= kFirstVersionWithUpdateFlag)
    {
        unsigned char ucFlag = 0;
        kStream.GetInput().ReadUInt8(ucFlag);
        m_bAlwaysUpdate = ucFlag != 0;
    }
    return !kStream.GetInput().Failed();
}

void NiMorpherController::ResolveLinks(NiStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    m_spMorphData = static_cast<NiMorphData*>(kStream.GetNextLinkedObject(&NiMorphData::ms_kTypeRecord));
    SetMorphBound();
    // The ends used are the controller's current key times; the range is not recomputed from the
    // weight keys here.
    if (m_spMorphData && kStream.GetFileVersion() <= kLastVersionWithoutRangeKeys)
        m_spMorphData->EnsureKeysAtRange(m_fLoKeyTime, m_fHiKeyTime);
}

bool NiMorpherController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    if (m_spMorphData)
        m_spMorphData->RegisterForSave(kStream);
    return true;
}

void NiMorpherController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.WriteLinkId(m_spMorphData);
    kStream.GetOutput().WriteUInt8(m_bAlwaysUpdate ? 1 : 0);
}

bool NiMorpherController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiMorpherController* pkOther = static_cast<const NiMorpherController*>(pkObject);
    if (!m_spMorphData || !pkOther->m_spMorphData)
        return !m_spMorphData && !pkOther->m_spMorphData;
    return m_spMorphData->EqualTo(pkOther->m_spMorphData);
}

NiGeomMorpherController::NiGeomMorpherController(NiMorphData* pkData)
    : NiMorpherController(pkData)
{
}

NiObject* NiGeomMorpherController::CreateObject()
{
    return new NiGeomMorpherController;
}

NiObject* NiGeomMorpherController::CopyForClone()
{
    NiGeomMorpherController* pkCopy = new NiGeomMorpherController;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiGeomMorpherController::AttachToTarget(NiObjectNET* pkTarget)
{
    // An object of another kind is not kept: the base is given null instead, which leaves the
    // controller without a target.
    if (!NiIsKindOf<NiGeometry>(pkTarget))
    {
        NiTimeController::AttachToTarget(nullptr);
        return;
    }
    NiTimeController::AttachToTarget(pkTarget);
    // Has to follow the base call, because the bound is written to the geometry found through
    // m_pTarget.
    SetMorphBound();
}

bool NiGeomMorpherController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiGeometry>(m_pTarget);
}

NiPoint3* NiGeomMorpherController::GetVertexArray(unsigned int& uiCount)
{
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(m_pTarget);
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // Without geometry data the count is 0 and the result null, on which BlendVertices returns
    // without writing.
    uiCount = pkData ? pkData->GetVertexCount() : 0;
    return pkData ? pkData->GetVertices() : nullptr;
}

void NiGeomMorpherController::SetMorphBound()
{
    // This zero-radius bound at the origin is also what the geometry receives when there is no
    // morph data.
    NiBound kBound(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f);
    for (unsigned int i = 0; m_spMorphData && i < m_spMorphData->GetNumTargets(); ++i)
    {
        const NiMorphData::MorphTarget* pkTarget = m_spMorphData->GetTarget(i);
        // Skipped because there are no points to compute a bound from.
        if (!pkTarget->m_pkVertices || !m_spMorphData->GetNumVertsPerTarget())
            continue;
        NiBound kTargetBound;
        kTargetBound.ComputeFromPoints(static_cast<int>(m_spMorphData->GetNumVertsPerTarget()),
                                       pkTarget->m_pkVertices);
        kBound.Merge(kTargetBound);
    }
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(m_pTarget);
    if (pkGeometry && pkGeometry->GetModelData())
        pkGeometry->GetModelData()->SetBound(kBound);
}

void NiGeomMorpherController::FinishPendingUpdate()
{
    if (!m_bBlendDue)
        return;
    // Uses the key time AnimateTarget stored, not the time of this call.
    BlendVertices(m_fScaledTime);
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(m_pTarget);
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    if (pkData)
    {
        pkData->MarkChanged(kVerticesChanged);
        // Normals are recomputed from the blended positions, so this must come after the blend. It
        // needs both the controller flag and an existing normal array.
        if ((m_usFlags & kUpdateNormals) && pkData->GetNormals())
            pkData->CalculateNormals();
    }
    // Cleared even when there was no geometry to write to; the next blend waits until
    // AnimateTarget asks for one.
    m_bBlendDue = false;
}
