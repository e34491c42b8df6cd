// The folder the launcher keeps its settings in and starts the other programs from:
// the folder of its own program file. Tests and tools may point it elsewhere.
#pragma once

#include "libs/foundation/text/QNVString.h"

// The folder with a trailing backslash.
QNVString LauncherFolder();
// Replaces the program folder; an empty text returns to it.
void SetLauncherFolder(const QNVString& aFolder);
