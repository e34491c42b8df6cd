/*
 * Searches entries in insertion order by exact, case-sensitive key text; a null object, a taken
 * key or a full cache leaves the contents unchanged.
 */
#include "libs/engine/core/image/NiImageCache.h"

NiObject* NiImageCache::Find(const char* pcKey) const
{
    for (const Entry& kEntry : m_kEntries)
    {
        if (kEntry.m_kKey == pcKey)
            return kEntry.m_spObject;
    }
    return nullptr;
}

bool NiImageCache::Insert(const char* pcKey, NiObject* pkObject)
{
    if (!pkObject || Find(pcKey) || m_kEntries.size() >= MAX_ENTRIES)
        return false;
    m_kEntries.push_back(Entry{pcKey, pkObject});
    return true;
}
