// Kickvale.exe: checks for updates, installs them and starts the game client.
#include "libs/launcher/pages/LauncherForms.h"

#include "libs/forms/Forms.h"
#include "libs/foundation/system/QNVProgramPolicy.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    QNVSetProgram(QNVProgram::Launcher);
    // The launcher ignores its command line.
    try
    {
        Application->Initialize();
        Application->SetTitle("Kickvale");
        CreateLauncherForms();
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
