#include "libs/client/app/xni_app_platform.h"

#include <ctime>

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

int xni_shell_open_shown(const char*)
{
    return 0; // the shell's "out of resources" answer
}

void xni_local_date(int& weekday, int& day, int& month)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    weekday = local.tm_wday;
    day = local.tm_mday;
    month = local.tm_mon + 1;
}

bool xni_take_instance_mutex(const char*)
{
    return false;
}
