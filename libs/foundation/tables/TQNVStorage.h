// TQNVStorage<K,V>: an ordered key/value container. A red-black tree serves the
// lookups; a doubly linked chain visits every entry in ascending key order.
// Equal keys are allowed: the first entry of a key sits in the tree, later
// ones only in the chain, right behind it in insertion order.
#pragma once

#include "libs/foundation/text/QNVString.h"

enum
{
    QNV_STORAGE_RED = 0,
    QNV_STORAGE_BLACK = 1,
    QNV_STORAGE_DUPLICATE = 2 // in the chain only, not in the tree
};

// The default key order: -1, 0 or 1; text keys in byte order.
template <class K>
inline int QNVStorageCompare(const K& aLeft, const K& aRight)
{
    return aLeft < aRight ? -1 : (aRight < aLeft ? 1 : 0);
}

inline int QNVStorageCompare(const QNVString& aLeft, const QNVString& aRight)
{
    return aLeft.Compare(aRight);
}

template <class K, class V>
struct TQNVStorageNode
{
    TQNVStorageNode* Next;
    TQNVStorageNode* Previous;
    TQNVStorageNode* Left;
    TQNVStorageNode* Right;
    TQNVStorageNode* Parent;
    int Color;
    K Key;
    V Value; // pointer values are not owned by the storage
};

template <class K, class V>
class TQNVStorage
{
public:
    typedef TQNVStorageNode<K, V> Node;

    TQNVStorage();
    virtual ~TQNVStorage();
    TQNVStorage(const TQNVStorage&) = delete;
    TQNVStorage& operator=(const TQNVStorage&) = delete;

    // Negative, 0 or positive.
    virtual int Compare(const K& aLeft, const K& aRight) const { return QNVStorageCompare(aLeft, aRight); }

    Node* Insert(const K& aKey, const V& aValue); // never refuses a duplicate
    Node* Find(const K& aKey) const;              // the tree node of the key, or null
    bool Remove(const K& aKey);                   // removes the key's tree node; false when absent
    void Clear();                                 // values are not freed

    Node* First() const { return mFirst; }
    Node* Last() const { return mLast; }
    int Count() const { return mCount; }

    // For checks of the tree's shape: the root (null when empty) and the
    // sentinel that stands for every empty child.
    Node* Root() const { return mRoot == mSentinel ? nullptr : mRoot; }
    const Node* Sentinel() const { return mSentinel; }

protected:
    void RotateLeft(Node* aNode);
    void RotateRight(Node* aNode);

private:
    Node* NewNode(const K& aKey, const V& aValue);
    Node* Successor(Node* aNode) const;
    void LinkBefore(Node* aNode, Node* aFollower);
    void Unlink(Node* aNode);
    void ReplaceChild(Node* aParent, Node* aOld, Node* aNew);
    void InsertFixup(Node* aNode);
    void RemoveFixup(Node* aNode);

    Node* mFirst;
    Node* mLast;
    Node* mRoot;
    Node* mSentinel;
    int mCount;
};

// Text keys compared without regard to ASCII case.
template <class V>
class TQNVStringICStorage : public TQNVStorage<QNVString, V>
{
public:
    int Compare(const QNVString& aLeft, const QNVString& aRight) const override
    {
        return aLeft.CompareNoCase(aRight);
    }
};

#include "libs/foundation/tables/TQNVStorage.inl"
