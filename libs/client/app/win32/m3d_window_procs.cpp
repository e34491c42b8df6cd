#include "libs/client/app/m3d_window_procs.h"

#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/m3d_window_messages.h"

#include <windows.h>

namespace
{
const DWORD kCursorAnswerMs = 100;

// The subclassed windows, their former procedures and the shell the procedures serve.
struct subclassed_windows
{
    c_m3d_app* shell = nullptr;
    HWND main_window = nullptr;
    HWND render_window = nullptr;
    WNDPROC main_previous = nullptr;
    WNDPROC render_previous = nullptr;
};
// Process-wide: Windows calls a window procedure with nothing but the window.
subclassed_windows g_windows;

LRESULT pass_on(WNDPROC previous, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return previous ? CallWindowProcA(previous, window, message, wparam, lparam)
                    : DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK c_m3d_app_keyboard_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    intptr_t answer = 0;
    if (g_windows.shell &&
        m3d_keyboard_message(*g_windows.shell, message, wparam, lparam, answer) != M3D_PASS_ON)
        return answer;
    return pass_on(g_windows.main_previous, window, message, wparam, lparam);
}

LRESULT CALLBACK c_m3d_app_mouse_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    intptr_t answer = 0;
    const m3d_message_outcome outcome =
        g_windows.shell ? m3d_mouse_message(*g_windows.shell, message, wparam, lparam,
                                            g_windows.render_window == g_windows.main_window, answer)
                        : M3D_PASS_ON;
    if (outcome == M3D_ANSWER_NO_CURSOR)
        SetCursor(nullptr);
    if (outcome != M3D_PASS_ON)
        return answer;
    return pass_on(g_windows.render_previous, window, message, wparam, lparam);
}

WNDPROC subclass(HWND window, WNDPROC procedure)
{
    if (!window)
        return nullptr;
    return reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}
} // namespace

void m3d_subclass_window_procs(c_m3d_app* shell, void* main_window, void* render_window)
{
    g_windows.shell = shell;
    g_windows.main_window = static_cast<HWND>(main_window);
    g_windows.render_window = static_cast<HWND>(render_window);
    g_windows.main_previous = subclass(g_windows.main_window, c_m3d_app_keyboard_proc);
    // In full screen both are one window: the mouse procedure runs first and passes on to the
    // keyboard procedure.
    g_windows.render_previous = subclass(g_windows.render_window, c_m3d_app_mouse_proc);
}

void m3d_restore_window_procs()
{
    // The render window first, so that the first saved procedure is back also when both are
    // one window.
    if (g_windows.render_window && g_windows.render_previous)
        SetWindowLongPtrA(g_windows.render_window, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(g_windows.render_previous));
    if (g_windows.main_window && g_windows.main_previous)
        SetWindowLongPtrA(g_windows.main_window, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(g_windows.main_previous));
    g_windows = subclassed_windows();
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
    struct cursor_answer
    {
        HWND window = nullptr;
        DWORD at = 0;
        bool over = false;
    };
    // Process-wide: the one system cursor's last answer, whichever pointer asked.
    static cursor_answer asked;
    const DWORD now = GetTickCount();
    if (asked.window && asked.window == static_cast<HWND>(window) && now - asked.at < kCursorAnswerMs)
    {
        over_window = asked.over;
        return true;
    }
    POINT point;
    if (!GetCursorPos(&point))
        return false;
    asked.over = WindowFromPoint(point) == static_cast<HWND>(window);
    asked.window = static_cast<HWND>(window);
    asked.at = now;
    over_window = asked.over;
    return true;
}
