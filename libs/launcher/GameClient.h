// The game client seen from the launcher: its window, when it runs, and its start.
#pragma once

#include "libs/foundation/text/QNVString.h"

extern const char* const kGameWindowClass; // "Nimbus Application"
extern const char* const kGameProgramFile; // "KickvaleOnline.prg"

// Brings the top-level window of a game client started from aFolder (the launcher's) to the
// front; false when none runs there. A client of another folder is not this install's game.
bool BringGameWindowForward(const QNVString& aFolder);
// Starts the game client from aFolder without waiting, with one empty argument after
// its path; false with the platform's error code when it does not start.
bool StartGameClient(const QNVString& aFolder, int& aError);
