#include "libs/client/startup/xni_crash_guard.h"

// The host has no crash guard: the routine runs as it is, and the display release is kept
// only to be installed like on Windows.
namespace
{
void (*g_display_release)() = nullptr;
}

void xni_set_crash_display_release(void (*release)())
{
    g_display_release = release;
}

int xni_guarded_main(void* instance, void* previous_instance, char* command_line, int show,
                     xni_run_routine run)
{
    return run ? run(instance, previous_instance, command_line, show) : 0;
}
