// The real game client with the match's game state in its match slot ("-match"), started from
// a copy of the game folder's files with a caption of its own, and its logs.
#pragma once

#include "tests/GameClientCopy.h"
#include "tests/TestWorkFolder.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace match_client
{
// A started client: its process and, once open, its main window.
struct run
{
    PROCESS_INFORMATION process = {};
    HWND window = nullptr;
};

// The game and the match's files copied into the folder under the caption, both logs on; the
// program.
inline std::filesystem::path prepare(const TestScratchFolder& folder, const std::string& caption)
{
    const std::filesystem::path program = game_client_copy::copy_game(folder.Root());
    game_client_copy::copy_match_files(folder.Root());
    game_client_copy::set_ini(folder.Path("xni_app.ini"), "App", "Name", caption.c_str());
    // The debug log too ("xni_debug.txt"), where the init steps' times stand.
    game_client_copy::set_ini(folder.Path("xni_app.ini"), "App", "debug", "1");
    return program;
}

// Starts the program in its folder with the arguments and waits up to a minute for its
// window; false when it does not start or opens none.
inline bool open(const std::filesystem::path& program, const std::string& arguments, const std::string& caption,
                 run& client)
{
    if (!game_client_copy::start_client(program, arguments, client.process))
        return false;
    client.window = game_client_copy::wait_client_window(client.process.dwProcessId, caption, 60000);
    return client.window != nullptr;
}

// Closes the window (when open) and waits for the end (ended by force after the wait); the
// exit code.
inline DWORD finish(run& client, DWORD wait_ms = game_client_copy::CLIENT_EXIT_MS)
{
    if (!client.process.hProcess)
        return 0xffffffff;
    if (client.window)
        PostMessageA(client.window, WM_CLOSE, 0, 0);
    DWORD code = 0xffffffff;
    if (WaitForSingleObject(client.process.hProcess, wait_ms) != WAIT_OBJECT_0)
        TerminateProcess(client.process.hProcess, 99);
    GetExitCodeProcess(client.process.hProcess, &code);
    CloseHandle(client.process.hThread);
    CloseHandle(client.process.hProcess);
    client.process = {};
    return code;
}

// The end of a log (what a failed check shows).
inline std::string tail(const std::string& text, size_t length = 3000)
{
    return text.size() > length ? text.substr(text.size() - length) : text;
}

// How often the text stands in the text.
inline size_t count(const std::string& text, const std::string& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// Waits until the condition holds (looked at every 100 ms); whether it did within the time.
inline bool wait_for(const std::function<bool()>& done, int timeout_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}
} // namespace match_client
