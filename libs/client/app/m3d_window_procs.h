// m3d_window_procs: the shell's hold on the windows. The main window gets the keyboard
// procedure and the render window the mouse procedure (both hand their messages to
// m3d_window_messages.h, then on to the procedure the window had before); restoring gives
// both windows their former procedures back, the render window first. The host side has no
// windows and does nothing.
#pragma once

class c_m3d_app;

// The procedures hand the messages to this shell until restored.
void m3d_subclass_window_procs(c_m3d_app* shell, void* main_window, void* render_window);
void m3d_restore_window_procs();
// The primary-language byte of the active keyboard layout.
unsigned char m3d_keyboard_language();
// The pointer's query: where the system cursor is in the window's client area and whether
// it is over that window (an answer at most a tenth of a second old).
bool m3d_cursor_query(void* window, bool& over_window);
