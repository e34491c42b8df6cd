// A doubly linked list whose nodes live inside the listed objects; the head holds the
// first node. Used for the engine's global object lists.
#pragma once

struct NiIntrusiveNode
{
    NiIntrusiveNode* m_pkNext = nullptr;
    NiIntrusiveNode* m_pkPrev = nullptr;
};

class NiIntrusiveList
{
public:
    NiIntrusiveNode* GetHead() const { return m_pkHead; }

    // Links the node in front of the first one.
    void PushFront(NiIntrusiveNode* pkNode);

    // Joins the node's neighbours; the head moves on when the node was first. The node's
    // own links are left as they were.
    void Unlink(NiIntrusiveNode* pkNode);

private:
    NiIntrusiveNode* m_pkHead = nullptr;
};
