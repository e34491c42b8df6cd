/*
 * Reads a ZIP archive from memory through minizip and unpacks single entries to a file or a
 * buffer. UnzipOpenMemory records the position of the entries once, and later calls jump to them
 * by index. ReadInfo checks the name length and the declared sizes on each access, and OpenEntry
 * builds on it before any data is inflated. A handle has one minizip cursor and one open entry, so
 * calls on the same handle must not overlap. UnzipSetBaseFolder comes before UnzipExtractToFile,
 * which joins its names to that folder.
 */
#include "libs/launcher/install/TUnzip.h"

#include "libs/launcher/install/ArchiveEntryName.h"
#include "libs/launcher/install/UnzipMemoryIo.h"

#include "libs/foundation/platform/PlatformFiles.h"

#include <minizip/unzip.h>

#include <cstdio>

#include <new>
#include <vector>

class TUnzip
{
public:
    // The I/O table keeps the address of this member, so a TUnzip must not be moved or copied
    // while its file is open.
    UnzipMemorySource source;
    zlib_filefunc64_def functions = {};
    unzFile file = nullptr;
    std::vector<unz64_file_pos> positions; // of the entries the central directory yields
    int count = 0;                         // entries the archive declares
    int current = -1;                      // entry open for reading
    QNVString base;
    TUnzipEntryInfo last;
};

namespace
{
const int block_size = 16384;
const int max_name_length = 260;

// Makes entry aIndex minizip's current one; the information and open calls that follow work on
// whatever entry is current.
int GoTo(TUnzip* aZip, int aIndex)
{
    if (aIndex < 0 || aIndex >= aZip->count)
        return unzip_bad_argument;
    if (aIndex >= static_cast<int>(aZip->positions.size()))
        return unzip_read_failed; // the central directory ended early
    if (unzGoToFilePos64(aZip->file, &aZip->positions[static_cast<size_t>(aIndex)]) != UNZ_OK)
        return unzip_read_failed;
    return unzip_ok;
}

int ReadInfo(TUnzip* aZip, int aIndex, TUnzipEntryInfo& aInfo)
{
    int code = GoTo(aZip, aIndex);
    if (code != unzip_ok)
        return code;
    unz_file_info64 info;
    char name[max_name_length + 1];
    if (unzGetCurrentFileInfo64(aZip->file, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
        return unzip_read_failed;
    // The buffer has one byte more than the limit for the closing zero. A name of 260 characters
    // still fits; one of 261 would arrive cut off and is refused instead.
    if (info.size_filename > static_cast<uLong>(max_name_length))
        return unzip_name_refused;
    aInfo.index = aIndex;
    aInfo.name = QNVString(name, static_cast<int>(info.size_filename));
    // The low byte of the external attributes holds the DOS bits, among them the folder bit 0x10.
    aInfo.attributes = static_cast<unsigned int>(info.external_fa & 0xFF);
    aInfo.time.year = info.tmu_date.tm_year;
    aInfo.time.month = info.tmu_date.tm_mon + 1;
    aInfo.time.day = info.tmu_date.tm_mday;
    aInfo.time.hour = info.tmu_date.tm_hour;
    aInfo.time.minute = info.tmu_date.tm_min;
    aInfo.time.second = info.tmu_date.tm_sec;
    aInfo.compressed_size = static_cast<long long>(info.compressed_size);
    aInfo.uncompressed_size = static_cast<long long>(info.uncompressed_size);
    aInfo.encrypted = (info.flag & 1) != 0;
    // No entry can hold more packed bytes than the whole archive has. aInfo is already filled when
    // this check fails, so callers must go by the code.
    if (info.compressed_size > static_cast<ZPOS64_T>(aZip->source.size) ||
        info.uncompressed_size > static_cast<ZPOS64_T>(unzip_max_entry_size))
        return unzip_too_large;
    aZip->last = aInfo;
    return unzip_ok;
}

// Opens the entry's data for reading; the entry stays current until CloseEntry.
int OpenEntry(TUnzip* aZip, int aIndex, TUnzipEntryInfo& aInfo)
{
    int code = ReadInfo(aZip, aIndex, aInfo);
    if (code != unzip_ok)
        return code;
    // The entry is opened without a password, so an encrypted one is turned away here.
    if (aInfo.encrypted)
        return unzip_unsupported;
    if (unzOpenCurrentFile(aZip->file) != UNZ_OK)
        return unzip_damaged;
    aZip->current = aIndex;
    return unzip_ok;
}

// Closes the open entry. Only here does minizip compare the CRC, and only when the data
// was read to its end, so every caller reads to the end first.
int CloseEntry(TUnzip* aZip)
{
    aZip->current = -1;
    int result = unzCloseCurrentFile(aZip->file);
    return result == UNZ_OK ? unzip_ok : unzip_damaged;
}

// UNZ_ERRNO means that minizip could not get the packed bytes, for instance because ReadView ran
// into the end of the buffer. Other negative results come from the data itself and count as
// damage.
int ReadCode(int aResult)
{
    return aResult == UNZ_ERRNO ? unzip_read_failed : unzip_damaged;
}

QNVString WindowsPath(const QNVString& aPath)
{
    QNVString path = aPath;
    path.Replace("/", "\\");
    return path;
}

KvPlatform::LocalTime LocalTimeOf(const TUnzipTime& aTime)
{
    KvPlatform::LocalTime time;
    time.year = aTime.year;
    time.month = aTime.month;
    time.day = aTime.day;
    time.hour = aTime.hour;
    time.minute = aTime.minute;
    time.second = aTime.second;
    return time;
}
}

bool UnzipIsFolderEntry(const TUnzipEntryInfo& aInfo)
{
    char last = aInfo.name.LastChar();
    return (aInfo.attributes & unzip_attribute_folder) != 0 || last == '/' || last == '\\';
}

bool UnzipCreateFolders(const QNVString& aFolder)
{
    QNVString folder = WindowsPath(aFolder);
    while (folder.Length() > 0 && folder.LastChar() == '\\')
        folder.SetLength(folder.Length() - 1);
    if (folder.IsEmpty())
        return false;
    // An existing folder ends the climb to the parents; a file of that name makes the call fail.
    KvPlatform::PathKind kind = KvPlatform::KindOfPath(folder.c_str());
    if (kind != KvPlatform::PathKind::Missing)
        return kind == KvPlatform::PathKind::Folder;
    // Parents are made first, stopping below a drive or a leading separator. For "C:\a\b" with
    // neither folder there, parent is 4 and the call recurses with "C:\a"; there parent is 2 after
    // a ':', so "C:\a" is created directly, then "C:\a\b".
    int parent = folder.FindLast("\\");
    if (parent > 0 && !(parent == 2 && folder[1] == ':'))
    {
        if (!UnzipCreateFolders(folder.SubString(0, parent)))
            return false;
    }
    // Made here, or meanwhile by someone else.
    return KvPlatform::CreateFolder(folder.c_str());
}

TUnzip* UnzipOpenMemory(const void* aBuffer, int aSize)
{
    if (aBuffer == nullptr || aSize <= 0)
        return nullptr;
    TUnzip* zip = new (std::nothrow) TUnzip();
    if (zip == nullptr)
        return nullptr;
    zip->source.data = static_cast<const unsigned char*>(aBuffer);
    zip->source.size = aSize;
    UnzipFillMemoryFunctions(zip->functions, &zip->source);
    zip->file = unzOpen2_64("memory", &zip->functions);
    unz_global_info64 global;
    // The limit on the entry count is tested before the multiplication, which therefore cannot
    // overflow. With a buffer of 1000 bytes, 21 entries pass (966) and 22 do not (1012).
    if (zip->file == nullptr || unzGetGlobalInfo64(zip->file, &global) != UNZ_OK ||
        global.number_entry > static_cast<ZPOS64_T>(unzip_max_entries) ||
        // Each central directory record takes at least 46 bytes: a larger count is a lie.
        global.number_entry * 46 > static_cast<ZPOS64_T>(aSize))
    {
        if (zip->file != nullptr)
            unzClose(zip->file);
        delete zip;
        return nullptr;
    }
    zip->count = static_cast<int>(global.number_entry);
    zip->positions.reserve(static_cast<size_t>(zip->count));
    int result = unzGoToFirstFile(zip->file);
    // A directory that breaks off early does not fail the open. If 10 entries are declared and 7
    // can be reached, count stays 10 and GoTo answers unzip_read_failed for indexes 7 to 9.
    while (result == UNZ_OK && static_cast<int>(zip->positions.size()) < zip->count)
    {
        unz64_file_pos position;
        if (unzGetFilePos64(zip->file, &position) != UNZ_OK)
            break;
        zip->positions.push_back(position);
        result = unzGoToNextFile(zip->file);
    }
    return zip;
}

int UnzipEntryInfo(TUnzip* aHandle, int aIndex, TUnzipEntryInfo& aInfo)
{
    if (aHandle == nullptr)
        return unzip_null_handle;
    if (aIndex == -1)
    {
        // The reset keeps values of an earlier entry from surviving in a reused aInfo.
        aInfo = TUnzipEntryInfo();
        aInfo.index = aHandle->count;
        return unzip_ok;
    }
    return ReadInfo(aHandle, aIndex, aInfo);
}

int UnzipSetBaseFolder(TUnzip* aHandle, const QNVString& aFolder)
{
    if (aHandle == nullptr)
        return unzip_null_handle;
    aHandle->base = aFolder;
    char last = aFolder.LastChar();
    if (last != '/' && last != '\\')
        aHandle->base += "/";
    return unzip_ok;
}

int UnzipExtractToFile(TUnzip* aHandle, int aIndex, const QNVString& aName)
{
    if (aHandle == nullptr)
        return unzip_null_handle;
    TUnzipEntryInfo info;
    int code = ReadInfo(aHandle, aIndex, info);
    if (code != unzip_ok)
        return code;
    // Both the name and the joined path are checked, before any folder or file is touched.
    QNVString target = aHandle->base + aName;
    if (!IsSafeArchiveEntryName(aName) || !IsPathInsideFolder(target, aHandle->base))
        return unzip_name_refused;
    if (UnzipIsFolderEntry(info))
        return UnzipCreateFolders(target) ? unzip_ok : unzip_create_failed;

    QNVString path = WindowsPath(target);
    // Missing folders are made only for a relative target; beside the launcher (an
    // absolute base) the archive brings its folder entries ahead of the files.
    int slash = path.FindLast("\\");
    // Base "C:/x/" with "data/a.txt" gives "C:\x\data\a.txt", which is absolute, so no folder is
    // made. Base "out/" gives "out\data\a.txt" with slash at 8, and "out\data" is created if
    // missing.
    bool relative = !(path[0] == '\\' || (path.Length() >= 2 && path[1] == ':'));
    if (relative && slash > 0 && !UnzipCreateFolders(path.SubString(0, slash)))
        return unzip_create_failed;

    // The entry is opened before the target, because "wb" empties an existing file; an entry that
    // cannot be opened leaves that file as it was.
    code = OpenEntry(aHandle, aIndex, info);
    if (code != unzip_ok)
        return code;
    // ZIP times are local times; the attribute bits are given once the file is complete,
    // so a read-only entry can still be written and stamped.
    FILE* file = KvPlatform::OpenFile(path.c_str(), "wb", KvPlatform::kShareDenyAll);
    if (file == nullptr)
    {
        CloseEntry(aHandle);
        return unzip_create_failed;
    }
    std::vector<char> block(block_size);
    code = unzip_ok;
    for (;;)
    {
        int got = unzReadCurrentFile(aHandle->file, block.data(), block_size);
        if (got < 0)
        {
            code = ReadCode(got);
            break;
        }
        if (got == 0)
            break;
        if (std::fwrite(block.data(), 1, static_cast<size_t>(got), file) != static_cast<size_t>(got))
        {
            code = unzip_write_failed;
            break;
        }
    }
    // A CRC mismatch shows up only in this close code. It must not replace an earlier failure, so
    // the first code is kept.
    int closeCode = CloseEntry(aHandle);
    if (code == unzip_ok)
        code = closeCode;
    // Flushing comes before the time stamp, since data written afterwards would change the
    // modification time again.
    if (std::fflush(file) != 0 && code == unzip_ok)
        code = unzip_write_failed;
    if (code == unzip_ok)
        KvPlatform::SetFileTimes(file, LocalTimeOf(info.time));
    if (std::fclose(file) != 0 && code == unzip_ok)
        code = unzip_write_failed;
    if (code == unzip_damaged)
        KvPlatform::RemoveFile(path.c_str()); // damaged data must not stay behind in place of the file
    else
        KvPlatform::SetFileAttributeBits(path.c_str(), info.attributes);
    return code;
}

int UnzipExtractToMemory(TUnzip* aHandle, int aIndex, void* aBuffer, int aLength)
{
    if (aHandle == nullptr)
        return unzip_null_handle;
    // A null buffer is accepted only with length 0, which is how an empty entry can be read.
    if (aLength < 0 || (aBuffer == nullptr && aLength > 0))
        return unzip_bad_argument;
    TUnzipEntryInfo info;
    int code = OpenEntry(aHandle, aIndex, info);
    if (code != unzip_ok)
        return code;
    char* out = static_cast<char*>(aBuffer);
    int done = 0;
    // Reads in blocks until aLength bytes are there: for 40000 bytes it asks for 16384, 16384 and
    // 7232. A block may return fewer bytes than asked for, so done grows by what really came.
    while (done < aLength)
    {
        int want = aLength - done < block_size ? aLength - done : block_size;
        int got = unzReadCurrentFile(aHandle->file, out + done, static_cast<unsigned>(want));
        if (got <= 0)
        {
            CloseEntry(aHandle);
            return got < 0 ? ReadCode(got) : unzip_damaged; // fewer bytes than asked for
        }
        done += got;
    }
    // Read to the end so that the CRC is compared: one byte more means a longer entry.
    char extra;
    int more = unzReadCurrentFile(aHandle->file, &extra, 1);
    int closeCode = CloseEntry(aHandle);
    if (more != 0)
        return more < 0 ? ReadCode(more) : unzip_damaged;
    return closeCode;
}

int UnzipClose(TUnzip* aHandle)
{
    if (aHandle == nullptr)
        return unzip_null_handle;
    if (aHandle->current >= 0)
        unzCloseCurrentFile(aHandle->file);
    unzClose(aHandle->file);
    delete aHandle;
    return unzip_ok;
}
