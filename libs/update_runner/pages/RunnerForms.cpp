/*
 * Starts the application object and builds the runner's windows.
 */
#include "libs/update_runner/pages/RunnerForms.h"

#include "libs/update_runner/pages/TFormMain.h"
#include "libs/update_runner/pages/TFormScriptError.h"
#include "libs/update_runner/pages/TFormScriptExecute.h"
#include "libs/update_runner/pages/TFormScriptSucces.h"

void CreateRunnerForms()
{
    Application->Initialize();
    Application->SetTitle("Kickvale");
    // The main window has to exist first, because the pages created after it move their panels
    // into its page host.
    Application->CreateForm(FormMain);
    Application->CreateForm(FormScriptExecute);
    Application->CreateForm(FormScriptError);
    Application->CreateForm(FormScriptSucces);
}
