// Entry of the update runner "Kickvale.prg".
#include "RunnerForms.h"

#include "Forms.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CreateRunnerForms();
    Application->Run();
    return 0;
}
