#include "libs/launcher/UpdateFlow.h"

#include "libs/launcher/RunnerHandOff.h"
#include "libs/launcher/UpdateResultCode.h"

#include "libs/network/network_server_text.h"

namespace
{
// std::visit over a set of lambdas, one per event type.
template <class... F>
struct Overloaded : F...
{
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}

UpdateFlow::UpdateFlow(UpdateCheckPort& aCheck, UpdateDownloadPort& aDownload, UpdateDiskPort& aDisk)
    : mCheck(aCheck)
    , mDownload(aDownload)
    , mDisk(aDisk)
{
}

void UpdateFlow::AddObserver(UpdateFlowObserver* aObserver)
{
    if (aObserver)
        mObservers.push_back(aObserver);
}

void UpdateFlow::SetReplyTimeout(int aMilliseconds)
{
    mReplyTimeoutMs = aMilliseconds > 0 ? aMilliseconds : kReplyTimeoutMs;
}

QNVString UpdateFlow::RequestText(int aVersion, const QNVString& aRegion)
{
    // Joined, not formatted: the region comes from the settings file and may be long;
    // a text that does not fit one message is refused by the sending (504), never cut.
    return "version=" + QNVString::FromInt(aVersion) + ";lng=" + aRegion + ";";
}

bool UpdateFlow::CanClose() const
{
    return mStage == UpdateStage::Checking || mStage == UpdateStage::Result ||
           mStage == UpdateStage::StartPage || mStage == UpdateStage::Ended;
}

bool UpdateFlow::CanCancel() const
{
    return mStage == UpdateStage::Checking || (mStage == UpdateStage::Installing && !mUnpacking);
}

void UpdateFlow::Enter(UpdateStage aStage)
{
    mStage = aStage;
    Notify([aStage](UpdateFlowObserver& aObserver) { aObserver.StageChanged(aStage); });
}

void UpdateFlow::Start()
{
    if (mStage != UpdateStage::Idle)
        return;
    Enter(UpdateStage::Checking);
    if (!mCheck.Connect(mServer.host, mServer.port))
    {
        Fail(kUpdateNotStarted, -1);
        return;
    }
    Notify([](UpdateFlowObserver& aObserver) { aObserver.CheckStarted(); });
}

void UpdateFlow::Poll()
{
    if (mStage == UpdateStage::Checking)
    {
        std::vector<CheckEvent> events;
        mCheck.Collect(events);
        for (size_t i = 0; i < events.size() && mStage == UpdateStage::Checking; ++i)
            Handle(events[i]);
    }
    else if (mStage == UpdateStage::Installing)
    {
        std::vector<DownloadEvent> events;
        mDownload.Collect(events);
        for (size_t i = 0; i < events.size() && mStage == UpdateStage::Installing; ++i)
            Handle(events[i]);
    }
}

void UpdateFlow::Handle(const CheckEvent& aEvent)
{
    // After the check has ended (a result, the start page, the install page) its
    // connection's reports are not acted on.
    if (mStage != UpdateStage::Checking)
        return;
    std::visit(
        Overloaded{
            [this](const CheckConnected& aConnected) { CheckConnectedTo(aConnected.result); },
            [this](const CheckLost& aLost) { Fail(kUpdateConnectionLost, aLost.error); },
            [this](const CheckReply& aReply) { CheckAnsweredWith(aReply); },
        },
        aEvent);
}

void UpdateFlow::CheckConnectedTo(int aResult)
{
    if (aResult != 0)
    {
        Fail(kUpdateConnectFailed, aResult);
        return;
    }
    if (!mCheck.SendRequest(RequestText(mVersion, mServer.region), mReplyTimeoutMs))
        Fail(kUpdateNotSent, -1);
}

void UpdateFlow::CheckAnsweredWith(const CheckReply& aReply)
{
    Notify([](UpdateFlowObserver& aObserver) { aObserver.CheckAnswered(); });
    if (aReply.timed_out)
    {
        Fail(kUpdateTimedOut, -1);
        return;
    }
    // A missing, empty or non-numeric "error" is 600; the server may send any code.
    int error = get_key_value(aReply.text, "error").ToInt(kUpdateBadReply);
    if (error != 0)
    {
        Fail(error, -1);
        return;
    }
    mCheck.Disconnect();
    HandleUpdateList(get_key_value(aReply.text, "list"));
}

void UpdateFlow::HandleUpdateList(const QNVString& aText)
{
    ParseUpdateList(mList, aText);
    if (mList.Count() == 0)
    {
        Enter(UpdateStage::StartPage);
        return;
    }
    if (!mList.HasDiskSpace())
    {
        Fail(kUpdateNoDiskSpace, -1);
        return;
    }
    if (const UpdateInfo* link = mList.FindKind(UpdateInfo::kWebLink))
    {
        ShowWebLink(link->text);
        return;
    }
    BeginInstall();
}

void UpdateFlow::BeginInstall()
{
    Enter(UpdateStage::Installing);
    if (mList.Count() == 0)
    {
        Succeed(kUpdateNoUpdates);
        return;
    }
    mIndex = 0;
    DownloadNextUpdate();
}

void UpdateFlow::DownloadNextUpdate()
{
    mCurrent = mList.At(mIndex);
    if (mCurrent == nullptr)
    {
        Fail(kUpdateNoRecord, -1);
        return;
    }
    mArchive.Clear();
    if (!mDownload.Start(mCurrent->text, mArchive))
    {
        Fail(kUpdateNotStarted, -1);
        return;
    }
    int number = mIndex + 1;
    int count = mList.Count();
    Notify([number, count](UpdateFlowObserver& aObserver) { aObserver.DownloadStarted(number, count); });
}

void UpdateFlow::Handle(const DownloadEvent& aEvent)
{
    // Only the running download's reports count: after a cancel or a failure, and while
    // an archive is unpacked, nothing more is acted on.
    if (mStage != UpdateStage::Installing || mUnpacking)
        return;
    auto percent = [this](int aPercent)
    { Notify([aPercent](UpdateFlowObserver& aObserver) { aObserver.DownloadPercent(aPercent); }); };
    std::visit(
        Overloaded{
            [&](const DownloadConnected& aConnected)
            {
                if (aConnected.result != 0)
                    Fail(kUpdateConnectFailed, aConnected.result);
                else
                    percent(0);
            },
            [&](const DownloadProgress& aProgress) { percent(aProgress.percent); },
            [&](const DownloadComplete&)
            {
                percent(100);
                InstallDownloadedUpdate();
            },
            [&](const DownloadFailed& aFailed)
            {
                mArchive.Clear();
                if (aFailed.error != 0)
                    Fail(kUpdateConnectionLost, aFailed.error);
                else
                    Fail(kUpdateHttpFailed, aFailed.status);
            },
            [](const DownloadEnded&) {}, // ended by this side: a cancel is already shown
        },
        aEvent);
}

void UpdateFlow::InstallDownloadedUpdate()
{
    // From here on the download can no longer be cancelled.
    mUnpacking = true;
    Notify([](UpdateFlowObserver& aObserver) { aObserver.UnpackStarted(); });
    if (!mDisk.OpenArchive(mArchive))
    {
        mArchive.Clear();
        mUnpacking = false;
        Fail(kUpdateArchiveFailed, 0);
        return;
    }
    int code = mDisk.UnpackArchive(mCurrent->version, *this);
    mArchive.Clear();
    mUnpacking = false;
    if (code != 0)
    {
        Fail(kUpdateArchiveFailed, code);
        return;
    }
    if (mScript.kind != UpdateScript::kNone)
    {
        // The runner records the version number once the script has run.
        ShowScriptPage();
        return;
    }
    if (!mDisk.WriteVersion(mCurrent->version))
    {
        Fail(kUpdateVersionFailed, -1);
        return;
    }
    mVersion = mCurrent->version;
    AdvanceToNextUpdate();
}

void UpdateFlow::AdvanceToNextUpdate()
{
    ++mIndex;
    if (mIndex >= mList.Count())
    {
        Succeed(kUpdateInstalled);
        return;
    }
    Notify([](UpdateFlowObserver& aObserver) { aObserver.NextUpdate(); });
    DownloadNextUpdate();
}

char* UpdateFlow::CreateScriptBuffer(int aVersion, int aSize)
{
    // The size is the archive's declaration: bounded before anything is allocated.
    if (aSize < 0 || aSize > kMaxScriptText)
        return nullptr;
    mScript.text.Clear();
    if (!mScript.text.SetSize(aSize))
        return nullptr;
    mScript.kind = UpdateScript::kText;
    mScript.version = aVersion;
    // A text of 0 bytes has no buffer yet; the unpacking writes nothing into it.
    static char empty[1];
    return mScript.text.Buffer() ? reinterpret_cast<char*>(mScript.text.Buffer()) : empty;
}

void UpdateFlow::SetScriptFile(int aKind, int aVersion)
{
    mScript.kind = aKind;
    mScript.version = aVersion;
}

void UpdateFlow::InstallProgress(int aPosition, int aCount)
{
    Notify([aPosition, aCount](UpdateFlowObserver& aObserver)
           { aObserver.UnpackProgress(aPosition, aCount); });
}

void UpdateFlow::ShowScriptPage()
{
    mCountdown = kCountdownSeconds;
    Enter(UpdateStage::Script);
    Notify([this](UpdateFlowObserver& aObserver) { aObserver.CountdownChanged(mCountdown); });
}

void UpdateFlow::Tick()
{
    if (mStage != UpdateStage::Script)
        return;
    --mCountdown;
    Notify([this](UpdateFlowObserver& aObserver) { aObserver.CountdownChanged(mCountdown); });
    if (mCountdown <= 0)
        RunScript();
}

void UpdateFlow::RunScript()
{
    if (mStage != UpdateStage::Script || mScript.kind == UpdateScript::kNone)
        return;
    QNVString arguments;
    bool ready = true;
    if (mScript.kind == UpdateScript::kFile)
        arguments = RunnerFileArguments(mScript.version);
    else
        ready = RunnerTextArguments(&mScript.text, mScript.version, arguments);
    // Handed over at most once, whatever follows.
    mScript.kind = UpdateScript::kNone;
    int error = 0;
    if (!ready || !mDisk.StartRunner(arguments, error))
    {
        Fail(kUpdateScriptFailed, ready ? error : 0);
        return;
    }
    // The runner carries on with the installation.
    Enter(UpdateStage::Ended);
}

void UpdateFlow::Cancel()
{
    if (!CanCancel())
        return;
    if (mStage == UpdateStage::Checking)
    {
        // A cancelled check lets the user go on to the game.
        mCheck.Disconnect();
        Enter(UpdateStage::StartPage);
        return;
    }
    mDownload.Abort();
    UpdateOutcome outcome;
    outcome.view = UpdateOutcome::kCancelled;
    ShowResult(outcome);
}

void UpdateFlow::Confirm()
{
    if (mStage != UpdateStage::Result)
        return;
    // A web link or a cancelled run: the game is not started. Errors and success lead to
    // the start page, from which the user may still start the game.
    bool leave = mOutcome.view == UpdateOutcome::kWebLink || mOutcome.view == UpdateOutcome::kCancelled;
    Enter(leave ? UpdateStage::Ended : UpdateStage::StartPage);
}

void UpdateFlow::Fail(int aCode, int aDetail)
{
    // A check that fails ends its connection.
    if (mStage == UpdateStage::Checking)
        mCheck.Disconnect();
    UpdateOutcome outcome;
    outcome.view = UpdateOutcome::kError;
    outcome.code = aCode;
    outcome.detail = aDetail;
    ShowResult(outcome);
}

void UpdateFlow::Succeed(int aCode)
{
    UpdateOutcome outcome;
    outcome.view = UpdateOutcome::kSuccess;
    outcome.code = aCode;
    ShowResult(outcome);
}

void UpdateFlow::ShowWebLink(const QNVString& aLink)
{
    UpdateOutcome outcome;
    outcome.view = UpdateOutcome::kWebLink;
    outcome.link = aLink;
    ShowResult(outcome);
}

void UpdateFlow::ShowResult(const UpdateOutcome& aOutcome)
{
    mOutcome = aOutcome;
    Enter(UpdateStage::Result);
}
