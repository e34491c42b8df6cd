/*
 * Creates the launcher's forms through Application, in an order the forms depend on.
 */
#include "launcher/pages/LauncherForms.h"

#include "launcher/pages/TFormMain.h"
#include "launcher/pages/TFormStart.h"
#include "launcher/pages/TFormUpdateCheck.h"
#include "launcher/pages/TFormUpdateInstall.h"
#include "launcher/pages/TFormUpdateMain.h"
#include "launcher/pages/TFormUpdateResult.h"
#include "launcher/pages/TFormUpdateScript.h"

void CreateLauncherForms()
{
    Application->CreateForm(FormMain);
    Application->CreateForm(FormStart);
    // FormUpdateCheck and FormUpdateInstall move their panels into FormUpdateMain->PanelPages from
    // their create handlers, so FormUpdateMain has to come before them.
    Application->CreateForm(FormUpdateMain);
    Application->CreateForm(FormUpdateCheck);
    Application->CreateForm(FormUpdateResult);
    Application->CreateForm(FormUpdateInstall);
    Application->CreateForm(FormUpdateScript);
}
