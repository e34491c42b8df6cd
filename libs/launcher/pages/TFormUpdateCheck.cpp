/*
 * Shows the wait for the update server's answer and keeps the update flow running meanwhile.
 * FormShow installs an idle handler that polls the flow, and the flow reports back through the
 * observer methods, which start, fill or stop the bar. The bar measures time, not real progress.
 */
#include "libs/launcher/pages/TFormUpdateCheck.h"

#include "libs/launcher/pages/TFormUpdateMain.h"

TFormUpdateCheck* FormUpdateCheck = nullptr;

TFormUpdateCheck::TFormUpdateCheck()
    : mHost(nullptr)
{
    PanelCheck = AddPagePanel(360, 128);
    LabelBusy = new TLabel(PanelCheck);
    LabelBusy->SetBounds(16, 12, 328, 32);
    ProgressBarWait = new TProgressBar(PanelCheck);
    ProgressBarWait->SetBounds(16, 52, 328, 16);
    ProgressBarWait->SetMax(kWaitSeconds);
    ProgressBarWait->SetStep(1);
    BtnCancel = new TButton(PanelCheck);
    BtnCancel->SetBounds(264, 88, 80, 25);
    BtnCancel->OnClick = [this](TComponent*) { BtnCancelClick(); };
    TimerWait = new TTimer(this);
    TimerWait->SetEnabled(false);
    TimerWait->SetInterval(1000);
    TimerWait->OnTimer = [this](TComponent*) { TimerWaitTimer(); };
}

void TFormUpdateCheck::PlaceIn(TFormUpdateMain& aHost)
{
    mHost = &aHost;
    MoveToHost(aHost.PanelPages);
    aHost.RegisterPage(TFormUpdateMain::kCheckPage, this);
    aHost.Flow().AddObserver(this);
}

void TFormUpdateCheck::FormShow()
{
    // The flow is polled for as long as no other page replaces the handler.
    UpdateFlow* flow = &mHost->Flow();
    // Setting aDone to false asks for further idle calls at once; otherwise polling would pause
    // until the next window message.
    Application->OnIdle = [flow](TComponent*, bool& aDone)
    {
        flow->Poll();
        aDone = false;
    };
    TPageForm::FormShow();
    mHost->SetHeader(mHost->Text("check_header"));
    LabelBusy->SetCaption(mHost->Text("check_busy").c_str());
    BtnCancel->SetCaption(mHost->Text("button_cancel").c_str());
}

void TFormUpdateCheck::FormHide()
{
    // The idle handler is left alone: the new page's show handler has already run, and clearing it
    // here would stop the install page's polling.
    TPageForm::FormHide();
}

void TFormUpdateCheck::CheckStarted()
{
    // From 2 to the maximum of 300 at one step a second, the bar is full after 298 ticks.
    ProgressBarWait->SetPosition(2);
    TimerWait->SetEnabled(true);
}

void TFormUpdateCheck::CheckAnswered()
{
    ProgressBarWait->SetPosition(ProgressBarWait->Max());
}

void TFormUpdateCheck::StageChanged(UpdateStage aStage)
{
    if (aStage != UpdateStage::Checking)
        TimerWait->SetEnabled(false);
}

void TFormUpdateCheck::TimerWaitTimer()
{
    ProgressBarWait->StepIt();
    // A full bar just stops the timer; the check itself goes on.
    if (ProgressBarWait->Position() >= ProgressBarWait->Max())
        TimerWait->SetEnabled(false);
}

void TFormUpdateCheck::BtnCancelClick()
{
    mHost->Flow().Cancel();
}
