// UpdateList: the pending updates in ascending order of version; a record whose
// version equals earlier ones goes in front of them. Owns its records.
#pragma once

#include "libs/launcher/UpdateInfo.h"

#include "libs/foundation/containers/QNVList.h"

#include <functional>

class UpdateList
{
public:
    UpdateList();
    ~UpdateList();
    UpdateList(const UpdateList&) = delete;
    UpdateList& operator=(const UpdateList&) = delete;

    void Clear();
    int Count() const { return mItems.Count(); }
    // The record at an index, null outside 0..Count()-1.
    const UpdateInfo* At(int aIndex) const;
    // Takes the record and puts it at its sorted place.
    void Add(UpdateInfo* aInfo);
    // The first record of that kind, null when none.
    const UpdateInfo* FindKind(int aKind) const;
    // Sum of the sizes in kilobytes (64 bits: a list of large sizes cannot wrap).
    long long TotalSize() const;

    // True when the free space of the current drive exceeds TotalSize (equal is not
    // enough), or when the free space cannot be read.
    bool HasDiskSpace() const;
    bool HasDiskSpaceFor(long long aFreeBytes) const;

    // Where the free space comes from: the current drive by default; a test may
    // answer for it. The query gives false when the space cannot be read.
    typedef std::function<bool(long long& aFreeBytes)> FreeSpaceQuery;
    static void SetFreeSpaceQuery(FreeSpaceQuery aQuery);

private:
    QNVList mItems;
};

// Replaces the content of aList with the entries of a "list" value: entries separated
// by ',', each "version|kind|text|size"; an entry without exactly four fields is
// skipped; a field that is not a number counts as 0 (version, size) or -1 (kind).
void ParseUpdateList(UpdateList& aList, const QNVString& aText);
