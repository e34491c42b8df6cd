// Path functions; the file-system queries use the Win32 find functions.
#include "foundation/pack/QNVPath.h"

#include "foundation/text/QNVStringList.h"

#include <windows.h>

// Brings a path to single backslashes without a leading one: "data//maps/a.txt" first becomes
// "data\\maps\a.txt", the double is found at 4, and one deletion gives "data\maps\a.txt".
QNVString QNVNormalizePath(const QNVString& aPath)
{
    QNVString path = aPath.Trim();
    path.Replace("/", "\\");
    // Collapse runs of backslashes, unless the text starts with a doubled one.
    for (;;) {
        const int at = path.Find("\\\\");
        if (at <= 0)
            break;
        // Only one character goes per pass, and the search starts again, so a run of three
        // backslashes takes two passes.
        path.Delete(at, 1);
    }
    if (path[0] == '\\')
        path.Delete(0, 1);
    return path;
}

QNVString QNVStripTrailingBackslashes(const QNVString& aPath)
{
    // Blanks on the right go first, since they would hide a backslash before them from the loop.
    QNVString path = aPath.TrimRight();
    int length = path.Length();
    while (length > 0 && path[length - 1] == '\\')
        --length;
    // A text of nothing but backslashes ends as an empty string.
    return path.SubString(0, length);
}

// Stripping before adding leaves exactly one backslash at the end, however many there were; an
// empty path becomes a lone backslash.
QNVString QNVAddTrailingBackslash(const QNVString& aPath)
{
    return QNVStripTrailingBackslashes(aPath) + "\\";
}

// The result keeps its backslash, so joined with QNVPathFileName it gives the whole path again. In
// "data\maps\a.txt" the last backslash is at 9: the directory is the first 10 characters, the file
// name the remaining 15 - 9 - 1 = 5. Forward slashes are not recognised.
QNVString QNVPathDirectory(const QNVString& aPath)
{
    const int at = aPath.FindLast("\\");
    return at < 0 ? QNVString() : aPath.SubString(0, at + 1);
}

QNVString QNVPathFileName(const QNVString& aPath)
{
    const int at = aPath.FindLast("\\");
    return at < 0 ? aPath : aPath.SubString(at + 1, aPath.Length() - at - 1);
}

// Appends to aList without clearing it, each entry with its folder in front. Subfolders are
// neither listed nor entered. False means the search could not start, also when nothing matches.
bool QNVListFiles(const QNVString& aFolder, QNVStringList& aList, const QNVString& aMask)
{
    const QNVString folder = QNVAddTrailingBackslash(aFolder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + aMask).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            aList.Add(folder + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}

bool QNVFileExists(const QNVString& aPath)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(aPath.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    // The attributes were copied into found, so they remain valid after the search is closed. A
    // folder does not count as a file.
    return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

QNVString QNVModuleFileName()
{
    char buffer[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A path that is too long is cut and returns the full buffer size, so that length is treated
    // as a failure.
    if (length == 0 || length >= MAX_PATH)
        return QNVString();
    return QNVString(buffer, static_cast<int>(length));
}
