// The names the system keeps for devices. A file or folder of that name opens the device
// instead, so names from outside (archive entries, script paths) must never be one.
#pragma once

#include "libs/foundation/text/QNVString.h"

// True when aPart, one part of a path (no separators), names a device: CON, PRN, AUX,
// NUL, CONIN$, CONOUT$, and COM or LPT followed by a digit 0-9 or by a superscript 1, 2
// or 3 (one byte of the Windows code page, or its two UTF-8 bytes). Letter case is
// ignored, and so are any extension ("nul.txt") and blanks and dots after the name
// ("con .txt", "aux.."), as the system ignores them.
bool IsReservedDeviceName(const QNVString& aPart);
