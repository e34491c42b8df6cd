/*
 * Turns a trimmed script line into a command object and gives the command kinds their shared
 * argument splitting and failure handling. CreateScriptCommand cuts the line at its brackets,
 * NewScriptCommand picks the class by name, and the object's own Parse reads the arguments. Each
 * failure on that path is recorded with the line before null is returned.
 */
#include "libs/update_runner/TScriptCommand.h"

#include "libs/update_runner/TScriptCommandCopyFile.h"
#include "libs/update_runner/TScriptErrors.h"
#include "libs/update_runner/TScriptFileCommands.h"
#include "libs/update_runner/TScriptIniCommands.h"

#include "libs/foundation/paths/PathCase.h"
#include "libs/foundation/text/QNVStringList.h"

// A command without an error option stops the script when it fails.
TScriptCommand::TScriptCommand()
    : mFailOnError(1)
{
}

TScriptCommand::~TScriptCommand() = default;

// The base fails here and in Parse, so a kind that lacks its own version cannot pass as working.
bool TScriptCommand::Execute(int, const TScriptDetailCallback&, TScriptFiles&)
{
    return false;
}

bool TScriptCommand::Parse(const QNVString&, const QNVString&)
{
    return false;
}

// An unknown word leaves the flag as it was.
bool TScriptCommand::ParseErrorOption(const QNVString& aPiece)
{
    QNVString option = aPiece.Trim();
    if (option.CompareNoCase("ALLOWERROR") == 0)
        mFailOnError = 0;
    else if (option.CompareNoCase("FAILONERROR") == 0)
        mFailOnError = 1;
    else
        return false;
    return true;
}

// With aMin 2, "a, b" and "a, b, ALLOWERROR" pass, while "a" or four pieces fail. Since every
// comma splits, an argument cannot contain one.
bool TScriptCommand::SplitPieces(const QNVString& aArguments, int aMin, QNVStringList& aPieces)
{
    aPieces.SplitCommas(aArguments);
    int count = aPieces.Count();
    if (count != aMin && count != aMin + 1)
        return false;
    for (int i = 0; i < count; ++i)
        aPieces.SetKey(i, aPieces.Key(i).Trim());
    return count == aMin || ParseErrorOption(aPieces.Key(aMin));
}

// The answer tells the command whether to go on, so true here can also mean a failure that was
// allowed.
bool TScriptCommand::Fail(int aLine, const QNVString& aMessage)
{
    if (!mFailOnError)
        return true;
    TScriptErrors::Set(TScriptErrors::kCommandFailed, aLine, aMessage);
    return false;
}

void TScriptCommand::Report(const TScriptDetailCallback& aDetail, int aPosition, int aTotal,
                            const QNVString& aPath)
{
    if (aDetail)
        aDetail(aPosition, aTotal, LowerCasePath(aPath));
}

TScriptCommand* NewScriptCommand(const QNVString& aName)
{
    QNVString name = aName.ToUpper();
    if (name == "DELETEFILE")
        return new TScriptCommandDeleteFile;
    if (name == "DELETEDIR")
        return new TScriptCommandDeleteDir;
    // One class serves both names, so files and folders are renamed the same way.
    if (name == "RENAMEFILE" || name == "RENAMEDIR")
        return new TScriptCommandRenameFile;
    if (name == "CREATEDIR")
        return new TScriptCommandCreateDir;
    if (name == "COPYFILE")
        return new TScriptCommandCopyFile;
    if (name == "WRITEINIVALUE")
        return new TScriptCommandWriteIniValue;
    if (name == "REMOVEINIVALUE")
        return new TScriptCommandRemoveIniValue;
    return nullptr;
}

TScriptCommand* CreateScriptCommand(int aLine, const QNVString& aTrimmedLine, const QNVString& aBaseFolder)
{
    // The first '(' and the last ')' are used, so brackets inside an argument survive: "DeleteFile
    // ( a(1).txt )" yields " a(1).txt ".
    int open = aTrimmedLine.Find('(');
    int close = aTrimmedLine.FindLast(")");
    if (open < 0 || close < 0)
    {
        TScriptErrors::Set(TScriptErrors::kMissingBracket, aLine, aTrimmedLine);
        return nullptr;
    }
    QNVString name = aTrimmedLine.SubString(0, open).Trim();
    // With '(' at 10 and ')' at 20, the 9 characters from 11 are taken. A ')' ahead of the '('
    // gives empty arguments, which Parse then has to judge.
    QNVString arguments = close > open ? aTrimmedLine.SubString(open + 1, close - open - 1) : QNVString();
    TScriptCommand* command = NewScriptCommand(name);
    if (!command)
    {
        TScriptErrors::Set(TScriptErrors::kUnknownCommand, aLine, aTrimmedLine);
        return nullptr;
    }
    if (!command->Parse(arguments, aBaseFolder))
    {
        // The caller receives only null, so the rejected command must be deleted here; a returned
        // one belongs to the caller.
        delete command;
        TScriptErrors::Set(TScriptErrors::kBadArguments, aLine, aTrimmedLine);
        return nullptr;
    }
    return command;
}
