/*
 * Gives the user a short wait before the update script is run. The seconds are kept by the flow,
 * not by the page: the timer calls Tick once a second, and CountdownChanged writes the number it
 * is given. The button skips the wait by calling RunScript directly.
 */
#include "libs/launcher/pages/TFormUpdateScript.h"

#include "libs/launcher/pages/TFormUpdateMain.h"

#include "libs/update/UpdateTextFormat.h"

TFormUpdateScript* FormUpdateScript = nullptr;

TFormUpdateScript::TFormUpdateScript()
    : mHost(nullptr)
{
    PanelScript = AddPagePanel(360, 128);
    MemoBox = new TRichEdit(PanelScript);
    MemoBox->SetBounds(16, 4, 328, 64);
    MemoBox->SetEnabled(false);
    LabelAutoClose = new TLabel(PanelScript);
    LabelAutoClose->SetBounds(16, 76, 232, 18);
    LabelAutoClose->Font()->SetBold(true);
    BtnOk = new TButton(PanelScript);
    BtnOk->SetBounds(256, 96, 88, 25);
    BtnOk->OnClick = [this](TComponent*) { BtnOkClick(); };
    TimerWait = new TTimer(this);
    TimerWait->SetEnabled(false);
    TimerWait->SetInterval(1000);
    TimerWait->OnTimer = [this](TComponent*) { TimerWaitTimer(); };
}

void TFormUpdateScript::PlaceIn(TFormUpdateMain& aHost)
{
    mHost = &aHost;
    MoveToHost(aHost.PanelPages);
    aHost.RegisterPage(TFormUpdateMain::kScriptPage, this);
    aHost.Flow().AddObserver(this);
}

void TFormUpdateScript::FormShow()
{
    TPageForm::FormShow();
    mHost->SetHeader(mHost->Text("script_header"));
    MemoBox->SetCaption(mHost->Text("script_info").c_str());
    BtnOk->SetCaption(mHost->Text("button_perform").c_str());
    // Shows the starting number at once; otherwise the label would have no current value until the
    // flow reports a change.
    CountdownChanged(mHost->Flow().Countdown());
    TimerWait->SetEnabled(true);
}

void TFormUpdateScript::FormHide()
{
    // Stops the timer on a page change as well, so that a hidden page no longer drives the
    // countdown.
    TimerWait->SetEnabled(false);
    TPageForm::FormHide();
}

void TFormUpdateScript::StageChanged(UpdateStage aStage)
{
    // The hand-off happened or failed: the countdown is over.
    if (aStage != UpdateStage::Script)
        TimerWait->SetEnabled(false);
}

void TFormUpdateScript::CountdownChanged(int aSeconds)
{
    LabelAutoClose->SetCaption(FormatUpdateText(mHost->Text("script_wait"), "d", aSeconds).c_str());
}

void TFormUpdateScript::TimerWaitTimer()
{
    mHost->Flow().Tick();
}

void TFormUpdateScript::BtnOkClick()
{
    // Stopped before RunScript so that no further tick reaches the flow once the user has started
    // the script.
    TimerWait->SetEnabled(false);
    mHost->Flow().RunScript();
}
