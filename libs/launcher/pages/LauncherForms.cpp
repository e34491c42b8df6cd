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
    // Each page is handed its host once made; no page reaches another by itself.
    Application->CreateForm(FormMain);
    Application->CreateForm(FormStart);
    FormStart->PlaceIn(*FormMain);
    Application->CreateForm(FormUpdateMain);
    FormUpdateMain->PlaceIn(*FormMain);
    Application->CreateForm(FormUpdateCheck);
    FormUpdateCheck->PlaceIn(*FormUpdateMain);
    Application->CreateForm(FormUpdateResult);
    FormUpdateResult->PlaceIn(*FormUpdateMain);
    Application->CreateForm(FormUpdateInstall);
    FormUpdateInstall->PlaceIn(*FormUpdateMain);
    Application->CreateForm(FormUpdateScript);
    FormUpdateScript->PlaceIn(*FormUpdateMain);
}
