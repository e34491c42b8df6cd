/*
 * Moves an object along a keyed curve. AnimateTarget evaluates the percent curve at the current
 * time, FindSegment turns that fraction into a pair of path keys and a parameter u between them,
 * and the same triple then drives both the position and the optional rotation. In
 * constant-velocity mode the segment is found through a table of arc lengths, which must be
 * refreshed before the search. That table, the total length and the largest curvature are derived
 * from the path keys, so replacing the path has to invalidate or recompute them.
 */
#include "libs/engine/anim/controllers/NiPathController.h"

#include "libs/engine/anim/controllers/NiControllerSteps.h"
#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiPosKey.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/scene/NiAVObject.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cmath>
#include <cstring>

NiImplementTypeRecord(NiPathController, NiTimeController);

namespace
{

// 5-point Gauss-Legendre rule on [0, 1].
const float kNodes[5] = {0.04691008f, 0.23076534f, 0.5f, 0.76923466f, 0.95308992f};
// The weights add up to 1, so the weighted sum of speeds is an average speed.
const float kWeights[5] = {0.11846344f, 0.23931433f, 0.28444445f, 0.23931433f, 0.11846344f};
const unsigned int kMaxNewtonSteps = 32;
// Measured in units of curve length, not in u.
const float kNewtonTolerance = 0.0001f;

// A vector too short to normalise gives zero instead of a division by almost nothing.
NiPoint3 Normalised(const NiPoint3& kV)
{
    const float fLength = kV.Length();
    return fLength > 0.000001f ? kV / fLength : NiPoint3(0.0f, 0.0f, 0.0f);
}

} // namespace

NiPathController::NiPathController(NiPosData* pkPath, NiFloatData* pkPercent)
    : m_uiLastPathIdx(0)
    , m_uiLastPercentIdx(0)
    , m_spPathData(pkPath)
    , m_spPercentData(pkPercent)
    , m_pfPartialLength(nullptr)
    , m_fTotalLength(-1.0f)
    , m_fMaxBankAngle(0.0f)
    , m_fSmoothing(0.0f)
    , m_sFollowAxis(0)
    , m_fMaxCurvature(0.0f)
    , m_iBankDir(1)
{
    // A negative total length and the stale bit both mark the length table as not yet built;
    // RefreshLengths builds it on demand.
    SetFlagBit(CURVE_NORMAL | CONSTANT_VELOCITY | FOLLOW | FLIP, false);
    SetFlagBit(LENGTHS_STALE | OPEN_CURVE, true);
}

NiPathController::~NiPathController()
{
    // The table belongs to this object alone, which is why CopyForClone allocates a separate one.
    delete[] m_pfPartialLength;
}

NiObject* NiPathController::CreateObject()
{
    return new NiPathController;
}

// Drops what was derived from the old path. The curvature is recomputed at once, while the length
// table waits for the next RefreshLengths.
void NiPathController::SetPathData(NiPosData* pkPath)
{
    m_spPathData = pkPath;
    m_uiLastPathIdx = 0;
    m_fTotalLength = -1.0f;
    SetFlagBit(LENGTHS_STALE, true);
    ComputeMaxCurvature();
}

// Leaves zero when there is no path, no key or no curvature function for the key type.
void NiPathController::ComputeMaxCurvature()
{
    m_fMaxCurvature = 0.0f;
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    const NiAnimationKey* pkKeys = m_spPathData ? m_spPathData->GetKeys(uiCount, eType) : nullptr;
    NiAnimationKey::CurvatureFunction pfnCurvature =
        NiAnimationKey::GetMaxCurvature(NiAnimationKey::POSKEY, eType);
    if (pkKeys && uiCount && pfnCurvature)
        m_fMaxCurvature = pfnCurvature(pkKeys, uiCount);
}

// Length of the curve's first derivative at u, that is, distance covered per unit of u. Key types
// without a derivative function give 0. The path data must not be null.
float NiPathController::SpeedAt(unsigned int i, unsigned int j, float u) const
{
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    const NiAnimationKey* pkKeys = m_spPathData->GetKeys(uiCount, eType);
    NiAnimationKey::CurveFunction pfnDerivative =
        NiAnimationKey::GetFirstDerivative(NiAnimationKey::POSKEY, eType);
    if (!pfnDerivative)
        return 0.0f;
    NiPoint3 kDerivative;
    pfnDerivative(u, pkKeys->GetKeyAt(i), pkKeys->GetKeyAt(j), kDerivative);
    return kDerivative.Length();
}

// Integrates the speed from 0 to u by sampling it at five points scaled into that interval. At a
// constant speed of 10 and u = 0.5, the weighted sum is 10 and the length 5.
float NiPathController::SegmentLength(unsigned int i, unsigned int j, float u) const
{
    float fSum = 0.0f;
    for (unsigned int k = 0; k < 5; ++k)
        fSum += kWeights[k] * SpeedAt(i, j, u * kNodes[k]);
    return u * fSum;
}

void NiPathController::ComputeLengths()
{
    // A length that is already known ends the call, so a caller that wants a rebuild must first
    // set it negative, as RefreshLengths does.
    if (m_fTotalLength >= 0.0f)
        return;
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    if (!m_spPathData || !m_spPathData->GetKeys(uiCount, eType) || !uiCount)
        return;
    delete[] m_pfPartialLength;
    m_pfPartialLength = new float[uiCount];
    m_pfPartialLength[0] = 0.0f;
    // Entry k holds the distance from the first key to key k: segments of length 3 and 5 give 0,
    // 3, 8.
    for (unsigned int k = 0; k + 1 < uiCount; ++k)
        m_pfPartialLength[k + 1] = m_pfPartialLength[k] + SegmentLength(k, k + 1, 1.0f);
    m_fTotalLength = m_pfPartialLength[uiCount - 1];
}

void NiPathController::RefreshLengths()
{
    if (!GetFlagBit(LENGTHS_STALE))
        return;
    m_fTotalLength = -1.0f;
    ComputeLengths();
    SetFlagBit(LENGTHS_STALE, false);
}

// Finds the point at a fraction of the total arc length. It expects at least two keys, since the
// end case subtracts 2 from the count, and a table that matches the current path.
void NiPathController::FindSegmentByLength(float fPercent, unsigned int& i, unsigned int& j, float& u) const
{
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    m_spPathData->GetKeys(uiCount, eType);
    if (fPercent <= 0.0f || !m_pfPartialLength)
    {
        i = 0, j = 1, u = 0.0f;
        return;
    }
    if (fPercent >= 1.0f)
    {
        i = uiCount - 2, j = uiCount - 1, u = 1.0f;
        return;
    }
    const float fDistance = fPercent * m_fTotalLength;
    unsigned int k = 0;
    // Stops at the last segment at the latest, so k + 1 stays a valid key. With the table 0, 3, 8
    // and a fraction of 0.5, the distance 4 is past 3 and k becomes 1.
    while (k + 2 < uiCount && fDistance > m_pfPartialLength[k + 1])
        ++k;
    i = k, j = k + 1;
    const float fLength = fDistance - m_pfPartialLength[k];
    const float fSegment = m_pfPartialLength[k + 1] - m_pfPartialLength[k];
    // First guess, as if the speed were constant within the segment: in the same example 1 of 5
    // units gives u = 0.2.
    u = fSegment > 0.0f ? fLength / fSegment : 0.0f;
    // Newton's method on the arc length: the derivative of the length with respect to u is the
    // speed, so error divided by speed is the correction. The step limit bounds the work when it
    // does not converge.
    for (unsigned int uiStep = 0; uiStep < kMaxNewtonSteps; ++uiStep)
    {
        const float fError = SegmentLength(i, j, u) - fLength;
        if (std::fabs(fError) <= kNewtonTolerance)
            break;
        const float fSpeed = SpeedAt(i, j, u);
        // Written as a negation so that a NaN speed ends the loop as well as a zero one.
        if (!(fSpeed > 0.0f))
            break;
        u -= fError / fSpeed;
    }
}

// Without constant velocity the fraction is compared directly with the times of the path keys, so
// the spacing of those times sets the pace. The path must have at least two keys; AnimateTarget
// checks that.
void NiPathController::FindSegment(float fPercent, unsigned int& i, unsigned int& j, float& u)
{
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    const NiAnimationKey* pkKeys = m_spPathData->GetKeys(uiCount, eType);
    if (GetFlagBit(CONSTANT_VELOCITY))
    {
        FindSegmentByLength(fPercent, i, j, u);
        m_uiLastPathIdx = i;
        return;
    }
    // Wraps a negative fraction by one turn: -0.25 becomes 0.75.
    if (fPercent < 0.0f)
        fPercent += 1.0f;
    if (pkKeys->GetTime() >= fPercent)
    {
        i = 0, j = 1, u = 0.0f;
        return;
    }
    if (pkKeys->GetKeyAt(uiCount - 1)->GetTime() <= fPercent)
    {
        i = uiCount - 2, j = uiCount - 1, u = 1.0f;
        return;
    }
    // The search resumes at the last segment found, which is usually still right or one step
    // behind. The index is checked first because the key count may have shrunk.
    unsigned int k = m_uiLastPathIdx < uiCount - 1 ? m_uiLastPathIdx : 0;
    bool bRestarted = false;
    for (;;)
    {
        if (pkKeys->GetKeyAt(k)->GetTime() <= fPercent && fPercent < pkKeys->GetKeyAt(k + 1)->GetTime())
            break;
        // After the last segment the search starts over from the first, once, which covers time
        // having moved backwards.
        if (k + 2 >= uiCount)
        {
            // Keys out of time order can hold no segment: the first one is taken.
            if (bRestarted)
            {
                k = 0;
                break;
            }
            bRestarted = true;
            k = 0;
            continue;
        }
        ++k;
    }
    m_uiLastPathIdx = k;
    i = k, j = k + 1;
    const float fT0 = pkKeys->GetKeyAt(k)->GetTime();
    const float fT1 = pkKeys->GetKeyAt(k + 1)->GetTime();
    // For key times 0.2 and 0.6, a fraction of 0.3 gives u = 0.25. Equal times give 0 instead of a
    // division by zero.
    u = fT1 > fT0 ? (fPercent - fT0) / (fT1 - fT0) : 0.0f;
}

// Builds the frame whose first column is the tangent, then applies flip, follow axis and bank in
// that order. The later steps rearrange or turn the columns made by the earlier ones, so the order
// matters.
NiMatrix3 NiPathController::ComputeRotation(unsigned int i, unsigned int j, float u) const
{
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    const NiAnimationKey* pkKeys = m_spPathData->GetKeys(uiCount, eType);
    NiMatrix3 kRot;
    kRot.MakeIdentity();
    if (uiCount < 2)
        return kRot;
    NiPoint3 kT, kN, kB;
    float fCurvature = 0.0f;
    NiPosKey::CurveFrame(u, pkKeys->GetKeyAt(i), pkKeys->GetKeyAt(j), eType, kT, kN, kB, fCurvature);
    const bool bClosed = !GetFlagBit(OPEN_CURVE);
    if (GetFlagBit(CURVE_NORMAL))
    {
        const float fSigma = m_fSmoothing;
        NiPoint3 kT1, kN1, kB1, kT2, kN2, kB2;
        float fK1 = 0.0f, fK2 = 0.0f;
        // Within the smoothing distance of a key, the normal and curvature are blended with those
        // of the neighbouring segment, so that they do not jump at the key.
        if (fSigma != 0.0f && u >= 1.0f - fSigma)
        {
            unsigned int uiNext0 = j, uiNext1 = j + 1;
            bool bHasNext = j + 1 < uiCount;
            // On a closed curve the last segment is followed by the first one, from key 0 to key
            // 1.
            if (!bHasNext && bClosed && j == uiCount - 1)
                uiNext0 = 0, uiNext1 = 1, bHasNext = true;
            if (bHasNext)
            {
                // Weight of this segment: 1 where the blend begins and one half at the key. With a
                // smoothing of 0.1 and u = 0.95 it is 0.75.
                const float fW = (1.0f - u + fSigma) / (2.0f * fSigma);
                NiPosKey::CurveFrame(1.0f - fSigma, pkKeys->GetKeyAt(i), pkKeys->GetKeyAt(j), eType, kT1, kN1,
                                     kB1, fK1);
                NiPosKey::CurveFrame(fSigma, pkKeys->GetKeyAt(uiNext0), pkKeys->GetKeyAt(uiNext1), eType, kT2,
                                     kN2, kB2, fK2);
                kN = Normalised(fW * kN1 + (1.0f - fW) * kN2);
                fCurvature = fW * fK1 + (1.0f - fW) * fK2;
                kB = kT.Cross(kN);
            }
        }
        else if (fSigma != 0.0f && u <= fSigma)
        {
            unsigned int uiPrev0 = i - 1, uiPrev1 = i;
            bool bHasPrev = i > 0;
            // Likewise, the segment before the first one on a closed curve is the last.
            if (!bHasPrev && bClosed)
                uiPrev0 = uiCount - 2, uiPrev1 = uiCount - 1, bHasPrev = true;
            if (bHasPrev)
            {
                // Here the weight belongs to the previous segment and falls from one half at the
                // key to 0 at u equal to the smoothing, so both sides meet at equal shares.
                const float fW = (fSigma - u) / (2.0f * fSigma);
                NiPosKey::CurveFrame(fSigma, pkKeys->GetKeyAt(i), pkKeys->GetKeyAt(j), eType, kT1, kN1, kB1,
                                     fK1);
                NiPosKey::CurveFrame(1.0f - fSigma, pkKeys->GetKeyAt(uiPrev0), pkKeys->GetKeyAt(uiPrev1),
                                     eType, kT2, kN2, kB2, fK2);
                kN = Normalised((1.0f - fW) * kN1 + fW * kN2);
                fCurvature = (1.0f - fW) * fK1 + fW * fK2;
                kB = kT.Cross(kN);
            }
        }
        // Negating two columns together keeps the basis right-handed.
        kRot.SetColumns(kT, -kN, -kB);
    }
    else
    {
        // Without the curve normal, the side vector is kept horizontal by crossing world z with
        // the tangent. A tangent along x gives side y and up z, the identity.
        const NiPoint3 kV = Normalised(NiPoint3(0.0f, 0.0f, 1.0f).Cross(kT));
        kRot.SetColumns(kT, kV, kT.Cross(kV));
    }
    // Half a turn about the third column, so the first one points backwards along the curve.
    if (GetFlagBit(FLIP))
        kRot.SetColumns(-kRot.GetCol(0), -kRot.GetCol(1), kRot.GetCol(2));
    // Moves the tangent from the x column to y or z; one column changes sign so that the basis
    // stays right-handed.
    if (m_sFollowAxis == 1)
        kRot.SetColumns(-kRot.GetCol(1), kRot.GetCol(0), kRot.GetCol(2));
    else if (m_sFollowAxis == 2)
        kRot.SetColumns(-kRot.GetCol(2), kRot.GetCol(1), kRot.GetCol(0));
    if (GetFlagBit(BANK))
    {
        float fAngle = static_cast<float>(m_iBankDir) * m_fMaxBankAngle;
        // The full angle applies at the largest curvature, and the arctangent scales it below
        // that: half the curvature gives about 0.59 of the angle. With a largest curvature of 0
        // the division is not reached, as curvature is not negative.
        if (fCurvature < m_fMaxCurvature)
            fAngle *= (4.0f / kPi) * NiATan(fCurvature / m_fMaxCurvature);
        NiMatrix3 kBank;
        // The bank turns about the original tangent, whichever column now holds it, and is
        // multiplied from the left because that axis is in the same space as the path.
        kBank.MakeRotation(fAngle, kT.x, kT.y, kT.z);
        kRot = kBank * kRot;
    }
    return kRot;
}

void NiPathController::AnimateTarget(float fTime)
{
    unsigned int uiPath = 0, uiPercent = 0;
    NiAnimationKey::KeyType ePathType = NiAnimationKey::KEY_NONE, ePercentType = NiAnimationKey::KEY_NONE;
    const NiAnimationKey* pkPath = m_spPathData ? m_spPathData->GetKeys(uiPath, ePathType) : nullptr;
    const NiAnimationKey* pkPercent =
        m_spPercentData ? m_spPercentData->GetKeys(uiPercent, ePercentType) : nullptr;
    // A path needs two keys to have a segment.
    if (!pkPath || uiPath < 2 || !pkPercent || !uiPercent || !m_pTarget)
        return;
    if (!NiAdvanceKeyTime(*this, fTime, m_bComputeScaledTime, m_fScaledTime))
        return;
    // Must come before FindSegment, whose constant-velocity search reads the table without
    // refreshing it.
    if (GetFlagBit(CONSTANT_VELOCITY))
        RefreshLengths();
    const float fPercent =
        NiFloatKey::Evaluate(m_fScaledTime, pkPercent, ePercentType, uiPercent, m_uiLastPercentIdx);
    unsigned int i = 0, j = 1;
    float u = 0.0f;
    FindSegment(fPercent, i, j, u);
    NiAVObject* pkTarget = static_cast<NiAVObject*>(m_pTarget);
    if (GetFlagBit(FOLLOW))
        pkTarget->SetRotate(ComputeRotation(i, j, u));
    NiPoint3 kPosition;
    NiAnimationKey::InterpFunction pfnInterp = NiAnimationKey::GetInterp(NiAnimationKey::POSKEY, ePathType);
    if (pfnInterp)
        pfnInterp(u, pkPath->GetKeyAt(i), pkPath->GetKeyAt(j), &kPosition);
    else
        kPosition = static_cast<const NiPosKey*>(pkPath->GetKeyAt(i))->m_Pos;
    pkTarget->SetTranslate(kPosition);
}

void NiPathController::EnsureKeysAtRange(const Range& kRange)
{
    if (m_spPathData)
        m_spPathData->EnsureKeysAtRange(kRange.m_fBegin, kRange.m_fEnd);
    if (m_spPercentData)
        m_spPercentData->EnsureKeysAtRange(kRange.m_fBegin, kRange.m_fEnd);
}

bool NiPathController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiAVObject>(m_pTarget);
}

// The copy shares the key data but gets its own length table.
NiObject* NiPathController::CopyForClone()
{
    NiPathController* pkCopy = new NiPathController;
    NiTimeController::CopyMembers(pkCopy);
    pkCopy->m_spPathData = m_spPathData;
    pkCopy->m_spPercentData = m_spPercentData;
    // LENGTHS_STALE is left out because it describes the state of one object's table, not a
    // setting.
    const unsigned short usCopied = CURVE_NORMAL | BANK | CONSTANT_VELOCITY | FOLLOW | FLIP | OPEN_CURVE;
    pkCopy->m_usFlags = static_cast<unsigned short>((pkCopy->m_usFlags & ~usCopied) | (m_usFlags & usCopied));
    pkCopy->m_iBankDir = m_iBankDir;
    pkCopy->m_fMaxBankAngle = m_fMaxBankAngle;
    pkCopy->m_fSmoothing = m_fSmoothing;
    pkCopy->m_sFollowAxis = m_sFollowAxis;
    // The copy banks like the original (left unset, it would bank at the full angle everywhere).
    pkCopy->m_fMaxCurvature = m_fMaxCurvature;
    if (GetFlagBit(CONSTANT_VELOCITY))
        pkCopy->RefreshLengths();
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    if (m_pfPartialLength && m_spPathData && m_spPathData->GetKeys(uiCount, eType) && uiCount)
    {
        // Replaces the table that the refresh may have built, so that the entries agree with the
        // total length copied below.
        delete[] pkCopy->m_pfPartialLength;
        pkCopy->m_pfPartialLength = new float[uiCount];
        memcpy(pkCopy->m_pfPartialLength, m_pfPartialLength, uiCount * sizeof(float));
    }
    pkCopy->m_fTotalLength = m_fTotalLength;
    return pkCopy;
}

bool NiPathController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadInt32(m_iBankDir);
    kIn.ReadFloat(m_fMaxBankAngle);
    kIn.ReadFloat(m_fSmoothing);
    kIn.ReadInt16(m_sFollowAxis);
    // Two link ids, the path and then the percent data; ResolveLinks and WriteToStream keep the
    // same order.
    kStream.ReadLinkId();
    kStream.ReadLinkId();
    return !kIn.Failed();
}

void NiPathController::ResolveLinks(NiStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    m_spPathData = static_cast<NiPosData*>(kStream.GetNextLinkedObject(&NiPosData::ms_kTypeRecord));
    m_spPercentData = static_cast<NiFloatData*>(kStream.GetNextLinkedObject(&NiFloatData::ms_kTypeRecord));
    // Lengths and curvature are not stored in the stream, so they are derived again once the path
    // is linked.
    SetFlagBit(LENGTHS_STALE, true);
    if (GetFlagBit(CONSTANT_VELOCITY))
        RefreshLengths();
    ComputeMaxCurvature();
}

bool NiPathController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    if (m_spPathData)
        m_spPathData->RegisterForSave(kStream);
    if (m_spPercentData)
        m_spPercentData->RegisterForSave(kStream);
    return true;
}

void NiPathController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteInt32(m_iBankDir);
    kOut.WriteFloat(m_fMaxBankAngle);
    kOut.WriteFloat(m_fSmoothing);
    kOut.WriteUInt16(static_cast<unsigned short>(m_sFollowAxis));
    kStream.WriteLinkId(m_spPathData);
    kStream.WriteLinkId(m_spPercentData);
}

bool NiPathController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiPathController* pkOther = static_cast<const NiPathController*>(pkObject);
    const auto bSameData = [](const NiObject* pkA, const NiObject* pkB)
    { return (!pkA || !pkB) ? (!pkA && !pkB) : pkA->EqualTo(pkB); };
    if (!bSameData(m_spPathData, pkOther->m_spPathData) ||
        !bSameData(m_spPercentData, pkOther->m_spPercentData))
        return false;
    if ((m_pfPartialLength == nullptr) != (pkOther->m_pfPartialLength == nullptr))
        return false;
    unsigned int uiCount = 0;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    if (m_pfPartialLength && m_spPathData)
    {
        m_spPathData->GetKeys(uiCount, eType);
        // Both tables have this many entries provided they match their paths, as the path data
        // compared equal above. The comparison is bitwise, with no tolerance.
        if (memcmp(m_pfPartialLength, pkOther->m_pfPartialLength, uiCount * sizeof(float)) != 0)
            return false;
    }
    // Covers the seven flags of the enum, 0x0010 to 0x0400, including LENGTHS_STALE.
    const unsigned short usBits = 0x07F0;
    return m_fTotalLength == pkOther->m_fTotalLength &&
           (m_usFlags & usBits) == (pkOther->m_usFlags & usBits) && m_iBankDir == pkOther->m_iBankDir &&
           m_fMaxBankAngle == pkOther->m_fMaxBankAngle && m_fSmoothing == pkOther->m_fSmoothing &&
           m_sFollowAxis == pkOther->m_sFollowAxis;
}

void NiPathController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTimeController::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
