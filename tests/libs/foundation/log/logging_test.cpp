/*
 * Checks the logging library by producing real log files in a scratch folder and comparing their
 * bytes with the expected text, line ends included. A test that writes files builds its
 * LogTestFolder first, because that constructor changes the current folder and resets log names
 * and mode, so a test's own settings must follow it. ObjectCount and NamedObject pin down the
 * count and name that appear in object debug lines. The fatal-exit test runs this same program
 * again as a child, steers it through environment variables, and judges it by its exit code and
 * the logs left in the shared folder.
 */
#include <doctest/doctest.h>

#include "libs/foundation/system/NiTotalObjectCount.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/log/c_xni_file.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/log/c_xni_str.h"
#include "libs/foundation/log/c_xni_trace_log.h"
#include "tests/libs/foundation/log/log_test_folder.h"

#include <windows.h>
#include <share.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// A program class as the game derives them: it names itself in its constructor.
class NamedObject : public c_xni_debug
{
public:
    // The fields belong to the base class, so they are assigned in the body once the base
    // constructor has set its defaults; a member initializer list could not name them.
    NamedObject(const char* aName, int aDepth)
    {
        name = aName;
        depth = aDepth;
    }
};

// Sets the live engine-object count for one test and puts it back afterwards.
struct ObjectCount
{
    // The count is the number in parentheses at the start of an object debug line: 7 gives
    // "(7)<c_xni_app>". The old value is saved before the global is overwritten, and the
    // destructor restores it even when a REQUIRE throws out of the test.
    explicit ObjectCount(int aCount)
        : mOld(g_iNiTotalObjectCount)
    {
        g_iNiTotalObjectCount = aCount;
    }
    ~ObjectCount() { g_iNiTotalObjectCount = mOld; }
    int mOld;
};

// True while some handle holds the file open (an exclusive open then fails).
bool IsHeldOpen(const char* aName)
{
    // _SH_DENYRW asks for sole access, which Windows refuses while another handle has the file
    // open for reading or writing. A missing file also fails to open and gives true, so call this
    // just for files known to exist.
    FILE* probe = _fsopen(aName, "rb", _SH_DENYRW);
    if (!probe)
        return true;
    std::fclose(probe);
    return false;
}
}

TEST_SUITE("logging")
{
    TEST_CASE("debug switch values decide which lines reach the two logs")
    {
        struct Case
        {
            int value;
            const char* debugLog;
        };
        // Prefix of an object line for count 7 and depth 0; the dot column follows from the name
        // length, as the layout test below shows.
        const std::string obj = "(7)<c_xni_app>           . ";
        const std::string all = obj + "object 1\r\nglobal\r\nerror\r\n" + obj + "object error\r\n";
        // The table keeps a raw pointer into the string above, which must therefore outlive it.
        // Value 1 lets both object and global lines through, 3 and 5 only the global ones, 0 and 2
        // none. The error log is the same for all five values.
        const Case cases[] = {
            {0, ""}, {1, all.c_str()}, {2, ""}, {3, "global\r\nerror\r\n"}, {5, "global\r\nerror\r\n"},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.value);
            // A new folder per row: its destructor deletes the logs, so the appended lines of one
            // value cannot show up in the comparison for the next.
            LogTestFolder folder("logging_switch");
            ObjectCount count(7);
            // The way the application applies its "debug" key.
            xni_set_log_mode(c.value, c.value != 0);
            NamedObject app("c_xni_app", 0);
            app.debug_msg("object %d\n", 1);
            xni_debug_msg("global\n");
            xni_error_msg("error\n");
            app.error_msg("object %s\n", "error");

            CHECK(ReadWholeFile("xni_error.txt") == "error\r\n<c_xni_app> object error\r\n");
            CHECK(ReadWholeFile("xni_debug.txt") == c.debugLog);
        }
    }

    TEST_CASE("object debug lines line up their texts by name length and depth")
    {
        struct Case
        {
            const char* name;
            int depth;
            const char* line;
        };
        // Up to 17 characters, name and padding fill 20 columns, then come depth spaces and ". ":
        // 9 characters get 11 spaces at depth 0 and 15 at depth 4, 17 characters get 3. A longer
        // name keeps its first 17 characters plus "...", which uses up the 20 columns. At depth 0
        // a space then stands in place of the dot, so the text still starts in the same column.
        const Case cases[] = {
            {"c_xni_app", 0, "(12)<c_xni_app>           . text\r\n"},
            {"c_xni_app", 4, "(12)<c_xni_app>               . text\r\n"},
            {"seventeen_chars_x", 0, "(12)<seventeen_chars_x>   . text\r\n"},
            {"eighteen_chars_xyz", 0, "(12)<eighteen_chars_xy...>  text\r\n"},
            {"c_menu_lobby_chat_window_manage", 0, "(12)<c_menu_lobby_chat...>  text\r\n"},
            {"c_menu_lobby_chat_window_manage", 3, "(12)<c_menu_lobby_chat...>   . text\r\n"},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.name);
            CAPTURE(c.depth);
            LogTestFolder folder("logging_layout");
            ObjectCount count(12);
            NamedObject object(c.name, c.depth);
            object.debug_msg("%s\n", "text");
            CHECK(ReadWholeFile("xni_debug.txt") == c.line);
        }
    }

    TEST_CASE("an unnamed object logs as unknown and answers its state guards")
    {
        LogTestFolder folder("logging_guards");
        ObjectCount count(0);
        c_xni_debug object;
        CHECK(object.name == "unknown");
        CHECK(object.depth == 0);
        CHECK(object.is_uninitialized());
        CHECK_FALSE(object.is_initialized());
        object.state = 1;
        CHECK(object.is_initialized());
        object.set_uninitialized();
        CHECK(object.is_uninitialized());

        // An object error goes to both logs: the error log gets just the name in front, the debug
        // log the full object layout with count and padding, here 7 characters plus 13 spaces.
        object.error_msg("broken\n");
        CHECK(ReadWholeFile("xni_error.txt") == "<unknown> broken\r\n");
        CHECK(ReadWholeFile("xni_debug.txt") == "(0)<unknown>             . broken\r\n");
    }

    TEST_CASE("calls through a null object write one error line and nothing else")
    {
        LogTestFolder folder("logging_null");
        // volatile makes the compiler read the pointer again for each call instead of treating it
        // as a known null constant.
        c_xni_debug* volatile none = nullptr;
        none->debug_msg("never %d\n", 1);
        none->error_msg("never %d\n", 2);
        CHECK_FALSE(none->is_initialized());
        CHECK(none->is_uninitialized());
        none->set_uninitialized();

        std::string log = ReadWholeFile("xni_error.txt");
        CHECK(log.find("never") == std::string::npos);
        // Two "this == NULL" lines from the message calls, three "this is NULL" from the guards,
        // each " <file>(<line>) : error : ...".
        int equalLines = 0;
        int isLines = 0;
        size_t start = 0;
        while (start < log.size())
        {
            size_t end = log.find("\r\n", start);
            // Must stop the test here: with npos, end + 2 would wrap round to 1 and the loop would
            // never finish.
            REQUIRE(end != std::string::npos);
            std::string line = log.substr(start, end - start);
            CHECK(line[0] == ' ');
            CHECK(line.find("c_xni_debug.cpp(") != std::string::npos);
            if (line.find(") : error : this == NULL") != std::string::npos)
                ++equalLines;
            else if (line.find(") : error : this is NULL") != std::string::npos)
                ++isLines;
            // Skips the two bytes of "\r\n" to reach the next line.
            start = end + 2;
        }
        CHECK(equalLines == 2);
        CHECK(isLines == 3);
        // Global debug lines are on, so the debug log carries the same lines.
        CHECK(ReadWholeFile("xni_debug.txt") == log);
    }

    TEST_CASE("formatted texts are written unchanged and cut at 799 characters")
    {
        LogTestFolder folder("logging_text");
        NamedObject object("c_xni_app", 0);
        // The argument itself contains a format directive. It has to come out literally, which
        // fails if the finished text is passed through a formatting call a second time.
        xni_error_msg("%s\n", "100%d done");
        object.error_msg("%s\n", "50%s left");
        CHECK(ReadWholeFile("xni_error.txt") == "100%d done\r\n<c_xni_app> 50%s left\r\n");
        // No ObjectCount is set here, so the "(0)" relies on the live count being zero when this
        // test starts; tests that change the count have to put it back.
        CHECK(ReadWholeFile("xni_debug.txt") == "100%d done\r\n(0)<c_xni_app>           . 50%s left\r\n");

        // Log lines are appended, so the earlier ones must go before the whole files can be
        // compared with the long text.
        std::remove("xni_error.txt");
        std::remove("xni_debug.txt");
        std::string longText(1000, 'x');
        xni_error_msg("%s\n", longText.c_str());
        // The formatted text has 1001 characters, 1000 x and the newline. The cut at 799 takes the
        // newline too, so no line end follows.
        CHECK(ReadWholeFile("xni_error.txt") == std::string(799, 'x'));
        CHECK(ReadWholeFile("xni_debug.txt") == std::string(799, 'x'));
    }

    TEST_CASE("an error log that cannot be opened drops the object's debug copy only")
    {
        LogTestFolder folder("logging_blocked");
        ObjectCount count(1);
        // A folder in place of the error log: no open can succeed.
        REQUIRE(_mkdir("xni_error.txt") == 0);
        NamedObject object("c_xni_app", 0);
        object.error_msg("object error\n");
        // An object error writes its debug copy only after the error log could be opened, whereas
        // the global call below writes the debug line regardless. ReadWholeFile gives an empty
        // string for a missing file as well as for an empty one.
        CHECK(ReadWholeFile("xni_debug.txt") == "");
        xni_error_msg("global error\n");
        CHECK(ReadWholeFile("xni_debug.txt") == "global error\r\n");
        _rmdir("xni_error.txt");
    }

    TEST_CASE("each line opens and closes its log, so a deleted log is made anew")
    {
        LogTestFolder folder("logging_reopen");
        xni_error_msg("first\n");
        CHECK_FALSE(IsHeldOpen("xni_error.txt"));
        CHECK_FALSE(IsHeldOpen("xni_debug.txt"));
        // Windows refuses to delete a file that the C runtime still holds open, so this success
        // also shows that the handle is gone.
        REQUIRE(std::remove("xni_error.txt") == 0);
        xni_error_msg("second\n");
        CHECK(ReadWholeFile("xni_error.txt") == "second\r\n");
        // The debug log was not deleted and keeps both lines, which shows that reopening appends.
        CHECK(ReadWholeFile("xni_debug.txt") == "first\r\nsecond\r\n");
    }

    TEST_CASE("log names: second-instance names and a name without text")
    {
        LogTestFolder folder("logging_names");
        // Changes the global names; the LogTestFolder destructor sets the defaults again and
        // removes the files with the "2" names too.
        xni_use_second_instance_log_names();
        xni_error_msg("other instance\n");
        CHECK(ReadWholeFile("xni_error2.txt") == "other instance\r\n");
        CHECK(ReadWholeFile("xni_debug2.txt") == "other instance\r\n");
        CHECK_FALSE(xni_file_exists("xni_error.txt"));

        // A released name writes no log at all, while the other log still works.
        xni_error_file.release();
        xni_error_msg("no error log\n");
        CHECK_FALSE(xni_file_exists("xni_error.txt"));
        CHECK(ReadWholeFile("xni_debug2.txt") == "other instance\r\nno error log\r\n");
    }

    TEST_CASE("c_xni_str owns, replaces, upper-cases and releases its text")
    {
        c_xni_str empty;
        CHECK(empty.get() == nullptr);
        empty.make_upper();
        CHECK(empty.get() == nullptr);

        char source[] = "Log_File.txt";
        c_xni_str text(source);
        REQUIRE(text.get() != nullptr);
        CHECK(text.get() != source);
        source[0] = 'X';
        CHECK(std::strcmp(text.get(), "Log_File.txt") == 0);

        const char* own = text.get();
        // Assigning a string its own text must keep the buffer: freeing it before copying would
        // read released memory.
        text.assign(own);
        CHECK(text.get() == own);
        CHECK(std::strcmp(text.get(), "Log_File.txt") == 0);

        text.make_upper();
        CHECK(std::strcmp(text.get(), "LOG_FILE.TXT") == 0);
        text.assign("other");
        CHECK(std::strcmp(text.get(), "other") == 0);
        text.release();
        CHECK(text.get() == nullptr);
    }

    TEST_CASE("trace log: created anew, reopened for appending, closed after every ten writes")
    {
        LogTestFolder folder("logging_trace");
        {
            // Leftover content that must be gone afterwards: the first open uses the "wb" mode and
            // truncates, later ones use "ab".
            FILE* stale = std::fopen("trace.txt", "wb");
            std::fputs("stale line\r\n", stale);
            std::fclose(stale);
        }
        std::string expected;
        {
            c_xni_trace_log log("trace.txt", "wb", "ab");
            std::string closedAfter;
            for (int i = 1; i <= 25; ++i)
            {
                log.write(false, 0, "line %d", i);
                expected += "line " + std::to_string(i) + "\r\n";
                // Looks at the file right after each write, so the number recorded is that of the
                // write which left it closed.
                if (!IsHeldOpen("trace.txt"))
                    closedAfter += std::to_string(i) + " ";
            }
            // The first handle serves writes 1 to 11, the next one 12 to 21. Writes 22 to 25 leave
            // the file open, hence the explicit close before the content is read.
            CHECK(closedAfter == "11 21 ");
            CHECK(IsHeldOpen("trace.txt"));
            log.close();
            CHECK_FALSE(IsHeldOpen("trace.txt"));
            CHECK(ReadWholeFile("trace.txt") == expected);

            // After a close the next write appends.
            log.write(false, 2, "%s", "after close");
            expected += "  after close\r\n";
        }
        CHECK(ReadWholeFile("trace.txt") == expected);
    }

    TEST_CASE("trace log lines: time stamp, indent capped at 40, no length limit")
    {
        LogTestFolder folder("logging_trace_line");
        {
            c_xni_trace_log log("trace.txt", "wb", "ab");
            log.write(true, 100, "deep %d", 1);
            // A negative indent counts as none, and 1500 characters pass whole, unlike the 799
            // limit of the error and debug logs.
            log.write(false, -3, "%s", std::string(1500, 'y').c_str());
        }
        std::string bytes = ReadWholeFile("trace.txt");
        size_t firstEnd = bytes.find("\r\n");
        REQUIRE(firstEnd != std::string::npos);
        std::string first = bytes.substr(0, firstEnd);
        // "%5.1f " then 40 spaces then the text.
        REQUIRE(first.size() == 6 + 40 + 6);
        std::string stamp = first.substr(0, 6);
        CHECK(stamp[5] == ' ');
        CHECK(stamp[3] == '.');
        CHECK(std::atof(stamp.c_str()) >= 0.0);
        CHECK(first.substr(6) == std::string(40, ' ') + "deep 1");
        CHECK(bytes.substr(firstEnd + 2) == std::string(1500, 'y') + "\r\n");
    }

    TEST_CASE("path functions complete, lower-case and compare full paths")
    {
        LogTestFolder folder("logging_paths");
        QNVString full = xni_full_path("Some_File.TXT");
        std::string expected = folder.Path() + "\\some_file.txt";
        for (char& c : expected)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        CHECK(std::string(full.c_str()) == expected);

        struct Case
        {
            const char* first;
            const char* second;
            int flag;
            bool same;
        };
        // Relative names are completed against the current folder first, so "some_file.txt" equals
        // its full path. With flag 1 the second path may run on past the end of the first:
        // "abc.txt" matches "abc.txt2", while "abd.txt" still differs.
        const Case cases[] = {
            {"data/File.txt", "DATA\\file.TXT", 0, true},
            {"file.txt", full.c_str(), 0, false},
            {"some_file.txt", full.c_str(), 0, true},
            {"a.txt", "b.txt", 0, false},
            {"abc.txt", "abc.txt2", 0, false},
            {"abc.txt", "abc.txt2", 1, true},
            {"abd.txt", "abc.txt2", 1, false},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.first);
            CAPTURE(c.second);
            CHECK((xni_compare_paths(c.first, c.second, c.flag) == 0) == c.same);
        }

        CHECK_FALSE(xni_file_exists("made.txt"));
        FILE* file = xni_fopen("Made.TXT", "wb");
        REQUIRE(file != nullptr);
        std::fputs("x", file);
        // Closing also sets the caller's pointer to null, which is what makes the second close
        // below do nothing.
        xni_fclose(file);
        CHECK(file == nullptr);
        xni_fclose(file); // nothing to close: no harm
        CHECK(xni_file_exists("made.txt"));
        FILE* shared = xni_fsopen("made.txt", "rb", _SH_DENYNO);
        REQUIRE(shared != nullptr);
        CHECK(std::fgetc(shared) == 'x');
        xni_fclose(shared);
        CHECK(xni_fopen("missing/none.txt", "rb") == nullptr);
        // The folder clean-up knows only the log names; with this file left in place the scratch
        // folder could not be removed.
        std::remove("made.txt");
    }

    TEST_CASE("the unattended switch follows KV_UNATTENDED")
    {
        CHECK(xni_is_unattended());
        // The answer has to change within one run, so the variable must be read at each call and
        // not remembered from the first. The last value set is 1, which child processes started
        // later inherit.
        _putenv("KV_UNATTENDED=0");
        CHECK_FALSE(xni_is_unattended());
        _putenv("KV_UNATTENDED=1");
        CHECK(xni_is_unattended());
    }

    // Runs only inside a child process started by the test below: ends the process the way
    // the environment variable KV_FATAL_CHILD asks.
    TEST_CASE("fatal exit child")
    {
        // In a normal run the variable is not set and the case passes without doing anything.
        const char* mode = std::getenv("KV_FATAL_CHILD");
        if (!mode)
            return;
        // The test main moved this process into a work folder of its own: the logs belong
        // in the parent's folder.
        if (const char* folder = std::getenv("KV_FATAL_CHILD_FOLDER"))
            SetCurrentDirectoryA(folder);
        if (std::strcmp(mode, "1") == 0)
            xni_fatal_exit("engine stopped: %d", 42);
        // Reached for mode "2", since xni_fatal_exit does not return. Assigning null to a string
        // is itself a fatal error and should end the process the same way.
        c_xni_str name;
        name.assign(nullptr);
    }

    TEST_CASE("a fatal exit logs, shows no box in unattended runs and ends with a failure code")
    {
        struct Case
        {
            const char* mode;
            const char* message;
        };
        const Case cases[] = {
            {"1", "engine stopped: 42"},
            {"2", ") : assignment to a NULL string\r\n"},
        };
        char program[MAX_PATH];
        REQUIRE(GetModuleFileNameA(nullptr, program, MAX_PATH) > 0);
        for (const Case& c : cases)
        {
            CAPTURE(c.mode);
            LogTestFolder folder("logging_fatal");
            // The quotes keep a program path with spaces in one piece, and the filter limits the
            // child to the one test case above.
            std::string command = std::string("\"") + program + "\" -tc=\"fatal exit child\"";
            // The NUL handle must be inheritable and CreateProcessA must be told to inherit
            // handles; only with both can the child use it for its standard streams, which keeps
            // its test output out of this run's.
            SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
            HANDLE nul =
                CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
            STARTUPINFOA startup = {};
            startup.cb = sizeof(startup);
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdOutput = nul;
            startup.hStdError = nul;
            startup.hStdInput = nul;
            PROCESS_INFORMATION process = {};
            SetEnvironmentVariableA("KV_FATAL_CHILD", c.mode);
            SetEnvironmentVariableA("KV_FATAL_CHILD_FOLDER", folder.Path().c_str());
            BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                                          folder.Path().c_str(), &startup, &process);
            // Cleared before the REQUIRE, which leaves the test on failure; otherwise later child
            // processes would still inherit the fatal mode.
            SetEnvironmentVariableA("KV_FATAL_CHILD", nullptr);
            SetEnvironmentVariableA("KV_FATAL_CHILD_FOLDER", nullptr);
            REQUIRE(started);
            DWORD waited = WaitForSingleObject(process.hProcess, 30000);
            // A child that hangs, for instance on a message box, is ended after 30 seconds. Code
            // 99 cannot be mistaken for the expected 1.
            if (waited != WAIT_OBJECT_0)
                TerminateProcess(process.hProcess, 99);
            CHECK(waited == WAIT_OBJECT_0);
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            CloseHandle(nul);
            CHECK(code == 1);

            std::string errors = ReadWholeFile("xni_error.txt");
            const std::string head = " > FATAL EXIT :\r\n ---------------------------------\r\n   ";
            CHECK(errors.compare(0, head.size(), head) == 0);
            size_t at = errors.find(c.message);
            CHECK(at != std::string::npos);
            // The search starts at the message because the heading contains the same dashed line;
            // from the beginning it would find that one and prove nothing about the closing line.
            CHECK(errors.find("\r\n ---------------------------------\r\n", at) != std::string::npos);
            // The box was not shown; its text went to the log instead.
            CHECK(errors.find("not shown") != std::string::npos);
            // Debug output is switched on for the fatal lines and the final call-back line.
            std::string debug = ReadWholeFile("xni_debug.txt");
            // The debug log must begin with the entire error log, and what remains after that
            // length is exactly the call-back line, which goes to the debug log alone.
            CHECK(debug.compare(0, errors.size(), errors) == 0);
            CHECK(debug.substr(errors.size()) == "Standard fatal exit call back\r\n");
        }
    }
}
