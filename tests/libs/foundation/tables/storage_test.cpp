/*
 * Tests a sorted container that is a red-black tree and a linked chain at once. The tree holds one
 * node per key; further entries of that key hang in the chain behind it, marked as duplicates.
 * CheckStorage verifies both structures against each other and is called after the edits of most
 * cases, while Chain reduces the contents to pairs that can be compared. The last cases check the
 * balance of the tree and run the storage side by side with a std::multimap.
 */
#include <doctest/doctest.h>

#include "libs/foundation/text/QNVStringList.h"
#include "libs/foundation/tables/TQNVStorage.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace
{
typedef TQNVStorage<int, int> IntStorage;

// Checks the red-black rules below a node; answers its black height, -1 on a fault.
template <class K, class V>
int BlackHeight(const TQNVStorage<K, V>& aStorage, const TQNVStorageNode<K, V>* aNode,
                const TQNVStorageNode<K, V>* aParent, int& aNodes, int& aDepth, int aLevel)
{
    // The sentinel stands in for a missing child and counts as one black level. Its own parent is
    // not checked.
    if (aNode == aStorage.Sentinel())
        return 1;
    ++aNodes;
    if (aLevel > aDepth)
        aDepth = aLevel;
    if (aNode->Parent != aParent)
        return -1;
    if (aNode->Color != QNV_STORAGE_RED && aNode->Color != QNV_STORAGE_BLACK)
        return -1;
    // A missing child is the sentinel, so its colour can be read without a null test; it has to be
    // black for this rule to hold.
    if (aNode->Color == QNV_STORAGE_RED &&
        (aNode->Left->Color == QNV_STORAGE_RED || aNode->Right->Color == QNV_STORAGE_RED))
        return -1;
    // Just the direct children are compared here. A key misplaced deeper down is caught by the
    // chain walk in CheckStorage, which needs the whole sequence in order.
    if (aNode->Left != aStorage.Sentinel() && aStorage.Compare(aNode->Left->Key, aNode->Key) >= 0)
        return -1;
    if (aNode->Right != aStorage.Sentinel() && aStorage.Compare(aNode->Right->Key, aNode->Key) <= 0)
        return -1;
    int left = BlackHeight(aStorage, aNode->Left, aNode, aNodes, aDepth, aLevel + 1);
    int right = BlackHeight(aStorage, aNode->Right, aNode, aNodes, aDepth, aLevel + 1);
    // A fault below comes up as -1. Otherwise both sides must have the same number of black
    // levels: a lone black node has 1 on either side and answers 2.
    if (left < 0 || right < 0 || left != right)
        return -1;
    return left + (aNode->Color == QNV_STORAGE_BLACK ? 1 : 0);
}

// Whole-structure check: tree rules, one tree node per key, and a chain in key
// order whose duplicates follow their tree node. Answers the tree height.
template <class K, class V>
int CheckStorage(const TQNVStorage<K, V>& aStorage)
{
    typedef TQNVStorageNode<K, V> Node;
    int nodes = 0;
    int depth = 0;
    const Node* root = aStorage.Root();
    // An empty storage has no root, and the counts then stay 0 for the comparisons at the end.
    if (root)
    {
        REQUIRE(root->Color == QNV_STORAGE_BLACK);
        // The cast gives the null parent a type; template deduction would fail on a bare nullptr.
        REQUIRE(BlackHeight(aStorage, root, static_cast<const Node*>(nullptr), nodes, depth, 1) > 0);
    }
    REQUIRE(aStorage.Sentinel()->Color == QNV_STORAGE_BLACK);
    int chained = 0;
    int treeNodes = 0;
    const Node* previous = nullptr;
    for (const Node* node = aStorage.First(); node; node = node->Next)
    {
        REQUIRE(node->Previous == previous);
        if (previous)
        {
            // Neighbours with equal keys are allowed only if the later one is marked a duplicate,
            // and a node with a greater key must not be marked.
            int order = aStorage.Compare(previous->Key, node->Key);
            REQUIRE(order <= 0);
            REQUIRE((node->Color == QNV_STORAGE_DUPLICATE) == (order == 0));
        }
        else
        {
            REQUIRE(node->Color != QNV_STORAGE_DUPLICATE);
        }
        if (node->Color != QNV_STORAGE_DUPLICATE)
        {
            ++treeNodes;
            // Find has to answer the tree node, which is also the key's first entry in the chain.
            REQUIRE(aStorage.Find(node->Key) == node);
        }
        previous = node;
        ++chained;
    }
    // For an empty storage both sides are null.
    REQUIRE(aStorage.Last() == previous);
    REQUIRE(chained == aStorage.Count());
    // The walk and the tree must agree, so no tree node is missing from the chain and none is
    // there without being reachable from the root.
    REQUIRE(treeNodes == nodes);
    return depth;
}

std::vector<std::pair<int, int>> Chain(const IntStorage& aStorage)
{
    std::vector<std::pair<int, int>> chain;
    for (IntStorage::Node* node = aStorage.First(); node; node = node->Next)
        chain.push_back({node->Key, node->Value});
    return chain;
}

typedef std::vector<std::pair<int, int>> Pairs;
} // namespace

TEST_SUITE("storage")
{
    TEST_CASE("duplicates follow their tree node and one takes its place on removal")
    {
        IntStorage storage;
        storage.Insert(5, 50);
        IntStorage::Node* tree3 = storage.Insert(3, 30);
        storage.Insert(8, 80);
        IntStorage::Node* dup3 = storage.Insert(3, 31);
        CHECK(storage.Count() == 4);
        CHECK(Chain(storage) == Pairs{{3, 30}, {3, 31}, {5, 50}, {8, 80}});
        CHECK(tree3->Color != QNV_STORAGE_DUPLICATE);
        CHECK(dup3->Color == QNV_STORAGE_DUPLICATE);
        CHECK(storage.Find(3) == tree3);
        CheckStorage(storage);

        CHECK(storage.Remove(3));
        // The duplicate moves into the tree as the same object with its value 31, so the pointer
        // dup3 stays good, while tree3 must not be used any more.
        CHECK(storage.Find(3) == dup3);
        CHECK(dup3->Color != QNV_STORAGE_DUPLICATE);
        CHECK(Chain(storage) == Pairs{{3, 31}, {5, 50}, {8, 80}});
        CheckStorage(storage);
        CHECK(storage.Remove(3));
        CHECK(storage.Find(3) == nullptr);
        CHECK_FALSE(storage.Remove(3));
        CHECK(storage.Count() == 2);
        CheckStorage(storage);

        // Reverse iteration.
        std::vector<int> backwards;
        for (IntStorage::Node* node = storage.Last(); node; node = node->Previous)
            backwards.push_back(node->Key);
        CHECK(backwards == std::vector<int>{8, 5});
    }

    TEST_CASE("equal keys keep their insertion order, also behind a right child")
    {
        IntStorage storage;
        storage.Insert(7, 1);
        storage.Insert(7, 2);
        storage.Insert(7, 3);
        CHECK(Chain(storage) == Pairs{{7, 1}, {7, 2}, {7, 3}});
        // Key 9 has to go behind the last duplicate of 7, not straight behind the tree node of 7.
        // The second 9 arrives after both 8s and still lands behind the first 9.
        storage.Insert(9, 1);
        storage.Insert(8, 1);
        storage.Insert(8, 2);
        storage.Insert(9, 2);
        storage.Insert(6, 1);
        CHECK(Chain(storage) == Pairs{{6, 1}, {7, 1}, {7, 2}, {7, 3}, {8, 1}, {8, 2}, {9, 1}, {9, 2}});
        CheckStorage(storage);
    }

    TEST_CASE("text keys: exact and case-insensitive storages")
    {
        TQNVStorage<QNVString, QNVString> exact;
        TQNVStringICStorage<QNVString> folded;
        exact.Insert("Menu/Title", "x");
        folded.Insert("Menu/Title", "x");
        CHECK(exact.Find("MENU/TITLE") == nullptr);
        REQUIRE(folded.Find("MENU/TITLE") != nullptr);
        CHECK(folded.Find("MENU/TITLE")->Value == "x");
        CHECK(exact.Find("Menu/Title") != nullptr);

        folded.Insert("menu/title", "y"); // an equal key under the folded order
        CHECK(folded.Count() == 2);
        CHECK(folded.First()->Next->Color == QNV_STORAGE_DUPLICATE);
        // With exact order this is a new key, so it gets a tree node of its own and can be found
        // with its own value.
        exact.Insert("menu/title", "y");
        CHECK(exact.Find("menu/title")->Value == "y");
        CHECK(exact.First()->Key == "Menu/Title"); // 'M' sorts before 'm'

        // Pointer values are not owned: the owner frees them by iterating first.
        TQNVStringICStorage<QNVStringList*> lists;
        lists.Insert("a", new QNVStringList);
        lists.Insert("B", new QNVStringList);
        CHECK(lists.First()->Key == "a");
        // Just the value is deleted, so the node can still be read for Next; Clear then frees the
        // nodes.
        for (auto* node = lists.First(); node; node = node->Next)
            delete node->Value;
        lists.Clear();
        CHECK(lists.First() == nullptr);
        CHECK(lists.Last() == nullptr);
        CHECK(lists.Find("a") == nullptr);
        CHECK(lists.Count() == 0);
        CHECK(lists.Root() == nullptr);
    }

    TEST_CASE("ascending inserts keep the tree height logarithmic")
    {
        IntStorage storage;
        for (int i = 1; i <= 1000; ++i)
            storage.Insert(i, i);
        int height = CheckStorage(storage);
        // A red-black tree of n keys is at most 2 * log2(n + 1) high. For 1000 keys that is about
        // 19.9, so 19 levels; a tree without balancing would be 1000 deep after ascending inserts.
        CHECK(height <= 2 * std::log2(1001.0));
        // Removes the even keys and leaves the 500 odd ones from 1 to 999, which lowers the bound
        // to 17 levels.
        for (int i = 1000; i >= 1; i -= 2)
            storage.Remove(i);
        height = CheckStorage(storage);
        CHECK(height <= 2 * std::log2(501.0));
        CHECK(storage.Count() == 500);
        CHECK(storage.First()->Key == 1);
        CHECK(storage.Last()->Key == 999);
    }

    TEST_CASE("random inserts and removals match a multimap")
    {
        // The fixed seed gives the same sequence on every run, so a failure can be repeated.
        std::mt19937 random(1234);
        IntStorage storage;
        std::multimap<int, int> model;
        for (int step = 0; step < 6000; ++step)
        {
            // About 4000 inserts fall on 300 keys, so most keys collect duplicates.
            int key = static_cast<int>(random() % 300);
            if (random() % 3 != 0)
            {
                storage.Insert(key, step);
                // The multimap also puts a new entry behind the equal ones, and the step number as
                // value makes a difference in order visible.
                model.insert({key, step});
            }
            else
            {
                bool removed = storage.Remove(key);
                auto found = model.find(key); // the first entry of the key
                CHECK(removed == (found != model.end()));
                if (found != model.end())
                    model.erase(found);
            }
            // The full check walks the whole structure, so it runs just once in 500 steps.
            if (step % 500 == 0)
                CheckStorage(storage);
        }
        CheckStorage(storage);
        Pairs expected(model.begin(), model.end());
        CHECK(Chain(storage) == expected);

        // Removing while walking: the tree node of a key is its first entry, so
        // removing it by key frees exactly the current node; the walk keeps the next.
        // A promoted duplicate is a tree node when the walk reaches it, so every
        // entry of an even key goes.
        for (IntStorage::Node* node = storage.First(); node;)
        {
            IntStorage::Node* next = node->Next;
            // With key 4 stored three times, the first removal promotes the second entry, the walk
            // reaches it as a tree node and removes it too, and the third follows in the same way.
            if (node->Key % 2 == 0 && node->Color != QNV_STORAGE_DUPLICATE)
                storage.Remove(node->Key);
            node = next;
        }
        for (auto it = model.begin(); it != model.end();)
        {
            // Jumps to the first entry of the next key, so a whole group is erased at once; that
            // iterator survives the erase because it lies outside the erased range.
            auto next = model.upper_bound(it->first);
            if (it->first % 2 == 0)
                model.erase(it, next);
            it = next;
        }
        CheckStorage(storage);
        CHECK(Chain(storage) == Pairs(model.begin(), model.end()));

        storage.Clear();
        CHECK(storage.Count() == 0);
        CHECK(storage.Find(5) == nullptr);
        CheckStorage(storage);
        storage.Insert(5, 1); // usable again after Clear
        CHECK(storage.Find(5) != nullptr);
    }
}
