// Windows side of the windows face: the display settings and other programs' windows.
#include "libs/foundation/platform/PlatformWindows.h"

#include <windows.h>

#include <string>

namespace KvPlatform
{
bool DesktopMode(int& aWidth, int& aHeight, int& aBitsPerPixel)
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        return false;
    aWidth = static_cast<int>(mode.dmPelsWidth);
    aHeight = static_cast<int>(mode.dmPelsHeight);
    aBitsPerPixel = static_cast<int>(mode.dmBitsPerPel);
    return true;
}

namespace
{
// A path in its long form (short names expanded) for comparing; the path itself when the
// system cannot tell.
std::string LongPath(const std::string& aPath)
{
    char buffer[MAX_PATH * 2] = {};
    DWORD length = GetLongPathNameA(aPath.c_str(), buffer, sizeof(buffer));
    return length > 0 && length < sizeof(buffer) ? std::string(buffer, length) : aPath;
}

// The folder (ending in a backslash) of the program file of the process owning aWindow;
// empty when it cannot be read. The query that needs the fewest rights first (not on every
// system), then the module file name.
std::string ProgramFolderOf(HWND aWindow)
{
    DWORD id = 0;
    GetWindowThreadProcessId(aWindow, &id);
    if (!id)
        return std::string();
    char path[MAX_PATH * 2] = {};
    DWORD length = sizeof(path);
    typedef BOOL(WINAPI * QueryImageName)(HANDLE, DWORD, LPSTR, PDWORD);
    QueryImageName query = reinterpret_cast<QueryImageName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameA")));
    bool read = false;
    if (query)
    {
        HANDLE process = OpenProcess(0x1000 /* PROCESS_QUERY_LIMITED_INFORMATION */, FALSE, id);
        if (process)
        {
            read = query(process, 0, path, &length) && length > 0 && length < sizeof(path);
            CloseHandle(process);
        }
    }
    if (!read)
    {
        typedef DWORD(WINAPI * ModuleName)(HANDLE, HMODULE, LPSTR, DWORD);
        HMODULE psapi = LoadLibraryA("psapi.dll");
        ModuleName name = psapi ? reinterpret_cast<ModuleName>(reinterpret_cast<void*>(
                                      GetProcAddress(psapi, "GetModuleFileNameExA")))
                                : nullptr;
        HANDLE process = name ? OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id) : nullptr;
        if (process)
        {
            length = name(process, nullptr, path, sizeof(path));
            read = length > 0 && length < sizeof(path);
            CloseHandle(process);
        }
        if (psapi)
            FreeLibrary(psapi);
    }
    if (!read)
        return std::string();
    std::string program = LongPath(std::string(path, length));
    return program.substr(0, program.find_last_of("\\/") + 1);
}

struct WindowSearch
{
    const char* windowClass;
    std::string folder;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND aWindow, LPARAM aParam)
{
    WindowSearch* search = reinterpret_cast<WindowSearch*>(aParam);
    char kind[256] = {};
    GetClassNameA(aWindow, kind, sizeof(kind));
    if (lstrcmpA(kind, search->windowClass) != 0)
        return TRUE;
    if (lstrcmpiA(ProgramFolderOf(aWindow).c_str(), search->folder.c_str()) != 0)
        return TRUE;
    search->found = aWindow;
    return FALSE;
}
} // namespace

bool BringWindowForward(const char* aWindowClass, const char* aProgramFolder)
{
    std::string folder = aProgramFolder ? aProgramFolder : "";
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    WindowSearch search = {aWindowClass, LongPath(folder) + "\\", nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    HWND window = search.found;
    if (!window)
        return false;
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    BringWindowToTop(window);
    SetForegroundWindow(window);
    return true;
}
} // namespace KvPlatform
