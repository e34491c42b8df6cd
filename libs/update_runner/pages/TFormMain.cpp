/*
 * Builds the main window, prepares the runner and chooses the page to show. When the window
 * appears, Prepare examines the command line: code 0 leads to the execute page, any other code
 * straight to the error page. The execute page later calls back here with the script's outcome.
 * The page shown also decides whether the window may be closed.
 */
#include "libs/update_runner/pages/TFormMain.h"

#include "libs/update_runner/pages/RunnerForms.h"
#include "libs/update_runner/pages/TFormScriptError.h"
#include "libs/update_runner/pages/TFormScriptExecute.h"
#include "libs/update_runner/pages/TFormScriptSucces.h"

#include "libs/update/UpdateProgram.h"

TFormMain* FormMain = nullptr;

TFormMain::TFormMain()
    : mRunner(UpdateProgramFolder())
    , mCommandLine(UpdateCommandLine())
    , mCanClose(false)
    , mPage(kPageNone)
{
    SetCaption("Kickvale");
    SetPosition(poScreenCenter);
    SetClientSize(359, 221);

    Panel1 = new TPanel(this);
    Panel1->SetBounds(0, 0, 359, 57);
    Panel1->SetColor(clWhite);
    Image1 = new TImage(Panel1);
    Image1->SetBounds(8, 8, 41, 41);
    Label1 = new TLabel(Panel1);
    Label1->SetBounds(60, 12, 200, 18);
    Label1->Font()->SetBold(true);
    Label1->Font()->SetSize(11);
    Label1->SetCaption("Scripter");
    LabelVersion = new TLabel(Panel1);
    LabelVersion->SetBounds(60, 34, 200, 14);
    Bevel1 = new TBevel(this);
    Bevel1->SetShape(bsTopLine);
    Bevel1->SetBounds(0, 58, 359, 2);
    PanelPages = new TPanel(this);
    PanelPages->SetBounds(0, 61, 360, 160);
    PanelPages->SetAnchors(akLeft | akBottom);

    OnCreate = [this](TComponent*) { FormCreate(); };
    OnShow = [this](TComponent*) { FormShow(); };
    OnClose = [this](TComponent*, TCloseAction& aAction) { FormClose(aAction); };
}

void TFormMain::FormCreate()
{
    // Without the picture the banner stays white.
    Image1->LoadFromFile((mRunner.Folder() + kUpdateBannerFile).c_str());
    mRunner.ReadLanguageId();
    mRunner.LoadLanguageFile();
    mRunner.RegisterDefaultTexts();
    LabelVersion->SetCaption(std::string("version ") + TPatchrunner::kRunnerVersion);
}

void TFormMain::FormShow()
{
    // The command line is read only here, so SetCommandLine has an effect until the window is
    // shown.
    int code = mRunner.Prepare(mCommandLine);
    if (code != 0)
    {
        ShowRunnerError(code);
        return;
    }
    SetRunnerPage(kPageExecute);
}

void TFormMain::FormClose(TCloseAction& aAction)
{
    if (!mCanClose)
        aAction = caNone;
}

void TFormMain::SetRunnerPage(int aPage)
{
    // The execute page handles window messages while the script runs, so without this block a
    // click on the close button could end the runner in the middle of the script.
    SetCanClose(aPage != kPageExecute);
    // The entries stand in the order of kPageExecute, kPageError and kPageSuccess, 0 to 2; keep
    // both in step.
    TPageForm* pages[] = {FormScriptExecute, FormScriptError, FormScriptSucces};
    SwitchPage(pages, mPage, aPage);
}

void TFormMain::ShowRunnerError(int aCode)
{
    // SetCode comes first because FillScriptErrorPage writes the stored code into the failure
    // report.
    FormScriptError->SetCode(aCode);
    FormScriptError->FillScriptErrorPage(aCode);
    SetRunnerPage(kPageError);
}

void TFormMain::ShowRunnerSuccess()
{
    SetRunnerPage(kPageSuccess);
}
