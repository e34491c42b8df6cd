/*
 * Parses and runs the script commands that delete, create and rename. Each Parse splits the
 * arguments, refuses forbidden characters, checks its path pieces with IsScriptPathInside and only
 * then stores the full paths built by ScriptPath. Execute works from those stored paths, so it
 * needs a Parse that succeeded. It reports a path before touching it, does the work through
 * TScriptFiles and lets Fail decide the result when an operation fails.
 */
#include "libs/update_runner/TScriptFileCommands.h"

#include "libs/update_runner/TScriptFiles.h"
#include "libs/update_runner/TScriptPath.h"

#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/text/QNVStringList.h"

namespace
{
// Callers pass the whole argument text, so a ':' or ".." in an option refuses the command too.
bool HoldsColonOrDots(const QNVString& aText)
{
    return aText.Find(':') >= 0 || aText.Find("..") >= 0;
}

bool HoldsColonDotsOrMask(const QNVString& aText)
{
    return HoldsColonOrDots(aText) || aText.Find('*') >= 0;
}
}

// ---- DeleteFile ----

bool TScriptCommandDeleteFile::Parse(const QNVString& aArguments, const QNVString& aBaseFolder)
{
    QNVStringList pieces;
    if (!SplitPieces(aArguments, 1, pieces) || HoldsColonOrDots(aArguments))
        return false;
    // The part of the untrimmed first piece after its last backslash must hold a dot.
    // Slashes are not separators for this test: "dir.v2/readme" passes.
    QNVStringList raw;
    raw.SplitCommas(aArguments);
    // "logs\old" is refused, as is "logs.v1\old", whose dot lies before the last backslash;
    // "logs\old.txt" and the mask "logs\*.txt" pass.
    if (QNVPathFileName(raw.Key(0)).Find('.') < 0)
        return false;
    if (!IsScriptPathInside(pieces.Key(0)))
        return false;
    mPath = ScriptPath(aBaseFolder, pieces.Key(0));
    return true;
}

bool TScriptCommandDeleteFile::Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles)
{
    QNVStringList files;
    if (mPath.Find('*') >= 0)
    {
        // If Fail answers true, the empty list makes the loop below do nothing and the command
        // counts as done.
        if (!aFiles.ListFiles(mPath, files) && !Fail(aLine, "DeleteFile() - Can't find files!"))
            return false;
    }
    else
    {
        files.Add(mPath);
    }
    int count = files.Count();
    for (int k = 0; k < count; ++k)
    {
        QNVString file = files.Key(k);
        Report(aDetail, k + 1, count, file);
        // A true answer from Fail skips this file and goes on with the next; false ends the
        // command with the remaining files untouched.
        if (!aFiles.RemoveFile(file) && !Fail(aLine, "DeleteFile ( " + QNVPathFileName(file) + " )"))
            return false;
    }
    return true;
}

// ---- DeleteDir and CreateDir ----

bool ParseFolderCommand(TScriptCommand& aCommand, const QNVString& aArguments, const QNVString& aBaseFolder,
                        QNVString& aPath)
{
    QNVStringList pieces;
    if (!aCommand.SplitPieces(aArguments, 1, pieces) || HoldsColonDotsOrMask(aArguments))
        return false;
    if (!IsScriptPathInside(pieces.Key(0)))
        return false;
    // The path is assigned last, so a refused command leaves the caller's member as it was.
    aPath = ScriptPath(aBaseFolder, pieces.Key(0));
    return true;
}

bool TScriptCommandDeleteDir::Parse(const QNVString& aArguments, const QNVString& aBaseFolder)
{
    return ParseFolderCommand(*this, aArguments, aBaseFolder, mPath);
}

bool TScriptCommandDeleteDir::Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles)
{
    Report(aDetail, 1, 1, mPath);
    // There is no further step to go on with, so the answer of Fail is directly the result of the
    // command.
    if (!aFiles.RemoveDir(mPath))
        return Fail(aLine, "RemoveDir ( " + QNVPathFileName(mPath) + " )");
    return true;
}

bool TScriptCommandCreateDir::Parse(const QNVString& aArguments, const QNVString& aBaseFolder)
{
    return ParseFolderCommand(*this, aArguments, aBaseFolder, mPath);
}

bool TScriptCommandCreateDir::Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles)
{
    Report(aDetail, 1, 1, mPath);
    if (!aFiles.CreateDir(mPath))
        return Fail(aLine, "CreateDir ( " + QNVPathFileName(mPath) + " )");
    return true;
}

// ---- RenameFile and RenameDir ----

bool TScriptCommandRenameFile::Parse(const QNVString& aArguments, const QNVString& aBaseFolder)
{
    QNVStringList pieces;
    if (!SplitPieces(aArguments, 2, pieces) || HoldsColonDotsOrMask(aArguments))
        return false;
    // Both pieces are checked before either is stored, so source and target change together or not
    // at all.
    if (!IsScriptPathInside(pieces.Key(0)) || !IsScriptPathInside(pieces.Key(1)))
        return false;
    mSource = ScriptPath(aBaseFolder, pieces.Key(0));
    mTarget = ScriptPath(aBaseFolder, pieces.Key(1));
    return true;
}

bool TScriptCommandRenameFile::Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles)
{
    Report(aDetail, 1, 1, mSource);
    // The message carries both names without their folders, for example "RenameFile (
    // old.txt,new.txt )".
    if (!aFiles.Move(mSource, mTarget))
        return Fail(aLine,
                    "RenameFile ( " + QNVPathFileName(mSource) + "," + QNVPathFileName(mTarget) + " )");
    return true;
}
