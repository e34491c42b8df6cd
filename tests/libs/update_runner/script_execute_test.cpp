/*
 * Runs loaded scripts against real files and checks the effects on disk, the progress reports and
 * the error left behind. A test fills a folder of its own, TScript turns the text into commands
 * relative to that folder, and Execute performs them in order until the end or the first failure
 * that is not allowed. The result is then read from TScriptErrors, which is static and so holds
 * the outcome of the latest load or run. Two tests go below the script level, to the mask
 * comparison and to the copying of one file.
 */
#include <doctest/doctest.h>

#include "tests/libs/update_runner/PatchrunnerTestFolder.h"

#include "libs/update_runner/TScript.h"
#include "libs/update_runner/TScriptCommandCopyFile.h"
#include "libs/update_runner/TScriptErrors.h"
#include "libs/update_runner/TScriptPath.h"

#include <vector>

namespace
{
// Collects what Execute reports. The callbacks hold a pointer to this object, so it must stay
// alive and in place while the script runs.
struct Progress
{
    std::vector<std::pair<int, int>> totals;
    std::vector<QNVString> details;

    TScriptTotalCallback Total()
    {
        return [this](int aCurrent, int aCount) { totals.emplace_back(aCurrent, aCount); };
    }
    TScriptDetailCallback Detail()
    {
        // The position and total of the detail report are dropped; the copy test checks those
        // numbers.
        return [this](int, int, const QNVString& aText) { details.push_back(aText); };
    }
};
}

TEST_SUITE("patchrunner")
{
    // One script uses each command at least once, and later lines build on the effects of earlier
    // ones.
    TEST_CASE("a script performs every command in its folder")
    {
        PatchrunnerTestFolder dir("execute_all");
        dir.Write("a.txt", "alpha");
        dir.Write("b.dat", "beta");
        dir.Write("old.tmp", "x");
        dir.Write("older.tmp", "y");
        dir.Write("gone.txt", "z");
        std::filesystem::create_directories(dir.Path("empty"));
        dir.Write("settings.ini", "[App]\r\nkeep=1\r\ndrop=2\r\n");

        TScript script;
        // The order matters: the text files are copied before gone.txt is deleted and a.txt is
        // renamed, so both survive in the backup under their first names. "Backup" and "backup"
        // are the same folder because file names on Windows ignore case.
        const char* text = "CreateDir ( Backup )\n"
                           "! copy the text files\n"
                           "CopyFile ( *.txt, backup )\n"
                           "CopyFile ( b.dat, backup/b-copy.dat )\n"
                           "\n"
                           "DeleteFile ( *.tmp )\n"
                           "DeleteFile ( gone.txt )\n"
                           "RenameFile ( a.txt, renamed.txt )\n"
                           "RenameDir ( empty, moved )\n"
                           "CreateDir ( doomed )\n"
                           "DeleteDir ( doomed )\n"
                           "WriteIniValue ( settings.ini, App, depth, 16 )\n"
                           "WriteIniValue ( fresh.ini, New Section, key, some value )\n"
                           "RemoveIniValue ( settings.ini, App, drop )";
        REQUIRE(script.LoadFromText(text, dir.Base()) == 0);
        Progress progress;
        REQUIRE(script.Execute(progress.Total(), progress.Detail()) == 0);
        CHECK(TScriptErrors::Code() == 0);

        CHECK(dir.Read("Backup/a.txt") == "alpha");
        CHECK(dir.Read("Backup/gone.txt") == "z");
        CHECK(dir.Read("Backup/b-copy.dat") == "beta");
        CHECK_FALSE(dir.Exists("old.tmp"));
        CHECK_FALSE(dir.Exists("older.tmp"));
        CHECK_FALSE(dir.Exists("gone.txt"));
        CHECK_FALSE(dir.Exists("a.txt"));
        CHECK(dir.Read("renamed.txt") == "alpha");
        CHECK(dir.Exists("moved"));
        CHECK_FALSE(dir.Exists("empty"));
        CHECK_FALSE(dir.Exists("doomed"));
        std::string ini = dir.Read("settings.ini");
        // Writing and removing single values leaves the rest of the file in place: keep=1 was
        // never named in the script.
        CHECK(ini.find("keep=1") != std::string::npos);
        CHECK(ini.find("depth=16") != std::string::npos);
        CHECK(ini.find("drop") == std::string::npos);
        std::string fresh = dir.Read("fresh.ini");
        CHECK(fresh.find("[New Section]") != std::string::npos);
        CHECK(fresh.find("key=some value") != std::string::npos);

        // Every line counts in the total progress, comments and blanks included.
        REQUIRE(progress.totals.size() == 14);
        // Lines are reported counting from 1, so the first report is 1 of 14 and the last one 14
        // of 14.
        CHECK(progress.totals.front() == std::make_pair(1, 14));
        CHECK(progress.totals.back() == std::make_pair(14, 14));
        // Detail texts are the lower-case paths worked on.
        CHECK(progress.details.front() == (dir.Base() + "backup").ToLower());
    }

    TEST_CASE("a failing line stops the script and leaves the earlier effects")
    {
        PatchrunnerTestFolder dir("execute_fail");
        std::filesystem::create_directories(dir.Path("exists"));
        TScript script;
        REQUIRE(script.LoadFromText(
                    "CreateDir ( one )\nCreateDir ( two )\nCreateDir ( exists )\nCreateDir ( four )",
                    dir.Base()) == 0);
        Progress progress;
        CHECK(script.Execute(progress.Total(), progress.Detail()) != 0);
        // 203 is the code for a line that parsed well but could not be performed.
        CHECK(TScriptErrors::Code() == 203);
        CHECK(TScriptErrors::Message() == "Line: 3 - CreateDir ( exists )");
        CHECK(dir.Exists("one"));
        CHECK(dir.Exists("two"));
        CHECK_FALSE(dir.Exists("four"));
        CHECK(progress.totals.size() == 3);
    }

    TEST_CASE("failures and their messages, with and without ALLOWERROR")
    {
        struct FailCase
        {
            const char* line;
            const char* message;
        };
        // A mask without a match gives a general text, while a plain name is repeated in the
        // message. A target that exists is not overwritten by RenameFile. Copying a file onto
        // itself is refused in three spellings of one name: other case, a leading ".\" and a
        // trailing dot, which Windows drops.
        const FailCase cases[] = {
            {"DeleteFile ( *.none )", "DeleteFile() - Can't find files!"},
            {"DeleteFile ( missing.txt )", "DeleteFile ( missing.txt )"},
            {"CreateDir ( exists )", "CreateDir ( exists )"},
            {"CreateDir ( no\\parent )", "CreateDir ( parent )"},
            {"DeleteDir ( full )", "RemoveDir ( full )"},
            {"RenameFile ( keep.txt, other.txt )", "RenameFile ( keep.txt,other.txt )"},
            {"RenameDir ( nothing, else )", "RenameFile ( nothing,else )"},
            {"CopyFile ( *.none, exists )", "CopyFile() - Can't find files!"},
            {"CopyFile ( missing.txt, x.txt )", "CopyFile ( missing.txt )"},
            {"CopyFile ( keep.txt, KEEP.TXT )", "CopyFile ( keep.txt )"},
            {"CopyFile ( keep.txt, .\\keep.txt )", "CopyFile ( keep.txt )"},
            {"CopyFile ( keep.txt, keep.txt. )", "CopyFile ( keep.txt )"},
            // Only '*' is a wildcard: '?' stands for itself and matches no file name.
            {"DeleteFile ( kee?.* )", "DeleteFile() - Can't find files!"},
            {"DeleteFile ( kee?.txt )", "DeleteFile ( kee?.txt )"},
        };
        for (const FailCase& c : cases)
        {
            std::string line = c.line;
            CAPTURE(line);
            PatchrunnerTestFolder dir("execute_errors");
            std::filesystem::create_directories(dir.Path("exists"));
            std::filesystem::create_directories(dir.Path("full"));
            dir.Write("full/inside.txt", "i");
            dir.Write("keep.txt", "kept");
            dir.Write("other.txt", "other");

            TScript script;
            REQUIRE(script.LoadFromText(c.line, dir.Base()) == 0);
            CHECK(script.Execute(nullptr, nullptr) != 0);
            CHECK(TScriptErrors::Code() == 203);
            CHECK(TScriptErrors::Message() == QNVString("Line: 1 - ") + c.message);

            QNVString allowing = c.line;
            // Turns the failing line into its tolerant form: "DeleteDir ( full )" becomes
            // "DeleteDir ( full, ALLOWERROR )".
            allowing.Replace(" )", ", ALLOWERROR )");
            REQUIRE(script.LoadFromText(allowing, dir.Base()) == 0);
            // With ALLOWERROR the same failure ends in 0 and leaves no error code behind.
            CHECK(script.Execute(nullptr, nullptr) == 0);
            CHECK(TScriptErrors::Code() == 0);
            // Allowing an error means skipping the step, not forcing it: after the tolerant run
            // keep.txt and other.txt still have their own contents.
            CHECK(dir.Read("keep.txt") == "kept");
            CHECK(dir.Read("other.txt") == "other");
        }
    }

    TEST_CASE("script masks know only '*'; the long name must match")
    {
        struct MaskCase
        {
            const char* mask;
            const char* name;
            bool matches;
        };
        // A mask must cover the name to its end, so "*.txt" does not take "a.txt_old". A star may
        // stand for nothing, as in "a*b" for "ab". For "*b" and "bab" the first b leaves "ab"
        // over, so a later b has to be tried.
        const MaskCase cases[] = {
            {"*.txt", "a.txt", true},
            {"*.TXT", "b.txt", true},
            {"*.txt", "a.txt_old", false},
            {"*.txt", "a.txt.bak", false},
            {"a*b*c", "aXbYbZc", true},
            {"a*b", "ab", true},
            {"a*", "a", true},
            {"*", "any.name", true},
            {"x*.dat", "y.dat", false},
            {"a?c.txt", "abc.txt", false},
            {"a?c.txt", "a?c.txt", true},
            {"*b", "bab", true},
        };
        for (const MaskCase& c : cases)
        {
            std::string text = std::string(c.mask) + " ~ " + c.name;
            CAPTURE(text);
            CHECK(ScriptMaskMatches(c.mask, c.name) == c.matches);
        }
        // The system's search would also take a '*.txt' for names whose short form ends so.
        PatchrunnerTestFolder dir("mask_long_names");
        // Both names begin with "a.txt", but just one ends there, so one file must go and the
        // other must stay.
        dir.Write("a.txt", "a");
        dir.Write("a.txt_old", "keep");
        TScript script;
        REQUIRE(script.LoadFromText("DeleteFile ( *.txt )", dir.Base()) == 0);
        CHECK(script.Execute(nullptr, nullptr) == 0);
        CHECK_FALSE(dir.Exists("a.txt"));
        CHECK(dir.Read("a.txt_old") == "keep");
    }

    TEST_CASE("files are copied in blocks with a report after each")
    {
        PatchrunnerTestFolder dir("copy_blocks");
        std::string bytes;
        // The bytes run through all 256 values, zero and line breaks included, so a copy made in
        // text mode or cut at a zero would differ.
        for (int i = 0; i < 5000; ++i)
            bytes += static_cast<char>(i * 7);
        dir.Write("Big.BIN", bytes);
        dir.Write("empty.bin", "");
        // The target is longer than the empty source, so old content would show if the file were
        // not cut to length.
        dir.Write("stale.bin", "old content");

        TScriptCommandCopyFile copy;
        std::vector<std::pair<int, int>> reports;
        QNVString reported;
        // Keeps the numbers of every report but just the latest text; both variables are captured
        // by reference and outlive the calls.
        TScriptDetailCallback detail = [&](int aPosition, int aTotal, const QNVString& aText)
        {
            reports.emplace_back(aPosition, aTotal);
            reported = aText;
        };
        CHECK(copy.CopyOne(dir.Base() + "Big.BIN", dir.Base() + "copy.bin", detail));
        CHECK(dir.Read("copy.bin") == bytes);
        // Blocks are 2048 bytes: 5000 bytes give two full blocks and a rest of 904, and the
        // position is the number of bytes copied so far.
        CHECK(reports == std::vector<std::pair<int, int>>{{2048, 5000}, {4096, 5000}, {5000, 5000}});
        // The text names the source and not the target, in lower case.
        CHECK(reported == (dir.Base() + "big.bin").ToLower());

        reports.clear();
        CHECK(copy.CopyOne(dir.Base() + "empty.bin", dir.Base() + "stale.bin", detail));
        CHECK(dir.Read("stale.bin").empty());
        // An empty file has no block and so gives no report, yet the copy succeeds and empties the
        // target.
        CHECK(reports.empty());
    }
}
