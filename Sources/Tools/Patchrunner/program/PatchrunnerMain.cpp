// Entry of the update runner "Kickvale.prg".
#include "Sources/Tools/Patchrunner/pages/RunnerForms.h"

#include "forms/Forms.h"
#include "foundation/system/QNVProgramPolicy.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Set before the forms are created, so that their creation already runs with the Runner
    // setting.
    QNVSetProgram(QNVProgram::Runner);
    CreateRunnerForms();
    Application->Run();
    return 0;
}
