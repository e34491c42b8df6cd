// The script commands on files and folders: DeleteFile, DeleteDir, CreateDir and
// RenameFile (which also serves RenameDir).
#pragma once

#include "libs/update_runner/TScriptCommand.h"

// DeleteFile ( path [, option] ): path may hold '*' as a mask.
class TScriptCommandDeleteFile : public TScriptCommand
{
public:
    bool Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles) override;
    bool Parse(const QNVString& aArguments, const QNVString& aBaseFolder) override;

private:
    QNVString mPath;
};

// DeleteDir ( path [, option] ): the folder must be empty.
class TScriptCommandDeleteDir : public TScriptCommand
{
public:
    bool Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles) override;
    bool Parse(const QNVString& aArguments, const QNVString& aBaseFolder) override;

private:
    QNVString mPath;
};

// CreateDir ( path [, option] ): one level; an existing folder is a failure.
class TScriptCommandCreateDir : public TScriptCommand
{
public:
    bool Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles) override;
    bool Parse(const QNVString& aArguments, const QNVString& aBaseFolder) override;

private:
    QNVString mPath;
};

// RenameFile / RenameDir ( source, target [, option] ): the target must not exist.
class TScriptCommandRenameFile : public TScriptCommand
{
public:
    bool Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles) override;
    bool Parse(const QNVString& aArguments, const QNVString& aBaseFolder) override;

private:
    QNVString mSource;
    QNVString mTarget;
};

// Parse of a command with one folder path: no ':', ".." or '*' anywhere, and the path
// inside the base folder. Shared by DeleteDir and CreateDir.
bool ParseFolderCommand(TScriptCommand& aCommand, const QNVString& aArguments, const QNVString& aBaseFolder,
                        QNVString& aPath);
