// QNVList: a growable array of untyped pointers with an optional free
// callback, quick sort and binary search.
#pragma once

#include "libs/foundation/system/QNVAssert.h"

// Called with the address of every slot whose item leaves the list.
typedef void (*QNVListFreeFunc)(void** aSlot);
// Compares an item with a key: negative, 0 or positive.
typedef int (*QNVListCompareFunc)(const void* aItem, const void* aKey);

class QNVList
{
public:
    explicit QNVList(QNVListFreeFunc aFree = nullptr);
    ~QNVList();
    QNVList(const QNVList&) = delete;
    QNVList& operator=(const QNVList&) = delete;

    void* Get(int aIndex) const; // null outside 0..Count()-1
    // The items in order, Count() of them, for loops that keep their index in range.
    void* const* Items() const { return mItems; }
    void Put(int aIndex, void* aItem);
    int Count() const { return mCount; }
    int Capacity() const { return mCapacity; }
    void SetCount(int aNewCount);
    void SetCapacity(int aCapacity);
    int Add(void* aItem);
    int Insert(int aBeforeIndex, void* aItem);
    int Delete(int aIndex, int aCount = 1); // a negative count removes the items before aIndex
    void Clear();
    void Sort(QNVListCompareFunc aCompare);
    // Binary search on a sorted list; aPosition gets the first item not below the key.
    bool Search(QNVListCompareFunc aCompare, const void* aKey, int& aPosition) const;
    int AddSorted(QNVListCompareFunc aCompare, void* aItem);
    void RemoveSorted(QNVListCompareFunc aCompare, const void* aKey);
    int IndexOf(const void* aItem) const;
    void FreeItems(int aFrom, int aTo);
    void Grow();

private:
    void QuickSort(QNVListCompareFunc aCompare, int aLo, int aHi);

    void** mItems;
    int mCount;
    int mCapacity;
    QNVListFreeFunc mFree;
};

// Inline: the timelines read their records through it many times a frame.
inline void* QNVList::Get(int aIndex) const
{
    QNV_ASSERT(aIndex >= 0 && aIndex < mCount);
    if (aIndex < 0 || aIndex >= mCount)
        return nullptr;
    return mItems[aIndex];
}
