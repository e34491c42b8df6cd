/*
 * Links and unlinks nodes without allocating or freeing anything. A null link marks either end,
 * and an empty list has both head and tail null. Pushing overwrites both links of the node, so it
 * must not be in a list at that time.
 */
#include "libs/foundation/system/NiIntrusiveList.h"

void NiIntrusiveList::PushFront(NiIntrusiveNode* pkNode)
{
    pkNode->m_pkPrev = nullptr;
    pkNode->m_pkNext = m_pkHead;
    if (m_pkHead)
        m_pkHead->m_pkPrev = pkNode;
    else
        m_pkTail = pkNode;
    m_pkHead = pkNode;
}

void NiIntrusiveList::PushBack(NiIntrusiveNode* pkNode)
{
    pkNode->m_pkNext = nullptr;
    pkNode->m_pkPrev = m_pkTail;
    if (m_pkTail)
        m_pkTail->m_pkNext = pkNode;
    else
        m_pkHead = pkNode;
    m_pkTail = pkNode;
}

void NiIntrusiveList::Unlink(NiIntrusiveNode* pkNode)
{
    if (pkNode->m_pkPrev)
        pkNode->m_pkPrev->m_pkNext = pkNode->m_pkNext;
    if (pkNode->m_pkNext)
        pkNode->m_pkNext->m_pkPrev = pkNode->m_pkPrev;
    // Both tests are needed: for a sole node each applies, and head and tail become null.
    if (m_pkHead == pkNode)
        m_pkHead = pkNode->m_pkNext;
    if (m_pkTail == pkNode)
        m_pkTail = pkNode->m_pkPrev;
}
