/*
 * Shows why the runner failed and offers a help link and a button that ends the program. The main
 * window stores the code, has the message filled in, which also writes the report, and then
 * switches to this page; the captions are looked up when the page is shown.
 */
#include "libs/update_runner/pages/TFormScriptError.h"

#include "libs/update_runner/pages/RunnerForms.h"
#include "libs/update_runner/RunnerTexts.h"
#include "libs/update_runner/TPatchrunner.h"

#include "libs/update/UpdateProgram.h"

TFormScriptError* FormScriptError = nullptr;

TFormScriptError::TFormScriptError()
    : mCode(0)
{
    Header = AddHeader();
    MemoBox = AddMemoBox();
    LabelWebHelp = new TLabel(PanelResult);
    LabelWebHelp->SetBounds(10, 132, 240, 16);
    LabelWebHelp->Font()->SetColor(clBlue);
    BtnOk = new TButton(PanelResult);
    BtnOk->SetBounds(270, 126, 80, 25);

    BtnOk->OnClick = [](TComponent*) { Application->Terminate(); };
    // The label's caption is itself the address to open, so changing the displayed text changes
    // the link too.
    LabelWebHelp->OnClick = [this](TComponent*) { UpdateOpenWebLink(LabelWebHelp->Caption().c_str()); };
    LabelWebHelp->OnMouseEnter = [this](TComponent*)
    {
        LabelWebHelp->Font()->SetUnderline(true);
        LabelWebHelp->SetCursor(crHandPoint);
    };
    LabelWebHelp->OnMouseLeave = [this](TComponent*)
    {
        LabelWebHelp->Font()->SetUnderline(false);
        LabelWebHelp->SetCursor(crDefault);
    };
}

void TFormScriptError::FillScriptErrorPage(int aCode)
{
    QNVString text = Runner().ErrorText(aCode);
    // The text comes from aCode but the report's code from mCode, so SetCode must have been called
    // with the same code.
    Runner().WriteScriptFailureReport(mCode, text);
    MemoBox->SetText(text.c_str());
}

void TFormScriptError::FormShow()
{
    LabelWebHelp->SetCaption(Runner().Texts().GetText(kUpdaterSection, "help_weblink").c_str());
    Header->SetCaption(Runner().Text("error_header").c_str());
    BtnOk->SetCaption(Runner().Text("error_button").c_str());
    TRunnerPage::FormShow();
}
