#include "libs/client/app/m3d_window_procs.h"

#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/m3d_window_messages.h"

#include <windows.h>

namespace
{
const DWORD kCursorAnswerMs = 100;
HWND g_main_window = nullptr;
HWND g_render_window = nullptr;
WNDPROC g_main_previous = nullptr;
WNDPROC g_render_previous = nullptr;

LRESULT pass_on(WNDPROC previous, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return previous ? CallWindowProcA(previous, window, message, wparam, lparam)
                    : DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK c_m3d_app_keyboard_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    intptr_t answer = 0;
    if (g_m3d_app && m3d_keyboard_message(*g_m3d_app, message, wparam, lparam, answer) != M3D_PASS_ON)
        return answer;
    return pass_on(g_main_previous, window, message, wparam, lparam);
}

LRESULT CALLBACK c_m3d_app_mouse_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    intptr_t answer = 0;
    const m3d_message_outcome outcome =
        g_m3d_app
            ? m3d_mouse_message(*g_m3d_app, message, wparam, lparam, g_render_window == g_main_window, answer)
            : M3D_PASS_ON;
    if (outcome == M3D_ANSWER_NO_CURSOR)
        SetCursor(nullptr);
    if (outcome != M3D_PASS_ON)
        return answer;
    return pass_on(g_render_previous, window, message, wparam, lparam);
}

WNDPROC subclass(HWND window, WNDPROC procedure)
{
    if (!window)
        return nullptr;
    return reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}
} // namespace

void m3d_subclass_window_procs(void* main_window, void* render_window)
{
    g_main_window = static_cast<HWND>(main_window);
    g_render_window = static_cast<HWND>(render_window);
    g_main_previous = subclass(g_main_window, c_m3d_app_keyboard_proc);
    // In full screen both are one window: the mouse procedure runs first and passes on to the
    // keyboard procedure.
    g_render_previous = subclass(g_render_window, c_m3d_app_mouse_proc);
}

void m3d_restore_window_procs()
{
    // The render window first, so that the first saved procedure is back also when both are
    // one window.
    if (g_render_window && g_render_previous)
        SetWindowLongPtrA(g_render_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_render_previous));
    if (g_main_window && g_main_previous)
        SetWindowLongPtrA(g_main_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_main_previous));
    g_render_previous = nullptr;
    g_main_previous = nullptr;
    g_render_window = nullptr;
    g_main_window = nullptr;
}

unsigned char m3d_keyboard_language()
{
    return static_cast<unsigned char>(reinterpret_cast<uintptr_t>(GetKeyboardLayout(0)) & 0xFF);
}

bool m3d_cursor_query(void* window, bool& over_window)
{
    // Where the pointer is takes a round trip to the window system (under Wine a few
    // milliseconds on a busy machine): asked once a frame it cost a match a tenth of its
    // frame. The answer is kept for a tenth of a second, plenty for showing or hiding the
    // pointer as it crosses the window's edge.
    static HWND asked_for = nullptr;
    static DWORD asked_at = 0;
    static bool answer = false;
    const DWORD now = GetTickCount();
    if (asked_for && asked_for == static_cast<HWND>(window) && now - asked_at < kCursorAnswerMs)
    {
        over_window = answer;
        return true;
    }
    POINT point;
    if (!GetCursorPos(&point))
        return false;
    answer = WindowFromPoint(point) == static_cast<HWND>(window);
    asked_for = static_cast<HWND>(window);
    asked_at = now;
    over_window = answer;
    return true;
}
