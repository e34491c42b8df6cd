/*
 * Checks how script text becomes commands, and which code and message a bad line leaves. Single
 * lines go straight to CreateScriptCommand, which returns a command or null and sets the static
 * TScriptErrors; whole texts and files go through TScript, which splits them into lines and stops
 * at the first bad one. No command is executed here, so the paths in the lines need not exist.
 * Line numbers are counted from 0 in the calls and from 1 in the messages.
 */
#include <doctest/doctest.h>

#include "tests/libs/update_runner/PatchrunnerTestFolder.h"

#include "libs/update_runner/TScript.h"
#include "libs/update_runner/TScriptCommand.h"
#include "libs/update_runner/TScriptErrors.h"

#include <string>

namespace
{
// Ends with a backslash, like the base that the test folders supply, so that a relative name can
// be put directly behind it.
const QNVString kBase = "C:\\game\\";

struct ParseCase
{
    const char* line;
    // 0 for a line that parses, 200 for an unknown command, 201 for a missing bracket and 202 for
    // arguments that do not fit the command.
    int code;
    bool failOnError; // checked when the line parses
};
}

TEST_SUITE("patchrunner")
{
    TEST_CASE("each command line parses or fails with its code")
    {
        // Command names and the last word ignore case, and blanks around the brackets are
        // optional. A line fails on error unless ALLOWERROR is given. DeleteFile wants a dot in
        // its file name, and for that check just a backslash ends the folder part: "sub.d\readme"
        // gives 202 while "dir.v2/readme" passes. With a mask as its source, CopyFile takes a
        // folder without a dot as target, so "backup" passes and "backup.d" does not.
        const ParseCase cases[] = {
            {"DeleteFile ( a.txt )", 0, true},
            {"deletefile(a.txt)", 0, true},
            {"DELETEFILE ( sub\\*.tmp )", 0, true},
            {"DeleteFile ( a.txt, ALLOWERROR )", 0, false},
            {"DeleteFile ( a.txt, allowerror )", 0, false},
            {"DeleteFile ( a.txt, FailOnError )", 0, true},
            {"DeleteFile ( readme )", 202, true},
            {"DeleteFile ( sub.d\\readme )", 202, true},
            {"DeleteFile ( dir.v2/readme )", 0, true},
            {"DeleteFile ( dir/readme.txt )", 0, true},
            {"DeleteFile ( dir.v2\\sub/readme )", 202, true},
            {"DeleteFile ( a.txt, MAYBE )", 202, true},
            {"DeleteFile ( a.txt, ALLOWERROR, b )", 202, true},
            {"DeleteFile ( )", 202, true},
            {"DeleteFile ( a.txt ) text after the bracket", 0, true},
            {"DeleteFile ) a.txt (", 200, true},
            {"DeleteFile ( a.txt", 201, true},
            {"DeleteFile a.txt )", 201, true},
            {"DeleteFile a.txt", 201, true},
            {"MoveFile ( a.txt, b.txt )", 200, true},
            {"( a.txt )", 200, true},
            {"DeleteDir ( old )", 0, true},
            {"DeleteDir ( old, ALLOWERROR )", 0, false},
            {"DeleteDir ( old* )", 202, true},
            {"CreateDir ( new )", 0, true},
            {"CreateDir ( new, x, y )", 202, true},
            {"RenameFile ( a.txt, b.txt )", 0, true},
            {"RenameDir ( a, b, ALLOWERROR )", 0, false},
            {"RenameFile ( a.txt )", 202, true},
            {"RenameFile ( a*.txt, b.txt )", 202, true},
            {"CopyFile ( a.txt, b.txt )", 0, true},
            {"CopyFile ( *.txt, backup )", 0, true},
            {"CopyFile ( *.txt, backup.d )", 202, true},
            {"CopyFile ( a.txt, b*.txt )", 202, true},
            {"CopyFile ( a.txt, b.txt, ALLOWERROR )", 0, false},
            {"WriteIniValue ( m3d_app.ini, App, depth, 16 )", 0, true},
            {"WriteIniValue ( m3d_app.ini, App, url, http://host/x )", 0, true},
            {"WriteIniValue ( m3d_app.ini, App, depth, 16, ALLOWERROR )", 0, false},
            {"WriteIniValue ( m3d_app.ini, App, depth )", 202, true},
            {"WriteIniValue ( *.ini, App, depth, 16 )", 202, true},
            {"RemoveIniValue ( m3d_app.ini, App, depth )", 0, true},
            {"RemoveIniValue ( m3d_app.ini, App, depth, ALLOWERROR )", 0, false},
            {"RemoveIniValue ( m3d_app.ini, App, depth, 16 )", 202, true},
        };
        for (const ParseCase& c : cases)
        {
            std::string line = c.line;
            CAPTURE(line);
            // The error is static, so the code of the previous row would otherwise still be there
            // when a good line is checked.
            TScriptErrors::Clear();
            // The line index 4 counts from 0, which is why the message below says "Line: 5".
            TScriptCommand* command = CreateScriptCommand(4, c.line, kBase);
            CHECK(TScriptErrors::Code() == c.code);
            CHECK((command != nullptr) == (c.code == 0));
            if (command)
                CHECK(command->FailOnError() == c.failOnError);
            else
                CHECK(TScriptErrors::Message() == QNVString("Line: 5 - ") + c.line);
            // The caller owns the command; deleting the null pointer of a refused line does
            // nothing.
            delete command;
        }
    }

    TEST_CASE("paths outside the runner's folder are refused")
    {
        // The rows are absolute paths, a drive without a root, steps above the base, network
        // paths, device names with or without an extension, a stream name and doubled separators.
        // "sub\..\..\a.txt" goes down one folder and up two, so it would end outside the base.
        const char* refused[] = {
            "C:\\Windows\\a.txt",
            "C:a.txt",
            "..\\a.txt",
            "sub\\..\\..\\a.txt",
            "\\a.txt",
            "/a.txt",
            "\\\\server\\share\\a.txt",
            "//server/share/a.txt",
            "con.txt",
            "sub\\NUL",
            "aux.ini",
            "Lpt1.txt",
            "COM9.log",
            "prn .txt",
            "conout$.txt",
            "a.txt:stream",
            "com0.txt",
            "sub\\LPT0",
            "COM\xB9.txt",
            "lpt\xB3",
            "sub\\\\a.txt",
            "sub//a.txt",
            "sub\\/a.txt",
        };
        for (const char* path : refused)
        {
            std::string refusedPath = path;
            CAPTURE(refusedPath);
            // Each path is tried as source and as target and in both ini commands, so a command
            // that skipped the check for one of its arguments would be noticed.
            const QNVString lines[] = {
                QNVString("DeleteFile ( ") + path + " )",
                QNVString("CopyFile ( ") + path + ", b.txt )",
                QNVString("CopyFile ( a.txt, ") + path + " )",
                QNVString("RenameFile ( a.txt, ") + path + " )",
                QNVString("WriteIniValue ( ") + path + ", S, K, V )",
                QNVString("RemoveIniValue ( ") + path + ", S, K )",
            };
            for (const QNVString& line : lines)
            {
                std::string text = line.c_str();
                CAPTURE(text);
                TScriptCommand* command = CreateScriptCommand(0, line, kBase);
                CHECK(command == nullptr);
                // A refused path counts as a bad argument, with no code of its own, and is found
                // while parsing, before a file is touched.
                CHECK(TScriptErrors::Code() == 202);
                delete command;
            }
        }
        // Near misses of the refused names: "console", "com10", "comA" and "nulls" merely begin
        // like a device. Dots inside a name and one trailing backslash are accepted as well.
        const char* allowed[] = {"sub\\console.txt", "com10.txt",   "sub/deeper/a.txt", "nulls.txt", "a.b.c",
                                 "comA.txt",         "sub\\a.txt\\"};
        for (const char* path : allowed)
        {
            std::string allowedPath = path;
            CAPTURE(allowedPath);
            TScriptCommand* command =
                CreateScriptCommand(0, QNVString("CopyFile ( a.txt, ") + path + " )", kBase);
            CHECK(command != nullptr);
            delete command;
        }
    }

    TEST_CASE("blank and comment lines hold no command but count in the line numbers")
    {
        TScript script;
        const char* text = "CreateDir ( a )\r\n   \r\n! a comment ( with brackets\nCopyFile ( x.txt )\n";
        CHECK(script.LoadFromText(text, kBase) == 202);
        CHECK(TScriptErrors::Line() == 3);
        CHECK(TScriptErrors::Message() == "Line: 4 - CopyFile ( x.txt )");
        CHECK(script.Command(0) != nullptr);
        // Blank and comment lines keep their index with a null command, so code that walks the
        // lines has to test for null.
        CHECK(script.Command(1) == nullptr);
        CHECK(script.Command(2) == nullptr);

        // The loader ends the text with a line break of its own, so a text that
        // already ends with one gets a blank last line.
        CHECK(script.LoadFromText("\n! only comments\n", kBase) == 0);
        CHECK(TScriptErrors::Code() == 0);
        // The three lines are the empty one before the first break, the comment and the blank last
        // line.
        CHECK(script.LineCount() == 3);
    }

    TEST_CASE("parsing stops at the first bad line")
    {
        TScript script;
        CHECK(script.LoadFromText("Bogus ( a )\nDeleteFile ( b )", kBase) == 200);
        CHECK(TScriptErrors::Message() == "Line: 1 - Bogus ( a )");
        // The text is split into lines before parsing starts, so both lines are counted although
        // the second has no command.
        CHECK(script.LineCount() == 2);
        CHECK(script.Command(1) == nullptr);
    }

    TEST_CASE("a script file that cannot be read gives 100 with the file name")
    {
        TScript script;
        CHECK(script.LoadFromFile("no-such-script.wsf", kBase) == 100);
        // -1 means that no line is to blame; the message is then the bare file name without a
        // "Line:" part.
        CHECK(TScriptErrors::Line() == -1);
        CHECK(TScriptErrors::Message() == "no-such-script.wsf");

        // A file beyond the largest script is refused before it is read.
        PatchrunnerTestFolder dir("script_size");
        // Two characters in front, kMaxFileSize - 4 in the middle and two for the line break make
        // exactly the largest size; the other file is one byte longer.
        std::string largest = "! " + std::string(TScript::kMaxFileSize - 4, 'x') + "\r\n";
        dir.Write("largest.wsf", largest);
        dir.Write("too-large.wsf", largest + "!");
        QNVString file = dir.Base() + "largest.wsf";
        CHECK(script.LoadFromFile(file, kBase) == 0);
        CHECK(script.LineCount() == 1);
        file = dir.Base() + "too-large.wsf";
        CHECK(script.LoadFromFile(file, kBase) == 100);
        CHECK(TScriptErrors::Message() == file);
        // The same object held one line from the load before, so a refused file also clears the
        // old script.
        CHECK(script.LineCount() == 0);
    }
}
