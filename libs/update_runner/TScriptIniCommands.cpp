/*
 * Parses and runs the commands that set or remove one value of an ini file. Parse checks the file
 * piece and stores it as a full path beside the other pieces; Execute passes the stored values to
 * TScriptFiles, so it must follow a successful Parse.
 */
#include "libs/update_runner/TScriptIniCommands.h"

#include "libs/update_runner/TScriptFiles.h"
#include "libs/update_runner/TScriptPath.h"

#include "libs/foundation/text/QNVStringList.h"

namespace
{
// The ini file piece: no ':', ".." or '*', and inside the base folder.
bool IsUsableIniFile(const QNVString& aPiece)
{
    // Only the file piece goes through this test, so a ':' or '*' in a section, key or value does
    // not refuse the command here.
    return aPiece.Find('*') < 0 && IsScriptPathInside(aPiece);
}
}

bool TScriptCommandWriteIniValue::Parse(const QNVString& aArguments, const QNVString& aBaseFolder)
{
    QNVStringList pieces;
    if (!SplitPieces(aArguments, 4, pieces) || !IsUsableIniFile(pieces.Key(0)))
        return false;
    mFile = ScriptPath(aBaseFolder, pieces.Key(0));
    mSection = pieces.Key(1);
    mKey = pieces.Key(2);
    mValue = pieces.Key(3);
    return true;
}

bool TScriptCommandWriteIniValue::Execute(int aLine, const TScriptDetailCallback& aDetail,
                                          TScriptFiles& aFiles)
{
    Report(aDetail, 1, 1, mFile);
    // On failure the message names section and key, not the file: key Port in section Net gives
    // "WriteIniValue ( Net,Port )".
    if (!aFiles.WriteIniValue(mFile, mSection, mKey, mValue))
        return Fail(aLine, "WriteIniValue ( " + mSection + "," + mKey + " )");
    return true;
}

bool TScriptCommandRemoveIniValue::Parse(const QNVString& aArguments, const QNVString& aBaseFolder)
{
    QNVStringList pieces;
    if (!SplitPieces(aArguments, 3, pieces) || !IsUsableIniFile(pieces.Key(0)))
        return false;
    mFile = ScriptPath(aBaseFolder, pieces.Key(0));
    mSection = pieces.Key(1);
    mKey = pieces.Key(2);
    return true;
}

bool TScriptCommandRemoveIniValue::Execute(int aLine, const TScriptDetailCallback& aDetail,
                                           TScriptFiles& aFiles)
{
    Report(aDetail, 1, 1, mFile);
    if (!aFiles.RemoveIniValue(mFile, mSection, mKey))
        return Fail(aLine, "RemoveIniValue ( " + mSection + "," + mKey + " )");
    return true;
}
