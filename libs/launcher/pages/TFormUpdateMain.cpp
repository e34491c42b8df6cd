/*
 * Runs the update inside the main window and switches between its pages. Showing the area passes
 * the server settings to the flow and starts it; each stage the flow reports then selects a page
 * through StageChanged. PlaceIn has to come first, since texts and settings are fetched through
 * mMain, and the pages have to be registered before the area is shown.
 */
#include "libs/launcher/pages/TFormUpdateMain.h"

#include "libs/launcher/pages/TFormMain.h"

#include "libs/update/UpdateVersion.h"

TFormUpdateMain* FormUpdateMain = nullptr;

// mFlow is built from mCheck, mDownload and mDisk. Members are constructed in the order of their
// declaration, so mFlow has to stay declared after these three, whatever the order written here.
TFormUpdateMain::TFormUpdateMain()
    : mMain(nullptr)
    , mPages{nullptr, nullptr, nullptr, nullptr}
    , mPage(kNoPage)
    , mFlow(mCheck, mDownload, mDisk)
{
    PanelUpdate = AddPagePanel(360, 160);
    StaticTextHeader = new TStaticText(PanelUpdate);
    StaticTextHeader->SetBounds(8, 8, 344, 18);
    StaticTextHeader->Font()->SetBold(true);
    PanelPages = new TPanel(PanelUpdate);
    PanelPages->SetBounds(0, 30, 360, 128);

    OnCreate = [this](TComponent*) { FormCreate(); };
}

void TFormUpdateMain::FormCreate()
{
    // Done at creation, so the flow knows the installed version before FormShow starts the check.
    mFlow.SetInstalledVersion(ReadVersionNumber());
}

void TFormUpdateMain::PlaceIn(TFormMain& aMain)
{
    mMain = &aMain;
    MoveToHost(aMain.PanelPages);
    aMain.RegisterPage(TFormMain::kUpdateArea, this);
    // The main window first (may the window close, the start page, the end), then the
    // page switch below; the pages register their own observers after this.
    aMain.ObserveFlow(mFlow);
    mFlow.AddObserver(this);
}

void TFormUpdateMain::FormShow()
{
    TPageForm::FormShow();
    StartUpdateCheck();
}

void TFormUpdateMain::FormHide()
{
    TPageForm::FormHide();
}

void TFormUpdateMain::StartUpdateCheck()
{
    const LauncherSettings& settings = Settings();
    UpdateServer server;
    server.host = settings.update_host;
    server.port = settings.update_port;
    server.region = settings.region;
    // The server and the download port have to be set before Start, which begins the run with
    // them. The port for archives goes to the download object, not into the server record.
    mFlow.SetServer(server);
    mDownload.SetPort(settings.download_port);
    mFlow.Start();
}

void TFormUpdateMain::StageChanged(UpdateStage aStage)
{
    switch (aStage)
    {
        case UpdateStage::Checking: SetUpdatePage(kCheckPage); break;
        case UpdateStage::Installing: SetUpdatePage(kInstallPage); break;
        case UpdateStage::Result: SetUpdatePage(kResultPage); break;
        case UpdateStage::Script: SetUpdatePage(kScriptPage); break;
        default: break; // the start page and the end belong to the main window
    }
}

void TFormUpdateMain::RegisterPage(int aPage, TPageForm* aHandler)
{
    // Keeps the index within the four entries of mPages (0 to 3); another number, such as kNoPage,
    // is ignored.
    if (aPage >= kCheckPage && aPage <= kScriptPage)
        mPages[aPage] = aHandler;
}

void TFormUpdateMain::SetUpdatePage(int aPage)
{
    SwitchPage(mPages, mPage, aPage);
}

void TFormUpdateMain::SetHeader(const QNVString& aText)
{
    StaticTextHeader->SetCaption(aText.c_str());
}

QNVString TFormUpdateMain::Text(const char* aToken) const
{
    return mMain->Text(aToken);
}

const UpdateTexts& TFormUpdateMain::Texts() const
{
    return mMain->Texts();
}

const LauncherSettings& TFormUpdateMain::Settings() const
{
    return mMain->Settings();
}
