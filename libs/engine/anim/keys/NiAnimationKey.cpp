/*
 * Routes work on key arrays to per-type functions and holds the array algorithms that the types
 * share. SetEntry fills one table, the getters read it through FindEntry, and a null function
 * means that the operation is not available. FindSegment turns a time into two neighbouring keys
 * and a parameter; the editing functions insert or copy keys through the registered functions.
 * Keys must be in rising time order, and entries must be registered before use.
 */
#include "libs/engine/anim/keys/NiAnimationKey.h"

#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiRotKey.h"

#include <cstring>

namespace
{

// The twelve tables, one entry per category x 5 + key type (entries 20-29 stay empty).
NiAnimationKey::Entry g_akEntries[NiAnimationKey::TABLE_SIZE] = {};

// The casts to unsigned make a negative enum value large, so one comparison rejects both ends.
// Valid pairs map to 0 to 19: COLORKEY with KEY_LINEAR gives 3 x 5 + 1 = 16.
const NiAnimationKey::Entry* FindEntry(NiAnimationKey::KeyContent eContent, NiAnimationKey::KeyType eType)
{
    if (static_cast<unsigned int>(eContent) >= NiAnimationKey::NUM_KEY_CONTENTS ||
        static_cast<unsigned int>(eType) >= NiAnimationKey::NUM_KEY_TYPES)
        return nullptr;
    return &g_akEntries[NiAnimationKey::Index(eContent, eType)];
}

} // namespace

void NiAnimationKey::SetEntry(KeyContent eContent, KeyType eType, const Entry& kEntry)
{
    if (static_cast<unsigned int>(eContent) < NUM_KEY_CONTENTS &&
        static_cast<unsigned int>(eType) < NUM_KEY_TYPES)
        g_akEntries[Index(eContent, eType)] = kEntry;
}

// Each getter turns a missing entry into null, so callers test one pointer for both a bad type and
// an absent operation.
#define NI_KEY_TABLE_GETTER(getter, type, field)                                                             \
    NiAnimationKey::type NiAnimationKey::getter(KeyContent eContent, KeyType eType)                          \
    {                                                                                                        \
        const Entry* pkEntry = FindEntry(eContent, eType);                                                   \
        return pkEntry ? pkEntry->field : nullptr;                                                           \
    }

NI_KEY_TABLE_GETTER(GetFillDerived, FillDerivedFunction, pfnFillDerived)
NI_KEY_TABLE_GETTER(GetInsert, InsertFunction, pfnInsert)
NI_KEY_TABLE_GETTER(GetDelete, DeleteFunction, pfnDelete)
NI_KEY_TABLE_GETTER(GetCreate, CreateFunction, pfnCreate)
NI_KEY_TABLE_GETTER(GetCopy, CopyFunction, pfnCopy)
NI_KEY_TABLE_GETTER(GetSave, SaveFunction, pfnSave)
NI_KEY_TABLE_GETTER(GetEqual, EqualFunction, pfnEqual)
NI_KEY_TABLE_GETTER(GetSecondDerivative, CurveFunction, pfnSecondDerivative)
NI_KEY_TABLE_GETTER(GetFirstDerivative, CurveFunction, pfnFirstDerivative)
NI_KEY_TABLE_GETTER(GetInterp, InterpFunction, pfnInterp)
NI_KEY_TABLE_GETTER(GetMaxCurvature, CurvatureFunction, pfnMaxCurvature)
NI_KEY_TABLE_GETTER(GetLoad, LoadFunction, pfnLoad)

#undef NI_KEY_TABLE_GETTER

bool NiAnimationKey::FindSegment(float fTime, const NiAnimationKey* pkKeys, unsigned int uiCount,
                                 unsigned int& uiLastIdx, const NiAnimationKey*& pkKey0,
                                 const NiAnimationKey*& pkKey1, float& fS, unsigned int& uiEnd)
{
    // No segment exists with fewer than two keys; pkKey0, pkKey1 and fS stay unset on each false
    // return.
    if (uiCount <= 1)
    {
        uiEnd = 0;
        return false;
    }
    const unsigned int uiLast = uiCount - 1;
    // Outside the keys the end keys answer (no extrapolation of the end segments).
    if (fTime < pkKeys->m_fTime)
    {
        uiLastIdx = 0;
        uiEnd = 0;
        return false;
    }
    if (fTime > pkKeys->GetKeyAt(uiLast)->m_fTime)
    {
        // The cache holds the start of a segment, so it stops at the last but one key: 3 for five
        // keys.
        uiLastIdx = uiLast - 1;
        uiEnd = uiLast;
        return false;
    }

    // A cache at or past the last key starts from the last segment.
    unsigned int uiL = uiLastIdx < uiLast ? uiLastIdx : uiLast - 1;
    float fTc = pkKeys->GetKeyAt(uiL)->m_fTime;
    // Time moved back before the cached segment, as when an animation loops, so the search
    // restarts at the first key.
    if (fTime < fTc)
    {
        uiL = 0;
        fTc = pkKeys->m_fTime;
    }
    unsigned int i = uiL + 1;
    // uiL and i move together as neighbours. With times 0, 1 and 3 and fTime 2 from cache 0, one
    // step gives keys 1 and 2, fTc 1 and fS (2 - 1) / 2 = 0.5. The end test above means that i
    // stops within the array.
    while (i <= uiLast && fTime > pkKeys->GetKeyAt(i)->m_fTime)
    {
        ++uiL;
        ++i;
        fTc = pkKeys->GetKeyAt(uiL)->m_fTime;
    }
    pkKey0 = pkKeys->GetKeyAt(uiL);
    pkKey1 = pkKeys->GetKeyAt(i);
    // Keys sharing one time give the segment's start.
    const float fSpan = pkKey1->m_fTime - fTc;
    fS = fSpan != 0.0f ? (fTime - fTc) / fSpan : 0.0f;
    uiLastIdx = uiL;
    return true;
}

bool NiAnimationKey::FindInsertPosition(float fTime, const NiAnimationKey* pkKeys, unsigned int uiCount,
                                        unsigned int& uiPosition)
{
    uiPosition = 0;
    // Stops at the first key not earlier than fTime: for times 0, 2 and 5 a time of 3 gives
    // position 2, and 6 gives 3, behind the last key.
    while (uiPosition < uiCount && pkKeys->GetKeyAt(uiPosition)->m_fTime < fTime)
        ++uiPosition;
    return !(uiPosition < uiCount && pkKeys->GetKeyAt(uiPosition)->m_fTime == fTime);
}

bool NiAnimationKey::OpenGap(float fTime, KeyContent eContent, KeyType eType, const NiAnimationKey* pkKeys,
                             unsigned int uiCount, NiAnimationKey*& pkNewKeys, unsigned int& uiPosition)
{
    pkNewKeys = nullptr;
    CreateFunction pfnCreate = GetCreate(eContent, eType);
    if (!pfnCreate || (uiCount && !pkKeys) || !FindInsertPosition(fTime, pkKeys, uiCount, uiPosition))
        return false;
    pkNewKeys = pfnCreate(uiCount + 1);
    if (!pkNewKeys)
        return false;
    const unsigned int uiSize = pkNewKeys->m_uiSize;
    char* pcNew = reinterpret_cast<char*>(pkNewKeys);
    const char* pcOld = reinterpret_cast<const char*>(pkKeys);
    // With three keys and position 1, key 0 keeps its slot, keys 1 and 2 go to slots 2 and 3, and
    // slot 1 keeps what the create function put there apart from its time. The old array is not
    // freed; that is left to the caller.
    if (uiPosition)
        memcpy(pcNew, pcOld, uiPosition * uiSize);
    if (uiCount > uiPosition)
        memcpy(pcNew + (uiPosition + 1) * uiSize, pcOld + uiPosition * uiSize,
               (uiCount - uiPosition) * uiSize);
    pkNewKeys->GetKeyAt(uiPosition)->m_fTime = fTime;
    return true;
}

void NiAnimationKey::AddRangeEndKeys(KeyContent eContent, KeyType eType, NiAnimationKey*& pkKeys,
                                     unsigned int& uiCount, float fBegin, float fEnd)
{
    if (eContent == ROTKEY && eType == KEY_EULER)
    {
        if (!pkKeys || uiCount == 0)
            return;
        // An Euler array is one record with a float key array per axis, so each keyed axis is
        // padded on its own as FLOATKEY.
        NiEulerRotKey* pkEuler = static_cast<NiEulerRotKey*>(pkKeys);
        for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
        {
            if (pkEuler->m_auiNumKeys[uiAxis] == 0)
                continue;
            // The insert may replace the axis array, so the pointer goes through a local of the
            // base type and is stored back.
            NiAnimationKey* pkAxis = pkEuler->m_apkKeys[uiAxis];
            AddRangeEndKeys(FLOATKEY, static_cast<KeyType>(pkEuler->m_aeType[uiAxis]), pkAxis,
                            pkEuler->m_auiNumKeys[uiAxis], fBegin, fEnd);
            pkEuler->m_apkKeys[uiAxis] = static_cast<NiFloatKey*>(pkAxis);
        }
        return;
    }
    InsertFunction pfnInsert = GetInsert(eContent, eType);
    if (!pfnInsert)
        return; // a type that cannot insert keys (none) stays as it is
    // One key at fBegin already gives the same value over the whole range, so no end key is added.
    if (uiCount == 1 && pkKeys && pkKeys->m_fTime == fBegin)
        return;
    pfnInsert(fBegin, pkKeys, uiCount);
    pfnInsert(fEnd, pkKeys, uiCount);
}

void NiAnimationKey::CopyKeySubrange(KeyContent eContent, KeyType eType, const NiAnimationKey* pkKeys,
                                     unsigned int uiCount, float fBegin, float fEnd,
                                     NiAnimationKey*& pkNewKeys, unsigned int& uiNewCount)
{
    pkNewKeys = nullptr;
    uiNewCount = 0;
    if (!pkKeys || uiCount == 0)
        return;
    if (eContent == ROTKEY && eType == KEY_EULER)
    {
        const NiEulerRotKey* pkEuler = static_cast<const NiEulerRotKey*>(pkKeys);
        NiEulerRotKey* pkCopy = static_cast<NiEulerRotKey*>(GetCreate(ROTKEY, KEY_EULER)(1));
        pkCopy->m_uiAxisOrder = pkEuler->m_uiAxisOrder;
        for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis)
        {
            // Each axis is cut separately and may end up with no keys; the copy is still one
            // record with count 1.
            NiAnimationKey* pkAxis = nullptr;
            unsigned int uiAxisCount = 0;
            CopyKeySubrange(FLOATKEY, static_cast<KeyType>(pkEuler->m_aeType[uiAxis]),
                            pkEuler->m_apkKeys[uiAxis], pkEuler->m_auiNumKeys[uiAxis], fBegin, fEnd, pkAxis,
                            uiAxisCount);
            pkCopy->m_apkKeys[uiAxis] = static_cast<NiFloatKey*>(pkAxis);
            pkCopy->m_auiNumKeys[uiAxis] = uiAxisCount;
            pkCopy->m_aeType[uiAxis] = pkEuler->m_aeType[uiAxis];
        }
        pkNewKeys = pkCopy;
        uiNewCount = 1;
        return;
    }

    unsigned int uiFirst = uiCount;
    unsigned int uiInside = 0;
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        // Relies on rising times to stop early. For times 0, 1, 2 and 3 and the range 1 to 2.5,
        // uiFirst is 1 and uiInside 2, and the copies get times 0 and 1.
        const float fTime = pkKeys->GetKeyAt(i)->m_fTime;
        if (fTime > fEnd)
            break;
        if (fTime >= fBegin)
        {
            if (uiInside == 0)
                uiFirst = i;
            ++uiInside;
        }
    }
    CreateFunction pfnCreate = GetCreate(eContent, eType);
    CopyFunction pfnCopy = GetCopy(eContent, eType);
    if (uiInside == 0 || !pfnCreate || !pfnCopy)
        return;
    pkNewKeys = pfnCreate(uiInside);
    if (!pkNewKeys)
        return;
    for (unsigned int i = 0; i < uiInside; ++i)
    {
        NiAnimationKey* pkDest = pkNewKeys->GetKeyAt(i);
        pfnCopy(pkDest, pkKeys->GetKeyAt(uiFirst + i));
        pkDest->m_fTime -= fBegin;
    }
    uiNewCount = uiInside;
}
