// TFormUpdateScript: the update page shown when an installed archive brought an update
// script. After a countdown of 8 seconds (or at the button) it starts the runner
// "Kickvale.prg" with the script and ends the launcher; the runner records the
// version number and starts the launcher again.
#pragma once

#include "forms/Forms.h"
#include "foundation/streams/QNVMemoryStream.h"
#include "foundation/text/QNVString.h"

#include <functional>

class TFormUpdateScript : public TPageForm
{
public:
    enum { kNoScript = 0, kScriptFile = 1, kScriptText = 2 };
    static const int kCountdownSeconds = 8;
    // Largest script text taken from an archive; it travels on a command line.
    static const int kMaxScriptText = 1024 * 1024;

    TFormUpdateScript();

    TPanel* PanelScript;
    TRichEdit* MemoBox;
    TLabel* LabelAutoClose;  // the countdown
    TButton* BtnOk;
    TTimer* TimerWait;

    // The archive brought the script file "Kickvale.wsf" (kind 1).
    void SetScriptFile(int aKind, int aVersion);
    // Room for a script text of aSize bytes (kind 2); null when it cannot be had.
    char* CreateScriptBuffer(int aVersion, int aSize);
    int ScriptKind() const { return mKind; }
    int ScriptSize() const { return mKind == kScriptText ? mText.Size() : 0; }
    int Version() const { return mVersion; }
    int Countdown() const { return mCountdown; }

    void FormShow() override;
    void FormHide() override;
    void BtnOkClick();
    void TimerWaitTimer();

    // Hands the script to the runner once; a failed hand-off shows error 510.
    void RunScript();
    bool RunScriptFile();
    bool RunScriptText();

    // Replaces the start of the runner (tests); null starts "Kickvale.prg" beside the
    // launcher. Answers whether the runner started, with the platform's error if not.
    std::function<bool(const QNVString& aArguments, int& aError)> OnStartRunner;

private:
    void FormCreate();
    void ShowCountdown();
    bool Start(const QNVString& aArguments);

    int mKind;
    QNVMemoryStream mText;
    int mVersion;
    int mCountdown;
    int mStartError;
};

extern TFormUpdateScript* FormUpdateScript;
