/*
 * Builds the panel of a runner page and its standard controls, and moves that panel into the main
 * window when the page's create event fires.
 */
#include "libs/update_runner/pages/TRunnerPage.h"

#include "libs/update_runner/pages/RunnerForms.h"
#include "libs/update_runner/pages/TFormMain.h"

TRunnerPage::TRunnerPage()
{
    PanelResult = AddPagePanel(360, 160);
    OnCreate = [this](TComponent*)
    {
        // Without a main window the panel stays where it was made.
        if (FormMain)
            MoveToHost(FormMain->PanelPages);
    };
}

TLabel* TRunnerPage::AddHeader()
{
    TLabel* header = new TLabel(PanelResult);
    header->SetBounds(10, 10, 340, 18);
    header->Font()->SetBold(true);
    return header;
}

TRichEdit* TRunnerPage::AddMemoBox()
{
    TRichEdit* memo = new TRichEdit(PanelResult);
    memo->SetBounds(10, 32, 340, 86);
    memo->SetEnabled(false);
    return memo;
}

TPatchrunner& TRunnerPage::Runner()
{
    return FormMain->Runner();
}
