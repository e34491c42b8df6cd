/*
 * Creates the launcher's forms and nests them: the start page and the update area go into the main
 * window, and the check, result, install and script pages go into the update area. PlaceIn takes
 * its host by dereferencing the form's pointer, so a host must be created before its pages.
 */
#include "libs/launcher/pages/LauncherForms.h"

#include "libs/launcher/pages/TFormMain.h"
#include "libs/launcher/pages/TFormStart.h"
#include "libs/launcher/pages/TFormUpdateCheck.h"
#include "libs/launcher/pages/TFormUpdateInstall.h"
#include "libs/launcher/pages/TFormUpdateMain.h"
#include "libs/launcher/pages/TFormUpdateResult.h"
#include "libs/launcher/pages/TFormUpdateScript.h"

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
