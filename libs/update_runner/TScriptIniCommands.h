// The script commands on ini files: WriteIniValue and RemoveIniValue.
#pragma once

#include "libs/update_runner/TScriptCommand.h"

// WriteIniValue ( file, section, key, value [, option] ): file and section are
// created when missing.
class TScriptCommandWriteIniValue : public TScriptCommand
{
public:
    bool Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles) override;
    bool Parse(const QNVString& aArguments, const QNVString& aBaseFolder) override;

private:
    QNVString mFile;
    QNVString mSection;
    QNVString mKey;
    QNVString mValue;
};

// RemoveIniValue ( file, section, key [, option] ).
class TScriptCommandRemoveIniValue : public TScriptCommand
{
public:
    bool Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles) override;
    bool Parse(const QNVString& aArguments, const QNVString& aBaseFolder) override;

private:
    QNVString mFile;
    QNVString mSection;
    QNVString mKey;
};
