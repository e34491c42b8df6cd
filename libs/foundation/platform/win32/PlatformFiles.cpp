// Windows side of the files face: files and folders.
#include "libs/foundation/platform/PlatformFiles.h"

#include <windows.h>
#include <io.h>
#include <share.h>

namespace KvPlatform
{
// Gives an absolute path, or an empty string for a null or empty name or a failed call. The file
// itself need not exist.
std::string FullPath(const char* aName)
{
    if (!aName || !*aName)
        return std::string();
    char buffer[MAX_PATH];
    DWORD length = GetFullPathNameA(aName, MAX_PATH, buffer, nullptr);
    if (length == 0)
        return std::string();
    // On success the length leaves out the terminator, but when the buffer is too small it is the
    // size needed including it. With MAX_PATH at 260, a path of 259 characters returns 259 and
    // fits, while one of 260 returns 261 and takes the second call.
    if (length < MAX_PATH)
        return std::string(buffer, length);
    // Longer than the usual limit: ask again with the size the system named.
    std::vector<char> large(length);
    DWORD again = GetFullPathNameA(aName, length, large.data(), nullptr);
    // The current folder may change between the two calls, so the result can outgrow the size just
    // named.
    if (again == 0 || again >= length)
        return std::string();
    return std::string(large.data(), again);
}

PathKind KindOfPath(const char* aPath)
{
    if (!aPath || !*aPath)
        return PathKind::Missing;
    DWORD attributes = GetFileAttributesA(aPath);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

// Unlike KindOfPath this accepts wildcards, and only the first match decides the answer.
PathKind KindOfFirstMatch(const char* aPattern)
{
    if (!aPattern || !*aPattern)
        return PathKind::Missing;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(aPattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return PathKind::Missing;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

// aMode is that of _access: 0 asks for existence, 2 for writing, 4 for reading.
bool PathAccessible(const char* aPath, int aMode)
{
    return aPath && _access(aPath, aMode) == 0;
}

// The folder and pattern are joined as they stand, so aFolder must end in a separator: "C:\a\" and
// "*.txt" search "C:\a\*.txt". Names are appended without the folder, and aNames is not cleared
// first. The result is false when nothing matches, but true with no names added when only folders
// match.
bool ListFiles(const std::string& aFolder, const std::string& aPattern, std::vector<std::string>& aNames)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((aFolder + aPattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do
    {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            aNames.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}

bool CreateFolder(const char* aPath)
{
    if (!aPath || !*aPath)
        return false;
    if (CreateDirectoryA(aPath, nullptr))
        return true;
    // An existing folder counts as success, but a file of that name does not. GetLastError has to
    // be tested first, since KindOfPath makes a system call that may replace it.
    return GetLastError() == ERROR_ALREADY_EXISTS && KindOfPath(aPath) == PathKind::Folder;
}

FILE* OpenFile(const char* aPath, const char* aMode, int aShare)
{
    if (!aPath || !aMode)
        return nullptr;
    return _fsopen(aPath, aMode, aShare);
}

long FileLength(FILE* aFile)
{
    // Asks the system for the length, so bytes still waiting in the stream's buffer are not
    // counted.
    return aFile ? _filelength(_fileno(aFile)) : -1;
}

bool SetFileLength(FILE* aFile, long aLength)
{
    // Cuts the file or extends it with zeros.
    return aFile && aLength >= 0 && _chsize(_fileno(aFile), aLength) == 0;
}

bool SetFileTimes(FILE* aFile, const LocalTime& aTime)
{
    if (!aFile)
        return false;
    // The handle still belongs to the stream, so it must not be closed here.
    HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(aFile)));
    if (file == INVALID_HANDLE_VALUE)
        return false;
    SYSTEMTIME system = {};
    system.wYear = static_cast<WORD>(aTime.year);
    system.wMonth = static_cast<WORD>(aTime.month);
    system.wDay = static_cast<WORD>(aTime.day);
    system.wHour = static_cast<WORD>(aTime.hour);
    system.wMinute = static_cast<WORD>(aTime.minute);
    system.wSecond = static_cast<WORD>(aTime.second);
    FILETIME local, utc;
    // The file system keeps UTC, hence the conversion. Creation, access and write time all get the
    // same value; an impossible date such as month 13 fails in the first step.
    return SystemTimeToFileTime(&system, &local) && LocalFileTimeToFileTime(&local, &utc) &&
           SetFileTime(file, &utc, &utc, &utc);
}

bool SetFileAttributeBits(const char* aPath, unsigned int aAttributes)
{
    if (!aPath)
        return false;
    const DWORD kept = aAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    // FILE_ATTRIBUTE_NORMAL is valid only by itself, so it stands in when no bit is kept: 0x10,
    // the folder bit, is masked to 0 and becomes NORMAL.
    return SetFileAttributesA(aPath, kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL) != 0;
}

bool RemoveFile(const char* aPath)
{
    if (!aPath)
        return false;
    // DeleteFile refuses a read-only file, so the attributes are cleared first. A failure here is
    // left for the deletion to report.
    SetFileAttributesA(aPath, FILE_ATTRIBUTE_NORMAL);
    return DeleteFileA(aPath) != 0;
}
} // namespace KvPlatform
