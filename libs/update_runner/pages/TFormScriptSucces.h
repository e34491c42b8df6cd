// The success page: counts down 8 seconds, then starts the launcher and ends the
// runner (the button does the same at once).
#pragma once

#include "libs/update_runner/pages/TRunnerPage.h"

class TFormScriptSucces : public TRunnerPage
{
public:
    TFormScriptSucces();

    TLabel* Header;
    TRichEdit* MemoBox;
    TLabel* LabelWait;
    TButton* BtnOk;
    TTimer* TimerWait;

    void FormShow() override;
    void StartCountdown();
    void TimerWaitTimer();
    void BtnOkClick();
    int Countdown() const { return mCountdown; }

private:
    void ShowCountdown();

    int mCountdown;
};
