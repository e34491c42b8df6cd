// The file-system queries of the path functions, through the Win32 find functions.
#include "foundation/pack/QNVPath.h"

#include "foundation/text/QNVStringList.h"

#include <windows.h>

// True means that at least one entry matched the mask; if all matches were folders, the list is
// still unchanged.
bool QNVListFiles(const QNVString& aFolder, QNVStringList& aList, const QNVString& aMask)
{
    const QNVString folder = QNVAddTrailingBackslash(aFolder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + aMask).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    // FindFirstFileA has already delivered the first entry, so the body must run before
    // FindNextFileA overwrites it.
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            aList.Add(folder + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}

// The path goes through a search, so wildcards in it are expanded and the first match decides the
// answer.
bool QNVFileExists(const QNVString& aPath)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(aPath.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A null module stands for the program's own executable; an empty result means its path was not
// available in full.
QNVString QNVModuleFileName()
{
    char buffer[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return QNVString();
    return QNVString(buffer, static_cast<int>(length));
}
