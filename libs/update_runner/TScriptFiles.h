// The file operations an update script performs, behind an interface so the script
// language stays plain C++. Platform() gives the Win32 implementation.
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVStringList;

class TScriptFiles
{
public:
    virtual ~TScriptFiles();

    virtual bool RemoveFile(const QNVString& aPath) = 0;
    // The folder must be empty.
    virtual bool RemoveDir(const QNVString& aPath) = 0;
    // One level; an existing folder is a failure.
    virtual bool CreateDir(const QNVString& aPath) = 0;
    // The target must not exist.
    virtual bool Move(const QNVString& aSource, const QNVString& aTarget) = 0;
    // Adds the full names of the files (not folders) matching a mask holding '*';
    // false only when the search finds nothing at all.
    virtual bool ListFiles(const QNVString& aMask, QNVStringList& aFiles) = 0;
    // Profile-file semantics: file and section are created when missing.
    virtual bool WriteIniValue(const QNVString& aFile, const QNVString& aSection, const QNVString& aKey,
                               const QNVString& aValue) = 0;
    virtual bool RemoveIniValue(const QNVString& aFile, const QNVString& aSection, const QNVString& aKey) = 0;
    // The platform's error code of the last failed operation (0 when unknown).
    virtual int LastError() = 0;

    static TScriptFiles& Platform();
};
