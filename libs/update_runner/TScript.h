// An update script: its lines in order, each with the command parsed from it (none
// for blank and comment lines). The script owns its commands.
#pragma once

#include "libs/update_runner/TScriptCommand.h"

#include "libs/foundation/text/QNVStringList.h"

class TScriptFiles;

class TScript
{
public:
    // The commands act through aFiles (the platform's file operations by default).
    explicit TScript(TScriptFiles* aFiles = nullptr);
    ~TScript();
    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    // Reads the lines of a plain text file (the name used unchanged, so a bare name
    // is looked for in the current folder) and parses them. 0, 100 when the file
    // cannot be read or is larger than kMaxFileSize, or the parse error code.
    int LoadFromFile(const QNVString& aFile, const QNVString& aBaseFolder);
    // Parses the lines of a text (split at CR, LF or CR LF).
    int LoadFromText(const QNVString& aText, const QNVString& aBaseFolder);
    // Runs every command in order; 0 when all ran, else a non-zero value (the
    // platform's error code) with the failure in TScriptErrors.
    int Execute(const TScriptTotalCallback& aTotal, const TScriptDetailCallback& aDetail);
    // Clears the error record and deletes every line and command.
    void Clear();

    // The largest script file read (1 MiB): scripts are a few lines of commands.
    static constexpr int kMaxFileSize = 1 << 20;

    int LineCount() const { return mLines.Count(); }
    QNVString Line(int aIndex) const { return mLines.Key(aIndex); }
    TScriptCommand* Command(int aIndex) const;

private:
    // Parses every line; stops at the first that does not parse and answers its code.
    int Parse(const QNVString& aBaseFolder);

    QNVStringList mLines;
    TScriptFiles* mFiles;
};
