// The game client as the tests start it: the built program and the files it reads at start,
// copied from the game folder into a scratch folder, and the search for its main window.
#pragma once

#include "tests/TestWorkFolder.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace game_client_copy
{
// The longest a closed client may take to end. With the debug log on, as the tests run it, it
// logs each menu control it releases, thousands of lines each opening and closing the log
// file: on a machine busy with the whole test run, under Wine, that has taken over a minute.
const DWORD CLIENT_EXIT_MS = 240000;

inline std::filesystem::path host_path(std::string path)
{
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path; // Wine sees the host's root as Z:
    return path;
}

// The program and its start-up files in the folder; the program's path. KV_GAME_CLIENT names
// the built program, KV_GAME_DIR the game folder.
inline std::filesystem::path copy_game(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path game = host_path(KV_GAME_DIR);
    const fs::path program = folder / "KickvaleOnline.prg";
    fs::copy_file(host_path(KV_GAME_CLIENT), program, fs::copy_options::overwrite_existing);
    for (const char* file : {"xni_app.ini", "m3d_app.ini"})
        fs::copy_file(game / file, folder / file, fs::copy_options::overwrite_existing);
    // The match's game state is built at start: the scene's and meshes' settings and the
    // dated texture schedule beside the program.
    for (const char* file : {"scene.ini", "mesh.ini", "dyn_settings.ini"})
        if (fs::exists(game / file))
            fs::copy_file(game / file, folder / file, fs::copy_options::overwrite_existing);
    fs::copy(game / "ShipRelease", folder / "ShipRelease",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return program;
}

// What a match reads besides: the game's data pack when built.
inline void copy_match_files(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path game = host_path(KV_GAME_DIR);
    if (fs::exists(game / "Kickvale.dat"))
        fs::copy_file(game / "Kickvale.dat", folder / "Kickvale.dat", fs::copy_options::overwrite_existing);
}

// Writes one key of an ini file in the folder (the profile functions want a full path).
inline void set_ini(const std::filesystem::path& file, const char* section, const char* key,
                    const char* value)
{
    WritePrivateProfileStringA(section, key, value, file.string().c_str());
}

// The value of a key, or "<missing>".
inline std::string get_ini(const std::filesystem::path& file, const char* section, const char* key)
{
    char value[256] = "";
    GetPrivateProfileStringA(section, key, "<missing>", value, sizeof(value), file.string().c_str());
    return value;
}

struct window_search
{
    DWORD process;
    const std::string* caption;
    HWND found;
};

inline BOOL CALLBACK match_client_window(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<window_search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char class_name[64] = "";
    char title[256] = "";
    GetClassNameA(window, class_name, sizeof(class_name));
    GetWindowTextA(window, title, sizeof(title));
    if ((search->process == 0 || owner == search->process) &&
        std::string(class_name) == "Nimbus Application" && !GetParent(window) && *search->caption == title)
    {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The client's top-level window of its class with the caption, of the process when it is not
// 0; none when there is none.
inline HWND find_client_window(DWORD process, const std::string& caption)
{
    window_search search = {process, &caption, nullptr};
    EnumWindows(match_client_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits up to timeout_ms for the window.
inline HWND wait_client_window(DWORD process, const std::string& caption, int timeout_ms)
{
    for (int waited = 0;; waited += 100)
    {
        if (HWND window = find_client_window(process, caption))
            return window;
        if (waited >= timeout_ms)
            return nullptr;
        Sleep(100);
    }
}

// The client's render window, the child of its main window that takes the mouse: the main
// window exists (with its caption) a moment before its children do, and on a loaded machine that
// moment is long enough to be found in; a status bar may come first among them. Waits up to
// timeout_ms for it; none when it never came.
inline HWND wait_render_window(HWND main, int timeout_ms)
{
    for (int waited = 0;; waited += 50)
    {
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        {
            char class_name[64] = "";
            GetClassNameA(child, class_name, sizeof(class_name));
            if (std::string(class_name) == "Nimbus Application" && IsWindowVisible(main))
                return child;
        }
        if (waited >= timeout_ms || !IsWindow(main))
            return nullptr;
        Sleep(50);
    }
}

// Starts the program in its folder with the arguments; false when it does not start.
inline bool start_client(const std::filesystem::path& program, const std::string& arguments,
                         PROCESS_INFORMATION& process)
{
    std::string command = "\"" + program.string() + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    const std::string folder = program.parent_path().string();
    return CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                          &process) != 0;
}
} // namespace game_client_copy
