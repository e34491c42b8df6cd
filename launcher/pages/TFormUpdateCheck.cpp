/*
 * Runs the update check as a chain of events. FormShow starts the connection and sets Poll as idle
 * handler; Poll takes the client's messages, sends the request once connected and passes the reply
 * to HandleReply. Each outcome goes on to FormUpdateMain, except a cancel, which returns to the
 * start page. mEnded marks the check as over and keeps Poll from acting on what still arrives.
 */
#include "launcher/pages/TFormUpdateCheck.h"

#include "launcher/pages/TFormMain.h"
#include "launcher/pages/TFormUpdateMain.h"
#include "launcher/pages/UpdateResultText.h"

#include "network/network_server_text.h"

#include "update/UpdateProtocol.h"

TFormUpdateCheck* FormUpdateCheck = nullptr;

namespace
{
    int gReplyTimeoutMs = TFormUpdateCheck::kReplyTimeoutMs;
}

void TFormUpdateCheck::SetReplyTimeout(int aMilliseconds)
{
    // A negative value restores the default as well. The value is read when the request is sent,
    // so a change does not touch a check already waiting.
    gReplyTimeoutMs = aMilliseconds > 0 ? aMilliseconds : kReplyTimeoutMs;
}

TFormUpdateCheck::TFormUpdateCheck()
    : mEnded(false)
{
    PanelCheck = AddPagePanel(360, 128);
    LabelBusy = new TLabel(PanelCheck);
    LabelBusy->SetBounds(16, 12, 328, 32);
    ProgressBarWait = new TProgressBar(PanelCheck);
    ProgressBarWait->SetBounds(16, 52, 328, 16);
    ProgressBarWait->SetMax(kWaitSeconds);
    ProgressBarWait->SetStep(1);
    BtnCancel = new TButton(PanelCheck);
    BtnCancel->SetBounds(264, 88, 80, 25);
    BtnCancel->OnClick = [this](TComponent*) { BtnCancelClick(); };
    TimerWait = new TTimer(this);
    // The timer stays off until FormShow has started a connection.
    TimerWait->SetEnabled(false);
    TimerWait->SetInterval(1000);
    TimerWait->OnTimer = [this](TComponent*) { TimerWaitTimer(); };

    mClient.init(kMessageCapacity);
    OnCreate = [this](TComponent*) { FormCreate(); };
}

TFormUpdateCheck::~TFormUpdateCheck()
{
    mClient.release(1);
}

void TFormUpdateCheck::FormCreate()
{
    MoveToHost(FormUpdateMain->PanelPages);
    FormUpdateMain->RegisterPage(TFormUpdateMain::kCheckPage, this);
}

QNVString TFormUpdateCheck::RequestText(int aVersion, const QNVString& aRegion)
{
    // Joined, not formatted: the region comes from the settings file and may be long;
    // a text that does not fit one message is refused by the sending (504), never cut.
    return "version=" + QNVString::FromInt(aVersion) + ";lng=" + aRegion + ";";
}

void TFormUpdateCheck::FormShow()
{
    Application->OnIdle = [this](TComponent*, bool& aDone) {
        Poll();
        // Leaving aDone false asks for further idle calls, so polling goes on without user input.
        aDone = false;
    };
    TPageForm::FormShow();
    FormUpdateMain->SetHeader(FormMain->Text("check_header"));
    LabelBusy->SetCaption(FormMain->Text("check_busy").c_str());
    BtnCancel->SetCaption(FormMain->Text("button_cancel").c_str());

    // Cleared before connecting, because the page can be shown again after an earlier check and
    // Poll ignores messages while it is set.
    mEnded = false;
    const LauncherSettings& settings = FormMain->Settings();
    // True only means that the attempt has begun; its outcome arrives later as type_connected.
    if (!mClient.connect(settings.update_host, settings.update_port, true))
    {
        Fail(kUpdateNotStarted, -1);
        return;
    }
    // From 2 of 300 the bar takes 298 one-second ticks to fill, longer than the default reply
    // timeout of 240 seconds.
    ProgressBarWait->SetPosition(2);
    TimerWait->SetEnabled(true);
}

void TFormUpdateCheck::FormHide()
{
    TPageForm::FormHide();
}

void TFormUpdateCheck::TimerWaitTimer()
{
    ProgressBarWait->StepIt();
    // A full bar only stops the timer. The check itself goes on until a reply, a failure or a
    // cancel.
    if (ProgressBarWait->Position() >= ProgressBarWait->Max())
        TimerWait->SetEnabled(false);
}

void TFormUpdateCheck::BtnCancelClick()
{
    mEnded = true;
    TimerWait->SetEnabled(false);
    mClient.disconnect();
    FormMain->ShowStartPage();
}

void TFormUpdateCheck::Poll()
{
    c_network_message_list* messages = mClient.collect();
    // mEnded is tested before each message, so once a handler ends the check the rest of the batch
    // is skipped. A lost connection queued behind the reply can't replace its result.
    for (int i = 0; messages && i < messages->count() && !mEnded; ++i)
    {
        c_network_message* message = messages->get(i);
        switch (message->type)
        {
        case c_network_message_client::type_connected:
            HandleConnected(message->get_int(-1));
            break;
        case c_network_message_client::type_lost:
            Fail(kUpdateConnectionLost, message->get_int(0));
            break;
        case kUpdateCheckMessage:
            HandleReply(*message);
            break;
        default:
            break; // closed by this side, clock frames
        }
    }
}

void TFormUpdateCheck::HandleConnected(int aResult)
{
    if (aResult != 0)
    {
        Fail(kUpdateConnectFailed, aResult);
        return;
    }
    // The check is sent plain: the update server reads it unscrambled.
    QNVString text = RequestText(FormUpdateMain->Version(), FormMain->Settings().region);
    if (!mClient.send_request(kUpdateCheckMessage, text.c_str(), text.Length(), gReplyTimeoutMs, -1))
        Fail(kUpdateNotSent, -1);
}

void TFormUpdateCheck::HandleReply(c_network_message& aMessage)
{
    ProgressBarWait->SetPosition(ProgressBarWait->Max());
    mEnded = true;
    TimerWait->SetEnabled(false);
    // A timeout arrives as a message of the same type with timed_out set, so it is sorted out
    // before the text is read.
    if (aMessage.timed_out)
    {
        mClient.disconnect();
        FormUpdateMain->ReportUpdateError(kUpdateTimedOut, -1);
        return;
    }
    // The text is taken into a local, so aMessage is not needed after the disconnect.
    QNVString text = aMessage.get_text(false);
    // A reply without a usable "error" value counts as kUpdateBadReply, not as success; only an
    // explicit 0 leads on to the list.
    int error = get_key_value(text, "error").ToInt(kUpdateBadReply);
    mClient.disconnect();
    if (error != 0)
        FormUpdateMain->ReportUpdateError(error, -1);
    else
        FormUpdateMain->HandleUpdateList(get_key_value(text, "list"));
}

// The check is closed down completely before FormUpdateMain is told, since the report leads away
// from this page.
void TFormUpdateCheck::Fail(int aCode, int aDetail)
{
    mEnded = true;
    TimerWait->SetEnabled(false);
    mClient.disconnect();
    FormUpdateMain->ReportUpdateError(aCode, aDetail);
}
