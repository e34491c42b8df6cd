#include "libs/client/app/xni_app_platform.h"

#include <windows.h>

#include <shellapi.h>

void xni_set_window_icon(void* window, void* instance, int resource_id)
{
    if (!window)
        return;
    HICON icon = LoadIconA(static_cast<HINSTANCE>(instance), MAKEINTRESOURCEA(resource_id));
    if (icon)
        SetClassLongPtrA(static_cast<HWND>(window), GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
}

void xni_add_window_style(void* window, unsigned int bits)
{
    if (!window)
        return;
    HWND handle = static_cast<HWND>(window);
    SetWindowLongA(handle, GWL_STYLE, GetWindowLongA(handle, GWL_STYLE) | static_cast<LONG>(bits));
}

bool xni_shell_open(const char* file, const char* parameters)
{
    HINSTANCE result = ShellExecuteA(nullptr, "open", file, parameters, "", SW_SHOWNORMAL);
    // The shell answers a value above 32 when it started the file.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

int xni_shell_open_shown(const char* file)
{
    HINSTANCE result = ShellExecuteA(nullptr, "open", file, "", "", SW_SHOW);
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

void xni_local_date(int& weekday, int& day, int& month)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    weekday = now.wDayOfWeek;
    day = now.wDay;
    month = now.wMonth;
}

bool xni_take_instance_mutex(const char* name)
{
    // Kept until the process ends.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name);
    return mutex && GetLastError() == ERROR_ALREADY_EXISTS;
}
