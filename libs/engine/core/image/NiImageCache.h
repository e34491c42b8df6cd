// NiImageCache: objects kept under a key text (the converter's canonical file names). Entries
// live as long as the cache; at most 65535 of them.
#pragma once

#include "libs/engine/core/object/NiObject.h"

#include <string>
#include <vector>

class NiImageCache : public NiRefObject
{
public:
    enum
    {
        MAX_ENTRIES = 65535
    };

    // None when nothing is stored under the key.
    NiObject* Find(const char* pcKey) const;
    // Stores the object unless the key already holds one or the cache is full; false then.
    bool Insert(const char* pcKey, NiObject* pkObject);
    unsigned int GetCount() const { return static_cast<unsigned int>(m_kEntries.size()); }

private:
    struct Entry
    {
        std::string m_kKey;
        NiPointer<NiObject> m_spObject;
    };
    std::vector<Entry> m_kEntries;
};

typedef NiPointer<NiImageCache> NiImageCachePtr;
