/*
 * Runs TPatchrunner inside the test process, from a built command line through Prepare and
 * RunScript to the version number, the error texts and the failure log. Scripts work in a test
 * folder of their own, but the version file, the log and the language file are found by relative
 * names in the current folder, which the tests therefore share. ResetCurrentFolder has to come
 * before a test that depends on their contents. The script error behind ErrorText is shared too,
 * through the static TScriptErrors.
 */
#include <doctest/doctest.h>

#include "tests/libs/update_runner/PatchrunnerTestFolder.h"

#include "libs/update_runner/TPatchrunner.h"
#include "libs/update_runner/TScriptErrors.h"

#include "libs/update/RunnerCommandLine.h"
#include "libs/update/UpdateErrorLog.h"
#include "libs/update/UpdateProgram.h"
#include "libs/update/UpdateVersion.h"

#include "libs/foundation/platform/QNVRegistryKey.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <windows.h>

#include <string>

namespace
{
// Builds the argument line of a "-c" run from a script whose lines are separated by '\n'. Each
// line is quoted on its own, so "CreateDir ( a )\nCreateDir a" becomes two quoted lines.
QNVString TextLine(int aVersion, const char* aScript)
{
    QNVString script;
    QNVString line;
    // The loop has no end condition because the closing zero must still pass through the body: it
    // flushes the last line, which has no '\n' behind it, before the break.
    for (const char* p = aScript;; ++p)
    {
        if (*p == '\n' || *p == 0)
        {
            AppendQuotedScriptLine(script, line);
            line = "";
            if (*p == 0)
                break;
        }
        else
        {
            line += *p;
        }
    }
    return BuildRunnerCommandLine("prg", "-c", aVersion, script);
}

// -100 stands for a missing key as well as a missing value, so a comparison with a real version
// fails in both cases.
int RegistryVersion()
{
    QNVRegistryKey* key = QNVRegistryKey::Open(HKEY_CURRENT_USER, kUpdateInstallKey, false);
    int value = key ? key->ReadInt(kUpdateVersionValue, -100) : -100;
    QNVRegistryKey::Close(key);
    return value;
}

std::string ReadLog()
{
    // Binary mode keeps the "\r\n" pairs that the log checks compare literally.
    std::ifstream in("update_errors.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ResetCurrentFolder()
{
    std::error_code error;
    std::filesystem::remove("update_errors.txt", error);
    // Removing with an error code lets missing files pass. The whole tree is removed because one
    // test puts a folder where version.dat belongs.
    std::filesystem::remove_all("data", error);
    std::filesystem::create_directories("data");
}
}

TEST_SUITE("patchrunner")
{
    // Three runs follow one another on the same version store, so the second must leave the 42 of
    // the first untouched and the third must replace it.
    TEST_CASE("the version number is written to file and registry only after success")
    {
        ResetCurrentFolder();
        PatchrunnerTestFolder dir("version");
        TPatchrunner runner(dir.Base());
        REQUIRE(runner.Prepare(TextLine(42, "CreateDir ( made )")) == 0);
        CHECK(runner.RunScript(nullptr, nullptr) == 0);
        CHECK(ReadVersionNumber() == 42);
        CHECK(RegistryVersion() == 42);
        // The file holds the 4 bytes of the number, enciphered.
        CHECK(std::filesystem::file_size("data/version.dat") == 4);
        QNVXORFileStream file;
        REQUIRE(file.OpenRead("data\\version.dat"));
        int stored = 0;
        CHECK(file.ReadInt(stored));
        CHECK(stored == 42);
        file.Close();

        TPatchrunner failing(dir.Base());
        // "second" is created, then "made" fails because the first run left it behind. The script
        // ends with 503 after a partial effect, and version 43 is written nowhere.
        REQUIRE(failing.Prepare(TextLine(43, "CreateDir ( second )\nCreateDir ( made )")) == 0);
        CHECK(failing.RunScript(nullptr, nullptr) == 503);
        CHECK(dir.Exists("second"));
        CHECK(ReadVersionNumber() == 42);
        CHECK(RegistryVersion() == 42);

        TPatchrunner zero(dir.Base());
        // Zero is a version like any other and replaces the 42; a script holding just a comment
        // counts as a success.
        REQUIRE(zero.Prepare(TextLine(0, "! nothing to do")) == 0);
        CHECK(zero.RunScript(nullptr, nullptr) == 0);
        CHECK(ReadVersionNumber() == 0);
    }

    // The script itself succeeds here; 504 comes from the step after it, which sets it apart from
    // the 503 of a failing line.
    TEST_CASE("a version file that cannot be written gives 504 with the program's drive")
    {
        ResetCurrentFolder();
        std::filesystem::create_directories("data/version.dat"); // a folder in the file's place
        PatchrunnerTestFolder dir("version_blocked");
        TPatchrunner runner(dir.Base());
        runner.RegisterDefaultTexts();
        REQUIRE(runner.Prepare(TextLine(5, "CreateDir ( made )")) == 0);
        CHECK(runner.RunScript(nullptr, nullptr) == 504);
        QNVString text = runner.ErrorText(504);
        CHECK(text == "Unable to update the version number. Make sure you have write permissions on drive " +
                          UpdateProgramDrive() + ".");
        // Two characters are the drive letter and its colon, which is the form the message needs.
        CHECK(UpdateProgramDrive().Length() == 2);
        ResetCurrentFolder();
    }

    TEST_CASE("error page texts by code, with the script error appended")
    {
        PatchrunnerTestFolder dir("error_texts");
        TPatchrunner runner(dir.Base());
        runner.RegisterDefaultTexts();

        // The script error is static and may still hold the failure of an earlier test, which
        // ErrorText would append to its text.
        TScriptErrors::Clear();
        CHECK(runner.ErrorText(500) == "Unknown or invalid startup parameters found.");
        // A code without a text gives an empty string, not an error.
        CHECK(runner.ErrorText(777) == "");

        // The outer code names the stage and the number in brackets the script error: here 501 for
        // loading and 100 for the file that cannot be read.
        REQUIRE(runner.Prepare("prg " + QNVString(RunnerAccessArgument()) + " -f 3 nowhere.wsf") == 501);
        CHECK(runner.ErrorText(501) == "Failed to load the maintenace information ( 100 ). "
                                       "Unable to open and/or read the file ( nowhere.wsf ).");

        // A syntax error is found in Prepare, before any line runs. The number in brackets is now
        // 201, and the line is counted from 1.
        REQUIRE(runner.Prepare(TextLine(3, "CreateDir ( a )\nCreateDir a")) == 502);
        CHECK(runner.ErrorText(502) == "Failed to load the maintenace information ( 201 ). "
                                       "Syntax error - An statement is missing brackets.\r\n\r\n"
                                       "-> Line: 2 - CreateDir a.");

        dir.Write("there.txt", "x");
        REQUIRE(runner.Prepare(TextLine(3, "! first\nDeleteFile ( there.txt )\nDeleteFile ( there.txt )")) ==
                0);
        CHECK(runner.RunScript(nullptr, nullptr) == 503);
        CHECK(runner.ErrorText(503) == "An error occured during maintenace ( 203 ). "
                                       "An statement failed to execute properly.\r\n\r\n"
                                       "-> Line: 3 - DeleteFile ( there.txt ).");
    }

    TEST_CASE("the failure report is appended to update_errors.txt")
    {
        ResetCurrentFolder();
        PatchrunnerTestFolder dir("failure_report");
        TPatchrunner runner(dir.Base());
        runner.RegisterDefaultTexts();
        REQUIRE(runner.Prepare(TextLine(9, "CreateDir ( a )\nCreateDir ( a )")) == 0);
        REQUIRE(runner.RunScript(nullptr, nullptr) == 503);
        runner.WriteScriptFailureReport(503, runner.ErrorText(503));
        // A second report shows that the log grows: both headings must be found, the last one
        // behind the first.
        runner.WriteScriptFailureReport(503, "second report");

        std::string log = ReadLog();
        std::string date = UpdateReportDate().c_str();
        CHECK(log.find("- SCRIPT FAILURE ( " + date + " ) ---") != std::string::npos);
        // The two codes are the runner's own and the script's. The log has two version entries:
        // 1.0 in this part and the 9 of the command line under the update information.
        CHECK(log.find("Error(s) : 503/203\r\n\r\nVersion  : 1.0\r\n\r\n- UPDATE INFORMATION") !=
              std::string::npos);
        CHECK(log.find("Version  : 9\r\n\r\n- ERROR MESSAGE") != std::string::npos);
        CHECK(log.find("-> Line: 2 - CreateDir ( a ).") != std::string::npos);
        CHECK(log.find("second report\r\n\r\n\r\n\r\n") != std::string::npos);
        CHECK(log.rfind("- SCRIPT FAILURE") > log.find("- SCRIPT FAILURE"));
        ResetCurrentFolder();
    }

    TEST_CASE("texts come from the language file; a damaged one is logged and the defaults stay")
    {
        ResetCurrentFolder();
        // Writes a table through the enciphering stream, the form in which LoadLanguageFile reads
        // it. Columns are separated by tabs and the first row names them.
        auto writeLanguageFile = [](const std::string& aTable)
        {
            QNVXORFileStream file;
            REQUIRE(file.OpenWrite("Kickvale.lng"));
            REQUIRE(file.Write(aTable.data(), static_cast<int>(aTable.size())));
            file.Close();
        };
        PatchrunnerTestFolder dir("language");
        // Shaped as the game folder's file: blank lines between the sections.
        dir.Write("m3d_app.ini",
                  "[SettingsDialog]\r\nInfo=1\r\n\r\n[LANGUAGE]\r\nID = DE\r\n\r\n[UPDATE]\r\n");

        writeLanguageFile("SECTION\tTOKEN\tNL\tDE\r\n"
                          "scripter\terror_button\tOk\tWeiter\r\n"
                          "scripter\terror_cmdparams\t%s%s%s%s\t%s%n%s\r\n");
        TPatchrunner runner(dir.Base());
        runner.ReadLanguageId();
        CHECK(runner.LanguageId() == "DE");
        runner.LoadLanguageFile();
        runner.RegisterDefaultTexts();
        // The ID read from m3d_app.ini selects the DE column, so "Weiter" is taken and not "Ok".
        // Registering the defaults afterwards does not replace it; it just fills tokens that the
        // table lacks, such as succes_button.
        CHECK(runner.Text("error_button") == "Weiter");
        CHECK(runner.Text("succes_button") == "Update now");
        // A text whose conversions do not fit is shown as it stands, never formatted.
        TScriptErrors::Clear();
        CHECK(runner.ErrorText(500) == "%s%n%s");

        writeLanguageFile("SECTION\tKEY\tNL\r\nscripter\terror_button\tOk\r\n");
        TPatchrunner damaged(dir.Base());
        damaged.ReadLanguageId();
        damaged.LoadLanguageFile();
        damaged.RegisterDefaultTexts();
        CHECK(damaged.Text("error_button") == "Ok");
        // An exact comparison: the log was emptied at the start of the test, so it also proves
        // that the good table before this one logged nothing.
        CHECK(ReadLog() == "(ERROR) Loading language file:\r\n -Second column must be named TOKEN\r\n");

        // A file cut inside a record, or an empty one, is reported the same way.
        for (const char* table : {"SECTION\tTOKEN\tNL\r\nscripter\terror_but", ""})
        {
            // The log is emptied for each table, so that finding the message at position 0 means
            // this table caused it.
            ResetCurrentFolder();
            writeLanguageFile(table);
            TPatchrunner cut(dir.Base());
            cut.ReadLanguageId();
            cut.LoadLanguageFile();
            cut.RegisterDefaultTexts();
            CHECK(cut.Text("error_button") == "Ok");
            CHECK(ReadLog().find("(ERROR) Loading language file:\r\n -") == 0);
        }

        std::filesystem::remove("Kickvale.lng");
        ResetCurrentFolder();
    }
}
