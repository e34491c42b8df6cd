/*
 * Creates the runner's four forms, FormMain first, because a TRunnerPage looks for it when moving
 * its panel.
 */
#include "RunnerForms.h"

#include "TFormMain.h"
#include "TFormScriptError.h"
#include "TFormScriptExecute.h"
#include "TFormScriptSucces.h"

void CreateRunnerForms()
{
    Application->Initialize();
    Application->SetTitle("Kickvale");
    Application->CreateForm(FormMain);
    Application->CreateForm(FormScriptExecute);
    Application->CreateForm(FormScriptError);
    Application->CreateForm(FormScriptSucces);
}
