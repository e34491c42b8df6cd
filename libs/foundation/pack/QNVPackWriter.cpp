/*
 * Collects named entries from files or memory and writes them as one pack. AddFile and AddData
 * normalise the name and let CanAdd refuse it; nothing reaches the disk until Write, which gathers
 * all sizes, then writes the header and directory, then the data in the same order. That order
 * must match, because the directory holds sizes but no offsets.
 */
#include "libs/foundation/pack/QNVPackWriter.h"

#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <climits>
#include <memory>

// Expects a name that is already normalised, since it is compared with the normalised names stored
// so far.
bool QNVPackWriter::CanAdd(const QNVString& aName) const
{
    if (aName.IsEmpty() || aName.Find(':') >= 0)
        return false;
    for (const Entry& entry : mEntries)
    {
        if (entry.Name.CompareNoCase(aName) == 0)
            return false;
    }
    return true;
}

bool QNVPackWriter::AddFile(const QNVString& aName, const QNVString& aSourcePath)
{
    const QNVString name = QNVNormalizePath(aName);
    if (!CanAdd(name) || aSourcePath.IsEmpty())
        return false;
    // The source file is not opened here, so a missing one shows up only as a failure of Write.
    mEntries.push_back(Entry{name, aSourcePath, {}});
    return true;
}

bool QNVPackWriter::AddData(const QNVString& aName, const void* aData, int aLength)
{
    const QNVString name = QNVNormalizePath(aName);
    if (!CanAdd(name) || aLength < 0 || (aLength > 0 && !aData))
        return false;
    const unsigned char* bytes = static_cast<const unsigned char*>(aData);
    mEntries.push_back(Entry{name, QNVString(), std::vector<unsigned char>(bytes, bytes + aLength)});
    return true;
}

bool QNVPackWriter::Write(const QNVString& aPackPath, bool aScrambled) const
{
    // Open every file source first: the directory needs their sizes.
    std::vector<std::unique_ptr<QNVFileStream>> sources(mEntries.size());
    std::vector<int> sizes(mEntries.size());
    // The 9 bytes are the magic and the entry count. Each entry adds two 4-byte integers, its name
    // and its data: a single entry "a.txt" of 10 bytes gives 9 + 8 + 5 + 10 = 32.
    long long total = 9;
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        const Entry& entry = mEntries[i];
        if (entry.SourcePath.IsEmpty())
        {
            sizes[i] = static_cast<int>(entry.Data.size());
        }
        else
        {
            sources[i].reset(new QNVFileStream);
            if (!sources[i]->OpenRead(entry.SourcePath, true) || sources[i]->Size() < 0)
                return false;
            sizes[i] = sources[i]->Size();
        }
        total += 8LL + entry.Name.Length() + sizes[i];
        if (total > INT_MAX)
            return false;
    }

    std::unique_ptr<QNVFileStream> pack(aScrambled ? new QNVXORFileStream : new QNVFileStream);
    if (!pack->OpenWrite(aPackPath, false))
        return false;
    bool ok = pack->Write("QNVVF", 5) && pack->WriteInt(static_cast<int>(mEntries.size()));
    for (size_t i = 0; ok && i < mEntries.size(); ++i)
    {
        const QNVString& name = mEntries[i].Name;
        ok = pack->WriteInt(name.Length()) && pack->Write(name.c_str(), name.Length()) &&
             pack->WriteInt(sizes[i]);
    }
    for (size_t i = 0; ok && i < mEntries.size(); ++i)
    {
        if (sources[i])
            ok = pack->CopyCount(sources[i].get(), sizes[i]);
        else
            ok = pack->Write(mEntries[i].Data.data(), sizes[i]);
    }
    pack->Close();
    return ok;
}
