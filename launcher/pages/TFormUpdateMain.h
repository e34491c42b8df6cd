// TFormUpdateMain: the update area of the main window. Hosts the four update pages
// (check, install, result, script), switches between them, routes every error and
// success code to the result page, and holds the installed version number and the
// list of pending updates.
#pragma once

#include "launcher/lib/UpdateList.h"
#include "launcher/pages/UpdateResultText.h"

#include "forms/Forms.h"

#include <functional>

class TFormUpdateMain : public TPageForm
{
public:
    enum { kNoPage = -1, kCheckPage = 0, kInstallPage = 1, kResultPage = 2, kScriptPage = 3 };

    TFormUpdateMain();

    TPanel* PanelUpdate;            // the area, 360 x 160 in the main window's page area
    TStaticText* StaticTextHeader;  // bold header of the area
    TPanel* PanelPages;             // 360 x 128 at (0, 30): the update pages' panels

    // The area opens: show it and start the update check.
    void FormShow() override;
    void FormHide() override;

    // Each update page registers itself at its creation under its page number.
    void RegisterPage(int aPage, TPageForm* aHandler);
    // Show handler of the new page, then hide handler of the old one.
    void SetUpdatePage(int aPage);
    int Page() const { return mPage; }
    void SetHeader(const QNVString& aText);

    void StartUpdateCheck();
    // Parses the update server's list and chooses what follows: the start page (no
    // updates), 505 (not enough disk space), the web-link view (an update that must be
    // fetched by hand), or the install page.
    void HandleUpdateList(const QNVString& aText);

    // The result page's views; each lets the window close again.
    void ReportUpdateError(int aCode, int aDetail);
    void ReportUpdateSuccess(int aCode);
    void ShowWebLink(const QNVString& aLink);
    void ReportCancelled();
    // The script page; the window may not close meanwhile.
    void ShowScriptPage();

    UpdateList& List() { return mList; }
    int Version() const { return mVersion; }
    // Writes the installed version number; on success it becomes the current one.
    bool SetVersion(int aVersion);

    // What the failure report tells of the run: the install page names its current
    // record, the script page its script (kind and size) through ScriptInfo.
    void SetCurrentRecord(const UpdateInfo* aRecord) { mCurrentRecord = aRecord; }
    const UpdateInfo* CurrentRecord() const { return mCurrentRecord; }
    std::function<void(int& aKind, int& aSize)> ScriptInfo;
    UpdateReportInfo ReportInfo() const;

private:
    void FormCreate();

    TPageForm* mPages[4];
    int mPage;
    UpdateList mList;
    int mVersion;
    const UpdateInfo* mCurrentRecord;
};

extern TFormUpdateMain* FormUpdateMain;
