// Unpacking one downloaded update archive beside the launcher: every entry is checked
// before anything is written, folder entries are created, the update script (the text
// "Kickvale.wsc" or the file "Kickvale.wsf" at the top of the archive) is handed to
// the script page, every other entry is extracted.
#pragma once

#include "libs/foundation/text/QNVString.h"

class TUnzip;

// Largest declared sum of all entries of one archive.
const long long update_max_archive_total = 2048LL * 1024 * 1024;

// The update script at the top of an archive: a text for the runner, or a file it reads.
inline constexpr const char* kUpdateScriptTextName = "Kickvale.wsc";
inline constexpr const char* kUpdateScriptFileName = "Kickvale.wsf";

// What the unpacking tells the page that drives it.
class UpdateArchiveTarget
{
public:
    virtual ~UpdateArchiveTarget() {}
    // Room for the script text of aSize bytes (script kind 2), null when there is none.
    virtual char* CreateScriptBuffer(int aVersion, int aSize) = 0;
    // The script file was extracted (script kind 1).
    virtual void SetScriptFile(int aKind, int aVersion) = 0;
    // Called with position -1 before the first entry (aCount entries follow), then
    // after each entry; the page shows it and keeps its window responsive.
    virtual void InstallProgress(int aPosition, int aCount) = 0;
};

// Unpacks every entry of aHandle into aBase (the launcher's folder; '\' or '/').
// 0, or the first reader code (TUnzip.h); on a code from the check pass nothing has
// been written.
int InstallUpdateArchive(TUnzip* aHandle, const QNVString& aBase, int aVersion, UpdateArchiveTarget& aTarget);
