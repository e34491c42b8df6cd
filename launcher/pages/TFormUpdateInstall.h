// TFormUpdateInstall: the update page that fetches the pending updates one after
// another over HTTP into memory, unpacks each beside the launcher and records its
// version number, or hands an update script to the script page.
#pragma once

#include "launcher/install/UpdateArchiveInstall.h"
#include "launcher/download/c_network_download_http.h"

#include "forms/Forms.h"
#include "foundation/streams/QNVMemoryStream.h"

struct UpdateInfo;

class TFormUpdateInstall : public TPageForm, private UpdateArchiveTarget
{
public:
    TFormUpdateInstall();
    ~TFormUpdateInstall() override;

    TPanel* PanelInstall;
    TLabel* LabelDownload;
    TProgressBar* ProgressDownload; // 0..100
    TLabel* LabelInstall;
    TProgressBar* ProgressInstall;  // 0..entries
    TButton* BtnCancel;

    // Opens the page: the first download, or success 800 for an empty list.
    void FormShow() override;
    void FormHide() override;
    void BtnCancelClick();

    // Starts the download of the record at the current index.
    void DownloadNextUpdate();
    // Unpacks the downloaded archive; then the next update or the script page.
    void InstallDownloadedUpdate();
    void AdvanceToNextUpdate();

    int Index() const { return mIndex; }
    const UpdateInfo* Current() const { return mCurrent; }
    QNVMemoryStream& Archive() { return mArchive; }

private:
    void FormCreate();
    // The application's idle handler while the page runs: acts on the download events.
    void Poll();
    // The run ends here (a result or the script page); later events are not acted on.
    void Fail(int aCode, int aDetail);

    char* CreateScriptBuffer(int aVersion, int aSize) override;
    void SetScriptFile(int aKind, int aVersion) override;
    void InstallProgress(int aPosition, int aCount) override;

    int mIndex;
    const UpdateInfo* mCurrent;
    QNVMemoryStream mArchive;
    c_network_download_http mDownload;
    bool mEnded;
};

extern TFormUpdateInstall* FormUpdateInstall;
