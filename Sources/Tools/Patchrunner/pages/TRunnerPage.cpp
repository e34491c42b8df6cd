/*
 * Builds each page's panel hidden on its own form and lets OnCreate move it to FormMain's
 * PanelPages. Showing and hiding then touch only the panel, never the form.
 */
#include "Sources/Tools/Patchrunner/pages/TRunnerPage.h"

#include "Sources/Tools/Patchrunner/pages/RunnerForms.h"
#include "Sources/Tools/Patchrunner/pages/TFormMain.h"

TRunnerPage::TRunnerPage()
{
    PanelResult = new TPanel(this);
    PanelResult->SetBounds(0, 0, 360, 160);
    PanelResult->Hide();
    OnCreate = [this](TComponent*) { MovePanelToHost(); };
}

void TRunnerPage::MovePanelToHost()
{
    // Without a main window the panel stays on its own form.
    if (!FormMain)
        return;
    PanelResult->SetParent(FormMain->PanelPages);
    PanelResult->SetBounds(0, 0, 360, 160);
}

void TRunnerPage::FormShow()
{
    PanelResult->Show();
    PanelResult->BringToFront();
}

void TRunnerPage::FormHide()
{
    PanelResult->Hide();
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
    // Call this only once FormMain exists, as the reference is taken through it.
    return FormMain->Runner();
}
