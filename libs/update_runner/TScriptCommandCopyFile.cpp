/*
 * Turns the arguments of a copy command into two checked full paths, then copies one file or every
 * file a mask lists. Execute works from the paths Parse stores, so Parse must have succeeded
 * first. It settles the list of sources and hands each one to CopyOne; when a copy fails, the
 * answer of Fail decides whether the loop goes on with the next file.
 */
#include "libs/update_runner/TScriptCommandCopyFile.h"

#include "libs/update_runner/TScriptFiles.h"
#include "libs/update_runner/TScriptPath.h"

#include "libs/foundation/streams/QNVFileStream.h"
#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/text/QNVStringList.h"

bool TScriptCommandCopyFile::Parse(const QNVString& aArguments, const QNVString& aBaseFolder)
{
    QNVStringList pieces;
    if (!SplitPieces(aArguments, 2, pieces))
        return false;
    QNVString source = pieces.Key(0);
    QNVString target = pieces.Key(1);
    // The ':' and ".." tests cover the whole argument text, so they also refuse a command for what
    // its option holds.
    if (aArguments.Find(':') >= 0 || aArguments.Find("..") >= 0 || target.Find('*') >= 0)
        return false;
    // With a mask the target names a folder, and a dot in it refuses the command: "*.dll, bin"
    // passes, "*.dll, v1.2" does not.
    if (source.Find('*') >= 0 && target.Find('.') >= 0)
        return false;
    if (!IsScriptPathInside(source) || !IsScriptPathInside(target))
        return false;
    mSource = ScriptPath(aBaseFolder, source);
    mTarget = ScriptPath(aBaseFolder, target);
    return true;
}

bool TScriptCommandCopyFile::Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles)
{
    QNVStringList files;
    bool toFolder = mSource.Find('*') >= 0;
    if (toFolder)
    {
        // When Fail answers true the list is empty, the loop does nothing and the command
        // succeeds.
        if (!aFiles.ListFiles(mSource, files) && !Fail(aLine, "CopyFile() - Can't find files!"))
            return false;
    }
    else
    {
        files.Add(mSource);
    }
    for (int k = 0; k < files.Count(); ++k)
    {
        QNVString file = files.Key(k);
        QNVString target = toFolder ? QNVAddTrailingBackslash(mTarget) + QNVPathFileName(file) : mTarget;
        if (!CopyOne(file, target, aDetail) && !Fail(aLine, "CopyFile ( " + QNVPathFileName(file) + " )"))
            return false;
    }
    return true;
}

bool TScriptCommandCopyFile::CopyOne(const QNVString& aSource, const QNVString& aTarget,
                                     const TScriptDetailCallback& aDetail)
{
    // A file copied onto itself would be emptied by the truncating open.
    if (aSource.CompareNoCase(aTarget) == 0)
        return false;
    // The source is opened denying writers, so a copy onto the same file under another
    // name (.\a.txt, a.txt.) cannot open its target either.
    QNVFileStream source;
    if (!source.OpenRead(aSource, true))
        return false;
    QNVFileStream target;
    if (!target.OpenWrite(aTarget))
        return false;
    int size = source.Size();
    if (size < 0)
        return false;
    char block[kBlockSize];
    int copied = 0;
    while (copied < size)
    {
        // The last block holds the rest: 5000 bytes move as 2048, 2048 and 904. An empty file
        // skips the loop and succeeds without a report.
        int count = size - copied < kBlockSize ? size - copied : kBlockSize;
        if (!source.Read(block, count) || !target.Write(block, count))
            return false;
        copied += count;
        Report(aDetail, copied, size, aSource);
    }
    return true;
}
