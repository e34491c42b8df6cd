// The typed array operations behind the create, delete, load, save and insert entries of the key
// tables, and their registration: a key array of one record kind is a plain new[] array of that
// kind.
#pragma once

#include "libs/engine/anim/keys/NiAnimationKey.h"
#include "libs/engine/core/stream/NiStream.h"

template <class K>
NiAnimationKey* NiCreateKeyArray(unsigned int uiCount)
{
    return uiCount ? new K[uiCount] : nullptr;
}

template <class K>
void NiDeleteKeyArray(NiAnimationKey* pkKeys)
{
    delete[] static_cast<K*>(pkKeys);
}

// The entries of a type that holds no keys.
inline NiAnimationKey* NiCreateNoKeys(unsigned int)
{
    return nullptr;
}
inline void NiDeleteNoKeys(NiAnimationKey*)
{
}
inline void NiSaveNoKeys(NiStream&, const NiAnimationKey*, unsigned int)
{
}
inline NiAnimationKey* NiLoadNoKeys(NiStream&, unsigned int)
{
    return nullptr;
}
inline void NiFillNoDerived(NiAnimationKey*, unsigned int)
{
}

// The table entry of a type that holds no keys: copy, compare and the empty value are the
// category's own, the caller adds any other.
inline NiAnimationKey::Entry NiNoKeysEntry(NiAnimationKey::CopyFunction pfnCopy,
                                           NiAnimationKey::EqualFunction pfnEqual,
                                           NiAnimationKey::InterpFunction pfnInterp)
{
    NiAnimationKey::Entry kEntry = {};
    kEntry.pfnDelete = NiDeleteNoKeys;
    kEntry.pfnCreate = NiCreateNoKeys;
    kEntry.pfnCopy = pfnCopy;
    kEntry.pfnSave = NiSaveNoKeys;
    kEntry.pfnEqual = pfnEqual;
    kEntry.pfnInterp = pfnInterp;
    kEntry.pfnLoad = NiLoadNoKeys;
    return kEntry;
}

// Reads uiCount keys of uiBytesPerKey file bytes each with fnRead (reader, key); the count is
// checked against the bytes left before anything is allocated. None for count 0 or short input.
template <class K, class ReadFn>
NiAnimationKey* NiLoadKeyArray(NiStream& kStream, unsigned int uiCount, unsigned int uiBytesPerKey,
                               ReadFn fnRead)
{
    if (uiCount == 0 || !kStream.CheckRemaining(uiCount, uiBytesPerKey))
        return nullptr;
    K* pkKeys = new K[uiCount];
    NiBoundedReader& kIn = kStream.GetInput();
    for (unsigned int i = 0; i < uiCount; ++i)
        fnRead(kIn, pkKeys[i]);
    if (kIn.Failed())
    {
        delete[] pkKeys;
        return nullptr;
    }
    return pkKeys;
}

template <class K, class WriteFn>
void NiSaveKeyArray(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount, WriteFn fnWrite)
{
    const K* pkTyped = static_cast<const K*>(pkKeys);
    NiBinaryWriter& kOut = kStream.GetOutput();
    for (unsigned int i = 0; pkTyped && i < uiCount; ++i)
        fnWrite(kOut, pkTyped[i]);
}

// The value a cached search answers: an end key's value outside the keys, else the entry's
// interpolation between the two keys found. R is the value kind, K the category's base record.
template <class K, class R>
void NiSearchAndInterpolate(float fTime, const NiAnimationKey* pkKeys, NiAnimationKey::KeyContent eContent,
                            NiAnimationKey::KeyType eType, unsigned int uiCount, unsigned int& uiLastIdx,
                            R& kResult, const R& (*pfnValue)(const K&))
{
    const NiAnimationKey* pkKey0 = nullptr;
    const NiAnimationKey* pkKey1 = nullptr;
    float fS = 0.0f;
    unsigned int uiEnd = 0;
    if (!NiAnimationKey::FindSegment(fTime, pkKeys, uiCount, uiLastIdx, pkKey0, pkKey1, fS, uiEnd))
    {
        kResult = pfnValue(*static_cast<const K*>(pkKeys->GetKeyAt(uiEnd)));
        return;
    }
    NiAnimationKey::InterpFunction pfnInterp = NiAnimationKey::GetInterp(eContent, eType);
    if (pfnInterp)
        pfnInterp(fS, pkKey0, pkKey1, &kResult);
    else
        kResult = pfnValue(*static_cast<const K*>(pkKey0));
}

// The course of every InsertKey entry: opens the gap at fTime, gives the new key the old curve's
// value there through fnValue(fTime, eType, old keys, old count, new key), lets fnFinish(new keys,
// new count, position) set the type's own fields, then puts the new array in place of the old.
// False, nothing changed, when a key already has that time.
template <class ValueFn, class FinishFn>
bool NiInsertKey(float fTime, NiAnimationKey::KeyContent eContent, NiAnimationKey::KeyType eType,
                 NiAnimationKey*& pkKeys, unsigned int& uiCount, ValueFn fnValue, FinishFn fnFinish)
{
    NiAnimationKey* pkNew = nullptr;
    unsigned int uiPos = 0;
    if (!NiAnimationKey::OpenGap(fTime, eContent, eType, pkKeys, uiCount, pkNew, uiPos))
        return false;
    fnValue(fTime, eType, pkKeys, uiCount, *pkNew->GetKeyAt(uiPos));
    fnFinish(pkNew, uiCount + 1, uiPos);
    NiAnimationKey::GetDelete(eContent, eType)(pkKeys);
    pkKeys = pkNew;
    ++uiCount;
    return true;
}

// Finish of an inserted key that has no fields of its own.
inline void NiFinishNothing(NiAnimationKey*, unsigned int, unsigned int)
{
}

// An inserted TCB key (record kind K) starts with tension, continuity and bias 0.
template <class K>
void NiClearTCBParameters(NiAnimationKey* pkKeys, unsigned int uiPos)
{
    K& kKey = static_cast<K*>(pkKeys)[uiPos];
    kKey.m_fTension = 0.0f;
    kKey.m_fContinuity = 0.0f;
    kKey.m_fBias = 0.0f;
}

// Writes a table entry the first time only: 1 then, 0 afterwards.
template <NiAnimationKey::KeyContent eContent, NiAnimationKey::KeyType eType>
int NiRegisterKeyEntry(const NiAnimationKey::Entry& kEntry)
{
    static bool s_bDone = false;
    if (s_bDone)
        return 0;
    s_bDone = true;
    NiAnimationKey::SetEntry(eContent, eType, kEntry);
    return 1;
}
