// TFormUpdateCheck: the first update page. Asks the update server (message 1001,
// plain text) which updates the installation lacks and hands the answer to the
// update controller; every failure goes to the result page as a code.
#pragma once

#include "network/c_network_message_client.h"

#include "forms/Forms.h"

class TFormUpdateCheck : public TPageForm
{
public:
    static constexpr int kMessageCapacity = 32768;
    static constexpr int kReplyTimeoutMs = 240000;
    static constexpr int kWaitSeconds = 300;

    TFormUpdateCheck();
    ~TFormUpdateCheck() override;

    TPanel* PanelCheck;
    TLabel* LabelBusy;
    TButton* BtnCancel;
    TProgressBar* ProgressBarWait;
    TTimer* TimerWait;

    // Opens the page and starts the check.
    void FormShow() override;
    void FormHide() override;
    void BtnCancelClick();
    void TimerWaitTimer();

    // The request text: the installed version and the region.
    static QNVString RequestText(int aVersion, const QNVString& aRegion);
    // How long the check waits for the reply (tests shorten it); 0 restores the default.
    static void SetReplyTimeout(int aMilliseconds);

private:
    void FormCreate();
    // The application's idle handler while the page is current: handles what the
    // connection delivered.
    void Poll();
    void HandleConnected(int aResult);
    void HandleReply(c_network_message& aMessage);
    // Ends the check with a code on the result page; later messages are not acted on.
    void Fail(int aCode, int aDetail);

    c_network_message_client mClient;
    bool mEnded;
};

extern TFormUpdateCheck* FormUpdateCheck;
