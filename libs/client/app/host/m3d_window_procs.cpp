#include "libs/client/app/m3d_window_procs.h"

// The host has no windows: nothing to subclass, an English keyboard and no cursor to ask
// about.
void m3d_subclass_window_procs(c_m3d_app*, void*, void*)
{
}

void m3d_restore_window_procs()
{
}

unsigned char m3d_keyboard_language()
{
    return 9;
}

bool m3d_cursor_query(void*, bool&)
{
    return false;
}
