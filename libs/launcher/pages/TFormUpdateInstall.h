// TFormUpdateInstall: the update page that shows the update flow fetching the pending
// updates one after another and unpacking each beside the launcher: which download
// runs, its progress, the unpacking's progress, and a cancel button while downloading.
#pragma once

#include "libs/launcher/UpdateFlow.h"
#include "libs/forms/TPageForm.h"

#include "libs/forms/Forms.h"

class TFormUpdateMain;

class TFormUpdateInstall : public TPageForm, public UpdateFlowObserver
{
public:
    TFormUpdateInstall();

    TPanel* PanelInstall;
    TLabel* LabelDownload;
    TProgressBar* ProgressDownload; // 0..100
    TLabel* LabelInstall;
    TProgressBar* ProgressInstall; // 0..entries
    TButton* BtnCancel;

    // Moves the page into the update area and follows its flow.
    void PlaceIn(TFormUpdateMain& aHost);

    void FormShow() override;
    void FormHide() override;
    void BtnCancelClick();

    void DownloadStarted(int aNumber, int aCount) override;
    void DownloadPercent(int aPercent) override;
    void UnpackStarted() override;
    void UnpackProgress(int aPosition, int aCount) override;
    void NextUpdate() override;

private:
    TFormUpdateMain* mHost;
};

extern TFormUpdateInstall* FormUpdateInstall;
