/*
 * Presents how an update run ended. Each call that sets a view stores it with its values and runs
 * ShowResult at once, which sets the header, message, link labels and button caption. The view
 * stays stored afterwards, because the button reads it to choose where to go. An error also passes
 * through the failure report on the way, so calling ShowError twice reports twice.
 */
#include "launcher/pages/TFormUpdateResult.h"

#include "launcher/pages/TFormMain.h"
#include "launcher/pages/TFormUpdateMain.h"
#include "launcher/pages/UpdateResultText.h"
#include "launcher/lib/WebLink.h"

#include "update/UpdateProgram.h"

TFormUpdateResult* FormUpdateResult = nullptr;

TFormUpdateResult::TFormUpdateResult()
    : mView(kErrorView)
    , mCode(0)
    , mDetail(0)
{
    PanelResult = AddPagePanel(360, 128);
    MemoBox = new TRichEdit(PanelResult);
    MemoBox->SetBounds(8, 2, 344, 74);
    MemoBox->SetReadOnly(true);
    MemoBox->SetEnabled(false);
    LabelLink = new TLabel(PanelResult);
    LabelLink->SetBounds(8, 80, 344, 16);
    LabelLink->Font()->SetColor(clBlue);
    LabelLink->SetVisible(false);
    // Takes the same place as LabelLink. ShowResult shows at most one of the two, and a new view
    // has to keep to that or the links overlap.
    LabelWebHelp = new TLabel(PanelResult);
    LabelWebHelp->SetBounds(8, 80, 344, 16);
    LabelWebHelp->Font()->SetColor(clBlue);
    BtnOk = new TButton(PanelResult);
    BtnOk->SetBounds(272, 98, 80, 25);

    BtnOk->OnClick = [this](TComponent*) { BtnOkClick(); };
    LabelLink->OnClick = [this](TComponent*) { LabelLinkClick(); };
    LabelWebHelp->OnClick = [this](TComponent*) { LabelWebHelpClick(); };
    for (TLabel* label : {LabelLink, LabelWebHelp})
    {
        // Both labels share one handler, which learns from the sender which of them to change.
        label->OnMouseEnter = [](TComponent* aSender) { HoverLink(aSender, true); };
        label->OnMouseLeave = [](TComponent* aSender) { HoverLink(aSender, false); };
    }

    OnCreate = [this](TComponent*) { FormCreate(); };
}

void TFormUpdateResult::FormCreate()
{
    MoveToHost(FormUpdateMain->PanelPages);
    FormUpdateMain->RegisterPage(TFormUpdateMain::kResultPage, this);
}

void TFormUpdateResult::ShowError(int aCode, int aDetail)
{
    mView = kErrorView;
    mCode = aCode;
    mDetail = aDetail;
    ShowResult();
}

void TFormUpdateResult::ShowSuccess(int aCode)
{
    mView = kSuccessView;
    mCode = aCode;
    // Cleared so that Detail does not answer with the value of an earlier error.
    mDetail = 0;
    ShowResult();
}

void TFormUpdateResult::ShowWebLink(const QNVString& aLink)
{
    // Code and detail keep their former values here; this view uses only the link.
    mView = kWebLinkView;
    mLink = aLink;
    ShowResult();
}

void TFormUpdateResult::ReportCancelled()
{
    mView = kCancelledView;
    ShowResult();
}

void TFormUpdateResult::ShowResult()
{
    switch (mView)
    {
    case kErrorView:
    {
        FormUpdateMain->SetHeader(FormMain->Text("header_error"));
        QNVString message = UpdateErrorMessage(FormMain->Texts(), mCode, mDetail, UpdateProgramDrive(),
                                               FormUpdateMain->List().TotalSize());
        // The report gets the bare message, while the box below adds the closing help text.
        // Joining the two earlier would put the help text into the report as well.
        WriteFailureReport(mCode, mDetail, FormUpdateMain->ReportInfo(), message);
        SetMessage(message + FormMain->Text("error_extra"));
        LabelLink->Hide();
        LabelWebHelp->Show();
        BtnOk->SetCaption(FormMain->Text("button_ok").c_str());
        break;
    }
    case kSuccessView:
        FormUpdateMain->SetHeader(FormMain->Text("header_succes"));
        // 800 and 802 have texts of their own; with another code the box is emptied, so no message
        // of an earlier view stays behind.
        if (mCode == kUpdateNoUpdates)
            SetMessage(FormMain->Text("succes_noupdates"));
        else if (mCode == kUpdateInstalled)
            SetMessage(FormMain->Text("succes_installed"));
        else
            SetMessage(QNVString());
        LabelLink->Hide();
        LabelWebHelp->Hide();
        BtnOk->SetCaption(FormMain->Text("button_ok").c_str());
        break;
    case kWebLinkView:
        FormUpdateMain->SetHeader(FormMain->Text("header_weblink"));
        SetMessage(FormMain->Text("info_weblink"));
        LabelLink->SetCaption(mLink.c_str());
        LabelLink->Show();
        LabelWebHelp->Hide();
        BtnOk->SetCaption(FormMain->Text("button_close").c_str());
        break;
    case kCancelledView:
        FormUpdateMain->SetHeader(FormMain->Text("header_cancelled"));
        SetMessage(FormMain->Text("info_cancelled"));
        LabelLink->Hide();
        LabelWebHelp->Hide();
        BtnOk->SetCaption(FormMain->Text("button_close").c_str());
        break;
    }
}

void TFormUpdateResult::SetMessage(const QNVString& aText)
{
    mMessage = aText;
    MemoBox->SetText(aText.c_str());
}

void TFormUpdateResult::FormShow()
{
    TPageForm::FormShow();
    // Set here and not in ShowResult because the caption is the same for every view. The
    // controller switches to the page after filling it, so this runs last when the page opens.
    LabelWebHelp->SetCaption(FormMain->Text("help_weblink").c_str());
}

void TFormUpdateResult::FormHide()
{
    TPageForm::FormHide();
}

void TFormUpdateResult::BtnOkClick()
{
    if (mView == kWebLinkView || mView == kCancelledView)
        FormMain->EndLauncher();
    else
        FormMain->ShowStartPage();
}

void TFormUpdateResult::LabelWebHelpClick()
{
    // The caption doubles as the address: what the label shows is what gets opened.
    OpenWebLink(QNVString(LabelWebHelp->Caption().c_str()));
}

void TFormUpdateResult::LabelLinkClick()
{
    OpenWebLink(mLink);
}

void TFormUpdateResult::HoverLink(TComponent* aLabel, bool aInside)
{
    // The cast holds because the constructor attaches this handler to labels only; another kind of
    // component would need its own handler.
    TLabel* label = static_cast<TLabel*>(aLabel);
    label->Font()->SetUnderline(aInside);
    label->SetCursor(aInside ? crHandPoint : crDefault);
}
