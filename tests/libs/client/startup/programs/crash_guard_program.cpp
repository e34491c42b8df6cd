// Runs a routine under the crash guard. With "crash" on the command line the routine writes
// through a null pointer: the guard must write its dump under "Log" beside this program, give
// the display back through the run context it was handed (here: write "display_released.txt"
// beside this program) and end the run with exit code 3; without it the run ends with 0. With
// "hang" another thread writes a hang dump while the main thread waits, as the match watchdog
// does for a main thread that never comes back: 0 when the dump it names exists, else 1.
#include "libs/client/startup/xni_crash_guard.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace
{
int run_routine(void*, void*, char* command_line, int, xni_run_context&)
{
    if (command_line && std::strstr(command_line, "hang"))
    {
        std::string dump;
        std::thread watcher([&dump] { dump = xni_write_hang_dump(); });
        watcher.join();
        return !dump.empty() && GetFileAttributesA(dump.c_str()) != INVALID_FILE_ATTRIBUTES ? 0 : 1;
    }
    if (command_line && std::strstr(command_line, "crash"))
    {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    return 0;
}

void release_display(void* owner)
{
    if (FILE* file = std::fopen(static_cast<const std::string*>(owner)->c_str(), "w"))
        std::fclose(file);
}
} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string marker = path;
    marker = marker.substr(0, marker.find_last_of("\\/") + 1) + "display_released.txt";
    xni_run_context run;
    run.release_display = release_display;
    run.display_owner = &marker;
    return xni_guarded_main(instance, previous, command_line, show, run_routine, run);
}
