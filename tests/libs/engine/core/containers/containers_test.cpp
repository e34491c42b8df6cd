/*
 * Drives the containers through short call sequences and compares sizes, counts, stored items and
 * positions with results worked out by hand. The arrays of plain pointers and the node lists hold
 * addresses of local ints, so identity is compared and not the value of the ints. The cases with
 * smart pointers note the total object count, work in an inner scope and compare again after it,
 * which shows a reference that was kept or dropped wrongly. Steps within a case build on the state
 * left by the ones before, so their order matters.
 */
#include <doctest/doctest.h>

#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/containers/NiTArray.h"
#include "libs/engine/core/containers/NiTMap.h"
#include "libs/engine/core/containers/NiTNodeList.h"
#include "libs/engine/core/containers/NiTStringMap.h"
#include "libs/engine/core/containers/ShortCountArray.h"

namespace
{
class CountedThing : public NiObject
{
};
} // namespace

TEST_SUITE("engine core")
{
    TEST_CASE("array: size is one past the highest index, with an empty-slot count")
    {
        int a = 1, b = 2, c = 3;
        NiTArray<int*> kArray(10, 3);
        CHECK(kArray.GetAllocatedSize() == 10);

        // A null store still raises the size to 5 + 1 = 6; only the effective size leaves empty
        // slots out.
        kArray.StoreAt(5, nullptr);
        CHECK(kArray.GetSize() == 6);
        CHECK(kArray.GetEffectiveSize() == 0);

        kArray.StoreAt(2, &a);
        kArray.StoreAt(2, &b); // non-empty over non-empty keeps the count
        CHECK(kArray.GetEffectiveSize() == 1);
        kArray.StoreAt(2, nullptr);
        CHECK(kArray.GetEffectiveSize() == 0);

        kArray.StoreAt(10, &c); // beyond the capacity: ignored
        CHECK(kArray.GetSize() == 6);
        CHECK(kArray.GetAllocatedSize() == 10);

        kArray.StoreAtGrowing(10, &c); // grows to the index plus the grow-by step
        CHECK(kArray.GetAllocatedSize() == 13);
        CHECK(kArray.GetSize() == 11);
        CHECK(kArray.GetAt(10) == &c);
    }

    TEST_CASE("array: shrinking the capacity empties the cut slots")
    {
        int v[5];
        NiTArray<int*> kArray(8, 1);
        kArray.StoreAt(0, &v[0]);
        kArray.StoreAt(2, &v[2]);
        kArray.StoreAt(3, &v[3]);
        kArray.StoreAt(4, &v[4]);
        REQUIRE(kArray.GetSize() == 5);
        REQUIRE(kArray.GetEffectiveSize() == 4);
        // Slots 0 and 1 stay. Slot 1 was empty, so of the four items only the one in slot 0 still
        // counts, while the size is cut to the capacity.
        kArray.SetCapacity(2);
        CHECK(kArray.GetSize() == 2);
        CHECK(kArray.GetEffectiveSize() == 1);
        CHECK(kArray.GetAt(0) == &v[0]);
    }

    TEST_CASE("array: removal lowers the size only at the last index")
    {
        int v[6];
        NiTArray<int*> kArray(6, 1);
        kArray.StoreAt(0, &v[0]);
        kArray.StoreAt(4, &v[4]);
        kArray.StoreAt(5, &v[5]);
        kArray.RemoveAt(3); // size - 3, already empty
        CHECK(kArray.GetSize() == 6);
        CHECK(kArray.RemoveAt(5) == &v[5]);
        CHECK(kArray.GetSize() == 5);
        CHECK(kArray.RemoveAt(4) == &v[4]); // the slots below are empty: still exactly one less
        CHECK(kArray.GetSize() == 4);
        // The size is now 4 though the highest filled slot is 0, so a loop up to GetSize must
        // expect null entries.
        CHECK(kArray.GetEffectiveSize() == 1);
    }

    TEST_CASE("array: appending and filling the first empty slot")
    {
        int v[4];
        NiTArray<int*> kArray(2, 1);
        CHECK(kArray.Add(&v[0]) == 0);
        CHECK(kArray.Add(&v[1]) == 1);
        CHECK(kArray.Add(&v[2]) == 2); // grow-by 1: reallocates to 3
        CHECK(kArray.GetAllocatedSize() == 3);

        kArray.RemoveAt(1);
        CHECK(kArray.AddFirstEmpty(&v[3]) == 1);
        // Null cannot fill a slot, so the call answers with an index of all one bits and stores
        // nothing.
        CHECK(kArray.AddFirstEmpty(nullptr) == 0xFFFFFFFFu);
        // No hole is left, so the item is appended, and the full storage of 3 has to grow first.
        CHECK(kArray.AddFirstEmpty(&v[0]) == 3);
        CHECK(kArray.GetSize() == 4);
        CHECK(kArray.GetEffectiveSize() == 4);
    }

    TEST_CASE("array of smart pointers holds one reference per slot")
    {
        int iStart = NiRefObject::GetTotalObjectCount();
        {
            NiTArray<NiPointer<NiObject>> kArray(2, 2);
            NiObject* pkA = new CountedThing;
            NiObject* pkB = new CountedThing;
            kArray.StoreAt(0, pkA);
            kArray.StoreAt(1, pkA);
            CHECK(pkA->GetRefCount() == 2);
            kArray.StoreAt(1, pkA); // same object: no change
            CHECK(pkA->GetRefCount() == 2);
            // Index 3 lies past the capacity of 2, so the items move to new storage. The new
            // slots' references must replace the old ones; a leftover would show as a count above
            // 2.
            kArray.StoreAtGrowing(3, pkB); // the copy to the larger storage keeps the counts
            CHECK(pkA->GetRefCount() == 2);
            CHECK(pkB->GetRefCount() == 1);
            kArray.RemoveAt(1);
            CHECK(pkA->GetRefCount() == 1);
            // B in slot 3 loses its last reference and is deleted, so pkB must not be used after
            // this line; A stays in slot 0.
            kArray.SetCapacity(1); // releases B
            CHECK(NiRefObject::GetTotalObjectCount() == iStart + 1);
        }
        CHECK(NiRefObject::GetTotalObjectCount() == iStart);
    }

    TEST_CASE("map: set replaces, get finds, remove all empties")
    {
        NiTMap<const void*, unsigned int> kMap(37);
        int v[3];
        kMap.SetAt(&v[0], 10);
        kMap.SetAt(&v[1], 11);
        kMap.SetAt(&v[0], 12);
        CHECK(kMap.GetCount() == 2);
        unsigned int uiValue = 0;
        CHECK(kMap.GetAt(&v[0], uiValue));
        CHECK(uiValue == 12);
        CHECK_FALSE(kMap.GetAt(&v[2], uiValue));

        unsigned int uiSeen = 0;
        // GetNext reads the entry at pos and then moves pos on; pos turns false after the last
        // entry. No order of the entries is expected.
        for (NiTMapIterator pos = kMap.GetFirstPos(); pos;)
        {
            const void* pvKey;
            kMap.GetNext(pos, pvKey, uiValue);
            ++uiSeen;
        }
        CHECK(uiSeen == 2);

        kMap.RemoveAll();
        CHECK(kMap.GetCount() == 0);
        CHECK_FALSE(kMap.GetAt(&v[1], uiValue));
    }

    TEST_CASE("string map: hashing of texts")
    {
        CHECK(NiStringHash("", 37) == 0);
        // h = 'a' * 33 + 'b' = 97 * 33 + 98 = 3299; 3299 % 37 = 6
        CHECK(NiStringHash("ab", 37) == 3299u % 37u);
        // A byte above 127 counts as a negative value: -1 here, wrapping to 0xFFFFFFFF.
        CHECK(NiStringHash("\xFF", 37) == 0xFFFFFFFFu % 37u);
        // 1 * 33 - 1 = 32. Read as an unsigned byte, the second character would give 33 + 255 =
        // 288, and 288 % 37 = 29 instead.
        CHECK(NiStringHash("\x01\xFF", 37) == (33u - 1u) % 37u);
    }

    TEST_CASE("string map: copied and borrowed keys")
    {
        char acKey[8] = "NiNode";
        NiTStringMap<int> kCopying(37, true);
        kCopying.SetAt(acKey, 1);
        acKey[0] = 'X'; // the map kept its own copy
        int iValue = 0;
        CHECK(kCopying.GetAt("NiNode", iValue));
        CHECK(iValue == 1);
        CHECK_FALSE(kCopying.GetAt("ninode", iValue));

        // Setting a key again through the key the map itself holds keeps a valid copy.
        NiTMapIterator pos = kCopying.GetFirstPos();
        const char* pcOwnKey;
        kCopying.GetNext(pos, pcOwnKey, iValue);
        // pcOwnKey points at the map's own copy. If that copy were freed before the new one is
        // made, freed text would be read.
        kCopying.SetAt(pcOwnKey, 2);
        CHECK(kCopying.GetCount() == 1);
        CHECK(kCopying.GetAt("NiNode", iValue));
        CHECK(iValue == 2);

        // A borrowing map keeps the caller's pointer, so the text must outlive the map; static
        // storage sees to that.
        static const char s_acName[] = "NiCamera";
        NiTStringMap<int> kBorrowing(37, false);
        kBorrowing.SetAt(s_acName, 5);
        // The literal may lie at another address than s_acName; the count stays 1 because texts,
        // not pointers, are compared.
        kBorrowing.SetAt("NiCamera", 6);
        CHECK(kBorrowing.GetCount() == 1);
        CHECK(kBorrowing.GetAt(s_acName, iValue));
        CHECK(iValue == 6);
    }

    TEST_CASE("string map with smart-pointer values releases them")
    {
        int iStart = NiRefObject::GetTotalObjectCount();
        {
            NiTStringMap<NiPointer<NiObject>> kMap;
            kMap.SetAt("a", new CountedThing);
            kMap.SetAt("a", new CountedThing); // the first one goes
            CHECK(NiRefObject::GetTotalObjectCount() == iStart + 1);
        }
        CHECK(NiRefObject::GetTotalObjectCount() == iStart);
    }

    TEST_CASE("node list: adding, walking and removing at every position")
    {
        int v[4];
        NiTNodeList<int> kList(2);
        for (int i = 0; i < 4; ++i)
            kList.AddTail(&v[i]);
        CHECK(kList.GetCount() == 4);
        CHECK(kList.GetBlockCount() == 2);

        NiTListIterator pos = kList.GetHeadPos();
        CHECK(kList.RemoveAt(pos) == &v[0]); // head: the position moves to the new head
        // NextAt answers with the item at pos and moves pos on, so the following RemoveAt hits the
        // node of the third item.
        CHECK(kList.NextAt(pos) == &v[1]);
        CHECK(kList.RemoveAt(pos) == &v[2]); // middle: neighbours joined
        CHECK(kList.NextAt(pos) == &v[3]);
        CHECK(pos == nullptr);

        pos = kList.GetTailPos();
        CHECK(kList.RemoveAt(pos) == &v[3]); // tail: the position ends
        CHECK(pos == nullptr);
        CHECK(kList.GetCount() == 1);

        pos = kList.GetHeadPos();
        CHECK(kList.NextAt(pos) == &v[1]);
        CHECK(kList.NextAt(pos) == nullptr);

        // Removed nodes are reused before a new block is made.
        kList.AddTail(&v[0]);
        kList.AddTail(&v[2]);
        kList.AddTail(&v[3]);
        // One node was left in use and three are added, which fills the 2 * 2 nodes there are.
        CHECK(kList.GetBlockCount() == 2);

        pos = kList.GetHeadPos();
        CHECK(kList.RemoveAt(pos) == &v[1]);
        pos = kList.GetHeadPos();
        int* apExpected[] = {&v[0], &v[2], &v[3]};
        for (int* p : apExpected)
            CHECK(kList.NextAt(pos) == p);

        // Unlike RemoveAt, which keeps the nodes for reuse, this gives the blocks back. The block
        // size stays, so the list can be filled again.
        kList.RemoveAll();
        CHECK(kList.GetCount() == 0);
        CHECK(kList.GetBlockCount() == 0);
        CHECK(kList.GetBlockSize() == 2);
        kList.AddTail(&v[0]);
        CHECK(kList.GetBlockCount() == 1);
    }

    TEST_CASE("node list: removing the only node empties head and tail")
    {
        int v = 0;
        NiTNodeList<int> kList(4);
        kList.AddTail(&v);
        NiTListIterator pos = kList.GetHeadPos();
        CHECK(kList.RemoveAt(pos) == &v);
        // The lone node is head and tail at once, so its removal has to clear both ends.
        CHECK(kList.GetHeadPos() == nullptr);
        CHECK(kList.GetTailPos() == nullptr);
        CHECK(kList.IsEmpty());
    }

    TEST_CASE("short-count array: clear keeps or frees the storage")
    {
        ShortCountArray<int> kArray;
        CHECK(kArray.count() == 0);
        CHECK(kArray.capacity() == 0);
        for (int i = 0; i < 10; ++i)
            kArray.add(i);
        // The growth steps are not pinned here, so the capacity reached is noted for the
        // comparison after clear(false).
        unsigned short usCapacity = kArray.capacity();
        kArray.clear(false);
        CHECK(kArray.count() == 0);
        CHECK(kArray.capacity() == usCapacity);
        kArray.clear(true);
        CHECK(kArray.capacity() == 0);
        CHECK(kArray.data() == nullptr);
    }
}
