#include "libs/client/startup/xni_crash_guard.h"
#include "tests/TestWorkFolder.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

namespace
{
// Starts the guard's test program with the argument and waits for its exit code.
DWORD RunGuardProgram(const std::filesystem::path& program, const std::string& argument)
{
    std::string command = "\"" + program.string() + "\" " + argument;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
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
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".dmp" && entry.path().filename().string().rfind("KVL-P83-", 0) == 0)
            ++count;
    return count;
}
} // namespace

TEST_CASE("crash guard: an access violation leaves a dump under Log, gives the display back through the "
          "run context and ends with exit code 3; a hang dump ends nothing")
{
    // A copy in the test's folder, so the dump lands there ("Log" beside the program).
    TestScratchFolder folder("crash_guard");
    std::string source = KV_CRASH_GUARD_PROGRAM;
    if (!source.empty() && source[0] == '/')
        source = "Z:" + source; // Wine sees the host's root as Z:
    const std::filesystem::path program = folder.Path("guarded.exe");
    std::filesystem::copy_file(source, program, std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path log = folder.Path("Log");
    const std::filesystem::path released = folder.Path("display_released.txt");

    CHECK(RunGuardProgram(program, "") == 0);
    CHECK_FALSE(std::filesystem::exists(log));
    CHECK_FALSE(std::filesystem::exists(released));

    // The test main runs unattended, which the program inherits: no message box waits.
    CHECK(RunGuardProgram(program, "crash") == DWORD(XNI_CRASH_EXIT_CODE));
    CHECK(std::filesystem::is_directory(log));
    CHECK(CountDumps(log) == 1);
    CHECK(std::filesystem::exists(released)); // full screen by default: the display goes back

    // A hang dump taken from another thread ends nothing: a dump, and the run goes on to 0 (the
    // crash's dump goes first: both may be named by the same second).
    std::filesystem::remove_all(log);
    CHECK(RunGuardProgram(program, "hang") == 0);
    CHECK(CountDumps(log) == 1);
}
