// The typed array operations behind the create, delete, load and save entries of the key tables:
// a key array of one record kind is a plain new[] array of that kind.
#pragma once

#include "engine/anim/keys/NiAnimationKey.h"
#include "engine/core/stream/NiStream.h"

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

// Reads uiCount keys of uiBytesPerKey file bytes each with fnRead (reader, key); the count is
// checked against the bytes left before anything is allocated. None for count 0 or short input.
template <class K, class ReadFn>
NiAnimationKey* NiLoadKeyArray(NiStream& kStream, unsigned int uiCount, unsigned int uiBytesPerKey, ReadFn fnRead)
{
    if (uiCount == 0 || !kStream.CheckRemaining(uiCount, uiBytesPerKey))
        return nullptr;
    K* pkKeys = new K[uiCount];
    NiBoundedReader& kIn = kStream.GetInput();
    for (unsigned int i = 0; i < uiCount; ++i)
        fnRead(kIn, pkKeys[i]);
    if (kIn.Failed()) {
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
                            NiAnimationKey::KeyType eType, unsigned int uiCount, unsigned int& uiLastIdx, R& kResult,
                            const R& (*pfnValue)(const K&))
{
    const NiAnimationKey* pkKey0 = nullptr;
    const NiAnimationKey* pkKey1 = nullptr;
    float fS = 0.0f;
    unsigned int uiEnd = 0;
    if (!NiAnimationKey::FindSegment(fTime, pkKeys, uiCount, uiLastIdx, pkKey0, pkKey1, fS, uiEnd)) {
        kResult = pfnValue(*static_cast<const K*>(pkKeys->GetKeyAt(uiEnd)));
        return;
    }
    NiAnimationKey::InterpFunction pfnInterp = NiAnimationKey::GetInterp(eContent, eType);
    if (pfnInterp)
        pfnInterp(fS, pkKey0, pkKey1, &kResult);
    else
        kResult = pfnValue(*static_cast<const K*>(pkKey0));
}
