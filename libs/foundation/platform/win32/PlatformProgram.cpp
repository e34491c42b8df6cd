// Windows side of the platform face: the running program, its message box and the
// debugger output, the environment.
#include "libs/foundation/platform/KvPlatform.h"

#include <windows.h>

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

int ShowMessageBox(const char* aText, const char* aCaption)
{
    return MessageBoxA(nullptr, aText, aCaption, MB_OK | MB_TOPMOST);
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
} // namespace KvPlatform
