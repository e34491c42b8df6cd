// The real program "Kickvale.prg" from the game folder, run in a folder of its own.

#include <doctest/doctest.h>

#include "tests/libs/update_runner/PatchrunnerTestFolder.h"

#include "libs/update/RunnerCommandLine.h"
#include "libs/update/UpdateVersion.h"

#include "libs/foundation/platform/QNVRegistryKey.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <windows.h>

#include <string>

namespace
{
// Owns one started program from creation to destruction. A failed REQUIRE throws, so the
// destructor is what keeps a broken test from leaving the program running in the test folder.
struct RunnerProcess
{
    PROCESS_INFORMATION info = {};
    bool started = false;

    // The arguments are joined straight to the program path, so a separating blank has to be in
    // them already; an empty text starts the program without arguments.
    RunnerProcess(const PatchrunnerTestFolder& aDir, const QNVString& aArguments)
    {
        std::string program = aDir.Path("Kickvale.prg").string();
        std::string line = program + aArguments.c_str();
        std::string folder = aDir.Path("").string();
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        // The command line is passed as a writable buffer, as CreateProcess asks for. The test
        // folder becomes the current folder of the new process, which is how relative names such
        // as "update_errors.txt" end up there.
        started = CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                                 folder.c_str(), &startup, &info) != 0;
    }

    ~RunnerProcess()
    {
        if (!started)
            return;
        // A wait of 0 ms only asks whether the process still runs. It is stopped by force in that
        // case, and both handles are closed either way.
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }

    bool Ended(DWORD aMilliseconds)
    {
        // A timeout and a failed wait both give false. The handle stays signalled after the
        // process ends, so asking again later is allowed.
        return WaitForSingleObject(info.hProcess, aMilliseconds) == WAIT_OBJECT_0;
    }
};

// Copies the runner from the game folder into the test folder under aName.
bool CopyRunner(const PatchrunnerTestFolder& aDir, const char* aName)
{
    // With an error code the copy returns false instead of throwing, which lets the REQUIRE around
    // the call report it.
    std::error_code error;
    return std::filesystem::copy_file(std::string(KV_GAME_DIR) + "/Kickvale.prg", aDir.Path(aName),
                                      std::filesystem::copy_options::overwrite_existing, error);
}

// Waits until the folder's failure log holds aText.
bool WaitForLog(const PatchrunnerTestFolder& aDir, const std::string& aText, int aMilliseconds)
{
    // The log is written by another process at an unknown moment, so it is read afresh about every
    // 100 ms: 15000 allows 150 attempts.
    for (int waited = 0; waited < aMilliseconds; waited += 100)
    {
        if (aDir.Read("update_errors.txt").find(aText) != std::string::npos)
            return true;
        Sleep(100);
    }
    return false;
}

struct WindowFilter
{
    DWORD process; // 0: any process
};

// Called by EnumWindows for one window at a time. aFilter carries the address of a WindowFilter on
// the caller's stack, valid because EnumWindows returns only after the last call.
BOOL CALLBACK CloseIfRunner(HWND aWindow, LPARAM aFilter)
{
    char title[32] = {};
    GetWindowTextA(aWindow, title, sizeof(title));
    DWORD process = 0;
    GetWindowThreadProcessId(aWindow, &process);
    DWORD wanted = reinterpret_cast<WindowFilter*>(aFilter)->process;
    // The close request is posted, not sent, so the test does not wait for the other process to
    // handle it.
    if (std::string(title) == "Kickvale" && (wanted == 0 || process == wanted))
        PostMessageA(aWindow, WM_CLOSE, 0, 0);
    // TRUE keeps the enumeration going; with FALSE it would stop at the first window and later
    // matches would stay open.
    return TRUE;
}

// Asks every top-level window titled "Kickvale" to close (of one process, or of any).
void CloseRunnerWindows(DWORD aProcessId)
{
    WindowFilter filter = {aProcessId};
    EnumWindows(CloseIfRunner, reinterpret_cast<LPARAM>(&filter));
}

// Reads the number through the enciphering stream. -100 marks a file that could not be opened, a
// value none of these tests passes as a version.
int VersionIn(const PatchrunnerTestFolder& aDir)
{
    QNVXORFileStream file;
    int version = -100;
    if (file.OpenRead(aDir.Path("data/version.dat").string().c_str()))
        file.ReadInt(version);
    return version;
}

QNVString ScriptArgument(std::initializer_list<const char*> aLines)
{
    QNVString script;
    for (const char* line : aLines)
        AppendQuotedScriptLine(script, line);
    return script;
}
}

TEST_SUITE("patchrunner")
{
    // Covers the full successful path: three script lines, the version in file and registry, then
    // the start of the launcher, which is seen through the log entry it leaves.
    TEST_CASE("Kickvale.prg runs a script, records the version and starts the launcher")
    {
        PatchrunnerTestFolder dir("program_success");
        REQUIRE(CopyRunner(dir, "Kickvale.prg"));
        // The launcher's stand-in: a second runner, which started without arguments
        // shows its error page 500 and reports it to the same failure log.
        REQUIRE(CopyRunner(dir, "Kickvale.exe"));
        std::filesystem::create_directories(dir.Path("data"));
        dir.Write("keep.txt", "kept");

        // The order counts: the second and third lines work inside the folder that the first one
        // creates.
        QNVString script = ScriptArgument({"CreateDir ( made )", "CopyFile ( keep.txt, made\\copy.txt )",
                                           "WriteIniValue ( made\\set.ini, S, K, V )"});
        RunnerProcess runner(dir, BuildRunnerCommandLine("", "-c", 77, script));
        REQUIRE(runner.started);
        // The success page counts down 8 seconds, starts "Kickvale.exe" and ends.
        CHECK(runner.Ended(30000));
        CHECK(dir.Read("made/copy.txt") == "kept");
        CHECK(dir.Read("made/set.ini").find("K=V") != std::string::npos);
        CHECK(VersionIn(dir) == 77);
        QNVRegistryKey* key = QNVRegistryKey::Open(HKEY_CURRENT_USER, kUpdateInstallKey, false);
        CHECK((key && key->ReadInt(kUpdateVersionValue, -100) == 77));
        QNVRegistryKey::Close(key);

        // The launcher is a process of its own that no RunnerProcess holds. Its log entry shows
        // that it started, and its window is then closed by title, with 0 because its process id
        // is not known here.
        CHECK(WaitForLog(dir, "Error(s) : 500/0", 15000));
        CloseRunnerWindows(0);
    }

    TEST_CASE("Kickvale.prg stops at a failing line, reports it and writes no version")
    {
        PatchrunnerTestFolder dir("program_failure");
        REQUIRE(CopyRunner(dir, "Kickvale.prg"));
        std::filesystem::create_directories(dir.Path("data"));
        dir.Write("Kickvale.wsf", "CreateDir ( first )\r\nCreateDir ( first )\r\nCreateDir ( third )\r\n");

        RunnerProcess runner(dir, BuildRunnerCommandLine("", "-f", 78, "Kickvale.wsf"));
        REQUIRE(runner.started);
        // The test waits for the log and not for the end of the process, because the error page
        // keeps the program alive until its window is closed.
        REQUIRE(WaitForLog(dir, "-> Line: 2 - CreateDir ( first ).", 15000));
        std::string log = dir.Read("update_errors.txt");
        CHECK(log.find("Error(s) : 503/203") != std::string::npos);
        CHECK(log.find("Version  : 78") != std::string::npos);
        CHECK(dir.Exists("first"));
        CHECK_FALSE(dir.Exists("third"));
        CHECK_FALSE(dir.Exists("data/version.dat"));
        // The error page waits for its button; closing the window ends the runner.
        CHECK_FALSE(runner.Ended(200));
        CloseRunnerWindows(runner.info.dwProcessId);
        CHECK(runner.Ended(10000));
    }

    TEST_CASE("Kickvale.prg without arguments swaps in the waiting launcher and starts it")
    {
        PatchrunnerTestFolder dir("program_self_update");
        REQUIRE(CopyRunner(dir, "Kickvale.prg"));
        dir.Write("Kickvale.exe", "old launcher");
        // The new launcher's stand-in is a runner again: started without arguments
        // and with no "Kickvale.new" left, it reports its error page 500.
        REQUIRE(CopyRunner(dir, "Kickvale.new"));
        std::filesystem::create_directories(dir.Path("data"));

        RunnerProcess runner(dir, "");
        REQUIRE(runner.started);
        CHECK(runner.Ended(30000));
        // The old launcher is kept under the name "Kickvale.old", while the waiting file takes
        // over its name and is gone from its own.
        CHECK(dir.Read("Kickvale.old") == "old launcher");
        CHECK_FALSE(dir.Exists("Kickvale.new"));
        // The waiting launcher was a copy of Kickvale.prg, so equal sizes show that the swap took
        // place; the old file held just the 12 bytes of "old launcher".
        CHECK(std::filesystem::file_size(dir.Path("Kickvale.exe")) ==
              std::filesystem::file_size(dir.Path("Kickvale.prg")));
        CHECK_FALSE(dir.Exists("data/version.dat"));
        CHECK(WaitForLog(dir, "Error(s) : 500/0", 15000));
        CloseRunnerWindows(0);
    }
}
