// The program's entry runs the whole application inside the crash guard. A crash on the
// main thread writes a minidump into the folder "Log" beside the program, gives the display
// back when the game runs full screen, shows the fatal-error message of the run's region
// (logged instead in unattended runs) and ends the process with exit code 3. One
// process-wide lock keeps the dump and the message to one crash at a time. What the guard
// needs of the run (the region, the display release) is in the run context the entry hands
// to it and it hands on to the run routine.
#pragma once

#include "libs/client/startup/xni_run_context.h"

#include <string>

// The run routine: the application's whole life; its result is the exit code.
typedef int (*xni_run_routine)(void* instance, void* previous_instance, char* command_line, int show,
                               xni_run_context& run);

// The program's run routine, supplied by the application object: creates the application,
// runs its message loop and reports left-over engine objects.
int xni_run_app(void* instance, void* previous_instance, char* command_line, int show, xni_run_context& run);

// Runs the routine under the guard with the run context; its result, or (never returning)
// exit code 3 after a crash.
int xni_guarded_main(void* instance, void* previous_instance, char* command_line, int show,
                     xni_run_routine run_routine, xni_run_context& run);

// Writes a minidump of the running process (every thread's stack) where a crash's goes, and
// ends nothing: the evidence of a main thread that never comes back, taken from another thread.
// The path written; empty where none could be (the host writes none).
std::string xni_write_hang_dump();

// The exit code of a crashed run.
const int XNI_CRASH_EXIT_CODE = 3;
