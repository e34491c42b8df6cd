/*
 * Supplies the rotation keys of the animation system: quaternion keys of linear, tangent and TCB
 * type, and an Euler key whose three axes carry float keys of their own. The Register functions at
 * the end enter one set of functions per key type into the key table under ROTKEY. For tangent and
 * TCB keys a fill function first settles the quaternion signs and then derives the control
 * quaternions, and this must happen before evaluation, because the interpolation reads the derived
 * fields as they stand. NiRotKey::Evaluate is the way in for playback: it hands quaternion keys to
 * the shared search, while an Euler key evaluates its axes and multiplies the three rotations.
 */
#include "libs/engine/anim/keys/NiRotKey.h"

#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiKeyArrays.h"

namespace
{

const NiQuaternion& RotValue(const NiRotKey& kKey)
{
    return kKey.m_quat;
}

// The interpolation functions share one signature for every key content, so the result comes as
// void*; for rotation keys it must point to a NiQuaternion.
NiQuaternion& Out(void* pvResult)
{
    return *static_cast<NiQuaternion*>(pvResult);
}

// Axis of each of the three rotations of every axis order (0 X, 1 Y, 2 Z), first applied first.
const unsigned char kAxisOrders[NiEulerRotKey::NUM_AXIS_ORDERS][3] = {
    {0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {0, 1, 0}, {1, 2, 1}, {2, 0, 2}};

// --- Interpolation ---

void InterpNone(float, const NiAnimationKey*, const NiAnimationKey*, void* pvResult)
{
    // Without a key type there is nothing to blend, so both keys are ignored and the result is no
    // rotation.
    Out(pvResult) = kIdentityQuaternion;
}

void InterpLinear(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1, void* pvResult)
{
    // No sign check is made here; HemispherePass, the fill function of linear keys, has already
    // put neighbouring quaternions on the same side.
    Out(pvResult) = NiQuaternion::FastSlerp(fS, static_cast<const NiRotKey*>(pkKey0)->m_quat,
                                            static_cast<const NiRotKey*>(pkKey1)->m_quat);
}

void InterpTangent(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1, void* pvResult)
{
    const NiTangentRotKey* pkK0 = static_cast<const NiTangentRotKey*>(pkKey0);
    const NiTangentRotKey* pkK1 = static_cast<const NiTangentRotKey*>(pkKey1);
    // Both control quaternions come from FillTangent, one from each end of the segment. A key has
    // a single m_Control, used for the segment ending at it as well as the one starting at it.
    Out(pvResult) = NiQuaternion::Squad(fS, pkK0->m_quat, pkK0->m_Control, pkK1->m_Control, pkK1->m_quat);
}

void InterpTCB(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1, void* pvResult)
{
    const NiTCBRotKey* pkK0 = static_cast<const NiTCBRotKey*>(pkKey0);
    const NiTCBRotKey* pkK1 = static_cast<const NiTCBRotKey*>(pkKey1);
    // Leaving key 0 uses its m_A and arriving at key 1 uses its m_B. Swapping them would go
    // unnoticed on evenly spaced keys with zero parameters, where both are equal, and bend the
    // curve wrongly elsewhere.
    Out(pvResult) = NiQuaternion::Squad(fS, pkK0->m_quat, pkK0->m_A, pkK1->m_B, pkK1->m_quat);
}

// The Euler entry is handed the time itself (its array holds one key, so nothing is searched).
void InterpEuler(float fTime, const NiAnimationKey* pkKey0, const NiAnimationKey*, void* pvResult)
{
    // The cast is needed because Evaluate stores the search position of each axis in the key, so
    // evaluating changes the key even though its angles stay the same.
    Out(pvResult) = const_cast<NiEulerRotKey*>(static_cast<const NiEulerRotKey*>(pkKey0))->Evaluate(fTime);
}

// --- Derived fields ---

// Consecutive quaternions take the short way (signs settle from the first key on); w is clamped.
void HemispherePass(NiAnimationKey* pkKeys, unsigned int uiCount)
{
    if (!pkKeys)
        return;
    // Writing the bound as k + 1 < uiCount keeps a count of 0 from wrapping around, as uiCount - 1
    // would. Keys are reached through GetKeyAt because the pass serves several key classes, and
    // indexing a NiRotKey pointer would step by the wrong size for the larger ones.
    for (unsigned int k = 0; k + 1 < uiCount; ++k)
    {
        const NiQuaternion& kQ = static_cast<NiRotKey*>(pkKeys->GetKeyAt(k))->m_quat;
        NiQuaternion& kNext = static_cast<NiRotKey*>(pkKeys->GetKeyAt(k + 1))->m_quat;
        // A quaternion and its negative are the same rotation, so the flip changes only the path
        // between keys. The next round compares against the flipped value: with q1 close to -q0
        // and q2 close to q0, q1 is negated and q2 then stays as it is.
        if (kQ.Dot(kNext) < 0.0f)
            kNext = -kNext;
    }
    for (unsigned int k = 0; k < uiCount; ++k)
    {
        NiQuaternion& kQ = static_cast<NiRotKey*>(pkKeys->GetKeyAt(k))->m_quat;
        if (kQ.m_fW > 1.0f)
            kQ.m_fW = 1.0f;
        else if (kQ.m_fW < -1.0f)
            kQ.m_fW = -1.0f;
    }
}

void FillTangent(NiAnimationKey* pkKeys, unsigned int uiCount)
{
    // A single key has no segment, so its control quaternion is left untouched and no sign or
    // clamp pass is made.
    if (uiCount < 2)
        return;
    // The signs must be settled first, since the control quaternions are computed from the
    // neighbours and would belong to the long way round if a sign changed afterwards.
    HemispherePass(pkKeys, uiCount);
    NiTangentRotKey* pkTyped = static_cast<NiTangentRotKey*>(pkKeys);
    const unsigned int uiLast = uiCount - 1;
    for (unsigned int k = 0; k <= uiLast; ++k)
    {
        // An end key stands in for its own missing neighbour. With three keys, key 0 uses keys 0,
        // 0, 1, key 1 uses 0, 1, 2 and key 2 uses 1, 2, 2.
        const NiQuaternion& kPrev = pkTyped[k == 0 ? 0 : k - 1].m_quat;
        const NiQuaternion& kNext = pkTyped[k == uiLast ? uiLast : k + 1].m_quat;
        pkTyped[k].m_Control = NiQuaternion::Intermediate(kPrev, pkTyped[k].m_quat, kNext);
    }
}

// Derives for each key the two control quaternions that InterpTCB reads, from the rotations to its
// neighbours, the key times and the key's tension, continuity and bias. A change to any of these
// in one key also affects the neighbours, so the whole array is worked through again. As in
// FillTangent, fewer than two keys are left alone.
void FillTCB(NiAnimationKey* pkKeys, unsigned int uiCount)
{
    if (uiCount < 2)
        return;
    HemispherePass(pkKeys, uiCount);
    NiTCBRotKey* pkTyped = static_cast<NiTCBRotKey*>(pkKeys);
    const unsigned int uiLast = uiCount - 1;
    for (unsigned int k = 0; k <= uiLast; ++k)
    {
        NiTCBRotKey& kKey = pkTyped[k];
        const NiTCBRotKey& kPrev = pkTyped[k == 0 ? 0 : k - 1];
        const NiTCBRotKey& kNext = pkTyped[k == uiLast ? uiLast : k + 1];
        // These are the rotations from the previous key to this one and from this one to the next,
        // in logarithmic form so that they can be scaled and added. At an end key the neighbour is
        // the key itself, which makes the rotation on that side the identity and its logarithm
        // zero.
        const NiQuaternion kLogIn = (kPrev.m_quat.Conjugate() * kKey.m_quat).Log();
        const NiQuaternion kLogOut = (kKey.m_quat.Conjugate() * kNext.m_quat).Log();
        // Neighbours sharing one time weigh both intervals evenly.
        const float fSpan = kNext.m_fTime - kPrev.m_fTime;
        // The two shares of the span add up to 1 and correct for uneven spacing. For keys at times
        // 0, 1 and 4 the middle key gets fIn = 1/4 and fOut = 3/4.
        const float fIn = fSpan != 0.0f ? (kKey.m_fTime - kPrev.m_fTime) / fSpan : 0.5f;
        const float fOut = fSpan != 0.0f ? (kNext.m_fTime - kKey.m_fTime) / fSpan : 0.5f;
        const float fTen = 1.0f - kKey.m_fTension;
        const float fBiasUp = 1.0f + kKey.m_fBias;
        const float fBiasDown = 1.0f - kKey.m_fBias;
        const float fConUp = 1.0f + kKey.m_fContinuity;
        const float fConDown = 1.0f - kKey.m_fContinuity;
        // With tension, continuity and bias at 0 and even spacing, fIn and fOut are 0.5, and both
        // kLeave and kArrive come to (kLogIn - kLogOut) / 4, so the curve passes the key smoothly.
        // With tension 1 the factor fTen is 0, leaving -kLogOut / 2 and kLogIn / 2.
        const NiQuaternion kLeave = (kLogIn * (fIn * fBiasUp * fConUp * fTen) +
                                     kLogOut * (fIn * fBiasDown * fConDown * fTen) - kLogOut) *
                                    0.5f;
        const NiQuaternion kArrive = (kLogIn - kLogIn * (fOut * fBiasUp * fConDown * fTen) -
                                      kLogOut * (fOut * fBiasDown * fConUp * fTen)) *
                                     0.5f;
        // The offsets are relative to the key, so they are turned back into rotations and
        // multiplied on the right of its quaternion, matching the conjugate on the left in the
        // logarithms above.
        kKey.m_A = kKey.m_quat * kLeave.Exp();
        kKey.m_B = kKey.m_quat * kArrive.Exp();
    }
}

// An Euler key has no derived fields of its own; the pass goes to the float keys of each axis. The
// function is looked up per axis because the three axes may have different key types.
void FillEuler(NiAnimationKey* pkKeys, unsigned int uiCount)
{
    for (unsigned int k = 0; pkKeys && k < uiCount; ++k)
    {
        NiEulerRotKey* pkEuler = static_cast<NiEulerRotKey*>(pkKeys->GetKeyAt(k));
        for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
        {
            if (pkEuler->m_auiNumKeys[uiAxis] == 0)
                continue;
            NiAnimationKey::FillDerivedFunction pfnFill = NiAnimationKey::GetFillDerived(
                NiAnimationKey::FLOATKEY, static_cast<NiAnimationKey::KeyType>(pkEuler->m_aeType[uiAxis]));
            if (pfnFill)
                pfnFill(pkEuler->m_apkKeys[uiAxis], pkEuler->m_auiNumKeys[uiAxis]);
        }
    }
}

// --- Copy and compare ---

void CopyLinear(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc)
{
    // Only the content is copied, not m_uiSize, so the destination must already be a key of the
    // same class as the source.
    pkDest->m_fTime = pkSrc->m_fTime;
    static_cast<NiRotKey*>(pkDest)->m_quat = static_cast<const NiRotKey*>(pkSrc)->m_quat;
}

void CopyTangent(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc)
{
    CopyLinear(pkDest, pkSrc);
    // Derived fields are copied along with the stored ones, so a copy of filled keys can be
    // evaluated without another fill.
    static_cast<NiTangentRotKey*>(pkDest)->m_Control = static_cast<const NiTangentRotKey*>(pkSrc)->m_Control;
}

void CopyTCB(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc)
{
    CopyLinear(pkDest, pkSrc);
    NiTCBRotKey* pkD = static_cast<NiTCBRotKey*>(pkDest);
    const NiTCBRotKey* pkS = static_cast<const NiTCBRotKey*>(pkSrc);
    pkD->m_fTension = pkS->m_fTension;
    pkD->m_fContinuity = pkS->m_fContinuity;
    pkD->m_fBias = pkS->m_fBias;
    pkD->m_A = pkS->m_A;
    pkD->m_B = pkS->m_B;
}

// An Euler copy owns copies of the source's axis keys.
void CopyEuler(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc)
{
    NiEulerRotKey* pkD = static_cast<NiEulerRotKey*>(pkDest);
    const NiEulerRotKey* pkS = static_cast<const NiEulerRotKey*>(pkSrc);
    // Copying onto itself has to stop here, since ReleaseAxes would free the very keys that are to
    // be copied.
    if (pkD == pkS)
        return;
    pkD->ReleaseAxes();
    pkD->m_fTime = pkS->m_fTime;
    pkD->m_uiAxisOrder = pkS->m_uiAxisOrder;
    for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
    {
        const NiAnimationKey::KeyType eType = static_cast<NiAnimationKey::KeyType>(pkS->m_aeType[uiAxis]);
        const unsigned int uiCount = pkS->m_auiNumKeys[uiAxis];
        NiAnimationKey::CreateFunction pfnCreate = NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, eType);
        NiAnimationKey::CopyFunction pfnCopy = NiAnimationKey::GetCopy(NiAnimationKey::FLOATKEY, eType);
        // An empty axis, or one whose type lacks a create or copy function, yields no array;
        // SetAxis then records it with count 0 and KEY_NONE. Otherwise the new array passes into
        // the ownership of the destination key.
        NiAnimationKey* pkCopy = uiCount && pfnCreate && pfnCopy ? pfnCreate(uiCount) : nullptr;
        for (unsigned int i = 0; pkCopy && i < uiCount; ++i)
            pfnCopy(pkCopy->GetKeyAt(i), pkS->m_apkKeys[uiAxis]->GetKeyAt(i));
        pkD->SetAxis(uiAxis, static_cast<NiFloatKey*>(pkCopy), pkCopy ? uiCount : 0,
                     pkCopy ? eType : NiAnimationKey::KEY_NONE);
    }
}

bool EqualLinear(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1)
{
    return kKey0.m_fTime == kKey1.m_fTime &&
           static_cast<const NiRotKey&>(kKey0).m_quat == static_cast<const NiRotKey&>(kKey1).m_quat;
}

bool EqualTangent(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1)
{
    // The derived control is compared too, so two keys with equal time and rotation differ if only
    // one of them has been filled.
    return EqualLinear(kKey0, kKey1) && static_cast<const NiTangentRotKey&>(kKey0).m_Control ==
                                            static_cast<const NiTangentRotKey&>(kKey1).m_Control;
}

bool EqualTCB(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1)
{
    const NiTCBRotKey& k0 = static_cast<const NiTCBRotKey&>(kKey0);
    const NiTCBRotKey& k1 = static_cast<const NiTCBRotKey&>(kKey1);
    return EqualLinear(kKey0, kKey1) && k0.m_fTension == k1.m_fTension &&
           k0.m_fContinuity == k1.m_fContinuity && k0.m_fBias == k1.m_fBias && k0.m_A == k1.m_A &&
           k0.m_B == k1.m_B;
}

bool EqualEuler(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1)
{
    const NiEulerRotKey& k0 = static_cast<const NiEulerRotKey&>(kKey0);
    const NiEulerRotKey& k1 = static_cast<const NiEulerRotKey&>(kKey1);
    if (k0.m_uiAxisOrder != k1.m_uiAxisOrder)
        return false;
    for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
    {
        // Counts and types are matched before any key is touched: the comparison below indexes
        // both arrays with one count and casts both sides to the class of one type.
        if (k0.m_auiNumKeys[uiAxis] != k1.m_auiNumKeys[uiAxis] || k0.m_aeType[uiAxis] != k1.m_aeType[uiAxis])
            return false;
        NiAnimationKey::EqualFunction pfnEqual = NiAnimationKey::GetEqual(
            NiAnimationKey::FLOATKEY, static_cast<NiAnimationKey::KeyType>(k0.m_aeType[uiAxis]));
        for (unsigned int i = 0; i < k0.m_auiNumKeys[uiAxis]; ++i)
        {
            if (!pfnEqual ||
                !pfnEqual(*k0.m_apkKeys[uiAxis]->GetKeyAt(i), *k1.m_apkKeys[uiAxis]->GetKeyAt(i)))
                return false;
        }
    }
    return true;
}

// --- Files ---

// The Euler entry frees what every key owns along with the array, so no owner can leak the axes.
void DeleteEuler(NiAnimationKey* pkKeys)
{
    NiEulerRotKey* pkTyped = static_cast<NiEulerRotKey*>(pkKeys);
    if (!pkTyped)
        return;
    // An Euler array only ever holds one key.
    pkTyped->ReleaseAxes();
    delete[] pkTyped;
}

void ReadQuat(NiBoundedReader& kIn, NiQuaternion& kQuat)
{
    // The zeros give the floats a defined value if the read fails. The order is w, x, y, z and
    // must stay the same as in WriteQuat.
    float af[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    kIn.ReadFloats(af, 4);
    kQuat = NiQuaternion(af[0], af[1], af[2], af[3]);
}

void WriteQuat(NiBinaryWriter& kOut, const NiQuaternion& kQuat)
{
    kOut.WriteFloat(kQuat.m_fW);
    kOut.WriteFloat(kQuat.m_fX);
    kOut.WriteFloat(kQuat.m_fY);
    kOut.WriteFloat(kQuat.m_fZ);
}

template <class K>
NiAnimationKey* LoadQuatKeys(NiStream& kStream, unsigned int uiCount)
{
    // A key takes 20 bytes in the stream: the time and four quaternion components, five floats of
    // 4 bytes. Linear and tangent keys share this layout, because m_Control is not stored but
    // derived by FillTangent.
    return NiLoadKeyArray<K>(kStream, uiCount, 20,
                             [](NiBoundedReader& kIn, K& kKey)
                             {
                                 kIn.ReadFloat(kKey.m_fTime);
                                 ReadQuat(kIn, kKey.m_quat);
                             });
}

template <class K>
void SaveQuatKeys(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiSaveKeyArray<K>(kStream, pkKeys, uiCount,
                      [](NiBinaryWriter& kOut, const K& kKey)
                      {
                          kOut.WriteFloat(kKey.m_fTime);
                          WriteQuat(kOut, kKey.m_quat);
                      });
}

NiAnimationKey* LoadTCB(NiStream& kStream, unsigned int uiCount)
{
    // Eight floats of 4 bytes make the 32 bytes: time, quaternion, tension, continuity and bias.
    // m_A and m_B are not in the stream and come from FillTCB.
    return NiLoadKeyArray<NiTCBRotKey>(kStream, uiCount, 32,
                                       [](NiBoundedReader& kIn, NiTCBRotKey& kKey)
                                       {
                                           kIn.ReadFloat(kKey.m_fTime);
                                           ReadQuat(kIn, kKey.m_quat);
                                           kIn.ReadFloat(kKey.m_fTension);
                                           kIn.ReadFloat(kKey.m_fContinuity);
                                           kIn.ReadFloat(kKey.m_fBias);
                                       });
}

void SaveTCB(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiSaveKeyArray<NiTCBRotKey>(kStream, pkKeys, uiCount,
                                [](NiBinaryWriter& kOut, const NiTCBRotKey& kKey)
                                {
                                    kOut.WriteFloat(kKey.m_fTime);
                                    WriteQuat(kOut, kKey.m_quat);
                                    kOut.WriteFloat(kKey.m_fTension);
                                    kOut.WriteFloat(kKey.m_fContinuity);
                                    kOut.WriteFloat(kKey.m_fBias);
                                });
}

// One Euler key: axis order, then per axis the count and, for a count, the float key type and
// the keys. An axis order or float key type the engine does not know fails the input.
bool LoadEulerKey(NiStream& kStream, NiEulerRotKey& kKey)
{
    NiBoundedReader& kIn = kStream.GetInput();
    if (!kIn.ReadUInt32(kKey.m_uiAxisOrder))
        return false;
    if (kKey.m_uiAxisOrder >= NiEulerRotKey::NUM_AXIS_ORDERS)
    {
        // The read itself succeeded, so the stream must be told explicitly that its content is
        // unusable.
        kIn.MarkFailed();
        return false;
    }
    for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
    {
        unsigned int uiCount = 0;
        if (!kIn.ReadUInt32(uiCount))
            return false;
        if (uiCount == 0)
            continue;
        unsigned int uiType = 0;
        if (!kIn.ReadUInt32(uiType))
            return false;
        // The raw number is checked before it is cast to KeyType, so that a value from the stream
        // cannot select an arbitrary table entry.
        NiAnimationKey::LoadFunction pfnLoad =
            NiAnimationKey::IsKnownType(uiType)
                ? NiAnimationKey::GetLoad(NiAnimationKey::FLOATKEY,
                                          static_cast<NiAnimationKey::KeyType>(uiType))
                : nullptr;
        if (!pfnLoad)
        {
            kIn.MarkFailed();
            return false;
        }
        NiAnimationKey* pkAxis = pfnLoad(kStream, uiCount);
        if (kIn.Failed())
            return false;
        // The key owns the array from here on. A loader that returns no array without failing the
        // input leaves the axis empty.
        kKey.SetAxis(uiAxis, static_cast<NiFloatKey*>(pkAxis), pkAxis ? uiCount : 0,
                     pkAxis ? static_cast<NiAnimationKey::KeyType>(uiType) : NiAnimationKey::KEY_NONE);
    }
    return true;
}

NiAnimationKey* LoadEuler(NiStream& kStream, unsigned int uiCount)
{
    // An Euler array holds exactly one key.
    if (uiCount == 0)
        return nullptr;
    if (uiCount != 1)
    {
        kStream.GetInput().MarkFailed();
        return nullptr;
    }
    NiEulerRotKey* pkKeys = new NiEulerRotKey[1];
    if (!LoadEulerKey(kStream, *pkKeys))
    {
        // Axes read before the failure already belong to the key, so it is deleted through
        // DeleteEuler, which frees them too.
        DeleteEuler(pkKeys);
        return nullptr;
    }
    return pkKeys;
}

// Writes the layout LoadEulerKey reads: axis order, then for each axis its count, followed by type
// and keys only if the count is not 0. The two functions have to change together.
void SaveEuler(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiBinaryWriter& kOut = kStream.GetOutput();
    for (unsigned int i = 0; pkKeys && i < uiCount; ++i)
    {
        const NiEulerRotKey& kKey = static_cast<const NiEulerRotKey*>(pkKeys)[i];
        kOut.WriteUInt32(kKey.m_uiAxisOrder);
        for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
        {
            const unsigned int uiAxisCount = kKey.m_auiNumKeys[uiAxis];
            kOut.WriteUInt32(uiAxisCount);
            if (uiAxisCount == 0)
                continue;
            kOut.WriteUInt32(kKey.m_aeType[uiAxis]);
            NiAnimationKey::SaveFunction pfnSave = NiAnimationKey::GetSave(
                NiAnimationKey::FLOATKEY, static_cast<NiAnimationKey::KeyType>(kKey.m_aeType[uiAxis]));
            if (pfnSave)
                pfnSave(kStream, kKey.m_apkKeys[uiAxis], uiAxisCount);
        }
    }
}

// --- Insertion ---

// The new key takes the old curve's value at its time.
void SetOldValue(float fTime, NiAnimationKey::KeyType eType, const NiAnimationKey* pkOld,
                 unsigned int uiOldCount, NiAnimationKey& kNew)
{
    NiRotKey::EvaluateClamped(static_cast<NiRotKey&>(kNew).m_quat, fTime, pkOld, eType, uiOldCount);
}

bool InsertLinear(float fTime, NiAnimationKey*& pkKeys, unsigned int& uiCount)
{
    // The sign pass runs over the whole new array, because a flip at the inserted key can carry on
    // to the keys after it.
    return NiInsertKey(fTime, NiAnimationKey::ROTKEY, NiAnimationKey::KEY_LINEAR, pkKeys, uiCount,
                       SetOldValue,
                       [](NiAnimationKey* pkNew, unsigned int uiNewCount, unsigned int)
                       { HemispherePass(pkNew, uiNewCount); });
}

bool InsertTangent(float fTime, NiAnimationKey*& pkKeys, unsigned int& uiCount)
{
    return NiInsertKey(
        fTime, NiAnimationKey::ROTKEY, NiAnimationKey::KEY_TANGENT, pkKeys, uiCount, SetOldValue,
        [](NiAnimationKey* pkNew, unsigned int uiNewCount, unsigned int) { FillTangent(pkNew, uiNewCount); });
}

bool InsertTCB(float fTime, NiAnimationKey*& pkKeys, unsigned int& uiCount)
{
    return NiInsertKey(fTime, NiAnimationKey::ROTKEY, NiAnimationKey::KEY_TCB, pkKeys, uiCount, SetOldValue,
                       [](NiAnimationKey* pkNew, unsigned int uiNewCount, unsigned int uiPos)
                       {
                           // The parameters of the new key must be cleared before the fill, which
                           // reads them to derive m_A and m_B.
                           NiClearTCBParameters<NiTCBRotKey>(pkNew, uiPos);
                           FillTCB(pkNew, uiNewCount);
                       });
}

// Inserts a key at fTime into each axis that already has keys and returns true if at least one
// axis accepted it. Empty axes stay empty, and the Euler array itself keeps its single key.
bool InsertEuler(float fTime, NiAnimationKey*& pkKeys, unsigned int& uiCount)
{
    if (uiCount == 0 || !pkKeys)
    {
        pkKeys = new NiEulerRotKey[1];
        uiCount = 1;
    }
    NiEulerRotKey* pkEuler = static_cast<NiEulerRotKey*>(pkKeys);
    bool bInserted = false;
    for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
    {
        if (pkEuler->m_auiNumKeys[uiAxis] == 0)
            continue;
        NiAnimationKey::InsertFunction pfnInsert = NiAnimationKey::GetInsert(
            NiAnimationKey::FLOATKEY, static_cast<NiAnimationKey::KeyType>(pkEuler->m_aeType[uiAxis]));
        // The insert function may replace the array, and it takes a reference to a base class
        // pointer, which the NiFloatKey member cannot bind to. So a local pointer is passed and
        // written back afterwards, while the count is updated in place.
        NiAnimationKey* pkAxis = pkEuler->m_apkKeys[uiAxis];
        if (pfnInsert && pfnInsert(fTime, pkAxis, pkEuler->m_auiNumKeys[uiAxis]))
            bInserted = true;
        pkEuler->m_apkKeys[uiAxis] = static_cast<NiFloatKey*>(pkAxis);
    }
    return bInserted;
}

} // namespace

void NiRotKey::Evaluate(NiQuaternion& kResult, float fTime, const NiAnimationKey* pkKeys, KeyType eType,
                        unsigned int uiCount, unsigned int& uiLastIdx)
{
    if (!pkKeys || uiCount == 0)
    {
        kResult = kIdentityQuaternion;
        return;
    }
    // Euler keys skip the search: uiLastIdx stays unchanged, as each axis keeps its own search
    // position in the key.
    if (eType == KEY_EULER)
    {
        InterpEuler(fTime, pkKeys, nullptr, &kResult);
        return;
    }
    NiSearchAndInterpolate<NiRotKey, NiQuaternion>(fTime, pkKeys, ROTKEY, eType, uiCount, uiLastIdx, kResult,
                                                   RotValue);
}

void NiRotKey::EvaluateClamped(NiQuaternion& kResult, float fTime, const NiAnimationKey* pkKeys,
                               KeyType eType, unsigned int uiCount)
{
    // A fresh index for each call suits single lookups such as SetOldValue; repeated playback
    // gains from keeping the index and calling Evaluate.
    unsigned int uiLastIdx = 0;
    Evaluate(kResult, fTime, pkKeys, eType, uiCount, uiLastIdx);
}

// Takes ownership of pkKeys and deletes the array the axis held before. Passing the same array
// again only updates its count and type, and passing null empties the axis. For an axis index of 3
// or more nothing happens and the array remains the caller's.
void NiEulerRotKey::SetAxis(unsigned int uiAxis, NiFloatKey* pkKeys, unsigned int uiCount, KeyType eType)
{
    if (uiAxis >= 3)
        return;
    if (m_apkKeys[uiAxis] && m_apkKeys[uiAxis] != pkKeys)
    {
        // The old array must be deleted with the function of its old type, so this comes before
        // m_aeType is overwritten.
        DeleteFunction pfnDelete = GetDelete(FLOATKEY, static_cast<KeyType>(m_aeType[uiAxis]));
        if (pfnDelete)
            pfnDelete(m_apkKeys[uiAxis]);
    }
    m_apkKeys[uiAxis] = pkKeys;
    m_auiNumKeys[uiAxis] = pkKeys ? uiCount : 0;
    m_aeType[uiAxis] = pkKeys ? eType : KEY_NONE;
    // The remembered position belongs to the old array and could lie beyond the end of a shorter
    // new one.
    m_auiLastIdx[uiAxis] = 0;
}

void NiEulerRotKey::ReleaseAxes()
{
    for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
    {
        if (m_apkKeys[uiAxis])
        {
            DeleteFunction pfnDelete = GetDelete(FLOATKEY, static_cast<KeyType>(m_aeType[uiAxis]));
            if (pfnDelete)
                pfnDelete(m_apkKeys[uiAxis]);
        }
        // Clearing pointer, count and type together lets the axis be set again or released twice
        // without touching freed keys. Time and axis order are kept.
        m_apkKeys[uiAxis] = nullptr;
        m_auiNumKeys[uiAxis] = 0;
        m_aeType[uiAxis] = KEY_NONE;
    }
}

NiQuaternion NiEulerRotKey::Evaluate(float fTime)
{
    static const NiPoint3 s_akAxes[3] = {NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f),
                                         NiPoint3(0.0f, 0.0f, 1.0f)};
    NiQuaternion akAxisRotations[3];
    for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
    {
        float fAngle = 0.0f;
        // An axis without keys keeps the angle 0 and so contributes no rotation.
        if (m_auiNumKeys[uiAxis] && m_apkKeys[uiAxis])
            fAngle = NiFloatKey::Evaluate(fTime, m_apkKeys[uiAxis], static_cast<KeyType>(m_aeType[uiAxis]),
                                          m_auiNumKeys[uiAxis], m_auiLastIdx[uiAxis]);
        akAxisRotations[uiAxis].FromAngleAxis(fAngle, s_akAxes[uiAxis]);
    }
    // An axis order outside the table falls back to the first entry, X then Y then Z.
    const unsigned char* pucOrder = kAxisOrders[m_uiAxisOrder < NUM_AXIS_ORDERS ? m_uiAxisOrder : 0];
    NiQuaternion kResult = kIdentityQuaternion;
    // Each rotation is multiplied on the left, so the first axis of the order acts first: {0, 1,
    // 2} gives Z * Y * X. In an order such as {0, 1, 0} the X angle is used twice and the Z angle
    // not at all.
    for (unsigned int i = 0; i < 3; ++i)
        kResult = akAxisRotations[pucOrder[i]] * kResult;
    return kResult;
}

int RegisterRotKeysNone()
{
    NiAnimationKey::Entry kEntry = NiNoKeysEntry(CopyLinear, EqualLinear, InterpNone);
    kEntry.pfnFillDerived = HemispherePass;
    return NiRegisterKeyEntry<NiAnimationKey::ROTKEY, NiAnimationKey::KEY_NONE>(kEntry);
}

int RegisterRotKeysLinear()
{
    // Entries not assigned stay null. The functions set here must all work on the same key class,
    // since they cast the base pointer without a check.
    NiAnimationKey::Entry kEntry = {};
    kEntry.pfnFillDerived = HemispherePass;
    kEntry.pfnInsert = InsertLinear;
    kEntry.pfnDelete = NiDeleteKeyArray<NiRotKey>;
    kEntry.pfnCreate = NiCreateKeyArray<NiRotKey>;
    kEntry.pfnCopy = CopyLinear;
    kEntry.pfnSave = SaveQuatKeys<NiRotKey>;
    kEntry.pfnEqual = EqualLinear;
    kEntry.pfnInterp = InterpLinear;
    kEntry.pfnLoad = LoadQuatKeys<NiRotKey>;
    return NiRegisterKeyEntry<NiAnimationKey::ROTKEY, NiAnimationKey::KEY_LINEAR>(kEntry);
}

int RegisterRotKeysTangent()
{
    NiAnimationKey::Entry kEntry = {};
    kEntry.pfnFillDerived = FillTangent;
    kEntry.pfnInsert = InsertTangent;
    kEntry.pfnDelete = NiDeleteKeyArray<NiTangentRotKey>;
    kEntry.pfnCreate = NiCreateKeyArray<NiTangentRotKey>;
    kEntry.pfnCopy = CopyTangent;
    kEntry.pfnSave = SaveQuatKeys<NiTangentRotKey>;
    kEntry.pfnEqual = EqualTangent;
    kEntry.pfnInterp = InterpTangent;
    kEntry.pfnLoad = LoadQuatKeys<NiTangentRotKey>;
    return NiRegisterKeyEntry<NiAnimationKey::ROTKEY, NiAnimationKey::KEY_TANGENT>(kEntry);
}

int RegisterRotKeysTCB()
{
    NiAnimationKey::Entry kEntry = {};
    kEntry.pfnFillDerived = FillTCB;
    kEntry.pfnInsert = InsertTCB;
    kEntry.pfnDelete = NiDeleteKeyArray<NiTCBRotKey>;
    kEntry.pfnCreate = NiCreateKeyArray<NiTCBRotKey>;
    kEntry.pfnCopy = CopyTCB;
    kEntry.pfnSave = SaveTCB;
    kEntry.pfnEqual = EqualTCB;
    kEntry.pfnInterp = InterpTCB;
    kEntry.pfnLoad = LoadTCB;
    return NiRegisterKeyEntry<NiAnimationKey::ROTKEY, NiAnimationKey::KEY_TCB>(kEntry);
}

int RegisterRotKeysEuler()
{
    NiAnimationKey::Entry kEntry = {};
    kEntry.pfnFillDerived = FillEuler;
    kEntry.pfnInsert = InsertEuler;
    // The Euler type needs its own delete function next to the general create function, because
    // each key also owns up to three float key arrays.
    kEntry.pfnDelete = DeleteEuler;
    kEntry.pfnCreate = NiCreateKeyArray<NiEulerRotKey>;
    kEntry.pfnCopy = CopyEuler;
    kEntry.pfnSave = SaveEuler;
    kEntry.pfnEqual = EqualEuler;
    kEntry.pfnInterp = InterpEuler;
    kEntry.pfnLoad = LoadEuler;
    return NiRegisterKeyEntry<NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER>(kEntry);
}
