// QNVStringList: keys (QNVString) each with an untyped value, optionally kept
// sorted and optionally compared without regard to case; splits texts into
// lines or fields and joins them again.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class QNVStream;

struct QNVStringListNode
{
    QNVString Key;
    void* Value; // never owned by the list
};

class QNVStringList
{
public:
    QNVStringList();
    virtual ~QNVStringList();
    QNVStringList(const QNVStringList&) = delete;
    QNVStringList& operator=(const QNVStringList&) = delete;

    int Add(const QNVString& aKey);
    int AddWithValue(const QNVString& aKey, void* aValue);
    void Insert(int aIndex, const QNVString& aKey);
    void InsertWithValue(int aIndex, const QNVString& aKey, void* aValue);
    virtual void Delete(int aIndex);
    virtual void Clear();

    QNVString Key(int aIndex) const; // empty outside the list
    void SetKey(int aIndex, const QNVString& aKey);
    void* Value(int aIndex) const; // null outside the list
    void SetValue(int aIndex, void* aValue);
    int Count() const { return mList.Count(); }
    void SetCount(int aCount);

    void Sort();
    // Binary search; aPosition gets the first key not below aKey.
    bool Find(const QNVString& aKey, int& aPosition) const;
    int IndexOf(const QNVString& aKey) const; // linear search, -1 when absent
    bool Sorted() const { return mSorted; }
    void SetSorted(bool aSorted);
    bool CaseInsensitive() const { return mCaseInsensitive; }
    void SetCaseInsensitive(bool aCaseInsensitive);

    bool LoadFromFile(const QNVString& aPath, bool aDenyWrite = false);
    bool LoadFromStream(QNVStream* aStream);
    bool SaveToFile(const QNVString& aPath);
    bool SaveToStream(QNVStream* aStream);

    QNVString Text() const; // keys joined by CR LF
    void SetText(const QNVString& aText);
    void SplitCommas(const QNVString& aText);
    void Split(const QNVString& aText, char aSeparator);
    void SplitBuffer(const char* aBytes, int aLength, char aSeparator);
    void SetLines(const char* aBytes, int aLength);

    static int CompareNodes(const void* aItem, const void* aKey);
    static int CompareNodesNoCase(const void* aItem, const void* aKey);

private:
    QNVStringListNode* Node(int aIndex) const;
    QNVListCompareFunc Comparison() const;

    QNVList mList;
    bool mSorted;
    bool mCaseInsensitive;
};
