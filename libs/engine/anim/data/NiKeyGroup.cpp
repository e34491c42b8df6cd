/*
 * Manages one key array through function tables picked by key category and key type. The group
 * stores the type but not the category, so callers must pass the same category on every call.
 * Pointer, count and type describe one array and change together. Reading finishes the new array
 * before Replace frees the old one.
 */
#include "libs/engine/anim/data/NiKeyGroup.h"

#include "libs/engine/core/stream/NiStream.h"

void NiKeyGroup::Release(NiAnimationKey::KeyContent eContent)
{
    if (m_pkKeys)
    {
        // The delete entry depends on m_eType, so it must be looked up before the type is reset
        // below.
        NiAnimationKey::DeleteFunction pfnDelete = NiAnimationKey::GetDelete(eContent, m_eType);
        if (pfnDelete)
            pfnDelete(m_pkKeys);
    }
    m_pkKeys = nullptr;
    m_uiNumKeys = 0;
    m_eType = NiAnimationKey::KEY_NONE;
}

void NiKeyGroup::Replace(NiAnimationKey::KeyContent eContent, NiAnimationKey* pkKeys, unsigned int uiCount,
                         NiAnimationKey::KeyType eType)
{
    // Handing back the array already held only updates its count and type; releasing first would
    // free the very array being passed in.
    if (pkKeys == m_pkKeys)
    {
        m_uiNumKeys = pkKeys ? uiCount : 0;
        m_eType = pkKeys ? eType : NiAnimationKey::KEY_NONE;
        return;
    }
    Release(eContent);
    if (pkKeys && uiCount)
    {
        m_pkKeys = pkKeys;
        m_uiNumKeys = uiCount;
        m_eType = eType;
    }
    else if (pkKeys)
    {
        // Ownership passed to the group even though the count is 0, so the array is freed here, by
        // the type it came with.
        NiAnimationKey::DeleteFunction pfnDelete = NiAnimationKey::GetDelete(eContent, eType);
        if (pfnDelete)
            pfnDelete(pkKeys);
    }
}

bool NiKeyGroup::ReadTypeAndKeys(NiStream& kStream, NiAnimationKey::KeyContent eContent, unsigned int uiCount)
{
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned int uiType = 0;
    if (!kIn.ReadUInt32(uiType))
        return false;
    // Tested only after the type was read: the record has a type word even without keys, and
    // leaving it unread would shift everything after it.
    if (uiCount == 0)
    {
        Release(eContent);
        return true;
    }
    const NiAnimationKey::KeyType eType = static_cast<NiAnimationKey::KeyType>(uiType);
    // The raw file value is checked before it is used for the table lookup.
    NiAnimationKey::LoadFunction pfnLoad =
        NiAnimationKey::IsKnownType(uiType) ? NiAnimationKey::GetLoad(eContent, eType) : nullptr;
    if (!pfnLoad)
    {
        kIn.MarkFailed();
        return false;
    }
    NiAnimationKey* pkKeys = pfnLoad(kStream, uiCount);
    if (kIn.Failed())
        return false;
    NiAnimationKey::FillDerivedFunction pfnFill = NiAnimationKey::GetFillDerived(eContent, eType);
    // Uses the new type's function, since m_eType still describes the old array until Replace
    // runs.
    if (pkKeys && pfnFill)
        pfnFill(pkKeys, uiCount);
    Replace(eContent, pkKeys, uiCount, eType);
    return true;
}

bool NiKeyGroup::Read(NiStream& kStream, NiAnimationKey::KeyContent eContent)
{
    unsigned int uiCount = 0;
    if (!kStream.GetInput().ReadUInt32(uiCount))
        return false;
    return uiCount == 0 || ReadTypeAndKeys(kStream, eContent, uiCount);
}

void NiKeyGroup::WriteTypeAndKeys(NiStream& kStream, NiAnimationKey::KeyContent eContent) const
{
    // An empty group still writes a type of 0, the word ReadTypeAndKeys expects.
    kStream.GetOutput().WriteUInt32(m_uiNumKeys ? static_cast<unsigned int>(m_eType) : 0);
    NiAnimationKey::SaveFunction pfnSave = NiAnimationKey::GetSave(eContent, m_eType);
    if (m_uiNumKeys && pfnSave)
        pfnSave(kStream, m_pkKeys, m_uiNumKeys);
}

void NiKeyGroup::Write(NiStream& kStream, NiAnimationKey::KeyContent eContent) const
{
    kStream.GetOutput().WriteUInt32(m_uiNumKeys);
    if (m_uiNumKeys)
        WriteTypeAndKeys(kStream, eContent);
}

bool NiKeyGroup::Equal(const NiKeyGroup& kOther, NiAnimationKey::KeyContent eContent) const
{
    // Types must match before keys are compared, because one comparison function handles both
    // arrays.
    if (m_uiNumKeys != kOther.m_uiNumKeys || m_eType != kOther.m_eType)
        return false;
    if (m_uiNumKeys == 0)
        return true;
    NiAnimationKey::EqualFunction pfnEqual = NiAnimationKey::GetEqual(eContent, m_eType);
    if (!pfnEqual || !m_pkKeys || !kOther.m_pkKeys)
        return false;
    for (unsigned int i = 0; i < m_uiNumKeys; ++i)
    {
        if (!pfnEqual(*m_pkKeys->GetKeyAt(i), *kOther.m_pkKeys->GetKeyAt(i)))
            return false;
    }
    return true;
}

void NiKeyGroup::EnsureKeysAtRange(NiAnimationKey::KeyContent eContent, float fBegin, float fEnd)
{
    // Adding keys can change the array pointer and the count, so key pointers fetched earlier must
    // not be used afterwards.
    NiAnimationKey::AddRangeEndKeys(eContent, m_eType, m_pkKeys, m_uiNumKeys, fBegin, fEnd);
}
