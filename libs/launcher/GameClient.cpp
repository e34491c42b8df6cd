#include "libs/launcher/GameClient.h"

#include "libs/update/UpdateProgram.h"

#include <windows.h>

const char* const kGameWindowClass = "Nimbus Application";
const char* const kGameProgramFile = "KickvaleOnline.prg";

bool BringGameWindowForward()
{
    HWND window = FindWindowA(kGameWindowClass, nullptr);
    if (!window)
        return false;
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    BringWindowToTop(window);
    SetForegroundWindow(window);
    return true;
}

bool StartGameClient(const QNVString& aFolder, int& aError)
{
    return UpdateStartProgram(aFolder + kGameProgramFile, "\"\"", aError);
}
