/*
 * Turns the server's list text into sorted records and weighs their summed size against the free
 * disk space. ParseUpdateList allocates each record and Add hands it to the list, whose FreeInfo
 * callback deletes it again. The source of the free space is one function shared by all lists, not
 * a setting of a single list.
 */
#include "libs/launcher/UpdateList.h"

#include "libs/launcher/FreeDiskSpace.h"

#include "libs/foundation/text/QNVStringList.h"

namespace
{
void FreeInfo(void** aSlot)
{
    delete static_cast<UpdateInfo*>(*aSlot);
    *aSlot = nullptr;
}

// Compared rather than subtracted: versions come from the server's text, and the difference of two
// extreme ints would overflow.
int CompareVersions(const void* aItem, const void* aKey)
{
    int a = static_cast<const UpdateInfo*>(aItem)->version;
    int b = static_cast<const UpdateInfo*>(aKey)->version;
    return a < b ? -1 : (a > b ? 1 : 0);
}

UpdateList::FreeSpaceQuery& Query()
{
    // Constructed on first use, so it is ready even when set during another file's static
    // initialization.
    static UpdateList::FreeSpaceQuery query;
    return query;
}
}

UpdateList::UpdateList()
    : mItems(FreeInfo)
{
}

UpdateList::~UpdateList()
{
    Clear();
}

void UpdateList::Clear()
{
    mItems.Clear();
}

const UpdateInfo* UpdateList::At(int aIndex) const
{
    return static_cast<const UpdateInfo*>(mItems.Get(aIndex));
}

void UpdateList::Add(UpdateInfo* aInfo)
{
    // The search stops in front of equal versions, so a later record goes first.
    mItems.AddSorted(CompareVersions, aInfo);
}

const UpdateInfo* UpdateList::FindKind(int aKind) const
{
    // The walk follows the sort order, so the lowest version of that kind is found.
    for (int i = 0; i < Count(); ++i)
        if (At(i)->kind == aKind)
            return At(i);
    return nullptr;
}

long long UpdateList::TotalSize() const
{
    long long total = 0;
    for (int i = 0; i < Count(); ++i)
        total += At(i)->size;
    return total;
}

bool UpdateList::HasDiskSpace() const
{
    long long freeBytes = 0;
    bool known = Query() ? Query()(freeBytes) : QueryFreeDiskBytes(freeBytes);
    return !known || HasDiskSpaceFor(freeBytes);
}

bool UpdateList::HasDiskSpaceFor(long long aFreeBytes) const
{
    // The division drops a started kilobyte: 10239 bytes count as 9, so a total of 8 fits and 9
    // does not.
    return TotalSize() < aFreeBytes / 1024;
}

void UpdateList::SetFreeSpaceQuery(FreeSpaceQuery aQuery)
{
    // An empty function brings back QueryFreeDiskBytes.
    Query() = aQuery;
}

void ParseUpdateList(UpdateList& aList, const QNVString& aText)
{
    aList.Clear();
    QNVStringList entries;
    entries.SplitCommas(aText);
    QNVStringList fields;
    for (int i = 0; i < entries.Count(); ++i)
    {
        fields.Split(entries.Key(i), '|');
        if (fields.Count() != 4)
            continue;
        UpdateInfo* info = new UpdateInfo;
        info->version = fields.Key(0).ToInt(0);
        info->kind = fields.Key(1).ToInt(-1);
        info->text = fields.Key(2);
        info->size = fields.Key(3).ToInt(0);
        aList.Add(info);
    }
}
