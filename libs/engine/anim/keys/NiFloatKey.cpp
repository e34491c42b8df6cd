/*
 * Supplies the functions behind the float entries of the key tables, for linear, tangent and TCB
 * keys. The Register functions at the end gather them into one entry per key type. Evaluate finds
 * the segment around a time and calls the interpolation registered for that type, so registration
 * has to come before evaluation. Insertion reads the old curve through EvaluateClamped before the
 * old array is replaced. TCB keys also need FillTCB after loading or after a change of time, value
 * or parameters, because their tangents are computed and not kept in files.
 */
#include "libs/engine/anim/keys/NiFloatKey.h"

#include "libs/engine/anim/keys/NiKeyArrays.h"
#include "libs/engine/anim/keys/NiKeyCurves.h"

namespace
{

const float& FloatValue(const NiFloatKey& kKey)
{
    return kKey.m_fValue;
}

// --- Interpolation ---

void InterpNone(float, const NiAnimationKey*, const NiAnimationKey*, void*)
{
}

// Weights the two values by 1 - fS and fS, so fS 0 gives the first key and fS 1 the second. Values
// 2 and 6 at fS 0.25 give 1.5 + 1.5 = 3.
void InterpLinear(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1, void* pvResult)
{
    const float fP0 = static_cast<const NiFloatKey*>(pkKey0)->m_fValue;
    const float fP1 = static_cast<const NiFloatKey*>(pkKey1)->m_fValue;
    *static_cast<float*>(pvResult) = (1.0f - fS) * fP0 + fS * fP1;
}

// Only the tangents facing the segment count: the first key's outgoing and the second key's
// incoming one. Both are changes over the whole segment, not per time unit. Values 0 and 1 with
// zero tangents at fS 0.25 give (3 - 0.5) * 0.0625 = 0.15625, where a linear key would give 0.25.
void InterpTangent(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1, void* pvResult)
{
    const NiTangentFloatKey* pkK0 = static_cast<const NiTangentFloatKey*>(pkKey0);
    const NiTangentFloatKey* pkK1 = static_cast<const NiTangentFloatKey*>(pkKey1);
    *static_cast<float*>(pvResult) =
        NiHermiteValue(fS, pkK0->m_fValue, pkK0->m_fOutTan, pkK1->m_fValue, pkK1->m_fInTan);
}

// Reads the derived tangents as they stand, so FillTCB must have run over the array first; with
// both still 0 the segment eases in and out whatever the parameters say.
void InterpTCB(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1, void* pvResult)
{
    const NiTCBFloatKey* pkK0 = static_cast<const NiTCBFloatKey*>(pkKey0);
    const NiTCBFloatKey* pkK1 = static_cast<const NiTCBFloatKey*>(pkKey1);
    *static_cast<float*>(pvResult) =
        NiHermiteValue(fS, pkK0->m_fValue, pkK0->m_fDD, pkK1->m_fValue, pkK1->m_fDS);
}

// --- Derived fields ---

// The TCB record seen through the names of the shared tangent formula.
struct TCBView
{
    // The members are references into one record, so what the formula writes to m_DS and m_DD
    // lands in the key itself. Their order must match the brace list in FillTCB, because aggregate
    // initialisation goes by position.
    float& m_fTime;
    float& m_Value;
    float& m_fTension;
    float& m_fContinuity;
    float& m_fBias;
    float& m_DS;
    float& m_DD;
};

// Recomputes the whole array, since a tangent depends on the neighbouring keys; fewer than two
// keys are left unchanged. With parameters 0, values 0, 1, 4 at times 0, 1, 4 give the middle key
// steps 1 and 3, mean 2, and weights 2 * 1 / 4 = 0.5 and 2 * 3 / 4 = 1.5, so m_fDS becomes 1 and
// m_fDD 3.
void FillTCB(NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiTCBFloatKey* pkTyped = static_cast<NiTCBFloatKey*>(pkKeys);
    NiFillTCBTangents<float>(uiCount,
                             [pkTyped](unsigned int k)
                             {
                                 NiTCBFloatKey& kKey = pkTyped[k];
                                 return TCBView{kKey.m_fTime,       kKey.m_fValue, kKey.m_fTension,
                                                kKey.m_fContinuity, kKey.m_fBias,  kKey.m_fDS,
                                                kKey.m_fDD};
                             });
}

// --- Copy and compare ---

void CopyLinear(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc)
{
    NiFloatKey* pkD = static_cast<NiFloatKey*>(pkDest);
    const NiFloatKey* pkS = static_cast<const NiFloatKey*>(pkSrc);
    // m_uiSize is not copied: the destination keeps the record size its own constructor set.
    pkD->m_fTime = pkS->m_fTime;
    pkD->m_fValue = pkS->m_fValue;
}

void CopyTangent(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc)
{
    CopyLinear(pkDest, pkSrc);
    static_cast<NiTangentFloatKey*>(pkDest)->m_fInTan =
        static_cast<const NiTangentFloatKey*>(pkSrc)->m_fInTan;
    static_cast<NiTangentFloatKey*>(pkDest)->m_fOutTan =
        static_cast<const NiTangentFloatKey*>(pkSrc)->m_fOutTan;
}

void CopyTCB(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc)
{
    CopyLinear(pkDest, pkSrc);
    NiTCBFloatKey* pkD = static_cast<NiTCBFloatKey*>(pkDest);
    const NiTCBFloatKey* pkS = static_cast<const NiTCBFloatKey*>(pkSrc);
    pkD->m_fTension = pkS->m_fTension;
    pkD->m_fContinuity = pkS->m_fContinuity;
    pkD->m_fBias = pkS->m_fBias;
    pkD->m_fDS = pkS->m_fDS;
    pkD->m_fDD = pkS->m_fDD;
}

bool EqualLinear(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1)
{
    const NiFloatKey& k0 = static_cast<const NiFloatKey&>(kKey0);
    const NiFloatKey& k1 = static_cast<const NiFloatKey&>(kKey1);
    return k0.m_fTime == k1.m_fTime && k0.m_fValue == k1.m_fValue;
}

bool EqualTangent(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1)
{
    const NiTangentFloatKey& k0 = static_cast<const NiTangentFloatKey&>(kKey0);
    const NiTangentFloatKey& k1 = static_cast<const NiTangentFloatKey&>(kKey1);
    return EqualLinear(kKey0, kKey1) && k0.m_fInTan == k1.m_fInTan && k0.m_fOutTan == k1.m_fOutTan;
}

// The derived tangents count too, so a freshly loaded key, whose tangents are still 0, can differ
// from a filled key with the same time, value and parameters.
bool EqualTCB(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1)
{
    const NiTCBFloatKey& k0 = static_cast<const NiTCBFloatKey&>(kKey0);
    const NiTCBFloatKey& k1 = static_cast<const NiTCBFloatKey&>(kKey1);
    return EqualLinear(kKey0, kKey1) && k0.m_fTension == k1.m_fTension &&
           k0.m_fContinuity == k1.m_fContinuity && k0.m_fBias == k1.m_fBias && k0.m_fDS == k1.m_fDS &&
           k0.m_fDD == k1.m_fDD;
}

// --- Files ---

NiAnimationKey* LoadLinear(NiStream& kStream, unsigned int uiCount)
{
    // 8 bytes per key in the file: time and value, 4 each. The figure must match what the lambda
    // reads, because the count is checked against it before the array is allocated.
    return NiLoadKeyArray<NiFloatKey>(kStream, uiCount, 8,
                                      [](NiBoundedReader& kIn, NiFloatKey& kKey)
                                      {
                                          kIn.ReadFloat(kKey.m_fTime);
                                          kIn.ReadFloat(kKey.m_fValue);
                                      });
}

void SaveLinear(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiSaveKeyArray<NiFloatKey>(kStream, pkKeys, uiCount,
                               [](NiBinaryWriter& kOut, const NiFloatKey& kKey)
                               {
                                   kOut.WriteFloat(kKey.m_fTime);
                                   kOut.WriteFloat(kKey.m_fValue);
                               });
}

NiAnimationKey* LoadTangent(NiStream& kStream, unsigned int uiCount)
{
    return NiLoadKeyArray<NiTangentFloatKey>(kStream, uiCount, 16,
                                             [](NiBoundedReader& kIn, NiTangentFloatKey& kKey)
                                             {
                                                 kIn.ReadFloat(kKey.m_fTime);
                                                 kIn.ReadFloat(kKey.m_fValue);
                                                 kIn.ReadFloat(kKey.m_fInTan);
                                                 kIn.ReadFloat(kKey.m_fOutTan);
                                             });
}

void SaveTangent(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiSaveKeyArray<NiTangentFloatKey>(kStream, pkKeys, uiCount,
                                      [](NiBinaryWriter& kOut, const NiTangentFloatKey& kKey)
                                      {
                                          kOut.WriteFloat(kKey.m_fTime);
                                          kOut.WriteFloat(kKey.m_fValue);
                                          kOut.WriteFloat(kKey.m_fInTan);
                                          kOut.WriteFloat(kKey.m_fOutTan);
                                      });
}

NiAnimationKey* LoadTCB(NiStream& kStream, unsigned int uiCount)
{
    // 20 bytes: time, value and the three parameters. m_fDS and m_fDD are not in the file and keep
    // the constructor's 0, so the entry's pfnFillDerived has to run before the keys are
    // interpolated.
    return NiLoadKeyArray<NiTCBFloatKey>(kStream, uiCount, 20,
                                         [](NiBoundedReader& kIn, NiTCBFloatKey& kKey)
                                         {
                                             kIn.ReadFloat(kKey.m_fTime);
                                             kIn.ReadFloat(kKey.m_fValue);
                                             kIn.ReadFloat(kKey.m_fTension);
                                             kIn.ReadFloat(kKey.m_fContinuity);
                                             kIn.ReadFloat(kKey.m_fBias);
                                         });
}

void SaveTCB(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiSaveKeyArray<NiTCBFloatKey>(kStream, pkKeys, uiCount,
                                  [](NiBinaryWriter& kOut, const NiTCBFloatKey& kKey)
                                  {
                                      kOut.WriteFloat(kKey.m_fTime);
                                      kOut.WriteFloat(kKey.m_fValue);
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
    // Runs on the old array while it is still intact; a time before the first or after the last
    // key gives that end key's value.
    static_cast<NiFloatKey&>(kNew).m_fValue = NiFloatKey::EvaluateClamped(fTime, pkOld, eType, uiOldCount);
}

// On success pkKeys points to a new array and the old one is deleted, so pointers into the old
// keys no longer hold. A linear key needs no finishing step, as it has only time and value.
bool InsertLinear(float fTime, NiAnimationKey*& pkKeys, unsigned int& uiCount)
{
    return NiInsertKey(fTime, NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR, pkKeys, uiCount,
                       SetOldValue, NiFinishNothing);
}

bool InsertTangent(float fTime, NiAnimationKey*& pkKeys, unsigned int& uiCount)
{
    return NiInsertKey(
        fTime, NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TANGENT, pkKeys, uiCount, SetOldValue,
        [](NiAnimationKey* pkNew, unsigned int uiNewCount, unsigned int uiPos)
        {
            // Keeps the old curve's shape by dividing the tangents by time. A key at time 1
            // between keys at 0 and 4 leaves the earlier key 1/4 of its outgoing tangent and the
            // later one 3/4 of its incoming tangent. A key added at either end gets zero tangents
            // and its neighbour stays as it was.
            NiSplitTangentKeys<float, NiTangentFloatKey>(
                static_cast<NiTangentFloatKey*>(pkNew), uiNewCount, uiPos, &NiTangentFloatKey::m_fValue,
                &NiTangentFloatKey::m_fInTan, &NiTangentFloatKey::m_fOutTan, 0.0f);
        });
}

bool InsertTCB(float fTime, NiAnimationKey*& pkKeys, unsigned int& uiCount)
{
    return NiInsertKey(fTime, NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TCB, pkKeys, uiCount, SetOldValue,
                       [](NiAnimationKey* pkNew, unsigned int uiNewCount, unsigned int uiPos)
                       {
                           // The parameters must be cleared first, because FillTCB reads them. The
                           // whole array is then filled, as the new key also affects the tangents
                           // of its neighbours.
                           NiClearTCBParameters<NiTCBFloatKey>(pkNew, uiPos);
                           FillTCB(pkNew, uiNewCount);
                       });
}

} // namespace

float NiFloatKey::Evaluate(float fTime, const NiAnimationKey* pkKeys, KeyType eType, unsigned int uiCount,
                           unsigned int& uiLastIdx)
{
    // The search below calls through pkKeys, so the empty case has to be answered first.
    if (!pkKeys || uiCount == 0)
        return 0.0f;
    // InterpNone writes nothing, so this 0 stands as the result when it is the function called.
    float fResult = 0.0f;
    NiSearchAndInterpolate<NiFloatKey, float>(fTime, pkKeys, FLOATKEY, eType, uiCount, uiLastIdx, fResult,
                                              FloatValue);
    return fResult;
}

float NiFloatKey::EvaluateClamped(float fTime, const NiAnimationKey* pkKeys, KeyType eType,
                                  unsigned int uiCount)
{
    unsigned int uiLastIdx = 0;
    return Evaluate(fTime, pkKeys, eType, uiCount, uiLastIdx);
}

int RegisterFloatKeysNone()
{
    // This entry gets no insert function, and its create and load answer null whatever the count.
    NiAnimationKey::Entry kEntry = NiNoKeysEntry(CopyLinear, EqualLinear, InterpNone);
    kEntry.pfnFillDerived = NiFillNoDerived;
    return NiRegisterKeyEntry<NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_NONE>(kEntry);
}

int RegisterFloatKeysLinear()
{
    NiAnimationKey::Entry kEntry = {};
    kEntry.pfnFillDerived = NiFillNoDerived;
    kEntry.pfnInsert = InsertLinear;
    // Delete and create must name the same record type, since delete[] has to see the type that
    // new[] made.
    kEntry.pfnDelete = NiDeleteKeyArray<NiFloatKey>;
    kEntry.pfnCreate = NiCreateKeyArray<NiFloatKey>;
    kEntry.pfnCopy = CopyLinear;
    kEntry.pfnSave = SaveLinear;
    kEntry.pfnEqual = EqualLinear;
    kEntry.pfnInterp = InterpLinear;
    kEntry.pfnLoad = LoadLinear;
    return NiRegisterKeyEntry<NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR>(kEntry);
}

int RegisterFloatKeysTangent()
{
    NiAnimationKey::Entry kEntry = {};
    // The stored tangents serve the interpolation directly, so unlike the tangent position keys
    // there is nothing to derive.
    kEntry.pfnFillDerived = NiFillNoDerived;
    kEntry.pfnInsert = InsertTangent;
    kEntry.pfnDelete = NiDeleteKeyArray<NiTangentFloatKey>;
    kEntry.pfnCreate = NiCreateKeyArray<NiTangentFloatKey>;
    kEntry.pfnCopy = CopyTangent;
    kEntry.pfnSave = SaveTangent;
    kEntry.pfnEqual = EqualTangent;
    kEntry.pfnInterp = InterpTangent;
    kEntry.pfnLoad = LoadTangent;
    return NiRegisterKeyEntry<NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TANGENT>(kEntry);
}

int RegisterFloatKeysTCB()
{
    NiAnimationKey::Entry kEntry = {};
    kEntry.pfnFillDerived = FillTCB;
    kEntry.pfnInsert = InsertTCB;
    kEntry.pfnDelete = NiDeleteKeyArray<NiTCBFloatKey>;
    kEntry.pfnCreate = NiCreateKeyArray<NiTCBFloatKey>;
    kEntry.pfnCopy = CopyTCB;
    kEntry.pfnSave = SaveTCB;
    kEntry.pfnEqual = EqualTCB;
    kEntry.pfnInterp = InterpTCB;
    kEntry.pfnLoad = LoadTCB;
    return NiRegisterKeyEntry<NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TCB>(kEntry);
}
