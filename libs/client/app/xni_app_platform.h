// xni_app_platform: the system calls of the application object and its hooks (the shell and
// the date go through the foundation's faces). The host side has no windows and no other
// instance.
#pragma once

// The window class of the window gets the module's icon resource.
void xni_set_window_icon(void* window, void* instance, int resource_id);
// Sets the bits in the window's style.
void xni_add_window_style(void* window, unsigned int bits);
// Takes the named mutex for the rest of the process; true when it existed already (another
// instance of the program runs).
bool xni_take_instance_mutex(const char* name);
