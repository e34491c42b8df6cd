#include "libs/update/UpdateProgram.h"

#include "libs/update/WebAddress.h"

#include "libs/foundation/pack/QNVPath.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

const char* const kUpdateBannerFile = "banner.bmp";

QNVString UpdateProgramFolder()
{
    return QNVAddTrailingBackslash(QNVPathDirectory(QNVModuleFileName()));
}

QNVString UpdateProgramDrive()
{
    QNVString path = QNVModuleFileName();
    if (path.Length() >= 2 && path[1] == ':')
        return path.SubString(0, 2);
    return QNVString();
}

bool UpdateStartProgram(const QNVString& aProgram, const QNVString& aArguments, int& aError)
{
    QNVString commandLine = "\"" + aProgram + "\"";
    if (!aArguments.IsEmpty())
        commandLine += " " + aArguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcess may write into the command line, so it gets a copy of its own.
    std::vector<char> buffer(commandLine.c_str(), commandLine.c_str() + commandLine.Length() + 1);
    if (!CreateProcessA(aProgram.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
    {
        aError = static_cast<int>(GetLastError());
        return false;
    }
    aError = 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

QNVString UpdateCommandLine()
{
    const char* line = GetCommandLineA();
    return QNVString(line ? line : "");
}

bool UpdateOpenWebLink(const QNVString& aAddress)
{
    QNVString address = aAddress.Trim();
    if (!IsWebAddress(address))
        return false;
    return reinterpret_cast<INT_PTR>(
               ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}
