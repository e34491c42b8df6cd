/*
 * Stores pointers in one array that grows in steps, and calls the free callback, if there is one,
 * on items that are replaced or removed. Add and Insert make room through Grow and SetCapacity;
 * Delete, SetCount and Clear release items through FreeItems before the count drops. Search,
 * AddSorted and RemoveSorted need a list already ordered by the same compare function.
 */
#include "libs/foundation/containers/QNVList.h"

#include "libs/foundation/system/QNVAssert.h"

#include <cstdlib>
#include <cstring>

QNVList::QNVList(QNVListFreeFunc aFree)
    : mItems(nullptr)
    , mCount(0)
    , mCapacity(0)
    , mFree(aFree)
{
}

QNVList::~QNVList()
{
    Clear();
}

void QNVList::Put(int aIndex, void* aItem)
{
    QNV_ASSERT(aIndex >= 0 && aIndex < mCount);
    // Storing the pointer that is already there does nothing; otherwise the callback would free
    // the item that stays in the list.
    if (aIndex < 0 || aIndex >= mCount || mItems[aIndex] == aItem)
        return;
    if (mFree)
        mFree(&mItems[aIndex]);
    mItems[aIndex] = aItem;
}

void QNVList::SetCapacity(int aCapacity)
{
    QNV_ASSERT(aCapacity >= 0 && aCapacity >= mCount);
    // A capacity below the count is refused, so items are never cut off without being freed.
    if (aCapacity < 0 || aCapacity < mCount || aCapacity == mCapacity)
        return;
    if (aCapacity == 0)
    {
        std::free(mItems);
        mItems = nullptr;
    }
    else
    {
        mItems = static_cast<void**>(std::realloc(mItems, sizeof(void*) * static_cast<size_t>(aCapacity)));
    }
    mCapacity = aCapacity;
}

void QNVList::SetCount(int aNewCount)
{
    QNV_ASSERT(aNewCount >= 0);
    if (aNewCount < 0)
        return;
    if (aNewCount > mCapacity)
        SetCapacity(aNewCount);
    // New slots start as null. When shrinking, the tail is freed while mCount still has its old
    // value, because FreeItems limits its range to it.
    if (aNewCount > mCount)
        std::memset(mItems + mCount, 0, sizeof(void*) * static_cast<size_t>(aNewCount - mCount));
    else
        FreeItems(aNewCount, mCount - 1);
    mCount = aNewCount;
}

// Steps of 4 for small lists, 16 for medium ones, then a quarter of the size.
void QNVList::Grow()
{
    // From empty the capacity goes 4, 8, 12, 28, 44, 60, 76, 95.
    int delta = mCapacity <= 8 ? 4 : (mCapacity <= 64 ? 16 : mCapacity / 4);
    SetCapacity(mCapacity + delta);
}

int QNVList::Add(void* aItem)
{
    if (mCount == mCapacity)
        Grow();
    mItems[mCount] = aItem;
    return mCount++;
}

int QNVList::Insert(int aBeforeIndex, void* aItem)
{
    // An index at or past the end appends, so the check only stops a negative
    // index; its message keeps the condition's usual wording.
    QNV_ASSERT_NAMED(aBeforeIndex >= 0, "(aBeforeIndex >= 0 && aBeforeIndex < mCount)");
    if (aBeforeIndex >= mCount)
        return Add(aItem);
    if (aBeforeIndex < 0)
        aBeforeIndex = 0;
    if (mCount == mCapacity)
        Grow();
    // The ranges overlap, so memmove is needed and not memcpy.
    std::memmove(mItems + aBeforeIndex + 1, mItems + aBeforeIndex,
                 sizeof(void*) * static_cast<size_t>(mCount - aBeforeIndex));
    mItems[aBeforeIndex] = aItem;
    ++mCount;
    return aBeforeIndex;
}

int QNVList::Delete(int aIndex, int aCount)
{
    if (aCount < 0)
    {
        // Removes up to -aCount items just before aIndex.
        long long from = static_cast<long long>(aIndex) + aCount;
        if (from < 0)
            from = 0;
        aCount = static_cast<int>(aIndex - from);
        aIndex = static_cast<int>(from);
    }
    if (aIndex < 0 || aIndex >= mCount || aCount <= 0)
        return mCount;
    if (aCount > mCount - aIndex)
        aCount = mCount - aIndex;
    // The callback must see the slots before the items behind them are moved over them.
    FreeItems(aIndex, aIndex + aCount - 1);
    std::memmove(mItems + aIndex, mItems + aIndex + aCount,
                 sizeof(void*) * static_cast<size_t>(mCount - aIndex - aCount));
    mCount -= aCount;
    return mCount;
}

void QNVList::Clear()
{
    FreeItems(0, mCount - 1);
    std::free(mItems);
    mItems = nullptr;
    mCount = 0;
    mCapacity = 0;
}

// Calls the callback on the slots aFrom to aTo, cut to the valid range. The count stays as it is
// and the slots remain in the list, so the caller has to drop or refill them.
void QNVList::FreeItems(int aFrom, int aTo)
{
    if (!mFree)
        return;
    if (aFrom < 0)
        aFrom = 0;
    if (aTo >= mCount)
        aTo = mCount - 1;
    for (int i = aFrom; i <= aTo; ++i)
        mFree(&mItems[i]);
}

void QNVList::Sort(QNVListCompareFunc aCompare)
{
    if (mCount >= 2)
        QuickSort(aCompare, 0, mCount - 1);
}

// Hoare-style quick sort with the middle item as pivot. The smaller part is
// sorted by recursion and the larger one in the loop, so the stack stays
// logarithmic; the parts are disjoint, so the order reached is the same.
void QNVList::QuickSort(QNVListCompareFunc aCompare, int aLo, int aHi)
{
    while (aLo < aHi)
    {
        int i = aLo;
        int j = aHi;
        void* pivot = mItems[(aLo + aHi) / 2];
        do
        {
            // Both scans stop at items equal to the pivot, which keeps them inside the range.
            // Equal items may be swapped, so their order is not kept.
            while (aCompare(mItems[i], pivot) < 0)
                ++i;
            while (aCompare(mItems[j], pivot) > 0)
                --j;
            if (i <= j)
            {
                void* swap = mItems[i];
                mItems[i] = mItems[j];
                mItems[j] = swap;
                ++i;
                --j;
            }
        } while (i <= j);
        // Here j is below i: aLo..j holds nothing above the pivot and i..aHi nothing below it. An
        // item left between them is already in place.
        if (j - aLo < aHi - i)
        {
            if (aLo < j)
                QuickSort(aCompare, aLo, j);
            aLo = i;
        }
        else
        {
            if (i < aHi)
                QuickSort(aCompare, i, aHi);
            aHi = j;
        }
    }
}

bool QNVList::Search(QNVListCompareFunc aCompare, const void* aKey, int& aPosition) const
{
    int lo = 0;
    int hi = mCount - 1;
    bool found = false;
    while (lo <= hi)
    {
        int mid = (lo + hi) / 2;
        int r = aCompare(mItems[mid], aKey);
        if (r < 0)
        {
            lo = mid + 1;
        }
        else
        {
            // The search goes on to the left after a match, to reach the first of several equal
            // items. In 2, 4, 4, 6 the key 4 gives position 1 and true; the key 5 gives position 3
            // and false, the place where it would be inserted.
            hi = mid - 1;
            if (r == 0)
                found = true;
        }
    }
    aPosition = lo;
    return found;
}

// An item equal to others goes in front of them, since Search gives the first match.
int QNVList::AddSorted(QNVListCompareFunc aCompare, void* aItem)
{
    int position = 0;
    Search(aCompare, aItem, position);
    return position >= mCount ? Add(aItem) : Insert(position, aItem);
}

void QNVList::RemoveSorted(QNVListCompareFunc aCompare, const void* aKey)
{
    int position = 0;
    // Removes one item, the first match; further equal items stay.
    if (Search(aCompare, aKey, position))
        Delete(position, 1);
}

// Compares the pointers themselves, not what they point to, so the list needn't be sorted.
int QNVList::IndexOf(const void* aItem) const
{
    for (int i = 0; i < mCount; ++i)
        if (mItems[i] == aItem)
            return i;
    return -1;
}
