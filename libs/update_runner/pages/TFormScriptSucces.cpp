/*
 * Tells the user that the update succeeded and returns to the launcher, either on a button click
 * or when a countdown ends. Both ways meet in BtnOkClick, which stops the timer, starts the
 * launcher and ends the runner, or shows the error page if the launcher does not start.
 */
#include "libs/update_runner/pages/TFormScriptSucces.h"

#include "libs/update_runner/pages/RunnerForms.h"
#include "libs/update_runner/pages/TFormMain.h"

#include "libs/update/UpdateTextFormat.h"

TFormScriptSucces* FormScriptSucces = nullptr;

TFormScriptSucces::TFormScriptSucces()
    : mCountdown(0)
{
    Header = AddHeader();
    MemoBox = AddMemoBox();
    LabelWait = new TLabel(PanelResult);
    LabelWait->SetBounds(10, 132, 240, 16);
    LabelWait->Font()->SetBold(true);
    BtnOk = new TButton(PanelResult);
    BtnOk->SetBounds(254, 126, 96, 25);
    TimerWait = new TTimer(this);
    // The timer stays off until StartCountdown has set the counter; a tick at 0 would start the
    // launcher at once.
    TimerWait->SetEnabled(false);
    TimerWait->SetInterval(1000);

    TimerWait->OnTimer = [this](TComponent*) { TimerWaitTimer(); };
    BtnOk->OnClick = [this](TComponent*) { BtnOkClick(); };
}

void TFormScriptSucces::FormShow()
{
    StartCountdown();
    Header->SetCaption(Runner().Text("succes_header").c_str());
    MemoBox->SetText(Runner().Text("succes_message").c_str());
    BtnOk->SetCaption(Runner().Text("succes_button").c_str());
    TRunnerPage::FormShow();
}

void TFormScriptSucces::StartCountdown()
{
    // At one tick a second the label goes from 8 down to 0, and the eighth tick acts as a click.
    mCountdown = 8;
    TimerWait->SetEnabled(true);
    ShowCountdown();
}

void TFormScriptSucces::ShowCountdown()
{
    LabelWait->SetCaption(FormatUpdateText(Runner().Text("succes_wait"), "d", mCountdown).c_str());
}

void TFormScriptSucces::TimerWaitTimer()
{
    mCountdown -= 1;
    ShowCountdown();
    if (mCountdown <= 0)
        BtnOkClick();
}

void TFormScriptSucces::BtnOkClick()
{
    // Stopped first, so that no later tick starts the launcher a second time.
    TimerWait->SetEnabled(false);
    int error = 0;
    if (!Runner().StartLauncher(error))
    {
        // The update is done, but the user must know the launcher did not come back.
        FormMain->ShowRunnerError(TPatchrunner::kLauncherFailed);
        return;
    }
    Application->Terminate();
}
