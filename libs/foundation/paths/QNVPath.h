// Path and file functions. Paths use backslashes as separators.
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVStringList;

// Turns slashes into backslashes, collapses every run of backslashes to one and takes
// blanks off both ends and the leading backslash: " /data//menus\\\main.cml " gives
// "data\menus\main.cml". Normalising twice gives the same as once, so every lookup
// may normalise again.
QNVString QNVNormalizePath(const QNVString& aPath);
// Without trailing blanks, then without trailing backslashes.
QNVString QNVStripTrailingBackslashes(const QNVString& aPath);
// QNVStripTrailingBackslashes followed by exactly one backslash.
QNVString QNVAddTrailingBackslash(const QNVString& aPath);
// Up to and including the last backslash; empty when there is none.
QNVString QNVPathDirectory(const QNVString& aPath);
// After the last backslash; the whole path when there is none.
QNVString QNVPathFileName(const QNVString& aPath);
// Adds folder\name of every file (not folder) matching aMask in aFolder, in the order
// the system lists them; false only when nothing matched at all.
bool QNVListFiles(const QNVString& aFolder, QNVStringList& aList, const QNVString& aMask);
// Makes the folder and every missing folder above it ('\' or '/' separated). True when
// the whole path stands as folders afterwards; false when a file stands in the way or a
// folder cannot be made (the folders made before stay).
bool QNVCreateFolders(const QNVString& aFolder);
// True when the path names an existing file (not a folder).
bool QNVFileExists(const QNVString& aPath);
// The running program's full path; empty on failure.
QNVString QNVModuleFileName();
