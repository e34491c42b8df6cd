/*
 * Tests the runner's way from a raw command line to a finished script: splitting it into
 * arguments, checking access argument, mode and version, loading the script, and running it.
 * Prepare must return 0 before RunScript is called; other codes tell what was wrong. Scripts
 * arrive either as quoted lines on the command line or from a file. Some cases also write to the
 * current directory, which is separate from the scratch folder given to the runner.
 */
#include <doctest/doctest.h>

#include "tests/libs/update_runner/PatchrunnerTestFolder.h"

#include "libs/update_runner/TPatchrunner.h"
#include "libs/update_runner/TScriptErrors.h"

#include "libs/update/RunnerCommandLine.h"

#include <string>
#include <vector>

namespace
{
// Converts to std::string so that a whole argument list compares with == against a literal one.
std::vector<std::string> Strings(const std::vector<QNVString>& aList)
{
    std::vector<std::string> result;
    for (const QNVString& s : aList)
        result.push_back(s.c_str());
    return result;
}

QNVString Access()
{
    return RunnerAccessArgument();
}
}

TEST_SUITE("patchrunner")
{
    TEST_CASE("runner arguments are split at blanks and line breaks, quotes keep them together")
    {
        struct SplitCase
        {
            const char* line;
            std::vector<std::string> arguments;
        };
        // Quotes group text but do not end an argument: c"d e"f gives "cd ef", and an empty pair
        // directly before a quoted stretch adds nothing. Standing alone, an empty pair is an
        // argument of its own, which is how blank script lines survive. A quote that is never
        // closed runs to the end of the line.
        const SplitCase cases[] = {
            {"", {}},
            {"  prg.exe   a\tb  ", {"prg.exe", "a", "b"}},
            {"prg \"a b\" c\"d e\"f", {"prg", "a b", "cd ef"}},
            {"prg \"line one\"\r\n\"line two\"\r\n", {"prg", "line one", "line two"}},
            {"prg \"\"\r\n\"x\"", {"prg", "", "x"}},
            {"prg \"\"\"quoted\"", {"prg", "quoted"}},
            {"prg \"unterminated stretch", {"prg", "unterminated stretch"}},
        };
        for (const SplitCase& c : cases)
        {
            std::string line = c.line;
            CAPTURE(line);
            CHECK(Strings(SplitRunnerArguments(c.line)) == c.arguments);
        }
    }

    TEST_CASE("a script text built by the launcher reaches the runner line by line")
    {
        QNVString script;
        AppendQuotedScriptLine(script, "CreateDir ( a b )");
        AppendQuotedScriptLine(script, "");
        AppendQuotedScriptLine(script, "DeleteFile ( x.txt, ALLOWERROR )");
        // The arguments come out as program path, access argument, mode, version, then one
        // argument per script line.
        QNVString line = BuildRunnerCommandLine("C:\\GAME\\KICKVA~1.PRG", "-c", 12, script);
        std::vector<std::string> expected = {
            "C:\\GAME\\KICKVA~1.PRG",          Access().c_str(), "-c", "12", "CreateDir ( a b )", "",
            "DeleteFile ( x.txt, ALLOWERROR )"};
        CHECK(Strings(SplitRunnerArguments(line.c_str())) == expected);

        TPatchrunner runner("C:\\GAME\\");
        REQUIRE(runner.ParseRunnerCommandLine(SplitRunnerArguments(line.c_str())) == 0);
        CHECK(runner.Version() == 12);
        // The empty quoted line stays a blank script line, so numbering is kept.
        CHECK(runner.Script().Line(2) == "DeleteFile ( x.txt, ALLOWERROR )");
        // Line indexes start at 0, so the blank line is 1 and DeleteFile is 2. Dropping the blank
        // would shift it to 1.
        CHECK(runner.Script().Command(2) != nullptr);
    }

    TEST_CASE("the command line is checked: access argument, mode, version")
    {
        PatchrunnerTestFolder dir("command_line");
        struct ArgumentCase
        {
            std::vector<const char*> arguments; // after the program path; "ACCESS" = the access argument
            int code;
            int version;
        };
        // Code 500 stands for a refused command line, 501 for a script file that is not found or
        // not named, and 502 for a script with an unknown command. A version of -1 means none was
        // read, so "-1" is refused while "-5" passes. The mode goes by its second character in
        // either case, so "xC" works like "-c". With "-x" the version 3 is already stored when the
        // mode is refused.
        const ArgumentCase cases[] = {
            {{}, 500, -1},
            {{"ACCESS"}, 500, -1},
            {{"WRONG1", "-c", "3", "\"CreateDir ( a )\""}, 500, -1},
            {{"access", "-c", "3", "\"CreateDir ( a )\""}, 500, -1},
            {{"ACCESS", "-cc", "3", "\"CreateDir ( a )\""}, 500, -1},
            {{"ACCESS", "-x", "3", "\"CreateDir ( a )\""}, 500, 3},
            {{"ACCESS", "-c", "-1", "\"CreateDir ( a )\""}, 500, -1},
            {{"ACCESS", "-c", "abc", "\"CreateDir ( a )\""}, 500, -1},
            {{"ACCESS", "-c"}, 500, -1},
            {{"ACCESS", "-c", "0", "\"CreateDir ( a )\""}, 0, 0},
            {{"ACCESS", "xC", "7", "\"CreateDir ( a )\""}, 0, 7},
            {{"ACCESS", "-c", "-5", "\"CreateDir ( a )\""}, 0, -5},
            {{"ACCESS", "-c", "3", "\"Frobnicate ( a )\""}, 502, 3},
            {{"ACCESS", "-f", "3", "missing.wsf"}, 501, 3},
            {{"ACCESS", "-F", "3"}, 501, 3},
        };
        for (const ArgumentCase& c : cases)
        {
            QNVString line = "Z:\\prg\\Kickvale.prg";
            // Only the exact word "ACCESS" is replaced by the real argument; "access" and "WRONG1"
            // go in as written and must fail.
            for (const char* argument : c.arguments)
                line += QNVString(" ") + (std::string(argument) == "ACCESS" ? Access() : QNVString(argument));
            std::string text = line.c_str();
            CAPTURE(text);
            TPatchrunner runner(dir.Base());
            CHECK(runner.Prepare(line) == c.code);
            CHECK(runner.Version() == c.version);
        }
    }

    TEST_CASE("a relative script file is taken from the current folder, not the runner's")
    {
        PatchrunnerTestFolder dir("relative_script");
        // Both folders get an update.wsf with different contents, so the loaded line shows which
        // one was read.
        dir.Write("update.wsf", "CreateDir ( from-runner-folder )\r\n");
        {
            // The inner block closes the stream, so the text is on disk before Prepare opens the
            // file.
            std::ofstream here("update.wsf", std::ios::binary);
            here << "! from the current folder\r\nCreateDir ( from-current-folder )\r\n";
        }
        TPatchrunner runner(dir.Base());
        REQUIRE(runner.Prepare("prg " + Access() + " -f 4 update.wsf") == 0);
        CHECK(runner.Script().Line(1) == "CreateDir ( from-current-folder )");
        // Its paths still lead into the runner's folder.
        REQUIRE(runner.RunScript(nullptr, nullptr) != 503);
        CHECK(dir.Exists("from-current-folder"));
        // This file lies outside the scratch folder, so the test deletes it itself.
        std::filesystem::remove("update.wsf");
    }

    TEST_CASE("without arguments the runner swaps in a new launcher when one is waiting")
    {
        PatchrunnerTestFolder dir("self_update");
        TPatchrunner idle(dir.Base());
        // No Kickvale.new exists yet, so a bare program path leaves nothing to do and is refused.
        CHECK(idle.Prepare("Z:\\prg\\Kickvale.prg") == 500);

        dir.Write("Kickvale.exe", "old launcher");
        dir.Write("Kickvale.new", "new launcher");
        // The folder has to exist for the later check on version.dat to mean something: without it
        // no version file could be written anyway.
        std::filesystem::create_directories("data");
        std::filesystem::remove("data/version.dat");

        TPatchrunner runner(dir.Base());
        // The program path is quoted here and bare in the second swap; both must count as having
        // no arguments.
        REQUIRE(runner.Prepare("\"Z:\\prg\\Kickvale.prg\"") == 0);
        CHECK(runner.Script().LineCount() == 4); // three commands and the blank line after the last
        CHECK(runner.RunScript(nullptr, nullptr) == 0);
        CHECK(dir.Read("Kickvale.exe") == "new launcher");
        CHECK(dir.Read("Kickvale.old") == "old launcher");
        // The new launcher is moved, not copied. If it stayed, the next start without arguments
        // would find it waiting again.
        CHECK_FALSE(dir.Exists("Kickvale.new"));
        CHECK_FALSE(std::filesystem::exists("data/version.dat"));

        // A second swap replaces the earlier "Kickvale.old".
        dir.Write("Kickvale.new", "newer launcher");
        TPatchrunner again(dir.Base());
        REQUIRE(again.Prepare("Z:\\prg\\Kickvale.prg") == 0);
        CHECK(again.RunScript(nullptr, nullptr) == 0);
        CHECK(dir.Read("Kickvale.exe") == "newer launcher");
        // Just one earlier launcher is kept: the text from the first swap is now the backup, and
        // "old launcher" is gone.
        CHECK(dir.Read("Kickvale.old") == "new launcher");
    }
}
