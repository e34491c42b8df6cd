/*
 * Opens one pack file, checks its magic and loads its directory into a name-sorted table, so
 * lookups are binary searches and entry data is read only on demand. Open runs CheckMagic before
 * ReadDirectory because the directory is read from the position the magic check leaves behind.
 * Entry streams get an offset and size from OpenEntry, register through Bind and read through
 * ReadAt, sharing the pack's single file stream. Close detaches the registered streams before it
 * closes the file.
 */
#include "libs/foundation/pack/QNVPackFile.h"

#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/pack/QNVVirtualStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

const char kMagic[5] = {'Q', 'N', 'V', 'V', 'F'};
const int kMagicLength = 5;

} // namespace

QNVPackFile::QNVPackFile(bool aScrambled)
    : mStream(aScrambled ? new QNVXORFileStream : new QNVFileStream)
    , mOpenEntries(0)
    , mDataStart(0)
{
}

QNVPackFile::~QNVPackFile()
{
    Close();
    delete mStream;
}

bool QNVPackFile::Open(const QNVString& aFileName)
{
    Close();
    if (mStream->OpenRead(aFileName, true) && CheckMagic() && ReadDirectory())
    {
        mOpenEntries = 0;
        return true;
    }
    Close();
    return false;
}

void QNVPackFile::Close()
{
    // Entry streams of this pack must not read it once it is closed.
    for (QNVVirtualStream* stream : mBound)
        stream->Detach();
    // A detached stream has no pack pointer left, so its own Close will not call ReleaseEntry; its
    // share of the count is taken off here instead.
    mOpenEntries -= static_cast<int>(mBound.size());
    mBound.clear();
    mStream->Close();
    mEntries.clear();
    mDataStart = 0;
}

bool QNVPackFile::CheckMagic()
{
    char magic[kMagicLength];
    return mStream->Size() > 4 && mStream->Seek(0) && mStream->Read(magic, kMagicLength) &&
           memcmp(magic, kMagic, kMagicLength) == 0;
}

bool QNVPackFile::ReadDirectory()
{
    mEntries.clear();
    const long long fileSize = mStream->Size();
    int count = 0;
    if (!mStream->ReadInt(count) || count < 0)
        return false;
    // Each record takes at least 8 bytes (name length and size).
    if (count > (fileSize - mStream->Position()) / 8)
        return false;

    // Filled locally and swapped in at the end, so a failed read leaves mEntries empty rather than
    // half built.
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(count));
    std::vector<char> name;
    long long offset = 0;
    for (int i = 0; i < count; ++i)
    {
        int nameLength = 0;
        // The 4 bytes held back are for the size field after the name: with 20 bytes left in the
        // file, a name may take at most 16.
        if (!mStream->ReadInt(nameLength) || nameLength < 0 ||
            nameLength > fileSize - mStream->Position() - 4)
            return false;
        name.resize(static_cast<size_t>(nameLength));
        if (nameLength > 0 && !mStream->Read(name.data(), nameLength))
            return false;
        int size = 0;
        if (!mStream->ReadInt(size) || size < 0)
            return false;
        // The file stores no offsets; each is the sum of the sizes before it, so sizes 10, 0 and 7
        // give offsets 0, 10 and 10.
        entries.push_back(Entry{QNVString(name.data(), nameLength), static_cast<int>(offset), size});
        offset += size;
        if (offset > fileSize)
            return false;
    }
    const int dataStart = mStream->Position();
    // Every entry's data must lie inside the file.
    if (dataStart <= 0 || offset > fileSize - dataStart)
        return false;

    // Sorting must wait until the offsets are assigned, since they follow the file's order.
    // FindEntry's binary search relies on this same comparison.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.Name.CompareNoCase(b.Name) < 0; });
    mEntries.swap(entries);
    mDataStart = dataStart;
    return true;
}

int QNVPackFile::FindEntry(const QNVString& aNormalizedName) const
{
    auto at =
        std::lower_bound(mEntries.begin(), mEntries.end(), aNormalizedName,
                         [](const Entry& e, const QNVString& key) { return e.Name.CompareNoCase(key) < 0; });
    // The search gives the first name not below the key, which may be a different name, so
    // equality is tested separately.
    if (at == mEntries.end() || at->Name.CompareNoCase(aNormalizedName) != 0)
        return -1;
    return static_cast<int>(at - mEntries.begin());
}

bool QNVPackFile::Contains(const QNVString& aName) const
{
    return FindEntry(QNVNormalizePath(aName)) >= 0;
}

bool QNVPackFile::OpenEntry(const QNVString& aName, int& aOffset, int& aSize)
{
    const int index = FindEntry(QNVNormalizePath(aName));
    if (index < 0)
        return false;
    // Directory offsets count from the first data byte: with data starting at 60, offset 10
    // becomes file position 70.
    aOffset = mDataStart + mEntries[index].Offset;
    aSize = mEntries[index].Size;
    ++mOpenEntries;
    return true;
}

bool QNVPackFile::ReadAt(void* aBuffer, int aPosition, int aCount)
{
    // Entry streams share one file position, so each read seeks first; otherwise interleaved reads
    // would continue where another stream stopped.
    return mStream->Seek(aPosition) && mStream->Read(aBuffer, aCount);
}

void QNVPackFile::ReleaseEntry()
{
    --mOpenEntries;
}

QNVString QNVPackFile::EntryName(int aIndex) const
{
    return aIndex >= 0 && aIndex < EntryCount() ? mEntries[aIndex].Name : QNVString();
}

int QNVPackFile::EntrySize(int aIndex) const
{
    return aIndex >= 0 && aIndex < EntryCount() ? mEntries[aIndex].Size : -1;
}

int QNVPackFile::EntryOffset(int aIndex) const
{
    return aIndex >= 0 && aIndex < EntryCount() ? mDataStart + mEntries[aIndex].Offset : -1;
}

void QNVPackFile::Bind(QNVVirtualStream* aStream)
{
    mBound.push_back(aStream);
}

void QNVPackFile::Unbind(QNVVirtualStream* aStream)
{
    auto at = std::find(mBound.begin(), mBound.end(), aStream);
    if (at != mBound.end())
        mBound.erase(at);
}
