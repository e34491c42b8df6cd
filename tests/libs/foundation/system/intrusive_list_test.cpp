/*
 * Exercises a doubly linked list whose nodes are supplied by the caller. Forward and Backward both
 * turn the list into a vector in head-to-tail order, so one expected vector checks the next links
 * and the previous links. The nodes live on the test's stack, and the cases unlink and push them
 * again to see that head and tail follow.
 */
#include <doctest/doctest.h>

#include "libs/foundation/system/NiIntrusiveList.h"

#include <vector>

namespace
{
std::vector<const NiIntrusiveNode*> Forward(const NiIntrusiveList& kList)
{
    std::vector<const NiIntrusiveNode*> kOrder;
    for (const NiIntrusiveNode* pkNode = kList.GetHead(); pkNode; pkNode = pkNode->m_pkNext)
        kOrder.push_back(pkNode);
    return kOrder;
}

std::vector<const NiIntrusiveNode*> Backward(const NiIntrusiveList& kList)
{
    std::vector<const NiIntrusiveNode*> kOrder;
    // Walks from the tail but inserts at the front, so the result compares directly with
    // Forward's.
    for (const NiIntrusiveNode* pkNode = kList.GetTail(); pkNode; pkNode = pkNode->m_pkPrev)
        kOrder.insert(kOrder.begin(), pkNode);
    return kOrder;
}
} // namespace

TEST_CASE("intrusive list: push at the back keeps arrival order both ways")
{
    NiIntrusiveList list;
    NiIntrusiveNode a, b, c, d;
    list.PushBack(&a);
    list.PushBack(&b);
    list.PushFront(&c);
    list.PushBack(&d); // c a b d
    std::vector<const NiIntrusiveNode*> expected = {&c, &a, &b, &d};
    CHECK(Forward(list) == expected);
    CHECK(Backward(list) == expected);
}

TEST_CASE("intrusive list: unlinking the last node moves the tail for the next push")
{
    NiIntrusiveList list;
    NiIntrusiveNode a, b, c;
    list.PushBack(&a);
    list.PushBack(&b);
    list.Unlink(&b);
    CHECK(list.GetTail() == &a);
    // A tail still pointing at the unlinked b would lose c from the forward walk.
    list.PushBack(&c);
    std::vector<const NiIntrusiveNode*> expected = {&a, &c};
    CHECK(Forward(list) == expected);
    CHECK(Backward(list) == expected);

    list.Unlink(&a);
    list.Unlink(&c);
    CHECK(list.GetHead() == nullptr);
    CHECK(list.GetTail() == nullptr);
    list.PushFront(&b); // an emptied list takes a node at either end
    CHECK(list.GetHead() == &b);
    CHECK(list.GetTail() == &b);
}

TEST_CASE("intrusive list: an owner node answers its object")
{
    struct Item
    {
        NiIntrusiveOwnerNode<Item> m_kLink;
    } kItem;
    // The link has to be told its owner before OwnerOf can answer it.
    kItem.m_kLink.m_pkOwner = &kItem;
    CHECK(NiIntrusiveOwnerNode<Item>::OwnerOf(&kItem.m_kLink) == &kItem);
    CHECK(NiIntrusiveOwnerNode<Item>::OwnerOf(nullptr) == nullptr);
}
