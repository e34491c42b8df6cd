/*
 * Steers an update run: the text from the update server becomes the list of records, and that list
 * decides which page comes next. The four reports of an outcome share one pattern: fill the result
 * page, let the window close, then switch to it. The pages enter themselves in a table by number,
 * so they need this object to exist when they are created.
 */
#include "launcher/pages/TFormUpdateMain.h"

#include "launcher/pages/TFormMain.h"
#include "launcher/pages/TFormUpdateResult.h"

#include "update/UpdateVersion.h"

TFormUpdateMain* FormUpdateMain = nullptr;

TFormUpdateMain::TFormUpdateMain()
    : mPages{nullptr, nullptr, nullptr, nullptr}
    , mPage(kNoPage)
    , mVersion(1)
    , mCurrentRecord(nullptr)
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
    MoveToHost(FormMain->PanelPages);
    FormMain->RegisterPage(TFormMain::kUpdateArea, this);
    mVersion = ReadVersionNumber();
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

void TFormUpdateMain::RegisterPage(int aPage, TPageForm* aHandler)
{
    // Numbers outside 0 to 3 are dropped, so a write never leaves the four slots.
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

void TFormUpdateMain::StartUpdateCheck()
{
    FormMain->SetCanClose(true);
    SetUpdatePage(kCheckPage);
}

void TFormUpdateMain::HandleUpdateList(const QNVString& aText)
{
    ParseUpdateList(mList, aText);
    if (mList.Count() == 0)
    {
        FormMain->ShowStartPage();
        return;
    }
    // Tested before the web link, so a list with too little room and a link record ends in 505
    // without showing the link.
    if (!mList.HasDiskSpace())
    {
        ReportUpdateError(kUpdateNoDiskSpace, -1);
        return;
    }
    // One such record diverts the whole run: the link is shown and nothing is downloaded, whatever
    // else the list holds.
    if (const UpdateInfo* link = mList.FindKind(UpdateInfo::kWebLink))
    {
        ShowWebLink(link->text);
        return;
    }
    FormMain->SetCanClose(false);
    SetUpdatePage(kInstallPage);
}

void TFormUpdateMain::ReportUpdateError(int aCode, int aDetail)
{
    // ShowError asks ReportInfo for the report, so the current record and version must still be
    // those of the failed run.
    FormUpdateResult->ShowError(aCode, aDetail);
    FormMain->SetCanClose(true);
    SetUpdatePage(kResultPage);
}

void TFormUpdateMain::ReportUpdateSuccess(int aCode)
{
    FormUpdateResult->ShowSuccess(aCode);
    FormMain->SetCanClose(true);
    SetUpdatePage(kResultPage);
}

void TFormUpdateMain::ShowWebLink(const QNVString& aLink)
{
    FormUpdateResult->ShowWebLink(aLink);
    FormMain->SetCanClose(true);
    SetUpdatePage(kResultPage);
}

void TFormUpdateMain::ReportCancelled()
{
    FormUpdateResult->ReportCancelled();
    FormMain->SetCanClose(true);
    SetUpdatePage(kResultPage);
}

void TFormUpdateMain::ShowScriptPage()
{
    FormMain->SetCanClose(false);
    SetUpdatePage(kScriptPage);
}

bool TFormUpdateMain::SetVersion(int aVersion)
{
    // The write comes first: if it fails, mVersion keeps the old number.
    if (!WriteVersionNumber(aVersion))
        return false;
    mVersion = aVersion;
    return true;
}

UpdateReportInfo TFormUpdateMain::ReportInfo() const
{
    UpdateReportInfo info;
    info.host = FormMain->Settings().update_host;
    info.port = FormMain->Settings().update_port;
    info.installed_version = mVersion;
    info.record_count = mList.Count();
    info.current = mCurrentRecord;
    // ScriptInfo is empty until the script page is created; kind and size then stay 0.
    if (ScriptInfo)
        ScriptInfo(info.script_kind, info.script_size);
    return info;
}
