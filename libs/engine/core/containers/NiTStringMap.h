// NiTStringMap: NiTMap keyed by text. Keys hash as h = h * 33 + c over the characters taken as
// signed bytes and compare character by character. With the copy-keys flag each inserted key
// is copied and freed when its item goes; without it the map keeps the caller's pointer.
#pragma once

#include "libs/engine/core/containers/NiTMap.h"

#include <cstring>

// The text hash shared by the string maps and the loader registry.
inline unsigned int NiStringHash(const char* pcKey, unsigned int uiHashSize)
{
    unsigned int uiHash = 0;
    for (const char* p = pcKey; *p; ++p)
        uiHash = uiHash * 33u + static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(*p)));
    return uiHash % uiHashSize;
}

template <class TVAL>
class NiTStringMap : public NiTMap<const char*, TVAL>
{
public:
    typedef NiTMap<const char*, TVAL> Base;
    typedef typename Base::Item Item;

    explicit NiTStringMap(unsigned int uiHashSize = 37, bool bCopy = true)
        : Base(uiHashSize)
        , m_bCopy(bCopy)
    {
    }
    ~NiTStringMap() override { Base::RemoveAll(); }

    bool GetCopyKeys() const { return m_bCopy; }

protected:
    unsigned int KeyToHashIndex(const char* pcKey) const override
    {
        return NiStringHash(pcKey ? pcKey : "", this->m_uiHashSize);
    }
    bool IsKeysEqual(const char* pcKey1, const char* pcKey2) const override
    {
        return strcmp(pcKey1 ? pcKey1 : "", pcKey2 ? pcKey2 : "") == 0;
    }
    void SetValue(Item* pkItem, const char* pcKey, const TVAL& val) override
    {
        if (m_bCopy)
        {
            const char* pcSource = pcKey ? pcKey : "";
            size_t uiLen = strlen(pcSource) + 1;
            char* pcCopy = new char[uiLen];
            memcpy(pcCopy, pcSource, uiLen);
            pkItem->m_key = pcCopy;
        }
        else
        {
            pkItem->m_key = pcKey;
        }
        pkItem->m_val = val;
    }
    void ClearValue(Item* pkItem) override
    {
        if (m_bCopy)
        {
            delete[] const_cast<char*>(pkItem->m_key);
            pkItem->m_key = nullptr;
        }
        pkItem->m_val = TVAL();
    }

    bool m_bCopy;
};
