// Entry of the update runner "Kickvale.prg".
#include "Sources/Tools/Patchrunner/pages/RunnerForms.h"

#include "forms/Forms.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CreateRunnerForms();
    Application->Run();
    return 0;
}
