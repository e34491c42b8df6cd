#include "libs/client/app/xni_app_platform.h"

// No windows on the host.
void xni_set_window_icon(void*, void*, int)
{
}

void xni_add_window_style(void*, unsigned int)
{
}

bool xni_take_instance_mutex(const char*)
{
    return false;
}
