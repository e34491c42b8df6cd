// Path functions; the file-system queries go through the platform face.
#include "libs/foundation/paths/QNVPath.h"

#include "libs/foundation/platform/PlatformFiles.h"
#include "libs/foundation/platform/PlatformProcess.h"
#include "libs/foundation/text/QNVStringList.h"

QNVString QNVNormalizePath(const QNVString& aPath)
{
    QNVString path = aPath;
    path.Replace("/", "\\");
    // Every run of backslashes collapses to one, at the start too: a name that starts
    // with a doubled backslash must come out as it would after a single one, or a
    // second normalisation (each lookup normalises again) would change it.
    for (;;)
    {
        const int at = path.Find("\\\\");
        if (at < 0)
            break;
        path.Delete(at, 1);
    }
    // Blanks at both ends and the leading backslash go, until neither is left.
    for (;;)
    {
        path = path.Trim();
        if (path.IsEmpty() || path[0] != '\\')
            break;
        path.Delete(0, 1);
    }
    return path;
}

QNVString QNVStripTrailingBackslashes(const QNVString& aPath)
{
    QNVString path = aPath.TrimRight();
    int length = path.Length();
    while (length > 0 && path[length - 1] == '\\')
        --length;
    return path.SubString(0, length);
}

QNVString QNVAddTrailingBackslash(const QNVString& aPath)
{
    return QNVStripTrailingBackslashes(aPath) + "\\";
}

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

bool QNVListFiles(const QNVString& aFolder, QNVStringList& aList, const QNVString& aMask)
{
    const QNVString folder = QNVAddTrailingBackslash(aFolder);
    std::vector<std::string> names;
    if (!KvPlatform::ListFiles(folder.c_str(), aMask.c_str(), names))
        return false;
    for (const std::string& name : names)
        aList.Add(folder + name.c_str());
    return true;
}

bool QNVCreateFolders(const QNVString& aFolder)
{
    // Walk up to the first part that stands, then make the missing ones downwards.
    std::string at = aFolder.c_str();
    std::vector<std::string> missing;
    for (;;)
    {
        while (at.size() > 1 && (at.back() == '\\' || at.back() == '/'))
            at.pop_back();
        if (at.empty())
            return false;
        const KvPlatform::PathKind kind = KvPlatform::KindOfPath(at.c_str());
        if (kind == KvPlatform::PathKind::File)
            return false;
        if (kind == KvPlatform::PathKind::Folder)
            break;
        missing.push_back(at);
        const size_t cut = at.find_last_of("\\/");
        if (cut == std::string::npos || cut == 0)
            break;
        at.resize(cut);
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
        if (!KvPlatform::CreateFolder(folder->c_str()))
            return false;
    return true;
}

bool QNVFileExists(const QNVString& aPath)
{
    return KvPlatform::KindOfFirstMatch(aPath.c_str()) == KvPlatform::PathKind::File;
}

QNVString QNVModuleFileName()
{
    return QNVString(KvPlatform::ProgramPath().c_str());
}
