/*
 * Runs a small guard program as a child process, once normally and once with the argument that
 * makes it crash, and judges the guard by the exit code and the dump files in the Log folder
 * beside the program. That folder is removed before and after, so only this run's dumps are
 * counted.
 */
#include "Sources/Client/Application/Startup/xni_crash_guard.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

namespace
{
// Starts the guard's test program with the argument and waits for its exit code.
DWORD RunGuardProgram(const std::string& argument)
{
    std::string command = std::string("\"") + KV_CRASH_GUARD_PROGRAM + "\" " + argument;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // 0xffffffff stands for a program that did not start, and equals neither of the expected
    // codes.
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return 0xffffffff;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0xffffffff;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

size_t CountDumps(const std::filesystem::path& folder)
{
    size_t count = 0;
    std::error_code error;
    // A missing folder counts as 0 dumps, since the error code keeps the iterator from throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".dmp" && entry.path().filename().string().rfind("KVL-P83-", 0) == 0)
            ++count;
    return count;
}
} // namespace

TEST_CASE("crash guard: an access violation leaves a dump under Log and exit code 3")
{
    const std::filesystem::path log = std::filesystem::path(KV_CRASH_GUARD_PROGRAM).parent_path() / "Log";
    std::error_code error;
    // A Log folder left by an earlier run would fail the check that a normal run makes none.
    std::filesystem::remove_all(log, error);

    CHECK(RunGuardProgram("") == 0);
    CHECK_FALSE(std::filesystem::exists(log));

    // The test main runs unattended, which the program inherits: no message box waits.
    CHECK(RunGuardProgram("crash") == DWORD(XNI_CRASH_EXIT_CODE));
    CHECK(std::filesystem::is_directory(log));
    CHECK(CountDumps(log) == 1);
    std::filesystem::remove_all(log, error);
}
