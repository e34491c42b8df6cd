/*
 * Installs an archive in two passes over its entries: CheckArchive looks at all of them without
 * writing, then the second pass creates, extracts or hands over one entry after another. The first
 * failure ends the work, and entries unpacked before it stay on the disk.
 */
#include "libs/launcher/install/UpdateArchiveInstall.h"

#include "libs/launcher/install/ArchiveEntryName.h"
#include "libs/launcher/install/TUnzip.h"

namespace
{
// The whole archive before the first write: readable entries, names that stay inside
// the base folder, no encryption, declared sizes within the limits.
int CheckArchive(TUnzip* aHandle, const QNVString& aBase, int aCount)
{
    long long total = 0;
    for (int i = 0; i < aCount; ++i)
    {
        TUnzipEntryInfo info;
        int code = UnzipEntryInfo(aHandle, i, info);
        if (code != unzip_ok)
            return code;
        if (!IsSafeArchiveEntryName(info.name) || !IsPathInsideFolder(aBase + info.name, aBase))
            return unzip_name_refused;
        if (info.encrypted)
            return unzip_unsupported;
        // Each size is at most 1 GiB by the reader's own limit, so the sum cannot overflow before
        // the test stops it. Two entries of 1 GiB just pass; one further byte is too much.
        total += info.uncompressed_size;
        if (total > update_max_archive_total)
            return unzip_too_large;
    }
    return unzip_ok;
}
}

int InstallUpdateArchive(TUnzip* aHandle, const QNVString& aBase, int aVersion, UpdateArchiveTarget& aTarget)
{
    QNVString base = aBase;
    base.Replace("\\", "/");
    if (base.LastChar() != '/')
        base += "/";
    TUnzipEntryInfo info;
    int code = UnzipEntryInfo(aHandle, -1, info);
    if (code != unzip_ok)
        return code;
    int count = info.index;
    code = UnzipSetBaseFolder(aHandle, base);
    if (code != unzip_ok)
        return code;
    code = CheckArchive(aHandle, base, count);
    if (code != unzip_ok)
        return code;

    // Index -1 announces the count before any entry is done. Three entries report -1, 0, 1, 2.
    aTarget.InstallProgress(-1, count);
    for (int i = 0; i < count; ++i)
    {
        code = UnzipEntryInfo(aHandle, i, info);
        if (code != unzip_ok)
            return code;
        if (UnzipIsFolderEntry(info))
        {
            // UnzipCreateFolders checks no names itself and relies on the check pass here.
            if (!UnzipCreateFolders(base + info.name))
                return unzip_create_failed;
        }
        else if (info.name.CompareNoCase(kUpdateScriptTextName) == 0)
        {
            // The cast is lossless, as the reader refuses entries above 1 GiB.
            int size = static_cast<int>(info.uncompressed_size);
            char* buffer = aTarget.CreateScriptBuffer(aVersion, size);
            if (buffer == nullptr)
                return unzip_no_memory;
            code = UnzipExtractToMemory(aHandle, i, buffer, size);
            if (code != unzip_ok)
                return code;
        }
        else if (info.name.CompareNoCase(kUpdateScriptFileName) == 0)
        {
            code = UnzipExtractToFile(aHandle, i, info.name);
            if (code != unzip_ok)
                return code;
            // Reported only after the file is completely extracted.
            aTarget.SetScriptFile(1, aVersion);
        }
        else
        {
            code = UnzipExtractToFile(aHandle, i, info.name);
            if (code != unzip_ok)
                return code;
        }
        aTarget.InstallProgress(i, count);
    }
    return unzip_ok;
}
