/*
 * Returns the override folder when one is set, else the program's own folder; an empty override
 * means none.
 */
#include "libs/launcher/LauncherFolder.h"

#include "libs/update/UpdateProgram.h"

#include "libs/foundation/paths/QNVPath.h"

namespace
{
// A function-local static is built on first use, whatever the start-up order of other files.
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
