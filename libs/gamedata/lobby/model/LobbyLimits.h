// Bounds of the numbers the lobby server sends. A value outside them is hostile: the text
// holding it is refused before anything is changed.
#pragma once

#include "libs/foundation/text/QNVString.h"

// Games won, lost and drawn, tournaments and competitions won, ranks, shirts and card counts.
const int kLobbyMaxCount = 1000000;
// Countdowns and the seconds a game has already run (a little over eleven days).
const int kLobbyMaxSeconds = 1000000;
// Round numbers of a tournament and queue positions.
const int kLobbyMaxRound = 99999;
const int kLobbyMaxQueuePosition = 1000000;

// A decimal number from a server text: aDefault when the text is empty or no number
// (nothing is checked then); false when it is a number outside aMin..aMax, however long.
bool lobby_int_field(const QNVString& aField, int aDefault, int aMin, int aMax, int& aValue);

// The "time" countdown of a lobby message; false when it is missing or outside
// 0..kLobbyMaxSeconds.
bool lobby_time_field(const QNVString& aText, int& aTime);

// A name from a server text that fits the field bound (kMaxServerFieldLength).
bool lobby_name_fits(const QNVString& aName);
