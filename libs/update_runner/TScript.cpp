/*
 * Loads a script into a list that pairs each line with its parsed command, then runs the commands
 * in line order. Each load clears the previous script and the error record, and parses before
 * anything is executed, so a syntax error is found while no file has been touched yet.
 */
#include "libs/update_runner/TScript.h"

#include "libs/update_runner/TScriptErrors.h"
#include "libs/update_runner/TScriptFiles.h"

#include "libs/foundation/streams/QNVFileStream.h"

TScript::TScript(TScriptFiles* aFiles)
    : mFiles(aFiles ? aFiles : &TScriptFiles::Platform())
{
}

TScript::~TScript()
{
    Clear();
}

TScriptCommand* TScript::Command(int aIndex) const
{
    if (aIndex < 0 || aIndex >= mLines.Count())
        return nullptr;
    return static_cast<TScriptCommand*>(mLines.Value(aIndex));
}

void TScript::Clear()
{
    TScriptErrors::Clear();
    // The commands are reached only through the list, so they are deleted before it is emptied.
    for (int i = 0; i < mLines.Count(); ++i)
        delete Command(i);
    mLines.Clear();
}

int TScript::LoadFromFile(const QNVString& aFile, const QNVString& aBaseFolder)
{
    Clear();
    // The size is checked before the whole file is taken into memory: a file far
    // beyond any script counts as unreadable.
    QNVFileStream file;
    if (!file.OpenRead(aFile, false) || file.Size() > kMaxFileSize || !mLines.LoadFromStream(&file))
        return TScriptErrors::Set(TScriptErrors::kFileUnreadable, -1, aFile);
    file.Close();
    return Parse(aBaseFolder);
}

int TScript::LoadFromText(const QNVString& aText, const QNVString& aBaseFolder)
{
    Clear();
    QNVString text = aText + "\n";
    mLines.SetLines(text.c_str(), text.Length());
    return Parse(aBaseFolder);
}

int TScript::Parse(const QNVString& aBaseFolder)
{
    for (int i = 0; i < mLines.Count(); ++i)
    {
        QNVString line = mLines.Key(i).Trim();
        // Blank lines and lines starting with '!' keep their place without a command, so an index
        // still matches the script's line.
        if (line.IsEmpty() || line[0] == '!')
            continue;
        TScriptCommand* command = CreateScriptCommand(i, line, aBaseFolder);
        // Commands parsed before the bad line stay in the list until the next Clear, so a caller
        // must not execute after a failed load.
        if (!command)
            return TScriptErrors::Code();
        mLines.SetValue(i, command);
    }
    return 0;
}

int TScript::Execute(const TScriptTotalCallback& aTotal, const TScriptDetailCallback& aDetail)
{
    int count = mLines.Count();
    for (int i = 0; i < count; ++i)
    {
        if (aTotal)
            aTotal(i + 1, count);
        TScriptCommand* command = Command(i);
        if (command && !command->Execute(i, aDetail, *mFiles))
        {
            int error = mFiles->LastError();
            // A command can fail while the platform reports no error; -1 keeps that from looking
            // like success.
            return error != 0 ? error : -1;
        }
    }
    return 0;
}
