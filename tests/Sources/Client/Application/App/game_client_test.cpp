// The game client itself, started from a copy of the game folder's files it reads at start.
#include "Sources/Client/Application/Startup/xni_crash_guard.h"
#include "tests/TestWorkFolder.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

namespace
{
std::filesystem::path host_path(std::string path)
{
    // Only a path from the root gets the prefix: /srv/game becomes Z:/srv/game, while an empty
    // path or one with a drive letter passes unchanged.
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path; // Wine sees the host's root as Z:
    return path;
}

// The program and its start-up files in the scratch folder; the program's path.
std::filesystem::path copy_game(const TestScratchFolder& folder)
{
    namespace fs = std::filesystem;
    const fs::path game = host_path(KV_GAME_DIR);
    const fs::path program = folder.Path("KickvaleOnline.prg");
    fs::copy_file(host_path(KV_GAME_CLIENT), program, fs::copy_options::overwrite_existing);
    for (const char* file : {"xni_app.ini", "m3d_app.ini"})
        fs::copy_file(game / file, folder.Path(file), fs::copy_options::overwrite_existing);
    fs::copy(game / "ShipRelease", folder.Path("ShipRelease"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return program;
}

// Travels through EnumWindows as its LPARAM: the process id goes in, and found comes back, still
// null when no window matched.
struct window_search
{
    DWORD process;
    HWND found;
};

// EnumWindows calls this for each top-level window; FALSE ends the search at the first match, TRUE
// goes on to the next window.
BOOL CALLBACK find_window(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<window_search*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char class_name[64] = "";
    GetClassNameA(window, class_name, sizeof(class_name));
    // The class name alone could also match another client that is running, so the process id ties
    // the window to the program this test started.
    if (process == search->process && std::string(class_name) == "Nimbus Application" && !GetParent(window))
    {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Starts the program in its folder (unattended, as the test main runs); false when it does
// not start.
bool start(const std::filesystem::path& program, const std::string& arguments, PROCESS_INFORMATION& process)
{
    // The quotes keep a program path with spaces in one piece.
    std::string command = "\"" + program.string() + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    const std::string folder = program.parent_path().string();
    // The working directory is the copy's folder, so relative file names resolve there and not in
    // the test's own directory.
    return CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                          &process) != 0;
}

// Waits for the program to end, ends it by force after wait_ms, and closes both handles, so the
// process must not be used afterwards. The forced end carries code 99, so a hang is not taken for
// the clean exit code 0.
DWORD finish(PROCESS_INFORMATION& process, DWORD wait_ms)
{
    DWORD code = 0xffffffff;
    if (WaitForSingleObject(process.hProcess, wait_ms) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}
} // namespace

TEST_CASE("game client: the window opens and closing it ends the program with exit code 0")
{
    TestScratchFolder folder("game_client_run");
    const std::filesystem::path program = copy_game(folder);
    PROCESS_INFORMATION process = {};
    REQUIRE(start(program, "", process));

    window_search search = {process.dwProcessId, nullptr};
    // 600 tries, 100 ms apart, give the client about a minute to show its window.
    for (int tries = 0; tries < 600 && !search.found; ++tries)
    {
        EnumWindows(find_window, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(100);
    }
    // CHECK and not REQUIRE: the test must go on to finish(), which ends the process and closes
    // its handles even when no window came.
    CHECK(search.found != nullptr);
    if (search.found)
        PostMessageA(search.found, WM_CLOSE, 0, 0);
    CHECK(finish(process, 60000) == 0);
    // The run ends with the engine's object counts in the report log.
    CHECK(folder.Read("xni_debug2.txt").find("[Nimbus NiRefObject counts:  initial = ") == 0);
}

TEST_CASE("game client: the crash switch leaves a dump under Log and exit code 3")
{
    TestScratchFolder folder("game_client_crash");
    const std::filesystem::path program = copy_game(folder);
    PROCESS_INFORMATION process = {};
    REQUIRE(start(program, "-crashtest", process));
    CHECK(finish(process, 60000) == DWORD(XNI_CRASH_EXIT_CODE));

    size_t dumps = 0;
    std::error_code error;
    // With the error code passed in, a missing Log folder gives an empty loop and 0 dumps, not an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("Log"), error))
        if (entry.path().extension() == ".dmp")
            ++dumps;
    CHECK(dumps == 1);
}
