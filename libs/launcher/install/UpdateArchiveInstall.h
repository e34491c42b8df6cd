// Unpacking one downloaded update archive beside the launcher: every entry is checked
// before anything is written, folder entries are created, the update script (the text
// "Kickvale.wsc" or the file "Kickvale.wsf" at the top of the archive) is handed to
// the script page, every other entry is extracted.
#pragma once

#include "libs/launcher/UpdateArchiveTarget.h"

#include "libs/foundation/text/QNVString.h"

class TUnzip;

// Largest declared sum of all entries of one archive.
const long long update_max_archive_total = 2048LL * 1024 * 1024;

// Unpacks every entry of aHandle into aBase (the launcher's folder; '\' or '/').
// 0, or the first reader code (TUnzip.h); on a code from the check pass nothing has
// been written.
int InstallUpdateArchive(TUnzip* aHandle, const QNVString& aBase, int aVersion, UpdateArchiveTarget& aTarget);
