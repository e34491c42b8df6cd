// The restart exit for real: a copy of this test program in a scratch folder, beside a stand-in
// launcher "Kickvale.exe" (the launcher tests' stand-in game, which records its command line
// beside itself), switches the shell to the restart state and runs the exit hook.
#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/xni_main.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/client/states/m3d_state_ids.h"
#include "tests/GameClientCopy.h"
#include "tests/TestWorkFolder.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
const char* const kChildSwitch = "KV_EXIT_HOOK_CHILD";

std::string ThisProgram()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// Runs the copy on this test case with the child switch set; its exit code.
DWORD RunCopy(const std::string& program, const std::string& folder)
{
    std::string command = "\"" + program + "\" \"--test-case=exit hook: the restart exit*\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    SetEnvironmentVariableA(kChildSwitch, "1");
    const BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                        folder.c_str(), &startup, &process);
    SetEnvironmentVariableA(kChildSwitch, nullptr);
    if (!started)
        return 0xffffffff;
    DWORD code = 0xffffffff;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}
} // namespace

TEST_CASE("exit hook: the restart exit starts Kickvale.exe beside the program with -u")
{
    if (std::getenv(kChildSwitch))
    {
        // In the copy: the shell ends in the restart state, then the exit hook runs.
        xni_main_shell().switch_state(M3D_STATE_UPDATE_RESTART);
        CHECK(xni_main_exit(xni_run_context()) == 0);
        return;
    }

    TestScratchFolder folder("exit_launcher");
    std::filesystem::copy_file(game_client_copy::host_path(KV_FAKE_GAME), folder.Path("Kickvale.exe"));
    std::filesystem::copy_file(ThisProgram(), folder.Path("client_app_tests.exe"));
    // Started from elsewhere, so that only the program's own folder can lead to the launcher.
    CHECK(RunCopy(folder.Path("client_app_tests.exe").string(), folder.Root().parent_path().string()) == 0);

    std::string starts;
    for (int waited = 0; waited < 30000 && starts.empty(); waited += 100)
    {
        Sleep(100);
        starts = folder.Read("game_starts.txt");
    }
    INFO(starts);
    CHECK(starts.find(folder.Path("Kickvale.exe").string()) != std::string::npos);
    CHECK(starts.find(" -u") != std::string::npos);
    // The stand-in's window ends it.
    for (int waited = 0; waited < 10000; waited += 100)
    {
        if (HWND window = FindWindowA("Nimbus Application", "Kickvale Online"))
        {
            PostMessageA(window, WM_CLOSE, 0, 0);
            break;
        }
        Sleep(100);
    }
}
