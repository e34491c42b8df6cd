/*
 * Keeps byte patches by file name and writes them over a file's content in memory; it also
 * deciphers streams with its key. AddPatch copies the data into a record on that file's list, and
 * ApplyPatches finds the list and runs through it. The patcher owns the lists, and each list frees
 * its records through FreeRecord.
 */
#include "libs/foundation/crypto/QNVResourcePatcher.h"

#include "libs/foundation/crypto/QNVEncrypted.h"
#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/streams/QNVMemoryStream.h"

#include <cstring>

namespace
{

void FreeRecord(void** aSlot)
{
    QNVPatchRecord* record = static_cast<QNVPatchRecord*>(*aSlot);
    if (record)
    {
        delete[] record->Data;
        delete record;
    }
    *aSlot = nullptr;
}

} // namespace

QNVResourcePatcher::QNVResourcePatcher()
{
    mPatchLists.SetSorted(true);
}

QNVResourcePatcher::~QNVResourcePatcher()
{
    // The name list holds the patch lists as plain values, so they are deleted here; that also
    // frees their records.
    for (int i = 0; i < mPatchLists.Count(); ++i)
        delete static_cast<QNVList*>(mPatchLists.Value(i));
    mPatchLists.Clear();
}

bool QNVResourcePatcher::IsEncrypted(QNVStream* aStream) const
{
    return QNVIsEncrypted(aStream);
}

bool QNVResourcePatcher::Decrypt(QNVStream* aSource, QNVStream* aTarget) const
{
    return QNVDecryptStream(mKey, aSource, aTarget);
}

bool QNVResourcePatcher::AddPatch(const QNVString& aFileName, const void* aData, int aLength, int aOffset)
{
    // The stream's size isn't known yet, so the upper bound is checked when the patch is applied.
    if (aLength < 0 || aOffset < 0 || (aLength > 0 && !aData))
        return false;
    // The cast is sound because the lists are created below as non-const objects.
    QNVList* list = const_cast<QNVList*>(Patches(aFileName));
    if (!list)
    {
        list = new QNVList(FreeRecord);
        mPatchLists.AddWithValue(aFileName, list);
    }
    QNVPatchRecord* record =
        new QNVPatchRecord{new unsigned char[aLength > 0 ? aLength : 1], aLength, aOffset};
    if (aLength > 0)
        memcpy(record->Data, aData, static_cast<size_t>(aLength));
    list->Add(record);
    return true;
}

const QNVList* QNVResourcePatcher::Patches(const QNVString& aFileName) const
{
    int position = 0;
    if (!mPatchLists.Find(aFileName, position))
        return nullptr;
    return static_cast<const QNVList*>(mPatchLists.Value(position));
}

bool QNVResourcePatcher::HasPatches(const QNVString& aFileName) const
{
    return Patches(aFileName) != nullptr;
}

bool QNVResourcePatcher::ApplyPatches(const QNVString& aFileName, QNVMemoryStream* aStream) const
{
    const QNVList* list = Patches(aFileName);
    // A file without patches answers false, just like a failed one; HasPatches tells them apart.
    return list && ApplyPatchList(list, aStream);
}

bool QNVResourcePatcher::ApplyPatchList(const QNVList* aList, QNVMemoryStream* aStream)
{
    if (!aList || !aStream)
        return false;
    // Patches go in the order they were added, so a later one wins where two overlap. A record
    // that doesn't fit stops the run, and those before it stay written.
    for (int i = 0; i < aList->Count(); ++i)
    {
        const QNVPatchRecord* record = static_cast<const QNVPatchRecord*>(aList->Get(i));
        // Negative values would write outside the buffer.
        if (!record || record->Offset < 0 || record->Length < 0 ||
            static_cast<long long>(record->Offset) + record->Length > aStream->Size())
            return false;
        if (record->Length > 0)
            memcpy(aStream->Buffer() + record->Offset, record->Data, static_cast<size_t>(record->Length));
    }
    return true;
}
