#include "launcher/lib/LauncherFolder.h"

#include "update/UpdateProgram.h"

#include "foundation/pack/QNVPath.h"

namespace
{
QNVString& FolderOverride()
{
    static QNVString folder;
    return folder;
}
}

QNVString LauncherFolder()
{
    if (!FolderOverride().IsEmpty())
        return FolderOverride();
    return UpdateProgramFolder();
}

void SetLauncherFolder(const QNVString& aFolder)
{
    FolderOverride() = aFolder.IsEmpty() ? QNVString() : QNVAddTrailingBackslash(aFolder);
}
