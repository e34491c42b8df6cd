/*
 * Wraps the Windows calls for a window's icon, its style bits and the named mutex; a null window
 * makes the first two do nothing.
 */
#include "libs/client/app/xni_app_platform.h"

#include <windows.h>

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
    // The old bits are read first and kept, so this can only add.
    SetWindowLongA(handle, GWL_STYLE, GetWindowLongA(handle, GWL_STYLE) | static_cast<LONG>(bits));
}

bool xni_take_instance_mutex(const char* name)
{
    // Kept until the process ends.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name);
    // GetLastError has to be read straight after CreateMutexA, before another call changes it.
    return mutex && GetLastError() == ERROR_ALREADY_EXISTS;
}
