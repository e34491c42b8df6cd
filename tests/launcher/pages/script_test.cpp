/*
 * Checks how launcher script work is handed to a separate runner program, from the argument string
 * up to the page that starts it. The argument cases build a command line and split it again with
 * the runner's own splitter, so both ends are held to the same quoting. The page cases set a
 * script first, then show the script page, then press the button or tick the timer by hand, so no
 * real time passes. Where a start should succeed, the OnStartRunner hook stands in for the real
 * process.
 */
#include <doctest/doctest.h>

#include "tests/launcher/LauncherTestSupport.h"
#include "launcher/lib/LauncherTexts.h"
#include "foundation/streams/QNVMemoryStream.h"
#include "update/RunnerCommandLine.h"
#include "launcher/install/RunnerHandOff.h"
#include "launcher/pages/TFormUpdateMain.h"
#include "launcher/pages/TFormUpdateResult.h"
#include "launcher/pages/TFormUpdateScript.h"

#include <cstring>
#include <string>
#include <vector>

TEST_SUITE("launcher script")
{
    namespace
    {
        // The arguments as the runner splits its command line (program first).
        std::vector<std::string> RunnerSees(const QNVString& aArguments)
        {
            // The quoted program path takes index 0, so the launcher's own arguments follow from
            // there: access argument at 1, mode at 2, number at 3.
            QNVString line = QNVString("\"Z:\\game\\Kickvale.prg\" ") + aArguments;
            std::vector<std::string> out;
            for (const QNVString& argument : SplitRunnerArguments(line.c_str()))
                out.push_back(argument.c_str());
            return out;
        }
    }

    TEST_CASE("runner arguments: file mode, and a script text whose lines arrive one by one")
    {
        std::vector<std::string> file = RunnerSees(RunnerFileArguments(13));
        CHECK(file == std::vector<std::string>{"Z:\\game\\Kickvale.prg", RunnerAccessArgument(), "-f", "13",
                                               "Kickvale.wsf"});

        // Mixes CR LF with a bare LF and ends on a line break: three lines must give exactly three
        // arguments, with no empty fourth, and the space in "new dir" must not split its line.
        const char text[] = "CreateDir(new dir)\r\nDeleteFile(old.txt)\nWriteIniValue(m3d_app.ini,A,B,C)\r\n";
        QNVMemoryStream stream;
        stream.Write(text, static_cast<int>(std::strlen(text)));
        QNVString arguments;
        REQUIRE(RunnerTextArguments(&stream, 12, arguments));
        CHECK(RunnerSees(arguments) ==
              std::vector<std::string>{"Z:\\game\\Kickvale.prg", RunnerAccessArgument(), "-c", "12",
                                       "CreateDir(new dir)", "DeleteFile(old.txt)", "WriteIniValue(m3d_app.ini,A,B,C)"});
        CHECK_FALSE(RunnerTextArguments(nullptr, 12, arguments));
    }

    TEST_CASE("script page: the button starts the runner once, and the launcher ends")
    {
        // Declared before the session so that it is destroyed after it: the forms are gone before
        // the launcher folder is reset.
        LauncherTestFolder folder("script_page");
        LauncherSession session;
        RegisterLauncherDefaultTexts(FormMain->Texts());
        std::vector<std::string> starts;
        // Returning true with aError at 0 reports a successful start; the recorded arguments let
        // the test count the starts.
        FormUpdateScript->OnStartRunner = [&](const QNVString& aArguments, int& aError) {
            starts.push_back(aArguments.c_str());
            aError = 0;
            return true;
        };
        const char script[] = "CreateDir(x)\r\n";
        // The form hands out the memory and the test only fills it. The size excludes a
        // terminating null, and memcpy copies none.
        char* buffer = FormUpdateScript->CreateScriptBuffer(21, static_cast<int>(std::strlen(script)));
        REQUIRE(buffer != nullptr);
        std::memcpy(buffer, script, std::strlen(script));
        CHECK(FormUpdateScript->ScriptKind() == TFormUpdateScript::kScriptText);
        CHECK(FormUpdateScript->ScriptSize() == static_cast<int>(std::strlen(script)));

        FormUpdateMain->ShowScriptPage();
        CHECK(FormUpdateMain->Page() == TFormUpdateMain::kScriptPage);
        CHECK_FALSE(FormMain->CanClose());
        CHECK(FormUpdateScript->Countdown() == 8);
        CHECK(std::string(FormUpdateScript->LabelAutoClose->Caption()).find('8') != std::string::npos);

        FormUpdateScript->BtnOkClick();
        REQUIRE(starts.size() == 1);
        CHECK(RunnerSees(starts[0].c_str()).back() == "CreateDir(x)");
        // The session replaced the end handler with an empty one, so the launcher can count as
        // ended while the test process runs on.
        CHECK(FormMain->Ended());
        // A timer tick after the button does not start it a second time.
        for (int i = 0; i < 9; ++i)
            FormUpdateScript->TimerWaitTimer();
        // Nine ticks are one more than the full countdown of 8, so a countdown still running would
        // have reached 0 and added a second start.
        CHECK(starts.size() == 1);
    }

    TEST_CASE("script page: the countdown starts the script file at 0")
    {
        LauncherTestFolder folder("script_countdown");
        LauncherSession session;
        int started = 0;
        FormUpdateScript->OnStartRunner = [&](const QNVString& aArguments, int&) {
            ++started;
            CHECK(RunnerSees(aArguments)[2] == "-f");
            return true;
        };
        FormUpdateScript->SetScriptFile(TFormUpdateScript::kScriptFile, 5);
        FormUpdateMain->ShowScriptPage();
        // Seven ticks take the countdown from 8 to 1, which must not start anything; the eighth
        // brings it to 0.
        for (int i = 0; i < 7; ++i)
            FormUpdateScript->TimerWaitTimer();
        CHECK(started == 0);
        FormUpdateScript->TimerWaitTimer();
        CHECK(started == 1);
        CHECK(FormMain->Ended());
    }

    TEST_CASE("a runner that does not start is error 510, and the launcher stays")
    {
        LauncherTestFolder folder("script_no_runner"); // holds no "Kickvale.prg"
        LauncherSession session;
        // OnStartRunner stays unset here, so the button attempts a real start in a folder without
        // the program.
        FormUpdateScript->SetScriptFile(TFormUpdateScript::kScriptFile, 5);
        FormUpdateMain->ShowScriptPage();
        FormUpdateScript->BtnOkClick();
        CHECK_FALSE(FormMain->Ended());
        CHECK(FormUpdateMain->Page() == TFormUpdateMain::kResultPage);
        CHECK(FormUpdateResult->CurrentView() == TFormUpdateResult::kErrorView);
        CHECK(FormUpdateResult->Code() == 510);
        CHECK(FormUpdateResult->Detail() != 0); // the platform's reason
        // The failed start lifts the block on closing that the script page sets while it waits.
        CHECK(FormMain->CanClose());
        CHECK(folder.Read("update_errors.txt").find("Error(s) : 510/") != std::string::npos);
    }

    TEST_CASE("a script text larger than a command line can carry gets no buffer")
    {
        LauncherTestFolder folder("script_cap");
        LauncherSession session;
        CHECK(FormUpdateScript->CreateScriptBuffer(3, TFormUpdateScript::kMaxScriptText + 1) == nullptr);
        CHECK(FormUpdateScript->CreateScriptBuffer(3, -1) == nullptr);
        // Neither refused size, one byte over the limit or negative, may leave a script set.
        CHECK(FormUpdateScript->ScriptKind() == TFormUpdateScript::kNoScript);
    }
}
