/*
 * Downloads and installs the listed updates one after another. DownloadNextUpdate starts a
 * transfer into mArchive, Poll follows its events, and on completion InstallDownloadedUpdate
 * unpacks the archive from memory, records the version and moves on through AdvanceToNextUpdate.
 * The run ends with success, a failure, a cancel or a handover to the script page. Each of these
 * sets mEnded, which stops Poll from handling further events.
 */
#include "launcher/pages/TFormUpdateInstall.h"

#include "launcher/lib/LauncherFolder.h"
#include "launcher/pages/TFormMain.h"
#include "launcher/pages/TFormUpdateMain.h"
#include "launcher/pages/TFormUpdateScript.h"
#include "launcher/install/TUnzip.h"
#include "launcher/lib/UpdateInfo.h"
#include "launcher/pages/UpdateResultText.h"

#include "update/UpdateTextFormat.h"
#include "network/network_frame.h"

TFormUpdateInstall* FormUpdateInstall = nullptr;

TFormUpdateInstall::TFormUpdateInstall()
    : mIndex(0), mCurrent(nullptr), mEnded(false)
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

    OnCreate = [this](TComponent*) { FormCreate(); };
}

TFormUpdateInstall::~TFormUpdateInstall()
{
    // Counterpart of the init in FormCreate.
    mDownload.release();
}

void TFormUpdateInstall::FormCreate()
{
    MoveToHost(FormUpdateMain->PanelPages);
    FormUpdateMain->RegisterPage(TFormUpdateMain::kInstallPage, this);
    mDownload.init();
}

void TFormUpdateInstall::FormShow()
{
    Application->OnIdle = [this](TComponent*, bool& aDone) {
        Poll();
        aDone = false;
    };
    TPageForm::FormShow();
    FormUpdateMain->SetHeader(FormMain->Text("install_header"));
    BtnCancel->SetCaption(FormMain->Text("button_cancel").c_str());
    LabelInstall->SetCaption(FormMain->Text("install_busy").c_str());
    mEnded = false;
    // An empty list is a success with its own code, and no download is started.
    if (FormUpdateMain->List().Count() == 0)
    {
        mEnded = true;
        FormUpdateMain->ReportUpdateSuccess(kUpdateNoUpdates);
        return;
    }
    // Each showing starts again at the first record of the current list.
    mIndex = 0;
    DownloadNextUpdate();
}

void TFormUpdateInstall::FormHide()
{
    // The run has ended: no more polling (the handler is this page's own).
    Application->OnIdle = nullptr;
    TPageForm::FormHide();
}

void TFormUpdateInstall::Fail(int aCode, int aDetail)
{
    // Set before the report, so events still waiting in Poll's list are not handled after the
    // failure.
    mEnded = true;
    FormUpdateMain->ReportUpdateError(aCode, aDetail);
}

void TFormUpdateInstall::DownloadNextUpdate()
{
    mCurrent = FormUpdateMain->List().At(mIndex);
    // FormUpdateMain is given the record before the null test, so it never keeps the previous
    // update as current.
    FormUpdateMain->SetCurrentRecord(mCurrent);
    if (mCurrent == nullptr)
    {
        Fail(kUpdateNoRecord, -1);
        return;
    }
    // The download is handed this same buffer, so the previous archive has to be out of it first.
    mArchive.Clear();
    if (!mDownload.start(mCurrent->text, &mArchive))
    {
        Fail(kUpdateNotStarted, -1);
        return;
    }
    // mIndex counts from 0 and the label from 1: the first of three updates shows 1 and 3.
    LabelDownload->SetCaption(FormatUpdateText(FormMain->Text("install_download"), "dd", mIndex + 1,
                                               FormUpdateMain->List().Count()).c_str());
    // InstallDownloadedUpdate disables the button, so each new download has to enable it again.
    BtnCancel->SetEnabled(true);
}

void TFormUpdateInstall::Poll()
{
    c_network_message_list& events = mDownload.collect();
    for (int i = 0; i < events.count() && !mEnded; ++i)
    {
        c_network_message* event = events.get(i);
        // An event body holds up to three 4-byte integers, and a missing one reads as 0. Progress
        // uses the third: a body of 8 bytes sets the bar to 0, one of 12 gives the position at
        // offset 8.
        int first = event->length >= 4 ? network_read_int32(event->body) : 0;
        int second = event->length >= 8 ? network_read_int32(event->body + 4) : 0;
        switch (event->type)
        {
        case c_network_download_http::event_progress:
            ProgressDownload->SetPosition(event->length >= 12 ? network_read_int32(event->body + 8) : 0);
            break;
        case c_network_download_http::event_failed:
            mArchive.Clear();
            // A nonzero first number means the connection broke and is passed on as the detail.
            // With 0 there, the failure is reported as an HTTP one, with the second number as
            // detail.
            if (first != 0)
                Fail(kUpdateConnectionLost, first);
            else
                Fail(kUpdateHttpFailed, second);
            break;
        case c_network_download_http::event_complete:
            ProgressDownload->SetPosition(100);
            InstallDownloadedUpdate();
            break;
        case c_network_download_http::event_connect:
            // This event reports failure as well as success: only a first number of 0 means
            // connected.
            if (first != 0)
                Fail(kUpdateConnectFailed, first);
            else
                ProgressDownload->SetPosition(0);
            break;
        default:
            break; // -201: ended by this side (a cancel has already been shown)
        }
    }
}

void TFormUpdateInstall::BtnCancelClick()
{
    // Set before the abort, so whatever the download still delivers is ignored.
    mEnded = true;
    mDownload.abort();
    FormUpdateMain->ReportCancelled();
}

void TFormUpdateInstall::InstallDownloadedUpdate()
{
    // InstallProgress processes window messages during the unpack, so an enabled button could
    // cancel the run with files half installed.
    BtnCancel->SetEnabled(false);
    TUnzip* archive = UnzipOpenMemory(mArchive.Buffer(), mArchive.Size());
    if (archive == nullptr)
    {
        Fail(kUpdateArchiveFailed, 0);
        return;
    }
    LabelInstall->SetCaption(FormMain->Text("install_files").c_str());
    // Passing *this lets the installer report progress and hand over a script through the methods
    // at the end of this class.
    int code = InstallUpdateArchive(archive, LauncherFolder(), mCurrent->version, *this);
    // The archive was opened on mArchive's memory, so it is closed before the buffer is cleared.
    // Both happen before the code is tested, so a failed install cleans up too.
    UnzipClose(archive);
    mArchive.Clear();
    if (code != unzip_ok)
    {
        Fail(kUpdateArchiveFailed, code);
        return;
    }
    // An update that brought a script ends this page's run. The version is not set here and the
    // next update is not started; the script page takes over.
    if (FormUpdateScript->ScriptKind() != TFormUpdateScript::kNoScript)
    {
        mEnded = true;
        FormUpdateMain->ShowScriptPage();
        return;
    }
    // The version is set after each update, not once at the end: if the second of three fails, the
    // first is already recorded.
    if (!FormUpdateMain->SetVersion(mCurrent->version))
    {
        Fail(kUpdateVersionFailed, -1);
        return;
    }
    AdvanceToNextUpdate();
}

void TFormUpdateInstall::AdvanceToNextUpdate()
{
    ++mIndex;
    // With two updates, mIndex goes from 0 to 1 and downloads again, then reaches 2 and reports
    // success.
    if (mIndex >= FormUpdateMain->List().Count())
    {
        mEnded = true;
        FormUpdateMain->ReportUpdateSuccess(kUpdateInstalled);
        return;
    }
    LabelInstall->SetCaption(FormMain->Text("install_busy").c_str());
    ProgressInstall->SetPosition(0);
    DownloadNextUpdate();
}

char* TFormUpdateInstall::CreateScriptBuffer(int aVersion, int aSize)
{
    return FormUpdateScript->CreateScriptBuffer(aVersion, aSize);
}

void TFormUpdateInstall::SetScriptFile(int aKind, int aVersion)
{
    FormUpdateScript->SetScriptFile(aKind, aVersion);
}

void TFormUpdateInstall::InstallProgress(int aPosition, int aCount)
{
    // A negative position announces the total instead of a step: (-1, 40) sets the bar's maximum
    // to 40, and (5, 40) then moves it to 5.
    if (aPosition < 0)
        ProgressInstall->SetMax(aCount);
    else
        ProgressInstall->SetPosition(aPosition);
    // The page stays responsive during a long unpack; the cancel button is disabled.
    Application->ProcessMessages();
}
