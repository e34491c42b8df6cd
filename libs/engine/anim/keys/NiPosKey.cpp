/*
 * Supplies the functions behind the position entries of the key tables, including derivatives and
 * curvature. Tangent and TCB keys hold the cubic coefficients m_A and m_B of the segment that
 * starts at them, so evaluation reads only the first key of a segment. A change of position,
 * tangents or TCB parameters therefore needs FillTangent or FillTCB before the curve is read
 * again. Loading leaves these fields unfilled, while insertion fills them itself. Evaluate,
 * SampledCurvature and CurveFrame fetch the functions they call from the tables, so registration
 * comes first.
 */
#include "libs/engine/anim/keys/NiPosKey.h"

#include "libs/engine/anim/keys/NiKeyArrays.h"
#include "libs/engine/anim/keys/NiKeyCurves.h"

#include <cmath>

namespace
{

// Shared threshold of CurveFrame: curvature, tangent components and normal lengths at or below it
// count as zero.
const float kFrameEpsilon = 1e-6f;
const float kCurvatureStep = 1.0f / static_cast<float>(kCurvatureSteps);

const NiPoint3& PosValue(const NiPosKey& kKey)
{
    return kKey.m_Pos;
}

NiPoint3& Out(void* pvResult)
{
    return *static_cast<NiPoint3*>(pvResult);
}

// The cubic of a segment: start value, start tangent and coefficients.
NiPoint3 CubicValue(float fS, const NiPoint3& kP, const NiPoint3& kT0, const NiPoint3& kA, const NiPoint3& kB)
{
    // Nested form with the same order of operations as NiHermiteValue. On one axis, 0 to 1 with
    // zero tangents has kA 3 and kB -2, so fS 0.5 gives (3 - 1) * 0.25 = 0.5.
    return kP + (kT0 + (kA + kB * fS) * fS) * fS;
}
// Derivative by fS, not by time: kT0 + 2 kA fS + 3 kB fS^2. With kT0 0, kA 3, kB -2 and fS 0.5 it
// is (6 - 3) * 0.5 = 1.5.
NiPoint3 CubicFirst(float fS, const NiPoint3& kT0, const NiPoint3& kA, const NiPoint3& kB)
{
    return kT0 + (kA * 2.0f + kB * (3.0f * fS)) * fS;
}
NiPoint3 CubicSecond(float fS, const NiPoint3& kA, const NiPoint3& kB)
{
    return kA * 2.0f + kB * (6.0f * fS);
}

// --- Interpolation and derivatives ---

void InterpNone(float, const NiAnimationKey*, const NiAnimationKey*, void* pvResult)
{
    Out(pvResult) = kZeroPoint;
}

void InterpLinear(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1, void* pvResult)
{
    const NiPoint3& kP0 = static_cast<const NiPosKey*>(pkKey0)->m_Pos;
    const NiPoint3& kP1 = static_cast<const NiPosKey*>(pkKey1)->m_Pos;
    Out(pvResult) = kP0 * (1.0f - fS) + kP1 * fS;
}

// The second key is not read: its position and incoming tangent are already folded into m_A and
// m_B by FillTangent. Moving either key without refilling leaves the curve on the old
// coefficients.
void InterpTangent(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey*, void* pvResult)
{
    const NiTangentPosKey* pkK = static_cast<const NiTangentPosKey*>(pkKey0);
    Out(pvResult) = CubicValue(fS, pkK->m_Pos, pkK->m_OutTan, pkK->m_A, pkK->m_B);
}

void InterpTCB(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey*, void* pvResult)
{
    const NiTCBPosKey* pkK = static_cast<const NiTCBPosKey*>(pkKey0);
    Out(pvResult) = CubicValue(fS, pkK->m_Pos, pkK->m_DD, pkK->m_A, pkK->m_B);
}

void ZeroDerivative(float, const NiAnimationKey*, const NiAnimationKey*, NiPoint3& kResult)
{
    kResult = kZeroPoint;
}

// Constant over the segment and measured per whole segment: from (0, 0, 0) to (4, 0, 0) it is (4,
// 0, 0) whatever the time between the keys.
void FirstLinear(float, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1, NiPoint3& kResult)
{
    kResult = static_cast<const NiPosKey*>(pkKey1)->m_Pos - static_cast<const NiPosKey*>(pkKey0)->m_Pos;
}

void FirstTangent(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey*, NiPoint3& kResult)
{
    const NiTangentPosKey* pkK = static_cast<const NiTangentPosKey*>(pkKey0);
    kResult = CubicFirst(fS, pkK->m_OutTan, pkK->m_A, pkK->m_B);
}

void SecondTangent(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey*, NiPoint3& kResult)
{
    const NiTangentPosKey* pkK = static_cast<const NiTangentPosKey*>(pkKey0);
    kResult = CubicSecond(fS, pkK->m_A, pkK->m_B);
}

void FirstTCB(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey*, NiPoint3& kResult)
{
    const NiTCBPosKey* pkK = static_cast<const NiTCBPosKey*>(pkKey0);
    kResult = CubicFirst(fS, pkK->m_DD, pkK->m_A, pkK->m_B);
}

void SecondTCB(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey*, NiPoint3& kResult)
{
    const NiTCBPosKey* pkK = static_cast<const NiTCBPosKey*>(pkKey0);
    kResult = CubicSecond(fS, pkK->m_A, pkK->m_B);
}

float NoCurvature(const NiAnimationKey*, unsigned int)
{
    return 0.0f;
}

// |D1 x D2| / |D1|^2 sampled at 21 points of every segment; the largest value.
template <NiAnimationKey::KeyType eType>
float SampledCurvature(const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    float fMax = 0.0f;
    if (!pkKeys || uiCount < 2)
        return fMax;
    // Both pointers are called below without a null test. That holds because the entries that use
    // this function set both derivative slots for the same type.
    NiAnimationKey::CurveFunction pfnFirst =
        NiAnimationKey::GetFirstDerivative(NiAnimationKey::POSKEY, eType);
    NiAnimationKey::CurveFunction pfnSecond =
        NiAnimationKey::GetSecondDerivative(NiAnimationKey::POSKEY, eType);
    for (unsigned int k = 0; k + 1 < uiCount; ++k)
    {
        const NiAnimationKey* pkKey0 = pkKeys->GetKeyAt(k);
        const NiAnimationKey* pkKey1 = pkKeys->GetKeyAt(k + 1);
        // i runs up to and including kCurvatureSteps, so both ends of the segment are sampled. The
        // result is the largest sample, and a peak between two samples does not show in it.
        for (unsigned int i = 0; i <= kCurvatureSteps; ++i)
        {
            const float fS = static_cast<float>(i) * kCurvatureStep;
            NiPoint3 kD1, kD2;
            pfnFirst(fS, pkKey0, pkKey1, kD1);
            pfnSecond(fS, pkKey0, pkKey1, kD2);
            const float fSqr = kD1.SqrLength();
            if (fSqr == 0.0f)
                continue; // no direction, no curvature
            const float fCurvature = kD1.Cross(kD2).Length() / fSqr;
            if (fCurvature > fMax)
                fMax = fCurvature;
        }
    }
    return fMax;
}

// --- Derived fields ---

void FillTangent(NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiTangentPosKey* pkTyped = static_cast<NiTangentPosKey*>(pkKeys);
    // Written as k + 1 < uiCount so that count 0 ends at once, where the unsigned uiCount - 1
    // would wrap around. The last key starts no segment, and its m_A and m_B are left as they are.
    for (unsigned int k = 0; k + 1 < uiCount; ++k)
        NiCubicCoefficients(pkTyped[k].m_Pos, pkTyped[k].m_OutTan, pkTyped[k + 1].m_Pos,
                            pkTyped[k + 1].m_InTan, pkTyped[k].m_A, pkTyped[k].m_B);
}

struct TCBView
{
    float& m_fTime;
    NiPoint3& m_Value;
    float& m_fTension;
    float& m_fContinuity;
    float& m_fBias;
    NiPoint3& m_DS;
    NiPoint3& m_DD;
};

// Two passes in a fixed order: first the tangents of the whole array, then the coefficients,
// because a segment's coefficients need the incoming tangent m_DS of the next key. Fewer than two
// keys leave the record unchanged.
void FillTCB(NiAnimationKey* pkKeys, unsigned int uiCount)
{
    if (uiCount < 2)
        return;
    NiTCBPosKey* pkTyped = static_cast<NiTCBPosKey*>(pkKeys);
    NiFillTCBTangents<NiPoint3>(uiCount,
                                [pkTyped](unsigned int k)
                                {
                                    NiTCBPosKey& kKey = pkTyped[k];
                                    return TCBView{kKey.m_fTime,       kKey.m_Pos,   kKey.m_fTension,
                                                   kKey.m_fContinuity, kKey.m_fBias, kKey.m_DS,
                                                   kKey.m_DD};
                                });
    for (unsigned int k = 0; k + 1 < uiCount; ++k)
        NiCubicCoefficients(pkTyped[k].m_Pos, pkTyped[k].m_DD, pkTyped[k + 1].m_Pos, pkTyped[k + 1].m_DS,
                            pkTyped[k].m_A, pkTyped[k].m_B);
}

// --- Copy and compare ---

void CopyLinear(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc)
{
    static_cast<NiPosKey*>(pkDest)->m_fTime = pkSrc->m_fTime;
    static_cast<NiPosKey*>(pkDest)->m_Pos = static_cast<const NiPosKey*>(pkSrc)->m_Pos;
}

void CopyTangent(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc)
{
    NiTangentPosKey* pkD = static_cast<NiTangentPosKey*>(pkDest);
    const NiTangentPosKey* pkS = static_cast<const NiTangentPosKey*>(pkSrc);
    CopyLinear(pkDest, pkSrc);
    pkD->m_InTan = pkS->m_InTan;
    pkD->m_OutTan = pkS->m_OutTan;
    // The coefficients are copied as they are, so the copy of a whole filled array can be
    // evaluated at once. They describe the segment to the source's next key, so a key copied in
    // front of a different neighbour needs FillTangent.
    pkD->m_A = pkS->m_A;
    pkD->m_B = pkS->m_B;
}

void CopyTCB(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc)
{
    NiTCBPosKey* pkD = static_cast<NiTCBPosKey*>(pkDest);
    const NiTCBPosKey* pkS = static_cast<const NiTCBPosKey*>(pkSrc);
    CopyLinear(pkDest, pkSrc);
    pkD->m_fTension = pkS->m_fTension;
    pkD->m_fContinuity = pkS->m_fContinuity;
    pkD->m_fBias = pkS->m_fBias;
    pkD->m_DS = pkS->m_DS;
    pkD->m_DD = pkS->m_DD;
    pkD->m_A = pkS->m_A;
    pkD->m_B = pkS->m_B;
}

bool EqualLinear(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1)
{
    return kKey0.m_fTime == kKey1.m_fTime &&
           static_cast<const NiPosKey&>(kKey0).m_Pos == static_cast<const NiPosKey&>(kKey1).m_Pos;
}

// m_A and m_B are not compared: they follow from the positions and tangents of this key and the
// next, so equality here does not tell whether both keys were filled.
bool EqualTangent(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1)
{
    const NiTangentPosKey& k0 = static_cast<const NiTangentPosKey&>(kKey0);
    const NiTangentPosKey& k1 = static_cast<const NiTangentPosKey&>(kKey1);
    return EqualLinear(kKey0, kKey1) && k0.m_InTan == k1.m_InTan && k0.m_OutTan == k1.m_OutTan;
}

// Here the derived fields count as well. m_DS, m_DD, m_A and m_B depend on the neighbouring keys,
// so two keys with the same time, position and parameters can still be unequal when their
// neighbours differ.
bool EqualTCB(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1)
{
    const NiTCBPosKey& k0 = static_cast<const NiTCBPosKey&>(kKey0);
    const NiTCBPosKey& k1 = static_cast<const NiTCBPosKey&>(kKey1);
    return EqualLinear(kKey0, kKey1) && k0.m_fTension == k1.m_fTension &&
           k0.m_fContinuity == k1.m_fContinuity && k0.m_fBias == k1.m_fBias && k0.m_DS == k1.m_DS &&
           k0.m_DD == k1.m_DD && k0.m_A == k1.m_A && k0.m_B == k1.m_B;
}

// --- Files ---

void ReadPoint(NiBoundedReader& kIn, NiPoint3& kPoint)
{
    // Starts at zero so that the point has defined components even if the read delivers nothing;
    // NiLoadKeyArray drops the whole array once the reader reports a failure.
    float af[3] = {0.0f, 0.0f, 0.0f};
    kIn.ReadFloats(af, 3);
    kPoint = NiPoint3(af[0], af[1], af[2]);
}

void WritePoint(NiBinaryWriter& kOut, const NiPoint3& kPoint)
{
    kOut.WriteFloat(kPoint.x);
    kOut.WriteFloat(kPoint.y);
    kOut.WriteFloat(kPoint.z);
}

NiAnimationKey* LoadLinear(NiStream& kStream, unsigned int uiCount)
{
    // 16 bytes per key: time and three components, 4 each. The figure must match what the lambda
    // reads, as the count is checked against it before allocating.
    return NiLoadKeyArray<NiPosKey>(kStream, uiCount, 16,
                                    [](NiBoundedReader& kIn, NiPosKey& kKey)
                                    {
                                        kIn.ReadFloat(kKey.m_fTime);
                                        ReadPoint(kIn, kKey.m_Pos);
                                    });
}

void SaveLinear(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiSaveKeyArray<NiPosKey>(kStream, pkKeys, uiCount,
                             [](NiBinaryWriter& kOut, const NiPosKey& kKey)
                             {
                                 kOut.WriteFloat(kKey.m_fTime);
                                 WritePoint(kOut, kKey.m_Pos);
                             });
}

NiAnimationKey* LoadTangent(NiStream& kStream, unsigned int uiCount)
{
    // 40 bytes: time, then position, incoming and outgoing tangent at 12 each. m_A and m_B are not
    // in the file, so the entry's pfnFillDerived must run before the curve is evaluated.
    return NiLoadKeyArray<NiTangentPosKey>(kStream, uiCount, 40,
                                           [](NiBoundedReader& kIn, NiTangentPosKey& kKey)
                                           {
                                               kIn.ReadFloat(kKey.m_fTime);
                                               ReadPoint(kIn, kKey.m_Pos);
                                               ReadPoint(kIn, kKey.m_InTan);
                                               ReadPoint(kIn, kKey.m_OutTan);
                                           });
}

void SaveTangent(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiSaveKeyArray<NiTangentPosKey>(kStream, pkKeys, uiCount,
                                    [](NiBinaryWriter& kOut, const NiTangentPosKey& kKey)
                                    {
                                        kOut.WriteFloat(kKey.m_fTime);
                                        WritePoint(kOut, kKey.m_Pos);
                                        WritePoint(kOut, kKey.m_InTan);
                                        WritePoint(kOut, kKey.m_OutTan);
                                    });
}

NiAnimationKey* LoadTCB(NiStream& kStream, unsigned int uiCount)
{
    // 28 bytes: time 4, position 12 and the three parameters 12. Tangents and coefficients are
    // left for FillTCB.
    return NiLoadKeyArray<NiTCBPosKey>(kStream, uiCount, 28,
                                       [](NiBoundedReader& kIn, NiTCBPosKey& kKey)
                                       {
                                           kIn.ReadFloat(kKey.m_fTime);
                                           ReadPoint(kIn, kKey.m_Pos);
                                           kIn.ReadFloat(kKey.m_fTension);
                                           kIn.ReadFloat(kKey.m_fContinuity);
                                           kIn.ReadFloat(kKey.m_fBias);
                                       });
}

void SaveTCB(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiSaveKeyArray<NiTCBPosKey>(kStream, pkKeys, uiCount,
                                [](NiBinaryWriter& kOut, const NiTCBPosKey& kKey)
                                {
                                    kOut.WriteFloat(kKey.m_fTime);
                                    WritePoint(kOut, kKey.m_Pos);
                                    kOut.WriteFloat(kKey.m_fTension);
                                    kOut.WriteFloat(kKey.m_fContinuity);
                                    kOut.WriteFloat(kKey.m_fBias);
                                });
}

// --- Insertion ---

// The new key takes the old curve's value at its time.
void SetOldValue(float fTime, NiAnimationKey::KeyType eType, const NiAnimationKey* pkOld,
                 unsigned int uiOldCount, NiAnimationKey& kNew)
{
    // Evaluates straight into the new key's position. For tangent and TCB keys the old array's
    // coefficients must be up to date, or the new key lands off the curve.
    NiPosKey::EvaluateClamped(static_cast<NiPosKey&>(kNew).m_Pos, fTime, pkOld, eType, uiOldCount);
}

bool InsertLinear(float fTime, NiAnimationKey*& pkKeys, unsigned int& uiCount)
{
    return NiInsertKey(fTime, NiAnimationKey::POSKEY, NiAnimationKey::KEY_LINEAR, pkKeys, uiCount,
                       SetOldValue, NiFinishNothing);
}

bool InsertTangent(float fTime, NiAnimationKey*& pkKeys, unsigned int& uiCount)
{
    return NiInsertKey(
        fTime, NiAnimationKey::POSKEY, NiAnimationKey::KEY_TANGENT, pkKeys, uiCount, SetOldValue,
        [](NiAnimationKey* pkNew, unsigned int uiNewCount, unsigned int uiPos)
        {
            NiSplitTangentKeys<NiPoint3, NiTangentPosKey>(
                static_cast<NiTangentPosKey*>(pkNew), uiNewCount, uiPos, &NiTangentPosKey::m_Pos,
                &NiTangentPosKey::m_InTan, &NiTangentPosKey::m_OutTan, kZeroPoint);
            // The split has changed tangents on both sides, so the coefficients of the segments
            // before and after an inner key do not match them until this runs.
            FillTangent(pkNew, uiNewCount);
        });
}

bool InsertTCB(float fTime, NiAnimationKey*& pkKeys, unsigned int& uiCount)
{
    return NiInsertKey(fTime, NiAnimationKey::POSKEY, NiAnimationKey::KEY_TCB, pkKeys, uiCount, SetOldValue,
                       [](NiAnimationKey* pkNew, unsigned int uiNewCount, unsigned int uiPos)
                       {
                           // Cleared before FillTCB reads them. Unlike a tangent key, which splits
                           // the old tangents, an inserted TCB key can change the curve around it,
                           // since the neighbours' tangents are computed anew.
                           NiClearTCBParameters<NiTCBPosKey>(pkNew, uiPos);
                           FillTCB(pkNew, uiNewCount);
                       });
}

} // namespace

void NiPosKey::Evaluate(NiPoint3& kResult, float fTime, const NiAnimationKey* pkKeys, KeyType eType,
                        unsigned int uiCount, unsigned int& uiLastIdx)
{
    if (!pkKeys || uiCount == 0)
    {
        kResult = kZeroPoint;
        return;
    }
    NiSearchAndInterpolate<NiPosKey, NiPoint3>(fTime, pkKeys, POSKEY, eType, uiCount, uiLastIdx, kResult,
                                               PosValue);
}

void NiPosKey::EvaluateClamped(NiPoint3& kResult, float fTime, const NiAnimationKey* pkKeys, KeyType eType,
                               unsigned int uiCount)
{
    unsigned int uiLastIdx = 0;
    Evaluate(kResult, fTime, pkKeys, eType, uiCount, uiLastIdx);
}

// Builds unit tangent, normal and binormal at fS in the segment from pkKey0 to pkKey1, which must
// be neighbouring keys of type eType with their derived fields filled. The derivatives are by fS,
// so the time between the keys plays no part.
void NiPosKey::CurveFrame(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1, KeyType eType,
                          NiPoint3& kTangent, NiPoint3& kNormal, NiPoint3& kBinormal, float& fCurvature)
{
    NiPoint3 kD1, kD2;
    CurveFunction pfnFirst = GetFirstDerivative(POSKEY, eType);
    CurveFunction pfnSecond = GetSecondDerivative(POSKEY, eType);
    if (pfnFirst)
        pfnFirst(fS, pkKey0, pkKey1, kD1);
    if (pfnSecond)
        pfnSecond(fS, pkKey0, pkKey1, kD2);

    const float fSqr = kD1.SqrLength();
    if (fSqr == 0.0f)
    {
        // No direction of motion: no frame.
        kTangent = kZeroPoint;
        kNormal = kZeroPoint;
        kBinormal = kZeroPoint;
        fCurvature = 0.0f;
        return;
    }
    kTangent = kD1 / std::sqrt(fSqr);
    fCurvature = kD1.Cross(kD2).Length() / fSqr;
    if (std::fabs(fCurvature) > kFrameEpsilon)
    {
        // The part of kD2 perpendicular to kD1, times fSqr. With kD1 (2, 0, 0) and kD2 (1, 4, 0)
        // it is (4, 16, 0) - 2 * (2, 0, 0) = (0, 16, 0), which is normalised below to (0, 1, 0).
        kNormal = kD2 * fSqr - kD1 * kD1.Dot(kD2);
    }
    else
    {
        fCurvature = 0.0f;
        // On a straight stretch kD2 gives no direction, so some perpendicular is picked. A tangent
        // (1, 0, 0) gives (0, -1, 0); one along z, (0, 0, 1), has no x or y to swap and takes the
        // other branch, which also gives (0, -1, 0).
        if (std::fabs(kTangent.x) > kFrameEpsilon || std::fabs(kTangent.y) > kFrameEpsilon)
            kNormal = NiPoint3(kTangent.y, -kTangent.x, 0.0f);
        else
            kNormal = NiPoint3(0.0f, -kTangent.z, kTangent.y);
    }
    const float fLength = kNormal.Length();
    // The scaled vector can be tiny even where the curve bends, since it shrinks with fSqr; normal
    // and binormal then both come out as zero instead of being divided by almost nothing.
    if (fLength > kFrameEpsilon)
        kNormal = kNormal / fLength;
    else
        kNormal = kZeroPoint;
    kBinormal = kTangent.Cross(kNormal);
}

int RegisterPosKeysNone()
{
    NiAnimationKey::Entry kEntry = NiNoKeysEntry(CopyLinear, EqualLinear, InterpNone);
    kEntry.pfnFillDerived = NiFillNoDerived;
    // With zero derivatives in place of empty slots, CurveFrame ends in its no-motion case for
    // this type.
    kEntry.pfnSecondDerivative = ZeroDerivative;
    kEntry.pfnFirstDerivative = ZeroDerivative;
    kEntry.pfnMaxCurvature = NoCurvature;
    return NiRegisterKeyEntry<NiAnimationKey::POSKEY, NiAnimationKey::KEY_NONE>(kEntry);
}

int RegisterPosKeysLinear()
{
    NiAnimationKey::Entry kEntry = {};
    kEntry.pfnFillDerived = NiFillNoDerived;
    kEntry.pfnInsert = InsertLinear;
    kEntry.pfnDelete = NiDeleteKeyArray<NiPosKey>;
    kEntry.pfnCreate = NiCreateKeyArray<NiPosKey>;
    kEntry.pfnCopy = CopyLinear;
    kEntry.pfnSave = SaveLinear;
    kEntry.pfnEqual = EqualLinear;
    // A zero second derivative makes the curvature 0, so CurveFrame picks its fallback normal for
    // linear keys.
    kEntry.pfnSecondDerivative = ZeroDerivative;
    kEntry.pfnFirstDerivative = FirstLinear;
    kEntry.pfnInterp = InterpLinear;
    kEntry.pfnMaxCurvature = NoCurvature;
    kEntry.pfnLoad = LoadLinear;
    return NiRegisterKeyEntry<NiAnimationKey::POSKEY, NiAnimationKey::KEY_LINEAR>(kEntry);
}

int RegisterPosKeysTangent()
{
    NiAnimationKey::Entry kEntry = {};
    kEntry.pfnFillDerived = FillTangent;
    kEntry.pfnInsert = InsertTangent;
    kEntry.pfnDelete = NiDeleteKeyArray<NiTangentPosKey>;
    kEntry.pfnCreate = NiCreateKeyArray<NiTangentPosKey>;
    kEntry.pfnCopy = CopyTangent;
    kEntry.pfnSave = SaveTangent;
    kEntry.pfnEqual = EqualTangent;
    kEntry.pfnSecondDerivative = SecondTangent;
    kEntry.pfnFirstDerivative = FirstTangent;
    kEntry.pfnInterp = InterpTangent;
    // The sampling looks the derivative functions up under its template argument, so that must be
    // the same type as the one registered below.
    kEntry.pfnMaxCurvature = SampledCurvature<NiAnimationKey::KEY_TANGENT>;
    kEntry.pfnLoad = LoadTangent;
    return NiRegisterKeyEntry<NiAnimationKey::POSKEY, NiAnimationKey::KEY_TANGENT>(kEntry);
}

int RegisterPosKeysTCB()
{
    NiAnimationKey::Entry kEntry = {};
    // Fills tangents and coefficients together; the interpolation and derivative functions of this
    // entry rely on both.
    kEntry.pfnFillDerived = FillTCB;
    kEntry.pfnInsert = InsertTCB;
    kEntry.pfnDelete = NiDeleteKeyArray<NiTCBPosKey>;
    kEntry.pfnCreate = NiCreateKeyArray<NiTCBPosKey>;
    kEntry.pfnCopy = CopyTCB;
    kEntry.pfnSave = SaveTCB;
    kEntry.pfnEqual = EqualTCB;
    kEntry.pfnSecondDerivative = SecondTCB;
    kEntry.pfnFirstDerivative = FirstTCB;
    kEntry.pfnInterp = InterpTCB;
    kEntry.pfnMaxCurvature = SampledCurvature<NiAnimationKey::KEY_TCB>;
    kEntry.pfnLoad = LoadTCB;
    return NiRegisterKeyEntry<NiAnimationKey::POSKEY, NiAnimationKey::KEY_TCB>(kEntry);
}
