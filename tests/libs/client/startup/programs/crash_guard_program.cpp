// Runs a routine under the crash guard. With "crash" on the command line the routine writes
// through a null pointer: the guard must write its dump under "Log" beside this program and
// end the run with exit code 3; without it the run ends with 0.
#include "libs/client/startup/xni_crash_guard.h"

#include <windows.h>

#include <cstring>

namespace
{
int run(void*, void*, char* command_line, int)
{
    if (command_line && std::strstr(command_line, "crash"))
    {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    return 0;
}
} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    return xni_guarded_main(instance, previous, command_line, show, run);
}
