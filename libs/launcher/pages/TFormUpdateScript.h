// TFormUpdateScript: the update page shown when an installed archive brought an update
// script. It counts the update flow's 8 seconds down (or the user presses its button),
// then the flow starts the runner "Kickvale.prg" with the script and the launcher
// ends; the runner records the version number and starts the launcher again.
#pragma once

#include "libs/launcher/UpdateFlow.h"
#include "libs/forms/TPageForm.h"

#include "libs/forms/Forms.h"

class TFormUpdateMain;

class TFormUpdateScript : public TPageForm, public UpdateFlowObserver
{
public:
    TFormUpdateScript();

    TPanel* PanelScript;
    TRichEdit* MemoBox;
    TLabel* LabelAutoClose; // the countdown
    TButton* BtnOk;
    TTimer* TimerWait;

    // Moves the page into the update area and follows its flow.
    void PlaceIn(TFormUpdateMain& aHost);

    void FormShow() override;
    void FormHide() override;
    void BtnOkClick();
    void TimerWaitTimer();

    void StageChanged(UpdateStage aStage) override;
    void CountdownChanged(int aSeconds) override;

private:
    TFormUpdateMain* mHost;
};

extern TFormUpdateScript* FormUpdateScript;
