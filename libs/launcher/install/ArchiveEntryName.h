// Which entry names of an update archive may be unpacked. Entries land beside the
// launcher, so a name must never reach outside that folder or name a device.
#pragma once

#include "libs/foundation/text/QNVString.h"

// True for a relative name made of plain folder and file names ('/' or '\' between
// them, one trailing separator allowed for a folder entry). Refused: empty names,
// ".." or "." as a part, any ':' (drive letters, streams), a leading separator, empty
// parts ("a//b"), parts ending in '.' or ' ', control characters and <>"|?*, and the
// reserved device names (IsReservedDeviceName).
bool IsSafeArchiveEntryName(const QNVString& aName);

// aPath with '/' turned into '\' and "." and ".." parts resolved; the parts before the
// first separator (a drive "C:" or a UNC start) are kept. ".." never climbs above that
// start: an empty text comes back when it would.
QNVString NormaliseArchivePath(const QNVString& aPath);

// True when aPath, normalised, lies inside the folder aBase (normalised, case ignored).
bool IsPathInsideFolder(const QNVString& aPath, const QNVString& aBase);
