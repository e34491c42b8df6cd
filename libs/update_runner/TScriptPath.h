// Paths named by update scripts. A script may only reach the runner's folder and the
// folders below it, so every path argument is checked before it is used: besides ':'
// and "..", leading separators, empty parts and device names are refused too, since
// each of them can leave the folder or open something that is no file.
#pragma once

#include "libs/foundation/text/QNVString.h"

// True when aPiece (already trimmed) is a usable path below the base folder: not
// empty; no ':' (drive letters, drive-relative forms, streams) and no ".."; not
// starting with '\' or '/' (absolute and UNC forms); no empty part between two
// separators (one separator may end the piece); no part that is a reserved device
// name (IsReservedDeviceName).
bool IsScriptPathInside(const QNVString& aPiece);

// aBase + aPiece with every '/' of the piece turned into '\'.
QNVString ScriptPath(const QNVString& aBase, const QNVString& aPiece);

// True when a file name matches a script mask in which only '*' is a wildcard (any
// run of characters); every other character, '?' included, stands for itself. Case
// is ignored.
bool ScriptMaskMatches(const QNVString& aMask, const QNVString& aName);
