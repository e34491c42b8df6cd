// NiTNodeList: a doubly linked list of element pointers whose nodes come from blocks of N
// nodes. Removed nodes go back to a free chain; blocks are freed only by RemoveAll or
// destruction. A position is a node pointer (none at the end).
#pragma once

typedef void* NiTListIterator;

template <class T>
class NiTNodeList
{
public:
    struct Node
    {
        T* m_pElement;
        Node* m_pkNext;
        Node* m_pkPrev;
    };

    struct Block // one allocation of N nodes
    {
        Block* m_pkNext;
        Node* m_pkNodes;
    };

    explicit NiTNodeList(unsigned int uiBlockSize = 8)
        : m_uiCount(0)
        , m_pkHead(nullptr)
        , m_pkTail(nullptr)
        , m_pkFree(nullptr)
        , m_pkBlocks(nullptr)
        , m_uiBlockSize(uiBlockSize ? uiBlockSize : 1)
    {
    }
    ~NiTNodeList() { RemoveAll(); }

    NiTNodeList(const NiTNodeList&) = delete;
    NiTNodeList& operator=(const NiTNodeList&) = delete;

    unsigned int GetCount() const { return m_uiCount; }
    bool IsEmpty() const { return m_uiCount == 0; }
    unsigned int GetBlockSize() const { return m_uiBlockSize; }
    NiTListIterator GetHeadPos() const { return m_pkHead; }
    NiTListIterator GetTailPos() const { return m_pkTail; }

    void AddTail(T* pElement)
    {
        Node* pkNode = TakeFreeNode();
        pkNode->m_pElement = pElement;
        pkNode->m_pkNext = nullptr;
        pkNode->m_pkPrev = m_pkTail;
        if (m_pkTail)
            m_pkTail->m_pkNext = pkNode;
        else
            m_pkHead = pkNode;
        m_pkTail = pkNode;
        ++m_uiCount;
    }

    // Answers the element at the position and moves the position on; none at the end.
    T* NextAt(NiTListIterator& pos) const
    {
        Node* pkNode = static_cast<Node*>(pos);
        if (!pkNode)
            return nullptr;
        pos = pkNode->m_pkNext;
        return pkNode->m_pElement;
    }

    // Removes the node at the position, answers its element and moves the position to the
    // next node (none when the tail was removed).
    T* RemoveAt(NiTListIterator& pos)
    {
        Node* pkNode = static_cast<Node*>(pos);
        if (!pkNode)
            return nullptr;
        if (pkNode == m_pkHead)
        {
            pos = pkNode->m_pkNext;
            m_pkHead = pkNode->m_pkNext;
            if (m_pkHead)
                m_pkHead->m_pkPrev = nullptr;
            else
                m_pkTail = nullptr;
        }
        else if (pkNode == m_pkTail)
        {
            pos = nullptr;
            m_pkTail = pkNode->m_pkPrev;
            if (m_pkTail)
                m_pkTail->m_pkNext = nullptr;
            else
                m_pkHead = nullptr;
        }
        else
        {
            pos = pkNode->m_pkNext;
            pkNode->m_pkPrev->m_pkNext = pkNode->m_pkNext;
            pkNode->m_pkNext->m_pkPrev = pkNode->m_pkPrev;
        }
        T* pElement = pkNode->m_pElement;
        pkNode->m_pElement = nullptr;
        pkNode->m_pkPrev = nullptr;
        pkNode->m_pkNext = m_pkFree;
        m_pkFree = pkNode;
        --m_uiCount;
        return pElement;
    }

    // Finds the element's first node; none when it is not listed.
    NiTListIterator FindPos(const T* pElement) const
    {
        for (Node* pkNode = m_pkHead; pkNode; pkNode = pkNode->m_pkNext)
            if (pkNode->m_pElement == pElement)
                return pkNode;
        return nullptr;
    }

    // Frees every block; the block size stays.
    void RemoveAll()
    {
        while (m_pkBlocks)
        {
            Block* pkBlock = m_pkBlocks;
            m_pkBlocks = pkBlock->m_pkNext;
            delete[] pkBlock->m_pkNodes;
            delete pkBlock;
        }
        m_uiCount = 0;
        m_pkHead = m_pkTail = m_pkFree = nullptr;
    }

    unsigned int GetBlockCount() const
    {
        unsigned int uiCount = 0;
        for (Block* pkBlock = m_pkBlocks; pkBlock; pkBlock = pkBlock->m_pkNext)
            ++uiCount;
        return uiCount;
    }

private:
    Node* TakeFreeNode()
    {
        if (!m_pkFree)
        {
            Block* pkBlock = new Block;
            pkBlock->m_pkNodes = new Node[m_uiBlockSize];
            for (unsigned int i = 0; i < m_uiBlockSize; ++i)
            {
                pkBlock->m_pkNodes[i].m_pElement = nullptr;
                pkBlock->m_pkNodes[i].m_pkPrev = nullptr;
                pkBlock->m_pkNodes[i].m_pkNext = i + 1 < m_uiBlockSize ? &pkBlock->m_pkNodes[i + 1] : nullptr;
            }
            pkBlock->m_pkNext = m_pkBlocks;
            m_pkBlocks = pkBlock;
            m_pkFree = pkBlock->m_pkNodes;
        }
        Node* pkNode = m_pkFree;
        m_pkFree = pkNode->m_pkNext;
        return pkNode;
    }

    unsigned int m_uiCount;
    Node* m_pkHead;
    Node* m_pkTail;
    Node* m_pkFree;
    Block* m_pkBlocks;
    unsigned int m_uiBlockSize;
};
