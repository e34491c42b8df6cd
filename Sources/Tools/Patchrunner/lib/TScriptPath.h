// Paths named by update scripts. A script may only reach the runner's folder and the
// folders below it, so every path argument is checked before it is used.
#pragma once

#include "QNVString.h"

// True when aPiece (already trimmed) is a usable path below the base folder: not
// empty; no ':' (drive letters, drive-relative forms, streams) and no ".."; not
// starting with '\' or '/' (absolute and UNC forms); no part that is a reserved
// device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$, with or
// without an extension).
bool IsScriptPathInside(const QNVString& aPiece);

// aBase + aPiece with every '/' of the piece turned into '\'.
QNVString ScriptPath(const QNVString& aBase, const QNVString& aPiece);
