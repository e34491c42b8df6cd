// Holds the Wine desktop of its prefix open while a test run lasts (scripts/ctest.sh starts one
// per prefix, its output going nowhere, and wineserver -k ends it).
//
// Wine starts the desktop's process from the first program that needs a window, and that
// process inherits the program's output. A test program that happened to be first held the
// test run's output pipe open through the desktop for as long as any other program kept the
// desktop busy, and the run waited minutes for a test that had long ended. With this program
// first, the desktop is started from here, and it never closes while the run goes on.
//
// desktop_keeper <ready file>: the file is written once the desktop is up.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    // Asking for the desktop's window starts the desktop's process when there is none.
    if (!GetDesktopWindow())
        return 1;
    // A window of no size that is never shown keeps this program one of the desktop's users.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window)
        return 2;
    if (argc > 1)
    {
        FILE* ready = std::fopen(argv[1], "w");
        if (!ready)
            return 3;
        std::fputs("ready\n", ready);
        std::fclose(ready);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}
