/*
 * Finds or starts the game client by folder. The file name is appended directly, so the folder
 * must end in a backslash, as LauncherFolder returns it.
 */
#include "libs/launcher/GameClient.h"

#include "libs/update/UpdateProgram.h"

#include "libs/foundation/platform/PlatformWindows.h"

const char* const kGameWindowClass = "Nimbus Application";
const char* const kGameProgramFile = "KickvaleOnline.prg";

bool BringGameWindowForward(const QNVString& aFolder)
{
    return KvPlatform::BringWindowForward(kGameWindowClass, aFolder.c_str());
}

bool StartGameClient(const QNVString& aFolder, int& aError)
{
    return UpdateStartProgram(aFolder + kGameProgramFile, "\"\"", aError);
}
