// A doubly linked list whose nodes live inside the listed objects; the list holds the
// first and the last node. Used for the engine's global object lists.
#pragma once

struct NiIntrusiveNode
{
    NiIntrusiveNode* m_pkNext = nullptr;
    NiIntrusiveNode* m_pkPrev = nullptr;
};

// A node that knows the object it is embedded in, for lists walked by owner.
template <class T>
struct NiIntrusiveOwnerNode : NiIntrusiveNode
{
    T* m_pkOwner = nullptr;

    static T* OwnerOf(const NiIntrusiveNode* pkNode)
    {
        return pkNode ? static_cast<const NiIntrusiveOwnerNode*>(pkNode)->m_pkOwner : nullptr;
    }
};

class NiIntrusiveList
{
public:
    NiIntrusiveNode* GetHead() const { return m_pkHead; }
    NiIntrusiveNode* GetTail() const { return m_pkTail; }

    // Links the node in front of the first one.
    void PushFront(NiIntrusiveNode* pkNode);
    // Links the node after the last one.
    void PushBack(NiIntrusiveNode* pkNode);

    // Joins the node's neighbours; the head or tail moves on when the node was first or
    // last. The node's own links are left as they were.
    void Unlink(NiIntrusiveNode* pkNode);

private:
    NiIntrusiveNode* m_pkHead = nullptr;
    NiIntrusiveNode* m_pkTail = nullptr;
};
