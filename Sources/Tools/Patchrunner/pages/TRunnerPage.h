// Base of the runner's pages: a form that is never shown itself; its page panel
// (360 x 160) moves into the main window's page host when the form is created, and
// the page switch calls FormShow and FormHide directly.
#pragma once

#include "forms/Forms.h"

class TPatchrunner;

class TRunnerPage : public TForm
{
public:
    TRunnerPage();

    TPanel* PanelResult;

    // Shows the page panel on top of the host; derived pages fill it first.
    virtual void FormShow();
    virtual void FormHide();

protected:
    // The runner's work and texts, held by the main window.
    static TPatchrunner& Runner();
    // The controls every page starts with: the bold header line at the top, and the
    // message box below it (plain text, disabled).
    TLabel* AddHeader();
    TRichEdit* AddMemoBox();

private:
    void MovePanelToHost();
};
