/*
 * Keeps at most one archive open for the update flow, from OpenArchive until UnpackArchive, the
 * next OpenArchive or the destructor closes it. The reader works on the stream's own buffer, so
 * the stream given to OpenArchive must stay alive and unchanged until then.
 */
#include "libs/launcher/install/LauncherDisk.h"

#include "libs/launcher/RunnerHandOff.h"
#include "libs/launcher/install/TUnzip.h"
#include "libs/launcher/install/UpdateArchiveInstall.h"
#include "libs/launcher/LauncherFolder.h"

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/update/UpdateVersion.h"

LauncherDisk::~LauncherDisk()
{
    CloseArchive();
}

void LauncherDisk::CloseArchive()
{
    if (mArchive)
        UnzipClose(mArchive);
    mArchive = nullptr;
}

bool LauncherDisk::OpenArchive(const QNVMemoryStream& aArchive)
{
    CloseArchive();
    mArchive = UnzipOpenMemory(aArchive.Buffer(), aArchive.Size());
    return mArchive != nullptr;
}

int LauncherDisk::UnpackArchive(int aVersion, UpdateArchiveTarget& aTarget)
{
    if (mArchive == nullptr)
        return unzip_null_handle;
    // The archive is closed whatever the code, so a second attempt needs OpenArchive first and
    // otherwise gets unzip_null_handle.
    int code = InstallUpdateArchive(mArchive, LauncherFolder(), aVersion, aTarget);
    CloseArchive();
    return code;
}

bool LauncherDisk::WriteVersion(int aVersion)
{
    return WriteVersionNumber(aVersion);
}

bool LauncherDisk::StartRunner(const QNVString& aArguments, int& aError)
{
    aError = 0;
    if (OnStartRunner)
        return OnStartRunner(aArguments, aError);
    return ::StartRunner(LauncherFolder(), aArguments, aError);
}
