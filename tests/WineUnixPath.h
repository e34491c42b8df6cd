// The Linux path Wine gives a Windows path, for handing files to native programs (empty when
// not under Wine or the path has no Linux name).
#pragma once

#include <windows.h>

#include <string>

inline std::string wine_unix_path(const char* windows_path)
{
    typedef char*(CDECL * unix_file_name_call)(const WCHAR*);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    unix_file_name_call call = kernel ? reinterpret_cast<unix_file_name_call>(reinterpret_cast<void*>(
                                            GetProcAddress(kernel, "wine_get_unix_file_name")))
                                      : nullptr;
    WCHAR wide[MAX_PATH];
    if (!call || !MultiByteToWideChar(CP_ACP, 0, windows_path, -1, wide, MAX_PATH))
        return std::string();
    char* unix_name = call(wide);
    if (!unix_name)
        return std::string();
    std::string result(unix_name);
    HeapFree(GetProcessHeap(), 0, unix_name);
    return result;
}
