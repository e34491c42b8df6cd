// The game client seen from the launcher: its window, when it runs, and its start.
#pragma once

#include "libs/foundation/text/QNVString.h"

extern const char* const kGameWindowClass; // "Nimbus Application"
extern const char* const kGameProgramFile; // "KickvaleOnline.prg"

// Brings a running game client's top-level window to the front; false when none runs.
bool BringGameWindowForward();
// Starts the game client from aFolder without waiting, with one empty argument after
// its path; false with the platform's error code when it does not start.
bool StartGameClient(const QNVString& aFolder, int& aError);
