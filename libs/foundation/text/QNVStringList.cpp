/*
 * Keeps heap-allocated nodes, each a key with a raw value pointer, in one pointer list and uses
 * that list's search and sort. The case flag picks the comparison for sorting and searching, and
 * the sorted flag makes Add look up the place first. The splitting methods empty the list and pass
 * each piece through Add, so a sorted list ends in key order, not text order. Delete and Clear are
 * virtual so that a derived list owning its values can free them.
 */
#include "libs/foundation/text/QNVStringList.h"

#include <vector>

QNVStringList::QNVStringList()
    : mList(nullptr)
    , mSorted(false)
    , mCaseInsensitive(false)
{
}

QNVStringList::~QNVStringList()
{
    // Frees the nodes only; a derived list has freed its values in its own destructor.
    for (int i = 0; i < mList.Count(); ++i)
        delete Node(i);
    mList.Clear();
}

QNVStringListNode* QNVStringList::Node(int aIndex) const
{
    return static_cast<QNVStringListNode*>(mList.Get(aIndex));
}

// Both arguments are nodes, never bare keys; sorting and searching share this signature.
int QNVStringList::CompareNodes(const void* aItem, const void* aKey)
{
    return static_cast<const QNVStringListNode*>(aItem)->Key.Compare(
        static_cast<const QNVStringListNode*>(aKey)->Key);
}

int QNVStringList::CompareNodesNoCase(const void* aItem, const void* aKey)
{
    return static_cast<const QNVStringListNode*>(aItem)->Key.CompareNoCase(
        static_cast<const QNVStringListNode*>(aKey)->Key);
}

QNVListCompareFunc QNVStringList::Comparison() const
{
    return mCaseInsensitive ? &CompareNodesNoCase : &CompareNodes;
}

int QNVStringList::Add(const QNVString& aKey)
{
    return AddWithValue(aKey, nullptr);
}

int QNVStringList::AddWithValue(const QNVString& aKey, void* aValue)
{
    QNVStringListNode* node = new QNVStringListNode{aKey, aValue};
    if (!mSorted)
        return mList.Add(node);
    // Find's answer is ignored, so equal keys are kept side by side; the new one goes to the first
    // place whose key is not below it.
    int position = 0;
    Find(aKey, position);
    return position >= mList.Count() ? mList.Add(node) : mList.Insert(position, node);
}

void QNVStringList::Insert(int aIndex, const QNVString& aKey)
{
    InsertWithValue(aIndex, aKey, nullptr);
}

// Uses aIndex whatever mSorted says. On a sorted list the caller must pick an index that keeps the
// order, because Find searches by halves. An index at or past the end appends.
void QNVStringList::InsertWithValue(int aIndex, const QNVString& aKey, void* aValue)
{
    QNVStringListNode* node = new QNVStringListNode{aKey, aValue};
    if (aIndex >= mList.Count())
        mList.Add(node);
    else
        mList.Insert(aIndex, node);
}

void QNVStringList::Delete(int aIndex)
{
    QNVStringListNode* node = Node(aIndex);
    if (!node)
        return;
    // The node goes first, then its slot. The value is left alone, so an owner must free it before
    // calling this, as QNVStringDictionary does.
    delete node;
    mList.Delete(aIndex, 1);
}

void QNVStringList::Clear()
{
    for (int i = 0; i < mList.Count(); ++i)
        delete Node(i);
    mList.Clear();
}

QNVString QNVStringList::Key(int aIndex) const
{
    QNVStringListNode* node = Node(aIndex);
    return node ? node->Key : QNVString();
}

// Changes the key in place without moving the node; on a sorted list the new key must still fit
// between its neighbours.
void QNVStringList::SetKey(int aIndex, const QNVString& aKey)
{
    if (QNVStringListNode* node = Node(aIndex))
        node->Key = aKey;
}

void* QNVStringList::Value(int aIndex) const
{
    QNVStringListNode* node = Node(aIndex);
    return node ? node->Value : nullptr;
}

void QNVStringList::SetValue(int aIndex, void* aValue)
{
    if (QNVStringListNode* node = Node(aIndex))
        node->Value = aValue;
}

void QNVStringList::SetCount(int aCount)
{
    if (aCount < 0)
        aCount = 0;
    // Growing adds empty keys with null values, which a sorted list places at the front.
    while (Count() < aCount)
        Add(QNVString());
    // Goes through the virtual Delete, so a list that owns its values frees them while shrinking.
    while (Count() > aCount)
        Delete(Count() - 1);
}

void QNVStringList::Sort()
{
    mList.Sort(Comparison());
}

bool QNVStringList::Find(const QNVString& aKey, int& aPosition) const
{
    // The comparisons expect a node on both sides, so the key is wrapped in a temporary one.
    QNVStringListNode probe{aKey, nullptr};
    return mList.Search(Comparison(), &probe, aPosition);
}

// Needs no order, unlike Find, and returns the first match under the current case rule.
int QNVStringList::IndexOf(const QNVString& aKey) const
{
    for (int i = 0; i < mList.Count(); ++i)
    {
        const QNVString& key = Node(i)->Key;
        if (mCaseInsensitive ? key.CompareNoCase(aKey) == 0 : key == aKey)
            return i;
    }
    return -1;
}

void QNVStringList::SetSorted(bool aSorted)
{
    // Sorts only when the flag turns on; keys added while it was off may lie in any order.
    if (aSorted && !mSorted)
        Sort();
    mSorted = aSorted;
}

void QNVStringList::SetCaseInsensitive(bool aCaseInsensitive)
{
    if (aCaseInsensitive == mCaseInsensitive)
        return;
    mCaseInsensitive = aCaseInsensitive;
    // The two comparisons can order the same keys differently, so Find would miss entries without
    // a new sort.
    if (mSorted)
        Sort();
}

QNVString QNVStringList::Text() const
{
    int total = 0;
    // Counts two bytes for a CR LF per key, and Reserve adds the terminator. Keys "ab" and "c"
    // reserve 8 bytes for the five characters joined, so appending needs no further growth.
    for (int i = 0; i < mList.Count(); ++i)
        total += Node(i)->Key.Length() + 2;
    QNVString text;
    text.Reserve(total + 1);
    for (int i = 0; i < mList.Count(); ++i)
    {
        if (i > 0)
            text.Append("\r\n", 2);
        const QNVString& key = Node(i)->Key;
        text.Append(key.c_str(), key.Length());
    }
    return text;
}

void QNVStringList::SetText(const QNVString& aText)
{
    SetLines(aText.c_str(), aText.Length());
}

void QNVStringList::SplitCommas(const QNVString& aText)
{
    SplitBuffer(aText.c_str(), aText.Length(), ',');
}

void QNVStringList::Split(const QNVString& aText, char aSeparator)
{
    SplitBuffer(aText.c_str(), aText.Length(), aSeparator);
}

// Pieces between separators; empty pieces are kept, none follows a final
// separator, and a 0 byte ends the text.
void QNVStringList::SplitBuffer(const char* aBytes, int aLength, char aSeparator)
{
    Clear();
    if (!aBytes)
        return;
    int start = 0;
    while (start < aLength)
    {
        int end = start;
        while (end < aLength && aBytes[end] != aSeparator && aBytes[end] != 0)
            ++end;
        // "a,,b," gives "a", "" and "b": after the last comma start equals the length and the loop
        // ends.
        Add(QNVString(aBytes + start, end - start));
        if (end < aLength && aBytes[end] == 0)
            return;
        start = end + 1;
    }
}

// Lines ended by CR LF, a lone CR or a lone LF; a 0 byte ends the text.
void QNVStringList::SetLines(const char* aBytes, int aLength)
{
    Clear();
    if (!aBytes)
        return;
    int start = 0;
    while (start < aLength)
    {
        int end = start;
        while (end < aLength && aBytes[end] != '\r' && aBytes[end] != '\n' && aBytes[end] != 0)
            ++end;
        Add(QNVString(aBytes + start, end - start));
        if (end < aLength && aBytes[end] == 0)
            return;
        // CR is tested before LF so that the pair counts as one line end; "a\r\n\r\nb" gives "a",
        // "" and "b".
        if (end < aLength && aBytes[end] == '\r')
            ++end;
        if (end < aLength && aBytes[end] == '\n')
            ++end;
        start = end;
    }
}
