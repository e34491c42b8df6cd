// The runner's three pages drawn in a real window (the tests run in a virtual display).

#include <doctest/doctest.h>

#include "libs/update_runner/pages/RunnerForms.h"
#include "libs/update_runner/pages/TFormMain.h"
#include "libs/update_runner/pages/TFormScriptError.h"
#include "libs/update_runner/pages/TFormScriptExecute.h"
#include "libs/update_runner/pages/TFormScriptSucces.h"

#include "libs/update/RunnerCommandLine.h"

#include <filesystem>

namespace
{
// Captures the main window, saves the picture beside the test and checks that the
// page is drawn: several colours, and not the same picture as another page.
TPixelCapture Screenshot(const char* aFile)
{
    Application->ProcessMessages();
    TPixelCapture capture;
    REQUIRE(capture.Capture(FormMain));
    CHECK(capture.Width() == 359);
    CHECK(capture.Height() == 221);
    CHECK_FALSE(capture.IsBlank());
    CHECK(capture.DistinctColours(4) >= 4);
    std::filesystem::create_directories("screenshots");
    CHECK(capture.SaveToBitmapFile(std::string("screenshots/") + aFile));
    return capture;
}

int DifferentPixels(const TPixelCapture& aLeft, const TPixelCapture& aRight)
{
    int count = 0;
    for (int y = 0; y < aLeft.Height(); ++y)
        for (int x = 0; x < aLeft.Width(); ++x)
            count += aLeft.Pixel(x, y) != aRight.Pixel(x, y);
    return count;
}
}

TEST_SUITE("patchrunner")
{
    TEST_CASE("the execute, success and error pages are drawn with their texts")
    {
        std::filesystem::remove("Kickvale.lng");
        CreateRunnerForms();
        REQUIRE(FormMain != nullptr);
        CHECK(FormMain->LabelVersion->Caption() == "version 1.0");
        // The banner picture beside the (test) program.
        CHECK(FormMain->Image1->HasPicture());

        // A script with nothing to do and a version that is not written.
        FormMain->SetCommandLine(QNVString("prg ") + RunnerAccessArgument() + " -c -5 \"! nothing to do\"");
        FormMain->Show();
        REQUIRE(FormMain->Page() == TFormMain::kPageExecute);
        CHECK(FormScriptExecute->Header->Caption() == "Maintenace - performing!");
        CHECK(FormScriptExecute->LabelTotal->Caption() == "Total progress");
        CHECK_FALSE(FormMain->Close()); // refused while the script runs
        TPixelCapture execute = Screenshot("runner_execute.bmp");

        // The script runs from the idle handler, once.
        REQUIRE(Application->OnIdle);
        bool done = true;
        TIdleEvent idle = Application->OnIdle;
        idle(nullptr, done);
        CHECK_FALSE(Application->OnIdle);
        REQUIRE(FormMain->Page() == TFormMain::kPageSuccess);
        CHECK(FormScriptExecute->ProgressBarTotal->Position() == 2);
        CHECK(FormScriptSucces->Header->Caption() == "Maintenace - succesfull!");
        CHECK(FormScriptSucces->LabelWait->Caption() == "Automaticly updating in 8 seconds.");
        CHECK(FormScriptSucces->BtnOk->Caption() == "Update now");
        CHECK(FormScriptSucces->TimerWait->Enabled());
        FormScriptSucces->TimerWait->SetEnabled(false);
        FormScriptSucces->TimerWaitTimer();
        CHECK(FormScriptSucces->LabelWait->Caption() == "Automaticly updating in 7 seconds.");
        CHECK_FALSE(FormScriptExecute->PanelResult->Visible());
        TPixelCapture success = Screenshot("runner_success.bmp");

        FormMain->ShowRunnerError(500);
        REQUIRE(FormMain->Page() == TFormMain::kPageError);
        CHECK(FormScriptError->Header->Caption() == "Maintenace - failed!");
        CHECK(FormScriptError->MemoBox->Text() == "Unknown or invalid startup parameters found.");
        CHECK(FormScriptError->BtnOk->Caption() == "Ok");
        CHECK_FALSE(FormScriptSucces->PanelResult->Visible());
        TPixelCapture error = Screenshot("runner_error.bmp");

        CHECK(DifferentPixels(execute, success) > 100);
        CHECK(DifferentPixels(success, error) > 100);

        CHECK(FormMain->Close()); // allowed once the run has ended
        Application->DestroyForms();
        FormMain = nullptr;
        FormScriptExecute = nullptr;
        FormScriptError = nullptr;
        FormScriptSucces = nullptr;
        std::filesystem::remove("update_errors.txt");
    }
}
