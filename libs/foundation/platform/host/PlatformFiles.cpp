// The files face on a POSIX host, for the host build (sanitizers, fuzzing, native tests).
// File names are taken as the game's code writes them: '\' separates folders and letter
// case does not matter for names that exist.
#include "libs/foundation/platform/PlatformFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace KvPlatform
{
namespace
{
// The host spelling of a path: '\' becomes '/', and each part that does not exist as
// written is matched against its folder's entries without regard to letter case.
std::string HostPath(const char* aPath)
{
    std::string path = aPath ? aPath : "";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    struct stat info;
    // The exact spelling has priority, which matters where two names differ only in letter case.
    if (path.empty() || stat(path.c_str(), &info) == 0)
        return path;
    // An absolute path starts from "/", a relative one from nothing, and its first part is then
    // searched in ".".
    std::string resolved = path[0] == '/' ? "/" : "";
    size_t start = path[0] == '/' ? 1 : 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        const std::string folder = resolved.empty() ? "." : resolved;
        std::string candidate = resolved + part;
        // When several entries differ only in case, the first one the directory returns is taken.
        // When none matches, the part is kept, so names yet to be created pass through.
        if (!part.empty() && stat(candidate.c_str(), &info) != 0)
        {
            if (DIR* dir = opendir(folder.c_str()))
            {
                while (dirent* entry = readdir(dir))
                    if (strcasecmp(entry->d_name, part.c_str()) == 0)
                    {
                        candidate = resolved + entry->d_name;
                        break;
                    }
                closedir(dir);
            }
        }
        resolved = candidate;
        // The last part gets no slash after it. An input ending in a slash runs one more round
        // with an empty part and keeps that slash.
        if (end == path.size())
            break;
        resolved += '/';
        start = end + 1;
    }
    return resolved;
}

// Splits a pattern into its folder ("." when none) and its last part.
void SplitPattern(const std::string& aPattern, std::string& aFolder, std::string& aName)
{
    const size_t at = aPattern.find_last_of('/');
    // For a pattern directly below the root the folder must stay "/", not become empty.
    aFolder = at == std::string::npos ? "." : aPattern.substr(0, at == 0 ? 1 : at);
    aName = at == std::string::npos ? aPattern : aPattern.substr(at + 1);
}

PathKind KindOf(const struct stat& aStat)
{
    return S_ISDIR(aStat.st_mode) ? PathKind::Folder : PathKind::File;
}
} // namespace

std::string FullPath(const char* aName)
{
    if (!aName || !*aName)
        return std::string();
    // Already full: a drive letter (a Windows path, spelled with '\\' as Windows does), or
    // a name from the root.
    if (aName[1] == ':')
    {
        std::string path = aName;
        // Only drive-letter paths are turned to backslashes; "C:/a/b" becomes "C:\a\b".
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    if (aName[0] == '/' || aName[0] == '\\')
        return aName;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof(folder)))
        return std::string();
    return std::string(folder) + "/" + aName;
}

// Missing also stands for a path that cannot be examined, for example for lack of permission on a
// parent folder.
PathKind KindOfPath(const char* aPath)
{
    struct stat info;
    if (!aPath || stat(HostPath(aPath).c_str(), &info) != 0)
        return PathKind::Missing;
    return KindOf(info);
}

PathKind KindOfFirstMatch(const char* aPattern)
{
    if (!aPattern)
        return PathKind::Missing;
    std::string folder, name;
    SplitPattern(HostPath(aPattern), folder, name);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return PathKind::Missing;
    PathKind kind = PathKind::Missing;
    while (dirent* entry = readdir(dir))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (fnmatch(name.c_str(), entry->d_name, 0) == 0)
        {
            // The entry is examined by its full path, because its bare name would be looked up in
            // the working directory.
            kind = KindOfPath((folder + "/" + entry->d_name).c_str());
            break;
        }
    }
    closedir(dir);
    return kind;
}

// Asking for no bits checks that the path exists; the bits add to that check, so 2 needs the file
// to exist and be writable.
bool PathAccessible(const char* aPath, int aMode)
{
    int mode = F_OK;
    if (aMode & 2)
        mode |= W_OK;
    if (aMode & 4)
        mode |= R_OK;
    return aPath && access(HostPath(aPath).c_str(), mode) == 0;
}

// False means that the folder could not be opened or that nothing matched. Matching subfolders
// make the answer true but are left out of aNames, which keeps what it already held.
bool ListFiles(const std::string& aFolder, const std::string& aPattern, std::vector<std::string>& aNames)
{
    const std::string folder = aFolder.empty() ? std::string("./") : HostPath(aFolder.c_str());
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (dirent* entry = readdir(dir))
    {
        if (fnmatch(aPattern.c_str(), entry->d_name, 0) != 0)
            continue;
        found = true;
        if (KindOfPath((folder + "/" + entry->d_name).c_str()) == PathKind::File)
            aNames.push_back(entry->d_name);
    }
    closedir(dir);
    return found;
}

bool CreateFolder(const char* aPath)
{
    if (!aPath || !*aPath)
        return false;
    // The process umask still removes bits from 0777.
    if (mkdir(HostPath(aPath).c_str(), 0777) == 0)
        return true;
    return errno == EEXIST && KindOfPath(aPath) == PathKind::Folder;
}

FILE* OpenFile(const char* aPath, const char* aMode, int)
{
    return aPath && aMode ? std::fopen(HostPath(aPath).c_str(), aMode) : nullptr;
}

long FileLength(FILE* aFile)
{
    struct stat info;
    if (!aFile || fstat(fileno(aFile), &info) != 0)
        return -1;
    return static_cast<long>(info.st_size);
}

// Acts on the descriptor below the stream, so buffered writes should be flushed before the length
// is changed.
bool SetFileLength(FILE* aFile, long aLength)
{
    return aFile && aLength >= 0 && ftruncate(fileno(aFile), aLength) == 0;
}

bool SetFileTimes(FILE* aFile, const LocalTime& aTime)
{
    if (!aFile)
        return false;
    tm local = {};
    // The C library counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    local.tm_year = aTime.year - 1900;
    local.tm_mon = aTime.month - 1;
    local.tm_mday = aTime.day;
    local.tm_hour = aTime.hour;
    local.tm_min = aTime.minute;
    local.tm_sec = aTime.second;
    // Lets mktime work out whether daylight saving applied at that time; 0 would shift summer
    // times by an hour in zones that use it.
    local.tm_isdst = -1;
    const time_t when = mktime(&local);
    if (when == static_cast<time_t>(-1))
        return false;
    // Access and modification time get the same whole second. Data flushed to the file afterwards
    // moves the modification time again, so this belongs after the last write.
    const timespec times[2] = {{when, 0}, {when, 0}};
    return futimens(fileno(aFile), times) == 0;
}

bool SetFileAttributeBits(const char* aPath, unsigned int aAttributes)
{
    // Only read-only has a meaning here: the write bits.
    struct stat info;
    const std::string path = HostPath(aPath);
    if (!aPath || stat(path.c_str(), &info) != 0)
        return false;
    // Drops the file type from st_mode and keeps the permission bits, which are all that chmod
    // takes.
    mode_t mode = info.st_mode & 07777;
    // Read-only clears the write bit for everyone, turning 0644 into 0444. Without the flag only
    // the owner's bit is added, so 0444 becomes 0644, and a file that was 0664 before does not
    // regain group writing.
    mode = (aAttributes & kFileReadOnly) != 0 ? mode & ~mode_t(0222) : mode | S_IWUSR;
    return chmod(path.c_str(), mode) == 0;
}

// The name is matched without regard to case, so "SAVE.DAT" removes an existing "save.dat" if no
// exact match exists. A missing file gives false.
bool RemoveFile(const char* aPath)
{
    return aPath && unlink(HostPath(aPath).c_str()) == 0;
}
} // namespace KvPlatform
