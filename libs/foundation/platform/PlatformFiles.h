// The platform face for files and folders: paths, listing, folders and shared opening.
// Windows side in win32/PlatformFiles.cpp, POSIX side in host/PlatformFiles.cpp.
#pragma once

#include "libs/foundation/platform/PlatformClock.h"

#include <cstdio>
#include <string>
#include <vector>

namespace KvPlatform
{
// The full path of a name completed against the current folder, in the system's spelling;
// empty when it cannot be completed.
std::string FullPath(const char* aName);

enum class PathKind
{
    Missing,
    File,
    Folder
};
PathKind KindOfPath(const char* aPath);
// The kind of the first entry the system lists for a path that may hold '*' and '?'.
PathKind KindOfFirstMatch(const char* aPattern);

// True when the path exists with the asked access (the run-time library's access modes:
// 0 existence, 2 write, 4 read, 6 both).
bool PathAccessible(const char* aPath, int aMode);

// Appends the names (without folder) of the files, not folders, that match aPattern ('*'
// and '?') in aFolder, in the order the system lists them. False only when the search found
// nothing at all.
bool ListFiles(const std::string& aFolder, const std::string& aPattern, std::vector<std::string>& aNames);

// Makes one folder whose parent exists. True when it was made or already stands as a
// folder; false when its parent is missing or something else stands in its place.
bool CreateFolder(const char* aPath);

// Share modes of OpenFile, with the run-time library's values.
const int kShareDenyAll = 0x10;
const int kShareDenyWrite = 0x20;
const int kShareDenyRead = 0x30;
const int kShareDenyNone = 0x40;

// fopen with a share mode that keeps other openers out while the file is open.
FILE* OpenFile(const char* aPath, const char* aMode, int aShare);
// Length of an open file in bytes (buffered writes are the caller's to flush); -1 on failure.
long FileLength(FILE* aFile);
// Cuts or extends an open, flushed file to aLength bytes.
bool SetFileLength(FILE* aFile, long aLength);

// File attribute bits, the system's values (archives record them so).
const unsigned int kFileReadOnly = 0x01;
const unsigned int kFileHidden = 0x02;
const unsigned int kFileSystem = 0x04;
const unsigned int kFileArchive = 0x20;

// Sets the creation, access and modification time of an open, flushed file to a local
// time; false when the system refuses it or the time is none.
bool SetFileTimes(FILE* aFile, const LocalTime& aTime);
// Gives a closed file exactly the read-only, hidden, system and archive bits of
// aAttributes (others ignored; none: a normal file).
bool SetFileAttributeBits(const char* aPath, unsigned int aAttributes);
// Removes a file, read-only or not.
bool RemoveFile(const char* aPath);
} // namespace KvPlatform
