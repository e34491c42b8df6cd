// viewer [-pack <pack file>] <scene.nif> [-full] [-dx8] [-dx7] [-opengl]
// Shows the scene in a 640 x 480 window; the scene file is read loose from the current folder
// or, when the pack holds it, from the pack. Ends with the window (exit code 0); 1 when it
// cannot start.
#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/app/NiApplication.h"
#include "libs/engine/app/NiCommandLineOptions.h"
#include "libs/engine/app/NiWindowDescription.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiFile.h"
#include "tools/viewer/SceneViewer.h"

#include <windows.h>

namespace
{
// The first argument that is neither an option nor the pack's file name: the scene file.
const char* SceneFileArgument(NiCommandLineOptions* pkOptions, int iPackName)
{
    for (int i = 1; pkOptions && i < pkOptions->GetArgCount(); ++i)
    {
        if (i != iPackName && pkOptions->GetArg(i)[0] != '-')
            return pkOptions->GetArg(i);
    }
    return nullptr;
}
} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR pcCommandLine, int iShowCommand)
{
    NiEngineStartup();
    NiAnimationStartup();

    NiApplication::SetCommandLine(pcCommandLine);
    NiCommandLineOptions* pkOptions = NiApplication::GetCommandLineOptions();
    const int iPack = pkOptions ? pkOptions->FindOption("pack") : 0;
    const int iPackName = (iPack && iPack + 1 < pkOptions->GetArgCount()) ? iPack + 1 : 0;
    const char* pcPack = iPackName ? pkOptions->GetArg(iPackName) : "";
    const char* pcScene = SceneFileArgument(pkOptions, iPackName);

    char acBase[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, acBase);
    // Opening the pack also sets the base folder of loose files, with or without a pack.
    NiFile::OpenPack(pcPack, acBase, nullptr);

    SceneViewer* pkViewer = new SceneViewer(pcScene, 640, 480);
    NiApplication::SetInstanceHandle(hInstance);
    pkViewer->ApplyCommandLineSwitches();
    // A viewer that cannot start says so by its exit code (the reason is in the error log).
    int iExitCode = 1;
    if (NiApplication::RegisterWindowClass() &&
        pkViewer->GetWindowDescription()->CreateWindows(iShowCommand, nullptr) && pkViewer->Initialize())
        iExitCode = NiApplication::MessageLoop();
    pkViewer->Terminate();
    delete pkViewer;
    NiFile::ClosePack();
    return iExitCode;
}
