/*
 * Runs the script and shows its progress. FormShow only sets the captions and installs an idle
 * handler; that handler runs the script on the same thread, and its result code selects the next
 * page. The two report methods are the callbacks RunScript receives.
 */
#include "libs/update_runner/pages/TFormScriptExecute.h"

#include "libs/update_runner/pages/RunnerForms.h"
#include "libs/update_runner/pages/TFormMain.h"

#include "libs/foundation/paths/QNVPath.h"

TFormScriptExecute* FormScriptExecute = nullptr;

TFormScriptExecute::TFormScriptExecute()
{
    Header = AddHeader();
    LabelTotal = new TLabel(PanelResult);
    LabelTotal->SetBounds(10, 40, 340, 16);
    ProgressBarTotal = new TProgressBar(PanelResult);
    ProgressBarTotal->SetBounds(10, 58, 340, 18);
    LabelCurrent = new TLabel(PanelResult);
    LabelCurrent->SetBounds(10, 90, 340, 16);
    ProgressBarCurrent = new TProgressBar(PanelResult);
    ProgressBarCurrent->SetBounds(10, 108, 340, 18);
}

void TFormScriptExecute::FormShow()
{
    Header->SetCaption(Runner().Text("progress_header").c_str());
    LabelTotal->SetCaption(Runner().Text("progress_total").c_str());
    // Kept in a member because each progress report puts a file name after it.
    mPrefix = Runner().Text("progress_current") + " ";
    LabelCurrent->SetCaption(mPrefix.c_str());
    TRunnerPage::FormShow();
    // Installed last, so the script starts from the message loop, after the captions are set, and
    // not inside FormShow.
    Application->OnIdle = [this](TComponent*, bool&) { RunScriptOnIdle(); };
}

void TFormScriptExecute::RunScriptOnIdle()
{
    // Cleared before anything else, otherwise a later idle moment would run the script again.
    Application->OnIdle = nullptr;
    Application->ProcessMessages();
    int code = Runner().RunScript([this](int aCurrent, int aCount) { ReportTotalProgress(aCurrent, aCount); },
                                  [this](int aPosition, int aTotal, const QNVString& aText)
                                  { ReportCurrentProgress(aPosition, aTotal, aText); });
    if (code != 0)
        FormMain->ShowRunnerError(code);
    else
        FormMain->ShowRunnerSuccess();
}

void TFormScriptExecute::ReportTotalProgress(int aCurrent, int aCount)
{
    ProgressBarTotal->SetPosition(aCurrent);
    ProgressBarTotal->SetMax(aCount);
    // The script occupies this thread, so the bars and labels are repainted only if messages are
    // handled here.
    Application->ProcessMessages();
}

void TFormScriptExecute::ReportCurrentProgress(int aPosition, int aTotal, const QNVString& aText)
{
    ProgressBarCurrent->SetPosition(aPosition);
    ProgressBarCurrent->SetMax(aTotal);
    LabelCurrent->SetCaption((mPrefix + QNVPathFileName(aText)).c_str());
    Application->ProcessMessages();
}
