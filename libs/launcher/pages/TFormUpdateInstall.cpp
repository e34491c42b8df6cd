/*
 * Displays the downloads and unpacking that the update flow carries out. While the page is open
 * its idle handler polls the flow, which calls the observer methods with the news. For each update
 * these run from DownloadStarted through UnpackStarted to NextUpdate, and the cancel button is
 * usable in the download part.
 */
#include "libs/launcher/pages/TFormUpdateInstall.h"

#include "libs/launcher/pages/TFormUpdateMain.h"

#include "libs/update/UpdateTextFormat.h"

TFormUpdateInstall* FormUpdateInstall = nullptr;

TFormUpdateInstall::TFormUpdateInstall()
    : mHost(nullptr)
{
    PanelInstall = AddPagePanel(360, 128);
    LabelDownload = new TLabel(PanelInstall);
    LabelDownload->SetBounds(16, 4, 328, 18);
    ProgressDownload = new TProgressBar(PanelInstall);
    ProgressDownload->SetBounds(16, 24, 328, 16);
    LabelInstall = new TLabel(PanelInstall);
    LabelInstall->SetBounds(16, 48, 328, 18);
    ProgressInstall = new TProgressBar(PanelInstall);
    ProgressInstall->SetBounds(16, 68, 328, 16);
    BtnCancel = new TButton(PanelInstall);
    BtnCancel->SetBounds(264, 96, 80, 25);
    BtnCancel->OnClick = [this](TComponent*) { BtnCancelClick(); };
}

void TFormUpdateInstall::PlaceIn(TFormUpdateMain& aHost)
{
    mHost = &aHost;
    MoveToHost(aHost.PanelPages);
    aHost.RegisterPage(TFormUpdateMain::kInstallPage, this);
    aHost.Flow().AddObserver(this);
}

void TFormUpdateInstall::FormShow()
{
    UpdateFlow* flow = &mHost->Flow();
    // Takes over from the check page's handler; this runs before that page's hide handler, so
    // polling continues without a gap.
    Application->OnIdle = [flow](TComponent*, bool& aDone)
    {
        flow->Poll();
        aDone = false;
    };
    TPageForm::FormShow();
    mHost->SetHeader(mHost->Text("install_header"));
    BtnCancel->SetCaption(mHost->Text("button_cancel").c_str());
    LabelInstall->SetCaption(mHost->Text("install_busy").c_str());
}

void TFormUpdateInstall::FormHide()
{
    // The downloads have ended: no more polling (the handler is this page's own).
    Application->OnIdle = nullptr;
    TPageForm::FormHide();
}

void TFormUpdateInstall::DownloadStarted(int aNumber, int aCount)
{
    // The format "dd" announces two integers: the download's number, then the count, such as 2 and
    // 5 for the second of five.
    LabelDownload->SetCaption(
        FormatUpdateText(mHost->Text("install_download"), "dd", aNumber, aCount).c_str());
    // Undoes the disabling by UnpackStarted when a further update begins to download.
    BtnCancel->SetEnabled(true);
}

void TFormUpdateInstall::DownloadPercent(int aPercent)
{
    ProgressDownload->SetPosition(aPercent);
}

void TFormUpdateInstall::UnpackStarted()
{
    // A download that has arrived can no longer be cancelled.
    BtnCancel->SetEnabled(false);
    LabelInstall->SetCaption(mHost->Text("install_files").c_str());
}

void TFormUpdateInstall::UnpackProgress(int aPosition, int aCount)
{
    // A negative position announces the number of entries instead of progress: (-1, 40) sets the
    // maximum to 40, and a later (10, 40) moves the bar to a quarter.
    if (aPosition < 0)
        ProgressInstall->SetMax(aCount);
    else
        ProgressInstall->SetPosition(aPosition);
    // The page stays responsive during a long unpack; the cancel button is disabled.
    Application->ProcessMessages();
}

void TFormUpdateInstall::NextUpdate()
{
    // UnpackStarted changed this label and the last unpack moved the bar, so both go back to their
    // waiting state before the next download.
    LabelInstall->SetCaption(mHost->Text("install_busy").c_str());
    ProgressInstall->SetPosition(0);
}

void TFormUpdateInstall::BtnCancelClick()
{
    mHost->Flow().Cancel();
}
