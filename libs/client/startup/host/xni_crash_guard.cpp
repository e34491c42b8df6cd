#include "libs/client/startup/xni_crash_guard.h"

// The host has no crash guard: the routine runs as it is.
int xni_guarded_main(void* instance, void* previous_instance, char* command_line, int show,
                     xni_run_routine run_routine, xni_run_context& run)
{
    return run_routine ? run_routine(instance, previous_instance, command_line, show, run) : 0;
}

std::string xni_write_hang_dump()
{
    return std::string();
}
