// NiTHeadList: a singly linked list whose first node is held inside the list, so a list
// of one item allocates nothing; further nodes are allocated. T is a pointer or a smart
// pointer: an empty item marks an empty list, so empty items are never listed. Items are
// passed as TArg; a list of smart pointers takes plain pointers, so looking an item up
// never takes a reference of its own.
#pragma once

template <class T, class TArg = T>
class NiTHeadList
{
public:
    struct Node
    {
        T m_kItem = T();
        Node* m_pkNext = nullptr;
    };

    NiTHeadList() = default;
    ~NiTHeadList() { RemoveAll(); }

    NiTHeadList(const NiTHeadList&) = delete;
    NiTHeadList& operator=(const NiTHeadList&) = delete;

    bool IsEmpty() const { return !m_kHead.m_kItem; }
    // The first node, or none when the list is empty.
    const Node* GetHead() const { return IsEmpty() ? nullptr : &m_kHead; }

    unsigned int GetCount() const
    {
        unsigned int uiCount = 0;
        for (const Node* pkNode = GetHead(); pkNode; pkNode = pkNode->m_pkNext)
            ++uiCount;
        return uiCount;
    }

    bool Contains(TArg kItem) const
    {
        for (const Node* pkNode = GetHead(); pkNode; pkNode = pkNode->m_pkNext)
            if (pkNode->m_kItem == kItem)
                return true;
        return false;
    }

    // The item becomes the first; the former first moves into a new second node.
    void AddHead(TArg kItem)
    {
        if (!kItem)
            return;
        if (!IsEmpty())
        {
            Node* pkSecond = new Node;
            pkSecond->m_kItem = m_kHead.m_kItem;
            pkSecond->m_pkNext = m_kHead.m_pkNext;
            m_kHead.m_pkNext = pkSecond;
        }
        m_kHead.m_kItem = kItem;
    }

    void AddTail(TArg kItem)
    {
        if (!kItem)
            return;
        if (IsEmpty())
        {
            m_kHead.m_kItem = kItem;
            return;
        }
        Node* pkLast = &m_kHead;
        while (pkLast->m_pkNext)
            pkLast = pkLast->m_pkNext;
        pkLast->m_pkNext = new Node;
        pkLast->m_pkNext->m_kItem = kItem;
    }

    // Removes the first node holding the item; false when it is not listed. When the
    // first node goes, the second one's item moves into the head.
    bool Remove(TArg kItem)
    {
        if (!kItem || IsEmpty())
            return false;
        if (m_kHead.m_kItem == kItem)
        {
            Node* pkNext = m_kHead.m_pkNext;
            if (pkNext)
            {
                m_kHead.m_kItem = pkNext->m_kItem;
                m_kHead.m_pkNext = pkNext->m_pkNext;
                delete pkNext;
            }
            else
            {
                m_kHead.m_kItem = T();
            }
            return true;
        }
        for (Node* pkPrev = &m_kHead; pkPrev->m_pkNext; pkPrev = pkPrev->m_pkNext)
        {
            Node* pkNode = pkPrev->m_pkNext;
            if (pkNode->m_kItem == kItem)
            {
                pkPrev->m_pkNext = pkNode->m_pkNext;
                delete pkNode;
                return true;
            }
        }
        return false;
    }

    void RemoveAll()
    {
        Node* pkNode = m_kHead.m_pkNext;
        while (pkNode)
        {
            Node* pkNext = pkNode->m_pkNext;
            delete pkNode;
            pkNode = pkNext;
        }
        m_kHead.m_pkNext = nullptr;
        m_kHead.m_kItem = T();
    }

private:
    Node m_kHead;
};
