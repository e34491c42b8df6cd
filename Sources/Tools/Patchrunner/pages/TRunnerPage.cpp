#include "TRunnerPage.h"

#include "RunnerForms.h"
#include "TFormMain.h"

TRunnerPage::TRunnerPage()
{
    PanelResult = new TPanel(this);
    PanelResult->SetBounds(0, 0, 360, 160);
    PanelResult->Hide();
    OnCreate = [this](TComponent*) { MovePanelToHost(); };
}

void TRunnerPage::MovePanelToHost()
{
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

TPatchrunner& TRunnerPage::Runner()
{
    return FormMain->Runner();
}
