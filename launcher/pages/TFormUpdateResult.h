// TFormUpdateResult: the update page that ends an update run. It shows one of four
// views: an error with its code (and appends a failure report to
// "update_errors.txt"), success, an update that must be fetched through a web link,
// or a cancelled run. Its button leads to the start page (error, success) or ends
// the launcher (web link, cancelled).
#pragma once

#include "forms/Forms.h"
#include "foundation/text/QNVString.h"

class TFormUpdateResult : public TPageForm
{
public:
    enum View { kErrorView, kSuccessView, kWebLinkView, kCancelledView };

    TFormUpdateResult();

    TPanel* PanelResult;
    TRichEdit* MemoBox;     // the message
    TLabel* LabelLink;      // the web link of an update
    TLabel* LabelWebHelp;   // a help link from the language file (empty by default)
    TButton* BtnOk;

    // Set the view and fill the page; the update controller switches to the page after.
    void ShowError(int aCode, int aDetail);
    void ShowSuccess(int aCode);
    void ShowWebLink(const QNVString& aLink);
    void ReportCancelled();

    void FormShow() override;
    void FormHide() override;
    void BtnOkClick();
    void LabelWebHelpClick();
    void LabelLinkClick();

    View CurrentView() const { return mView; }
    int Code() const { return mCode; }
    int Detail() const { return mDetail; }
    const QNVString& Link() const { return mLink; }
    // The message shown (for errors with the closing help text).
    const QNVString& Message() const { return mMessage; }

private:
    void FormCreate();
    void ShowResult();
    void SetMessage(const QNVString& aText);
    // Pointer over a link: underlined with the hand; leaving: plain.
    static void HoverLink(TComponent* aLabel, bool aInside);

    View mView;
    int mCode;
    int mDetail;
    QNVString mLink;
    QNVString mMessage;
};

extern TFormUpdateResult* FormUpdateResult;
