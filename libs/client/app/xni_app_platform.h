// xni_app_platform: the system calls of the application object and its hooks. The host side
// has no windows, no shell and no other instance.
#pragma once

// The window class of the window gets the module's icon resource.
void xni_set_window_icon(void* window, void* instance, int resource_id);
// Sets the bits in the window's style.
void xni_add_window_style(void* window, unsigned int bits);
// The system's shell opens the file (verb "open", window shown normally); false when it
// could not.
bool xni_shell_open(const char* file, const char* parameters);
// The shell opens the file (verb "open", no parameters, window shown); the shell's own
// result, above 32 when it started the file.
int xni_shell_open_shown(const char* file);
// The local date: day of the week (0 Sunday), day of the month, month (1 to 12).
void xni_local_date(int& weekday, int& day, int& month);
// Takes the named mutex for the rest of the process; true when it existed already (another
// instance of the program runs).
bool xni_take_instance_mutex(const char* name);
