// What the update flow offers the unpacking of an update archive, and the names of the
// update script an archive may bring at its top.
#pragma once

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
