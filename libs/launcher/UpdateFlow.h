// UpdateFlow: one update run of the launcher as a plain state machine. It asks the
// update server which updates the installation lacks, downloads and unpacks them one
// after another, records each version number or hands an update script to the runner,
// and ends in a result, on the start page, or with the end of the launcher:
//
//   Idle -> Checking -> Installing -> Script -> Ended
//              |            |           |
//              +------------+-----------+--> Result -> StartPage or Ended
//              +--> StartPage (nothing to update, or the check cancelled)
//
// It touches no window, socket or file: the ports do that, and report back typed events
// that Poll collects. The pages observe the flow (UpdateFlowObserver) and drive it with
// what the user does (Cancel, Confirm, RunScript, and the countdown's Tick).
#pragma once

#include "libs/launcher/UpdateArchiveTarget.h"
#include "libs/launcher/UpdateFlowEvents.h"
#include "libs/launcher/UpdateFlowPorts.h"
#include "libs/launcher/UpdateList.h"

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/text/QNVString.h"

#include <vector>

enum class UpdateStage
{
    Idle,       // not started; the window may not close yet
    Checking,   // the check page: connecting, then waiting for the server's list
    Installing, // the install page: downloading and unpacking record by record
    Script,     // the script page: counting down to the hand-off to the runner
    Result,     // the result page shows the outcome
    StartPage,  // the run is over: the start page
    Ended,      // the launcher ends (left from the result page, or handed to the runner)
};

// How a run ended on the result page.
struct UpdateOutcome
{
    enum View
    {
        kError,
        kSuccess,
        kWebLink,
        kCancelled
    };
    View view = kError;
    int code = 0;
    int detail = 0;
    QNVString link; // the web-link view's address
};

// The update script an archive brought: the file "Kickvale.wsf" beside the launcher or
// a text held in memory, and the version of the update it belongs to.
struct UpdateScript
{
    enum Kind
    {
        kNone = 0,
        kFile = 1,
        kText = 2
    };
    int kind = kNone;
    int version = 0;
    QNVMemoryStream text;
    int Size() const { return kind == kText ? text.Size() : 0; }
};

// Where the update server is and what the check tells it.
struct UpdateServer
{
    QNVString host;
    int port = 0;
    QNVString region;
};

class UpdateFlowObserver
{
public:
    virtual ~UpdateFlowObserver() = default;
    // The flow entered another stage (UpdateFlow::Stage tells which).
    virtual void StageChanged(UpdateStage) {}
    // The check's connection is under way; its reply arrived.
    virtual void CheckStarted() {}
    virtual void CheckAnswered() {}
    // Record aNumber (1-based) of aCount is being fetched; its percent; its end.
    virtual void DownloadStarted(int /*aNumber*/, int /*aCount*/) {}
    virtual void DownloadPercent(int /*aPercent*/) {}
    // The archive is being unpacked: aPosition -1 announces aCount entries, then each
    // entry done follows. An observer may keep its window responsive meanwhile.
    virtual void UnpackStarted() {}
    virtual void UnpackProgress(int /*aPosition*/, int /*aCount*/) {}
    // The next record's turn (after one was installed).
    virtual void NextUpdate() {}
    // Seconds left before the script is handed to the runner.
    virtual void CountdownChanged(int /*aSeconds*/) {}
};

class UpdateFlow : private UpdateArchiveTarget
{
public:
    static constexpr int kReplyTimeoutMs = 240000;
    static constexpr int kCountdownSeconds = 8;
    // Largest script text taken from an archive; it travels on a command line.
    static constexpr int kMaxScriptText = 1024 * 1024;

    UpdateFlow(UpdateCheckPort& aCheck, UpdateDownloadPort& aDownload, UpdateDiskPort& aDisk);
    UpdateFlow(const UpdateFlow&) = delete;
    UpdateFlow& operator=(const UpdateFlow&) = delete;

    // Observers are told in the order they were added; they outlive the flow's use.
    void AddObserver(UpdateFlowObserver* aObserver);

    void SetServer(const UpdateServer& aServer) { mServer = aServer; }
    const UpdateServer& Server() const { return mServer; }
    // How long the check waits for the reply; 0 or less restores the default.
    void SetReplyTimeout(int aMilliseconds);
    void SetInstalledVersion(int aVersion) { mVersion = aVersion; }

    // Starts the check (from any stage before it ended; a run checks once).
    void Start();
    // Acts on everything the ports reported since the last call (the idle handler).
    void Poll();
    void Handle(const CheckEvent& aEvent);
    void Handle(const DownloadEvent& aEvent);
    // The user's actions: the cancel button of the check or install page (ignored while
    // an archive is unpacked), the result page's button, the script page's button and
    // its timer, once a second.
    void Cancel();
    void Confirm();
    void RunScript();
    void Tick();

    UpdateStage Stage() const { return mStage; }
    // The window may close: not before the run starts, nor while updates are fetched
    // or unpacked, nor on the script page.
    bool CanClose() const;
    bool CanCancel() const;
    const UpdateOutcome& Outcome() const { return mOutcome; }
    const UpdateList& List() const { return mList; }
    int InstalledVersion() const { return mVersion; }
    // The record being installed (null before the first); its position in the list.
    const UpdateInfo* Current() const { return mCurrent; }
    int Index() const { return mIndex; }
    const UpdateScript& Script() const { return mScript; }
    int Countdown() const { return mCountdown; }
    QNVMemoryStream& Archive() { return mArchive; }

    // The request text: the installed version and the region.
    static QNVString RequestText(int aVersion, const QNVString& aRegion);

private:
    void Enter(UpdateStage aStage);
    template <class F>
    void Notify(F aCall)
    {
        for (UpdateFlowObserver* observer : mObservers)
            aCall(*observer);
    }

    void CheckConnectedTo(int aResult);
    void CheckAnsweredWith(const CheckReply& aReply);
    void HandleUpdateList(const QNVString& aText);
    void BeginInstall();
    void DownloadNextUpdate();
    void InstallDownloadedUpdate();
    void AdvanceToNextUpdate();
    void ShowScriptPage();

    void Fail(int aCode, int aDetail);
    void Succeed(int aCode);
    void ShowWebLink(const QNVString& aLink);
    void ShowResult(const UpdateOutcome& aOutcome);

    // What the unpacking hands over.
    char* CreateScriptBuffer(int aVersion, int aSize) override;
    void SetScriptFile(int aKind, int aVersion) override;
    void InstallProgress(int aPosition, int aCount) override;

    UpdateCheckPort& mCheck;
    UpdateDownloadPort& mDownload;
    UpdateDiskPort& mDisk;
    std::vector<UpdateFlowObserver*> mObservers;

    UpdateStage mStage = UpdateStage::Idle;
    UpdateServer mServer;
    int mReplyTimeoutMs = kReplyTimeoutMs;
    int mVersion = 1;
    UpdateList mList;
    int mIndex = 0;
    const UpdateInfo* mCurrent = nullptr;
    QNVMemoryStream mArchive;
    bool mUnpacking = false;
    UpdateScript mScript;
    int mCountdown = 0;
    UpdateOutcome mOutcome;
};
