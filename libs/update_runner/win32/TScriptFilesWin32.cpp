// The Win32 implementation of the script's file operations.
#include "libs/update_runner/TScriptFiles.h"
#include "libs/update_runner/TScriptPath.h"

#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/text/QNVStringList.h"

#include <windows.h>

TScriptFiles::~TScriptFiles() = default;

namespace
{
class TScriptFilesWin32 : public TScriptFiles
{
public:
    bool RemoveFile(const QNVString& aPath) override { return ::DeleteFileA(aPath.c_str()) != 0; }

    bool RemoveDir(const QNVString& aPath) override { return ::RemoveDirectoryA(aPath.c_str()) != 0; }

    bool CreateDir(const QNVString& aPath) override
    {
        return ::CreateDirectoryA(aPath.c_str(), nullptr) != 0;
    }

    bool Move(const QNVString& aSource, const QNVString& aTarget) override
    {
        return ::MoveFileA(aSource.c_str(), aTarget.c_str()) != 0;
    }

    bool ListFiles(const QNVString& aMask, QNVStringList& aFiles) override
    {
        // The system's search also treats '?' as a wildcard and matches short 8.3
        // names ("*.txt" finds "a.txt_old"); a script's mask knows only '*', so a
        // '?' matches no file name and each long name found is checked again.
        QNVString name = QNVPathFileName(aMask);
        if (name.Find('?') >= 0)
            return false;
        QNVStringList found;
        if (!QNVListFiles(QNVPathDirectory(aMask), found, name))
            return false;
        for (int i = 0; i < found.Count(); ++i)
            if (ScriptMaskMatches(name, QNVPathFileName(found.Key(i))))
                aFiles.Add(found.Key(i));
        return true;
    }

    bool WriteIniValue(const QNVString& aFile, const QNVString& aSection, const QNVString& aKey,
                       const QNVString& aValue) override
    {
        return ::WritePrivateProfileStringA(aSection.c_str(), aKey.c_str(), aValue.c_str(), aFile.c_str()) !=
               0;
    }

    bool RemoveIniValue(const QNVString& aFile, const QNVString& aSection, const QNVString& aKey) override
    {
        return ::WritePrivateProfileStringA(aSection.c_str(), aKey.c_str(), nullptr, aFile.c_str()) != 0;
    }

    int LastError() override { return static_cast<int>(::GetLastError()); }
};
}

TScriptFiles& TScriptFiles::Platform()
{
    static TScriptFilesWin32 files;
    return files;
}
