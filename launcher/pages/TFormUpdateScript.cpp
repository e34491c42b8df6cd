/*
 * Keeps the script an archive brought, as a file or as text in memory, and hands it to the runner.
 * SetScriptFile or CreateScriptBuffer has to set kind and version before the countdown ends, since
 * without a kind RunScript does nothing. Timer and button both lead to RunScript; a started runner
 * ends the launcher, and a failed start goes to the result page.
 */
#include "launcher/pages/TFormUpdateScript.h"

#include "launcher/lib/LauncherFolder.h"
#include "launcher/install/RunnerHandOff.h"
#include "launcher/pages/TFormMain.h"
#include "launcher/pages/TFormUpdateMain.h"
#include "launcher/pages/UpdateResultText.h"

#include "update/UpdateTextFormat.h"

TFormUpdateScript* FormUpdateScript = nullptr;

TFormUpdateScript::TFormUpdateScript()
    : mKind(kNoScript), mVersion(0), mCountdown(0), mStartError(0)
{
    PanelScript = AddPagePanel(360, 128);
    MemoBox = new TRichEdit(PanelScript);
    MemoBox->SetBounds(16, 4, 328, 64);
    MemoBox->SetEnabled(false);
    LabelAutoClose = new TLabel(PanelScript);
    LabelAutoClose->SetBounds(16, 76, 232, 18);
    LabelAutoClose->Font()->SetBold(true);
    BtnOk = new TButton(PanelScript);
    BtnOk->SetBounds(256, 96, 88, 25);
    BtnOk->OnClick = [this](TComponent*) { BtnOkClick(); };
    TimerWait = new TTimer(this);
    // Off until FormShow, so that no countdown runs while the page is hidden.
    TimerWait->SetEnabled(false);
    TimerWait->SetInterval(1000);
    TimerWait->OnTimer = [this](TComponent*) { TimerWaitTimer(); };

    OnCreate = [this](TComponent*) { FormCreate(); };
}

void TFormUpdateScript::FormCreate()
{
    MoveToHost(FormUpdateMain->PanelPages);
    FormUpdateMain->RegisterPage(TFormUpdateMain::kScriptPage, this);
    FormUpdateMain->ScriptInfo = [this](int& aKind, int& aSize) {
        aKind = ScriptKind();
        aSize = ScriptSize();
    };
}

void TFormUpdateScript::SetScriptFile(int aKind, int aVersion)
{
    mKind = aKind;
    mVersion = aVersion;
}

// A size of 1048576 bytes still passes, 1048577 gives null. Kind and version change only once the
// room is there.
char* TFormUpdateScript::CreateScriptBuffer(int aVersion, int aSize)
{
    // The size is the archive's declaration: bounded before anything is allocated.
    if (aSize < 0 || aSize > kMaxScriptText)
        return nullptr;
    mText.Clear();
    if (!mText.SetSize(aSize))
        return nullptr;
    mKind = kScriptText;
    mVersion = aVersion;
    // A text of 0 bytes has no buffer yet; the unpacking writes nothing into it.
    static char empty[1];
    // The caller writes straight into the memory of mText, so the pointer holds only until the
    // stream is next cleared or resized.
    return mText.Buffer() ? reinterpret_cast<char*>(mText.Buffer()) : empty;
}

void TFormUpdateScript::FormShow()
{
    TPageForm::FormShow();
    FormUpdateMain->SetHeader(FormMain->Text("script_header"));
    MemoBox->SetCaption(FormMain->Text("script_info").c_str());
    BtnOk->SetCaption(FormMain->Text("button_perform").c_str());
    // Each opening starts again at 8. The label shows 8 at once, the first tick makes it 7, and
    // the eighth tick reaches 0 and runs the script.
    mCountdown = kCountdownSeconds;
    TimerWait->SetEnabled(true);
    ShowCountdown();
}

void TFormUpdateScript::FormHide()
{
    // A timer left running would start the script from a page no longer shown.
    TimerWait->SetEnabled(false);
    TPageForm::FormHide();
}

void TFormUpdateScript::ShowCountdown()
{
    LabelAutoClose->SetCaption(FormatUpdateText(FormMain->Text("script_wait"), "d", mCountdown).c_str());
}

void TFormUpdateScript::TimerWaitTimer()
{
    --mCountdown;
    ShowCountdown();
    if (mCountdown <= 0)
    {
        // Stopped before the runner is started, so no further tick can count below 0.
        TimerWait->SetEnabled(false);
        RunScript();
    }
}

void TFormUpdateScript::BtnOkClick()
{
    TimerWait->SetEnabled(false);
    RunScript();
}

void TFormUpdateScript::RunScript()
{
    bool ok;
    if (mKind == kScriptFile)
        ok = RunScriptFile();
    else if (mKind == kScriptText)
        ok = RunScriptText();
    else
        return;
    // Cleared whether or not the start worked, so a second call finds no kind and returns.
    mKind = kNoScript;
    if (!ok)
    {
        FormUpdateMain->ReportUpdateError(kUpdateScriptFailed, mStartError);
        return;
    }
    // The runner carries on with the installation.
    FormMain->EndLauncher();
}

bool TFormUpdateScript::RunScriptFile()
{
    return Start(RunnerFileArguments(mVersion));
}

bool TFormUpdateScript::RunScriptText()
{
    QNVString arguments;
    if (!RunnerTextArguments(&mText, mVersion, arguments))
    {
        // No runner was tried yet, so there is no platform error to pass on and 510 carries detail
        // 0.
        mStartError = 0;
        return false;
    }
    return Start(arguments);
}

bool TFormUpdateScript::Start(const QNVString& aArguments)
{
    mStartError = 0;
    if (OnStartRunner)
        return OnStartRunner(aArguments, mStartError);
    return StartRunner(LauncherFolder(), aArguments, mStartError);
}
