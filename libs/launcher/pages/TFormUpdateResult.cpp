/*
 * Presents the end of an update run and passes the user's confirmation back to the flow. The page
 * does not observe the flow: FormShow copies the outcome once, and ShowResult picks the header,
 * message, links and button text from its view. An error also writes a failure report. What
 * follows the button is decided by the flow in Confirm, not here.
 */
#include "libs/launcher/pages/TFormUpdateResult.h"

#include "libs/launcher/WebLink.h"
#include "libs/launcher/pages/TFormUpdateMain.h"
#include "libs/launcher/UpdateResultText.h"

#include "libs/update/UpdateProgram.h"

TFormUpdateResult* FormUpdateResult = nullptr;

TFormUpdateResult::TFormUpdateResult()
    : mHost(nullptr)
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
    LabelWebHelp = new TLabel(PanelResult);
    // Same place as LabelLink: ShowResult shows one of the two at most, the help link for an error
    // and the update's link for a web link.
    LabelWebHelp->SetBounds(8, 80, 344, 16);
    LabelWebHelp->Font()->SetColor(clBlue);
    BtnOk = new TButton(PanelResult);
    BtnOk->SetBounds(272, 98, 80, 25);

    BtnOk->OnClick = [this](TComponent*) { BtnOkClick(); };
    LabelLink->OnClick = [this](TComponent*) { LabelLinkClick(); };
    LabelWebHelp->OnClick = [this](TComponent*) { LabelWebHelpClick(); };
    // Both labels share the same handlers; the sender tells HoverLink which one to change.
    for (TLabel* label : {LabelLink, LabelWebHelp})
    {
        label->OnMouseEnter = [](TComponent* aSender) { HoverLink(aSender, true); };
        label->OnMouseLeave = [](TComponent* aSender) { HoverLink(aSender, false); };
    }
}

void TFormUpdateResult::PlaceIn(TFormUpdateMain& aHost)
{
    mHost = &aHost;
    MoveToHost(aHost.PanelPages);
    aHost.RegisterPage(TFormUpdateMain::kResultPage, this);
}

void TFormUpdateResult::FormShow()
{
    // The copy has to be taken before ShowResult, which reads mOutcome throughout. Code, Detail
    // and Link keep returning these values until the page is shown again.
    mOutcome = mHost->Flow().Outcome();
    ShowResult();
    TPageForm::FormShow();
    LabelWebHelp->SetCaption(mHost->Text("help_weblink").c_str());
}

void TFormUpdateResult::ShowResult()
{
    switch (mOutcome.view)
    {
        case UpdateOutcome::kError:
        {
            mHost->SetHeader(mHost->Text("header_error"));
            QNVString message = UpdateErrorMessage(mHost->Texts(), mOutcome.code, mOutcome.detail,
                                                   UpdateProgramDrive(), mHost->List().TotalSize());
            // The report gets the bare message; the closing help text is added for the page alone.
            WriteFailureReport(message);
            SetMessage(message + mHost->Text("error_extra"));
            LabelLink->Hide();
            LabelWebHelp->Show();
            BtnOk->SetCaption(mHost->Text("button_ok").c_str());
            break;
        }
        case UpdateOutcome::kSuccess:
            mHost->SetHeader(mHost->Text("header_succes"));
            // The code separates "nothing to install" from "installed"; another code leaves the
            // message empty under the same success header.
            if (mOutcome.code == kUpdateNoUpdates)
                SetMessage(mHost->Text("succes_noupdates"));
            else if (mOutcome.code == kUpdateInstalled)
                SetMessage(mHost->Text("succes_installed"));
            else
                SetMessage(QNVString());
            LabelLink->Hide();
            LabelWebHelp->Hide();
            BtnOk->SetCaption(mHost->Text("button_ok").c_str());
            break;
        case UpdateOutcome::kWebLink:
            mHost->SetHeader(mHost->Text("header_weblink"));
            SetMessage(mHost->Text("info_weblink"));
            // The link comes from the outcome, not from the language file, so it can differ with
            // each run.
            LabelLink->SetCaption(mOutcome.link.c_str());
            LabelLink->Show();
            LabelWebHelp->Hide();
            BtnOk->SetCaption(mHost->Text("button_close").c_str());
            break;
        case UpdateOutcome::kCancelled:
            mHost->SetHeader(mHost->Text("header_cancelled"));
            SetMessage(mHost->Text("info_cancelled"));
            LabelLink->Hide();
            LabelWebHelp->Hide();
            BtnOk->SetCaption(mHost->Text("button_close").c_str());
            break;
    }
}

// Collects the state of the run into one record for the free function of the same name, which the
// leading :: selects because this method hides it.
void TFormUpdateResult::WriteFailureReport(const QNVString& aMessage)
{
    const UpdateFlow& flow = mHost->Flow();
    UpdateReportInfo info;
    info.host = flow.Server().host;
    info.port = flow.Server().port;
    // Taken from the settings, the same source from which the update area sets the port of its
    // download object.
    info.download_port = mHost->Settings().download_port;
    info.installed_version = flow.InstalledVersion();
    info.record_count = flow.List().Count();
    info.current = flow.Current();
    info.script_kind = flow.Script().kind;
    info.script_size = flow.Script().Size();
    ::WriteFailureReport(mOutcome.code, mOutcome.detail, info, aMessage);
}

void TFormUpdateResult::SetMessage(const QNVString& aText)
{
    // Kept beside the control so that Message() returns the text exactly as it was set.
    mMessage = aText;
    MemoBox->SetText(aText.c_str());
}

void TFormUpdateResult::FormHide()
{
    TPageForm::FormHide();
}

void TFormUpdateResult::BtnOkClick()
{
    mHost->Flow().Confirm();
}

void TFormUpdateResult::LabelWebHelpClick()
{
    // The caption doubles as the target, so the language file's "help_weblink" text has to be an
    // address itself.
    OpenWebLink(QNVString(LabelWebHelp->Caption().c_str()));
}

void TFormUpdateResult::LabelLinkClick()
{
    // Opens the address from the outcome rather than reading it back from the caption.
    OpenWebLink(mOutcome.link);
}

void TFormUpdateResult::HoverLink(TComponent* aLabel, bool aInside)
{
    // The cast holds because this handler is attached to labels only; connecting it to another
    // kind of control would break it.
    TLabel* label = static_cast<TLabel*>(aLabel);
    label->Font()->SetUnderline(aInside);
    label->SetCursor(aInside ? crHandPoint : crDefault);
}
