// Base of the runner's pages: a page form whose panel (360 x 160) moves into the main
// window's page host when the form is created.
#pragma once

#include "libs/forms/Forms.h"

class TPatchrunner;

class TRunnerPage : public TPageForm
{
public:
    TRunnerPage();

    TPanel* PanelResult;

protected:
    // The runner's work and texts, held by the main window.
    static TPatchrunner& Runner();
    // The controls every page starts with: the bold header line at the top, and the
    // message box below it (plain text, disabled).
    TLabel* AddHeader();
    TRichEdit* AddMemoBox();
};
