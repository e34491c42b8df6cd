// The runner's main window: a banner, and the page host showing one of the
// execute, error and success pages. It owns the runner's work (TPatchrunner).
#pragma once

#include "libs/update_runner/TPatchrunner.h"

#include "libs/forms/Forms.h"

class TFormMain : public TForm
{
public:
    enum
    {
        kPageNone = -1,
        kPageExecute = 0,
        kPageError = 1,
        kPageSuccess = 2
    };

    TFormMain();

    TPanel* Panel1;
    TImage* Image1;
    TLabel* Label1;
    TLabel* LabelVersion;
    TBevel* Bevel1;
    TPanel* PanelPages;

    // The command line examined when the window is shown (the process's by default).
    void SetCommandLine(const QNVString& aCommandLine) { mCommandLine = aCommandLine; }

    void SetRunnerPage(int aPage);
    void ShowRunnerError(int aCode);
    void ShowRunnerSuccess();
    void SetCanClose(bool aCanClose) { mCanClose = aCanClose; }
    bool CanClose() const { return mCanClose; }
    int Page() const { return mPage; }

    TPatchrunner& Runner() { return mRunner; }

private:
    void FormCreate();
    void FormShow();
    void FormClose(TCloseAction& aAction);

    TPatchrunner mRunner;
    QNVString mCommandLine;
    bool mCanClose;
    int mPage;
};
