/*
 * Keeps properties in a singly linked list whose first node is embedded in the list object. An
 * empty list is one whose head holds no property, so null properties are refused and the head is
 * refilled or cleared by copying, never freed.
 */
#include "engine/core/properties/NiPropertyList.h"

unsigned int NiPropertyList::GetCount() const
{
    unsigned int uiCount = 0;
    for (const Node* pkNode = GetHead(); pkNode; pkNode = pkNode->m_pkNext)
        ++uiCount;
    return uiCount;
}

void NiPropertyList::AddHead(NiProperty* pkProperty)
{
    if (!pkProperty)
        return;
    if (!IsEmpty()) {
        // The embedded head cannot move, so its old content goes to a new second node before the
        // head is overwritten.
        Node* pkSecond = new Node;
        pkSecond->m_spProperty = m_kHead.m_spProperty;
        pkSecond->m_pkNext = m_kHead.m_pkNext;
        m_kHead.m_pkNext = pkSecond;
    }
    m_kHead.m_spProperty = pkProperty;
}

void NiPropertyList::AddTail(NiProperty* pkProperty)
{
    if (!pkProperty)
        return;
    if (IsEmpty()) {
        m_kHead.m_spProperty = pkProperty;
        return;
    }
    Node* pkLast = &m_kHead;
    while (pkLast->m_pkNext)
        pkLast = pkLast->m_pkNext;
    Node* pkNode = new Node;
    pkNode->m_spProperty = pkProperty;
    pkLast->m_pkNext = pkNode;
}

// Removes the first match only; a property added twice stays listed once.
bool NiPropertyList::Remove(NiProperty* pkProperty)
{
    if (!pkProperty || IsEmpty())
        return false;
    if (m_kHead.m_spProperty == pkProperty) {
        Node* pkNext = m_kHead.m_pkNext;
        if (pkNext) {
            // The second node's content moves into the head, then that emptied node is freed.
            m_kHead.m_spProperty = pkNext->m_spProperty;
            m_kHead.m_pkNext = pkNext->m_pkNext;
            delete pkNext;
        } else {
            m_kHead.m_spProperty = nullptr;
        }
        return true;
    }
    for (Node* pkPrev = &m_kHead; pkPrev->m_pkNext; pkPrev = pkPrev->m_pkNext) {
        Node* pkNode = pkPrev->m_pkNext;
        if (pkNode->m_spProperty == pkProperty) {
            pkPrev->m_pkNext = pkNode->m_pkNext;
            delete pkNode;
            return true;
        }
    }
    return false;
}

void NiPropertyList::RemoveAll()
{
    // The successor is read before its node is deleted.
    Node* pkNode = m_kHead.m_pkNext;
    while (pkNode) {
        Node* pkNext = pkNode->m_pkNext;
        delete pkNode;
        pkNode = pkNext;
    }
    m_kHead.m_pkNext = nullptr;
    m_kHead.m_spProperty = nullptr;
}
