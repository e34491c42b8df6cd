#include "libs/foundation/pack/QNVOpenFile.h"

#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/pack/QNVVirtualStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

namespace
{

QNVStream* OpenFromDisk(const QNVString& aPath, bool aScrambled)
{
    QNVFileStream* stream = aScrambled ? new QNVXORFileStream : new QNVFileStream;
    if (stream->OpenRead(aPath, true))
        return stream;
    delete stream;
    return nullptr;
}

} // namespace

QNVStream* QNVOpenFile(const QNVString& aName, QNVPackFile* aPack, const QNVString& aBaseFolder,
                       bool aScrambled)
{
    const QNVString name = QNVNormalizePath(aName);
    // The base folder is a disk path, not an entry name: a leading separator (the root of
    // an absolute path, a share) stays.
    QNVString base = QNVNormalizePath(aBaseFolder);
    if (!aBaseFolder.IsEmpty() && (aBaseFolder[0] == '\\' || aBaseFolder[0] == '/') && !base.IsEmpty())
        base = QNVString("\\") + base;

    // A drive or absolute path never comes from the pack.
    if (name.Find(':') >= 0)
        return OpenFromDisk(name, aScrambled);

    // A loose file under the base folder overrides the pack entry.
    if (!base.IsEmpty())
    {
        const QNVString path = QNVAddTrailingBackslash(base) + name;
        if (QNVFileExists(path))
            return OpenFromDisk(path, aScrambled);
    }

    if (!aPack)
        return nullptr;
    QNVVirtualStream* entry = new QNVVirtualStream;
    if (entry->Open(aPack, name))
        return entry;
    delete entry;
    return nullptr;
}
