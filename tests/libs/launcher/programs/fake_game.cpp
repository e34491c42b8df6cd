// A stand-in for the game client in the launcher tests: opens a top-level window of the
// game's window class, appends its command line to "game_starts.txt" beside its own
// program file, and ends when its window is closed or after a few seconds
// ("fake_game.exe <seconds>"; default 15), so no test leaves it running for long.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
LRESULT CALLBACK WindowProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    if (aMessage == WM_DESTROY)
    {
        PostQuitMessage(0);
        return 0;
    }
    if (aMessage == WM_TIMER)
    {
        DestroyWindow(aWindow);
        return 0;
    }
    return DefWindowProcA(aWindow, aMessage, aWParam, aLParam);
}

void RecordStart()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    FILE* file = std::fopen((folder + "game_starts.txt").c_str(), "ab");
    if (!file)
        return;
    std::fprintf(file, "%s\n", GetCommandLineA());
    std::fclose(file);
}
}

int WINAPI WinMain(HINSTANCE aInstance, HINSTANCE, LPSTR aArguments, int)
{
    RecordStart();
    int seconds = std::atoi(aArguments);
    if (seconds <= 0)
        seconds = 15;

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = aInstance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "Nimbus Application";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowA("Nimbus Application", "Kickvale Online", WS_OVERLAPPEDWINDOW, 40, 40, 320,
                                200, nullptr, nullptr, aInstance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    SetTimer(window, 1, static_cast<UINT>(seconds) * 1000, nullptr);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
