/*
 * Creates the launcher's forms in an order that matters: the main form precedes the update area,
 * and the area precedes its pages, because a page moves into its host's panel.
 */
#include "LauncherForms.h"

#include "TFormMain.h"
#include "TFormStart.h"
#include "TFormUpdateCheck.h"
#include "TFormUpdateInstall.h"
#include "TFormUpdateMain.h"
#include "TFormUpdateResult.h"
#include "TFormUpdateScript.h"

void CreateLauncherForms()
{
    Application->CreateForm(FormMain);
    Application->CreateForm(FormStart);
    Application->CreateForm(FormUpdateMain);
    Application->CreateForm(FormUpdateCheck);
    Application->CreateForm(FormUpdateResult);
    Application->CreateForm(FormUpdateInstall);
    Application->CreateForm(FormUpdateScript);
}
