// Entry of the update runner "Kickvale.prg".
#include "libs/update_runner/pages/RunnerForms.h"

#include "libs/forms/Forms.h"
#include "libs/foundation/system/QNVProgramPolicy.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    QNVSetProgram(QNVProgram::Runner);
    try
    {
        CreateRunnerForms();
        Application->Run();
    }
    catch (...)
    {
        // An error outside every handler (form creation, the first show) ends the program,
        // but never without a word.
        Application->HandleException();
        return 1;
    }
    return 0;
}
