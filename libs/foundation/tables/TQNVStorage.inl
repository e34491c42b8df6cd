// Implementation of TQNVStorage; included by TQNVStorage.h only.

template <class K, class V>
TQNVStorage<K, V>::TQNVStorage()
    : mFirst(nullptr)
    , mLast(nullptr)
    , mCount(0)
{
    mSentinel = new Node{nullptr, nullptr, nullptr, nullptr, nullptr, QNV_STORAGE_BLACK, K(), V()};
    mSentinel->Left = mSentinel;
    mSentinel->Right = mSentinel;
    mRoot = mSentinel;
}

template <class K, class V>
TQNVStorage<K, V>::~TQNVStorage()
{
    Clear();
    delete mSentinel;
}

template <class K, class V>
typename TQNVStorage<K, V>::Node* TQNVStorage<K, V>::NewNode(const K& aKey, const V& aValue)
{
    return new Node{nullptr, nullptr, mSentinel, mSentinel, nullptr, QNV_STORAGE_RED, aKey, aValue};
}

// The in-order successor of a tree node, or null.
template <class K, class V>
typename TQNVStorage<K, V>::Node* TQNVStorage<K, V>::Successor(Node* aNode) const
{
    if (aNode->Right != mSentinel)
    {
        Node* node = aNode->Right;
        while (node->Left != mSentinel)
            node = node->Left;
        return node;
    }
    Node* node = aNode;
    Node* parent = node->Parent;
    while (parent && node == parent->Right)
    {
        node = parent;
        parent = parent->Parent;
    }
    return parent;
}

// Links aNode into the chain before aFollower, or at the end when it is null.
template <class K, class V>
void TQNVStorage<K, V>::LinkBefore(Node* aNode, Node* aFollower)
{
    if (!aFollower)
    {
        aNode->Previous = mLast;
        aNode->Next = nullptr;
        if (mLast)
            mLast->Next = aNode;
        else
            mFirst = aNode;
        mLast = aNode;
        return;
    }
    aNode->Next = aFollower;
    aNode->Previous = aFollower->Previous;
    if (aFollower->Previous)
        aFollower->Previous->Next = aNode;
    else
        mFirst = aNode;
    aFollower->Previous = aNode;
}

template <class K, class V>
void TQNVStorage<K, V>::Unlink(Node* aNode)
{
    if (aNode->Previous)
        aNode->Previous->Next = aNode->Next;
    else
        mFirst = aNode->Next;
    if (aNode->Next)
        aNode->Next->Previous = aNode->Previous;
    else
        mLast = aNode->Previous;
    aNode->Next = nullptr;
    aNode->Previous = nullptr;
}

template <class K, class V>
void TQNVStorage<K, V>::ReplaceChild(Node* aParent, Node* aOld, Node* aNew)
{
    if (!aParent)
        mRoot = aNew;
    else if (aParent->Left == aOld)
        aParent->Left = aNew;
    else
        aParent->Right = aNew;
}

template <class K, class V>
typename TQNVStorage<K, V>::Node* TQNVStorage<K, V>::Insert(const K& aKey, const V& aValue)
{
    Node* node = NewNode(aKey, aValue);
    ++mCount;
    if (mRoot == mSentinel)
    {
        node->Color = QNV_STORAGE_BLACK;
        mRoot = node;
        mFirst = mLast = node;
        return node;
    }
    Node* parent = mRoot;
    int order;
    for (;;)
    {
        order = Compare(aKey, parent->Key);
        if (order == 0)
        {
            // A duplicate goes behind the key's tree node and earlier duplicates.
            node->Color = QNV_STORAGE_DUPLICATE;
            LinkBefore(node, Successor(parent));
            return node;
        }
        Node* child = order < 0 ? parent->Left : parent->Right;
        if (child == mSentinel)
            break;
        parent = child;
    }
    node->Parent = parent;
    if (order < 0)
    {
        parent->Left = node;
        LinkBefore(node, parent);
    }
    else
    {
        parent->Right = node;
        LinkBefore(node, Successor(node));
    }
    InsertFixup(node);
    return node;
}

template <class K, class V>
void TQNVStorage<K, V>::InsertFixup(Node* aNode)
{
    Node* node = aNode;
    while (node != mRoot && node->Parent->Color == QNV_STORAGE_RED)
    {
        Node* parent = node->Parent;
        Node* grand = parent->Parent;
        if (parent == grand->Left)
        {
            Node* uncle = grand->Right;
            if (uncle->Color == QNV_STORAGE_RED)
            {
                parent->Color = QNV_STORAGE_BLACK;
                uncle->Color = QNV_STORAGE_BLACK;
                grand->Color = QNV_STORAGE_RED;
                node = grand;
                continue;
            }
            if (node == parent->Right)
            {
                node = parent;
                RotateLeft(node);
            }
            node->Parent->Color = QNV_STORAGE_BLACK;
            node->Parent->Parent->Color = QNV_STORAGE_RED;
            RotateRight(node->Parent->Parent);
        }
        else
        {
            Node* uncle = grand->Left;
            if (uncle->Color == QNV_STORAGE_RED)
            {
                parent->Color = QNV_STORAGE_BLACK;
                uncle->Color = QNV_STORAGE_BLACK;
                grand->Color = QNV_STORAGE_RED;
                node = grand;
                continue;
            }
            if (node == parent->Left)
            {
                node = parent;
                RotateRight(node);
            }
            node->Parent->Color = QNV_STORAGE_BLACK;
            node->Parent->Parent->Color = QNV_STORAGE_RED;
            RotateLeft(node->Parent->Parent);
        }
    }
    mRoot->Color = QNV_STORAGE_BLACK;
}

template <class K, class V>
typename TQNVStorage<K, V>::Node* TQNVStorage<K, V>::Find(const K& aKey) const
{
    Node* node = mRoot;
    while (node != mSentinel)
    {
        int order = Compare(aKey, node->Key);
        if (order == 0)
            return node;
        node = order < 0 ? node->Left : node->Right;
    }
    return nullptr;
}

template <class K, class V>
bool TQNVStorage<K, V>::Remove(const K& aKey)
{
    Node* node = Find(aKey);
    if (!node)
        return false;
    Node* duplicate = node->Next;
    if (duplicate && duplicate->Color == QNV_STORAGE_DUPLICATE)
    {
        // The oldest duplicate takes the node's place in the tree.
        duplicate->Color = node->Color;
        duplicate->Left = node->Left;
        duplicate->Right = node->Right;
        duplicate->Parent = node->Parent;
        if (node->Left != mSentinel)
            node->Left->Parent = duplicate;
        if (node->Right != mSentinel)
            node->Right->Parent = duplicate;
        ReplaceChild(node->Parent, node, duplicate);
        Unlink(node);
    }
    else
    {
        Unlink(node);
        // Splice out the node itself, or its in-order successor when it has two children.
        Node* spliced = node;
        if (node->Left != mSentinel && node->Right != mSentinel)
        {
            spliced = node->Right;
            while (spliced->Left != mSentinel)
                spliced = spliced->Left;
        }
        Node* child = spliced->Left != mSentinel ? spliced->Left : spliced->Right;
        child->Parent = spliced->Parent; // set even on the sentinel, for the fix-up
        ReplaceChild(spliced->Parent, spliced, child);
        int splicedColor = spliced->Color;
        if (spliced != node)
        {
            spliced->Color = node->Color;
            spliced->Left = node->Left;
            spliced->Right = node->Right;
            spliced->Parent = node->Parent;
            if (spliced->Left != mSentinel)
                spliced->Left->Parent = spliced;
            if (spliced->Right != mSentinel)
                spliced->Right->Parent = spliced;
            ReplaceChild(node->Parent, node, spliced);
            if (child->Parent == node)
                child->Parent = spliced;
        }
        if (splicedColor == QNV_STORAGE_BLACK)
            RemoveFixup(child);
        mSentinel->Parent = nullptr;
    }
    --mCount;
    delete node;
    return true;
}

template <class K, class V>
void TQNVStorage<K, V>::RemoveFixup(Node* aNode)
{
    Node* node = aNode;
    while (node != mRoot && node->Color == QNV_STORAGE_BLACK)
    {
        Node* parent = node->Parent;
        if (node == parent->Left)
        {
            Node* sibling = parent->Right;
            if (sibling->Color == QNV_STORAGE_RED)
            {
                sibling->Color = QNV_STORAGE_BLACK;
                parent->Color = QNV_STORAGE_RED;
                RotateLeft(parent);
                sibling = parent->Right;
            }
            if (sibling->Left->Color == QNV_STORAGE_BLACK && sibling->Right->Color == QNV_STORAGE_BLACK)
            {
                sibling->Color = QNV_STORAGE_RED;
                node = parent;
            }
            else
            {
                if (sibling->Right->Color == QNV_STORAGE_BLACK)
                {
                    sibling->Left->Color = QNV_STORAGE_BLACK;
                    sibling->Color = QNV_STORAGE_RED;
                    RotateRight(sibling);
                    sibling = parent->Right;
                }
                sibling->Color = parent->Color;
                parent->Color = QNV_STORAGE_BLACK;
                sibling->Right->Color = QNV_STORAGE_BLACK;
                RotateLeft(parent);
                node = mRoot;
            }
        }
        else
        {
            Node* sibling = parent->Left;
            if (sibling->Color == QNV_STORAGE_RED)
            {
                sibling->Color = QNV_STORAGE_BLACK;
                parent->Color = QNV_STORAGE_RED;
                RotateRight(parent);
                sibling = parent->Left;
            }
            if (sibling->Right->Color == QNV_STORAGE_BLACK && sibling->Left->Color == QNV_STORAGE_BLACK)
            {
                sibling->Color = QNV_STORAGE_RED;
                node = parent;
            }
            else
            {
                if (sibling->Left->Color == QNV_STORAGE_BLACK)
                {
                    sibling->Right->Color = QNV_STORAGE_BLACK;
                    sibling->Color = QNV_STORAGE_RED;
                    RotateLeft(sibling);
                    sibling = parent->Left;
                }
                sibling->Color = parent->Color;
                parent->Color = QNV_STORAGE_BLACK;
                sibling->Left->Color = QNV_STORAGE_BLACK;
                RotateRight(parent);
                node = mRoot;
            }
        }
    }
    node->Color = QNV_STORAGE_BLACK;
}

template <class K, class V>
void TQNVStorage<K, V>::RotateLeft(Node* aNode)
{
    Node* pivot = aNode->Right;
    aNode->Right = pivot->Left;
    if (pivot->Left != mSentinel)
        pivot->Left->Parent = aNode;
    pivot->Parent = aNode->Parent;
    ReplaceChild(aNode->Parent, aNode, pivot);
    pivot->Left = aNode;
    aNode->Parent = pivot;
}

template <class K, class V>
void TQNVStorage<K, V>::RotateRight(Node* aNode)
{
    Node* pivot = aNode->Left;
    aNode->Left = pivot->Right;
    if (pivot->Right != mSentinel)
        pivot->Right->Parent = aNode;
    pivot->Parent = aNode->Parent;
    ReplaceChild(aNode->Parent, aNode, pivot);
    pivot->Right = aNode;
    aNode->Parent = pivot;
}

template <class K, class V>
void TQNVStorage<K, V>::Clear()
{
    Node* node = mFirst;
    while (node)
    {
        Node* next = node->Next;
        delete node;
        node = next;
    }
    mFirst = mLast = nullptr;
    mRoot = mSentinel;
    mSentinel->Parent = nullptr;
    mCount = 0;
}
