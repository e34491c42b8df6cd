// Puts a game client's window beside the place where another one opens:
//   kv_place_window.exe <caption> [seconds]
// Waits up to the seconds (default 120) for a top-level window of the game's class
// ("Nimbus Application") with the caption, and for its program to take messages (a client
// still loading answers none), then moves it so that its left edge lies at its own width:
// the game client opens at the desktop's top left, so two clients stand side by side. A
// desktop too narrow for that gets the window at its right edge. The move goes through the
// window's own program (as the system's own moves do), so under Wine the picture, the
// pointer and the clicks follow it. Prints where it put the window; exits 1 when no window
// came or it did not move.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
struct Search
{
    const char* caption;
    HWND found;
};

BOOL CALLBACK Match(HWND aWindow, LPARAM aParam)
{
    Search* search = reinterpret_cast<Search*>(aParam);
    char kind[64] = {};
    char text[256] = {};
    GetClassNameA(aWindow, kind, sizeof(kind));
    GetWindowTextA(aWindow, text, sizeof(text));
    if (std::strcmp(kind, "Nimbus Application") == 0 && std::strcmp(text, search->caption) == 0 &&
        IsWindowVisible(aWindow))
    {
        search->found = aWindow;
        return FALSE;
    }
    return TRUE;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || std::strcmp(argv[1], "--help") == 0)
    {
        std::printf("usage: kv_place_window.exe <caption> [seconds]\n"
                    "Moves the game client's window with the caption beside the one at the desktop's left.\n");
        return argc == 2 ? 0 : 2;
    }
    const DWORD limit = static_cast<DWORD>((argc == 3 ? std::atoi(argv[2]) : 120) * 1000);
    const DWORD start = GetTickCount();
    Search search = {argv[1], nullptr};
    while (!search.found && GetTickCount() - start < limit)
    {
        EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(250);
    }
    // A program that takes messages again has finished setting its window up.
    DWORD_PTR answer = 0;
    while (search.found && GetTickCount() - start < limit &&
           !SendMessageTimeoutA(search.found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer))
        Sleep(250);
    RECT rect = {};
    if (!search.found || !GetWindowRect(search.found, &rect))
    {
        std::fprintf(stderr, "kv_place_window: no window '%s' came\n", argv[1]);
        return 1;
    }
    const int width = rect.right - rect.left;
    const int left = (std::max)(0, (std::min)(width, GetSystemMetrics(SM_CXSCREEN) - width));
    if (!SetWindowPos(search.found, nullptr, left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) ||
        !GetWindowRect(search.found, &rect) || rect.left != left)
    {
        std::fprintf(stderr, "kv_place_window: '%s' did not move\n", argv[1]);
        return 1;
    }
    std::printf("kv_place_window: '%s' at (%ld, %ld)\n", argv[1], rect.left, rect.top);
    return 0;
}
