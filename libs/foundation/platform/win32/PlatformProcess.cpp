// Windows side of the process face: the running program's path, the debugger output and
// the environment, starting programs and opening documents.
#include "libs/foundation/platform/PlatformProcess.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

namespace KvPlatform
{
std::string ProgramPath()
{
    char buffer[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    return std::string(buffer, length);
}

void DebuggerOutput(const char* aText)
{
    OutputDebugStringA(aText ? aText : "");
}

bool ExpandEnvironment(const std::string& aText, unsigned int aLimit, std::string& aExpanded)
{
    std::vector<char> buffer(aLimit + 1, 0);
    DWORD length = ExpandEnvironmentStringsA(aText.c_str(), buffer.data(), aLimit);
    // The length counts the terminator.
    if (length == 0 || length > aLimit)
        return false;
    aExpanded.assign(buffer.data());
    return true;
}

std::string CommandLine()
{
    const char* line = GetCommandLineA();
    return std::string(line ? line : "");
}

bool StartProgram(const char* aProgram, const char* aCommandLine, int& aError)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcess may write into the command line, so it gets a copy of its own.
    const std::string line = aCommandLine ? aCommandLine : "";
    std::vector<char> buffer(line.c_str(), line.c_str() + line.size() + 1);
    if (!CreateProcessA(aProgram, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    {
        aError = static_cast<int>(GetLastError());
        return false;
    }
    aError = 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool OpenDocument(const char* aAddress, const char* aParameters)
{
    // The shell answers a value above 32 when it started the document.
    return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", aAddress, aParameters, nullptr, SW_SHOWNORMAL)) >
           32;
}

int OpenDocumentShown(const char* aAddress)
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", aAddress, "", "", SW_SHOW)));
}
} // namespace KvPlatform
