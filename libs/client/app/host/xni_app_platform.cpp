#include "libs/client/app/xni_app_platform.h"

// No windows and no shell on the host.
void xni_set_window_icon(void*, void*, int)
{
}

void xni_add_window_style(void*, unsigned int)
{
}

bool xni_shell_open(const char*, const char*)
{
    return false;
}

bool xni_take_instance_mutex(const char*)
{
    return false;
}
