// TFormUpdateCheck: the first update page. Shows the update flow asking the update
// server which updates the installation lacks: a busy text, a bar that fills in about
// five minutes, and a cancel button that leads to the start page.
#pragma once

#include "libs/launcher/UpdateFlow.h"
#include "libs/forms/TPageForm.h"

#include "libs/forms/Forms.h"

class TFormUpdateMain;

class TFormUpdateCheck : public TPageForm, public UpdateFlowObserver
{
public:
    static constexpr int kWaitSeconds = 300;

    TFormUpdateCheck();

    TPanel* PanelCheck;
    TLabel* LabelBusy;
    TButton* BtnCancel;
    TProgressBar* ProgressBarWait;
    TTimer* TimerWait;

    // Moves the page into the update area and follows its flow.
    void PlaceIn(TFormUpdateMain& aHost);

    // Opens the page; the flow starts the check.
    void FormShow() override;
    void FormHide() override;
    void BtnCancelClick();
    void TimerWaitTimer();

    void StageChanged(UpdateStage aStage) override;
    void CheckStarted() override;
    void CheckAnswered() override;

private:
    TFormUpdateMain* mHost;
};

extern TFormUpdateCheck* FormUpdateCheck;
