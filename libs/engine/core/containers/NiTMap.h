// NiTMap: the engine's chained hash map with a fixed bucket count (37 in every use; it never
// rehashes). Hashing, key comparison and filling or clearing an item are virtual so that the
// text-keyed variant (NiTStringMap) can copy and free its keys.
#pragma once

#include <cstdint>
#include <type_traits>

template <class TKEY, class TVAL>
class NiTMapItem
{
public:
    NiTMapItem* m_pkNext = nullptr;
    TKEY m_key = TKEY();
    TVAL m_val = TVAL();
};

// A position while walking a map: the item reached, or none at the end.
typedef void* NiTMapIterator;

template <class TKEY, class TVAL>
class NiTMap
{
public:
    typedef NiTMapItem<TKEY, TVAL> Item;

    explicit NiTMap(unsigned int uiHashSize = 37)
        : m_uiCount(0)
        , m_uiHashSize(uiHashSize ? uiHashSize : 1)
    {
        m_ppkHashTable = new Item*[m_uiHashSize]();
    }

    // Derived maps whose ClearValue frees something must call RemoveAll in their own
    // destructor: here the base ClearValue runs.
    virtual ~NiTMap()
    {
        RemoveAll();
        delete[] m_ppkHashTable;
    }

    NiTMap(const NiTMap&) = delete;
    NiTMap& operator=(const NiTMap&) = delete;

    unsigned int GetCount() const { return m_uiCount; }
    unsigned int GetHashSize() const { return m_uiHashSize; }

    // Replaces the value of an equal key (the count stays) or puts a new item at the front of
    // its bucket.
    void SetAt(TKEY key, const TVAL& val)
    {
        unsigned int uiIndex = KeyToHashIndex(key);
        for (Item* pkItem = m_ppkHashTable[uiIndex]; pkItem; pkItem = pkItem->m_pkNext)
        {
            if (IsKeysEqual(key, pkItem->m_key))
            {
                // Filled aside first: the given key may be the item's own (copied) key.
                Item kNew;
                SetValue(&kNew, key, val);
                ClearValue(pkItem);
                pkItem->m_key = kNew.m_key;
                pkItem->m_val = kNew.m_val;
                return;
            }
        }
        Item* pkItem = new Item;
        SetValue(pkItem, key, val);
        pkItem->m_pkNext = m_ppkHashTable[uiIndex];
        m_ppkHashTable[uiIndex] = pkItem;
        ++m_uiCount;
    }

    bool GetAt(TKEY key, TVAL& val) const
    {
        for (Item* pkItem = m_ppkHashTable[KeyToHashIndex(key)]; pkItem; pkItem = pkItem->m_pkNext)
        {
            if (IsKeysEqual(key, pkItem->m_key))
            {
                val = pkItem->m_val;
                return true;
            }
        }
        return false;
    }

    void RemoveAll()
    {
        for (unsigned int i = 0; i < m_uiHashSize; ++i)
        {
            while (Item* pkItem = m_ppkHashTable[i])
            {
                m_ppkHashTable[i] = pkItem->m_pkNext;
                ClearValue(pkItem);
                delete pkItem;
            }
        }
        m_uiCount = 0;
    }

    // Walks every item, bucket by bucket.
    NiTMapIterator GetFirstPos() const { return NextFrom(0); }
    void GetNext(NiTMapIterator& pos, TKEY& key, TVAL& val) const
    {
        Item* pkItem = static_cast<Item*>(pos);
        key = pkItem->m_key;
        val = pkItem->m_val;
        pos = pkItem->m_pkNext ? pkItem->m_pkNext : NextFrom(KeyToHashIndex(pkItem->m_key) + 1);
    }

protected:
    virtual unsigned int KeyToHashIndex(TKEY key) const
    {
        if constexpr (std::is_integral<TKEY>::value)
            return static_cast<unsigned int>(key) % m_uiHashSize;
        else
            return static_cast<unsigned int>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key))) %
                   m_uiHashSize;
    }
    virtual bool IsKeysEqual(TKEY key1, TKEY key2) const { return key1 == key2; }
    virtual void SetValue(Item* pkItem, TKEY key, const TVAL& val)
    {
        pkItem->m_key = key;
        pkItem->m_val = val;
    }
    // Drops what the item owns before it is overwritten or freed.
    virtual void ClearValue(Item* pkItem) { pkItem->m_val = TVAL(); }

    Item* NextFrom(unsigned int uiBucket) const
    {
        for (unsigned int i = uiBucket; i < m_uiHashSize; ++i)
            if (m_ppkHashTable[i])
                return m_ppkHashTable[i];
        return nullptr;
    }

    unsigned int m_uiCount;
    unsigned int m_uiHashSize;
    Item** m_ppkHashTable;
};
