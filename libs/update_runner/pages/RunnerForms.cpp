#include "Sources/Tools/Patchrunner/pages/RunnerForms.h"

#include "Sources/Tools/Patchrunner/pages/TFormMain.h"
#include "Sources/Tools/Patchrunner/pages/TFormScriptError.h"
#include "Sources/Tools/Patchrunner/pages/TFormScriptExecute.h"
#include "Sources/Tools/Patchrunner/pages/TFormScriptSucces.h"

void CreateRunnerForms()
{
    Application->Initialize();
    Application->SetTitle("Kickvale");
    Application->CreateForm(FormMain);
    Application->CreateForm(FormScriptExecute);
    Application->CreateForm(FormScriptError);
    Application->CreateForm(FormScriptSucces);
}
