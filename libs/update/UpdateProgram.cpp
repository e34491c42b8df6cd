/*
 * Finds the folder and drive of the running program file, and starts programs or web links through
 * the platform layer.
 */
#include "libs/update/UpdateProgram.h"

#include "libs/update/WebAddress.h"

#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/platform/PlatformProcess.h"


const char* const kUpdateBannerFile = "banner.bmp";

QNVString UpdateProgramFolder()
{
    return QNVAddTrailingBackslash(QNVPathDirectory(QNVModuleFileName()));
}

QNVString UpdateProgramDrive()
{
    QNVString path = QNVModuleFileName();
    // "C:\Games\a.exe" gives "C:"; a network path such as "\\host\share" has no colon there and
    // gives an empty text.
    if (path.Length() >= 2 && path[1] == ':')
        return path.SubString(0, 2);
    return QNVString();
}

bool UpdateStartProgram(const QNVString& aProgram, const QNVString& aArguments, int& aError)
{
    // The quotes keep a path with blanks together as the first argument.
    QNVString commandLine = "\"" + aProgram + "\"";
    if (!aArguments.IsEmpty())
        commandLine += " " + aArguments;
    return KvPlatform::StartProgram(aProgram.c_str(), commandLine.c_str(), aError);
}

QNVString UpdateCommandLine()
{
    return QNVString(KvPlatform::CommandLine().c_str());
}

bool UpdateOpenWebLink(const QNVString& aAddress)
{
    QNVString address = aAddress.Trim();
    if (!IsWebAddress(address))
        return false;
    return KvPlatform::OpenDocument(address.c_str());
}
