// TFormUpdateResult: the update page that shows how the update flow's run ended: an
// error with its code (and a failure report appended to "update_errors.txt"), success,
// an update that must be fetched through a web link, or a cancelled run. Its button
// leads to the start page (error, success) or ends the launcher (web link, cancelled).
#pragma once

#include "libs/launcher/UpdateFlow.h"
#include "libs/forms/TPageForm.h"

#include "libs/forms/Forms.h"
#include "libs/foundation/text/QNVString.h"

class TFormUpdateMain;

class TFormUpdateResult : public TPageForm
{
public:
    enum View
    {
        kErrorView = UpdateOutcome::kError,
        kSuccessView = UpdateOutcome::kSuccess,
        kWebLinkView = UpdateOutcome::kWebLink,
        kCancelledView = UpdateOutcome::kCancelled,
    };

    TFormUpdateResult();

    TPanel* PanelResult;
    TRichEdit* MemoBox;   // the message
    TLabel* LabelLink;    // the web link of an update
    TLabel* LabelWebHelp; // a help link from the language file (empty by default)
    TButton* BtnOk;

    // Moves the page into the update area.
    void PlaceIn(TFormUpdateMain& aHost);

    // Fills the page with the flow's outcome and shows it.
    void FormShow() override;
    void FormHide() override;
    void BtnOkClick();
    void LabelWebHelpClick();
    void LabelLinkClick();

    View CurrentView() const { return static_cast<View>(mOutcome.view); }
    int Code() const { return mOutcome.code; }
    int Detail() const { return mOutcome.detail; }
    const QNVString& Link() const { return mOutcome.link; }
    // The message shown (for errors with the closing help text).
    const QNVString& Message() const { return mMessage; }

private:
    void ShowResult();
    void SetMessage(const QNVString& aText);
    // Appends the report of a failed run with aMessage to "update_errors.txt".
    void WriteFailureReport(const QNVString& aMessage);
    // Pointer over a link: underlined with the hand; leaving: plain.
    static void HoverLink(TComponent* aLabel, bool aInside);

    TFormUpdateMain* mHost;
    UpdateOutcome mOutcome;
    QNVString mMessage;
};

extern TFormUpdateResult* FormUpdateResult;
