// TFormUpdateMain: the update area of the main window. It owns the update run (the
// update flow and the network and disk it works through), hosts the four update pages
// (check, install, result, script) and shows the page of the flow's stage. The pages
// reach the flow, the texts and the header through this host.
#pragma once

#include "libs/launcher/download/ArchiveDownload.h"
#include "libs/launcher/download/UpdateCheckConnection.h"
#include "libs/launcher/install/LauncherDisk.h"
#include "libs/launcher/LauncherSettings.h"
#include "libs/launcher/UpdateFlow.h"
#include "libs/forms/TPageForm.h"

#include "libs/forms/Forms.h"
#include "libs/update/UpdateTexts.h"

class TFormMain;

class TFormUpdateMain : public TPageForm, public UpdateFlowObserver
{
public:
    enum
    {
        kNoPage = -1,
        kCheckPage = 0,
        kInstallPage = 1,
        kResultPage = 2,
        kScriptPage = 3
    };

    TFormUpdateMain();

    TPanel* PanelUpdate;           // the area, 360 x 160 in the main window's page area
    TStaticText* StaticTextHeader; // bold header of the area
    TPanel* PanelPages;            // 360 x 128 at (0, 30): the update pages' panels

    // Moves the area into the main window's page area; the main window follows the flow.
    void PlaceIn(TFormMain& aMain);

    // The area opens: show it and start the update check.
    void FormShow() override;
    void FormHide() override;

    // Each update page registers itself under its page number.
    void RegisterPage(int aPage, TPageForm* aHandler);
    // Show handler of the new page, then hide handler of the old one.
    void SetUpdatePage(int aPage);
    int Page() const { return mPage; }
    void SetHeader(const QNVString& aText);

    UpdateFlow& Flow() { return mFlow; }
    LauncherDisk& Disk() { return mDisk; }
    const UpdateList& List() const { return mFlow.List(); }
    int Version() const { return mFlow.InstalledVersion(); }
    // A text of the launcher's language section; the main window's settings.
    QNVString Text(const char* aToken) const;
    const UpdateTexts& Texts() const;
    const LauncherSettings& Settings() const;

    void StageChanged(UpdateStage aStage) override;

private:
    void FormCreate();
    void StartUpdateCheck();

    TFormMain* mMain;
    TPageForm* mPages[4];
    int mPage;
    UpdateCheckConnection mCheck;
    ArchiveDownload mDownload;
    LauncherDisk mDisk;
    UpdateFlow mFlow;
};

extern TFormUpdateMain* FormUpdateMain;
