// CopyFile ( source, target [, option] ): copies one file to target, or every file
// matching a source mask holding '*' into the folder target.
#pragma once

#include "libs/update_runner/TScriptCommand.h"

class TScriptCommandCopyFile : public TScriptCommand
{
public:
    bool Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles) override;
    bool Parse(const QNVString& aArguments, const QNVString& aBaseFolder) override;

    // Copies one file in blocks of kBlockSize bytes, reporting (bytes copied, size,
    // lower(source)) after each block; the target is created or replaced. False when
    // a file does not open or a block does not move in full.
    virtual bool CopyOne(const QNVString& aSource, const QNVString& aTarget,
                         const TScriptDetailCallback& aDetail);

    static constexpr int kBlockSize = 2048;

private:
    QNVString mSource;
    QNVString mTarget;
};
