// One command line of an update script, parsed: the base of the seven command kinds,
// and the factory that turns a trimmed script line into a command.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <functional>

class QNVStringList;
class TScriptFiles;

// Progress of the whole script: (line number from 1, number of lines).
using TScriptTotalCallback = std::function<void(int aCurrent, int aCount)>;
// Progress inside one command: (position, total, the lower-case path worked on).
using TScriptDetailCallback = std::function<void(int aPosition, int aTotal, const QNVString& aText)>;

class TScriptCommand
{
public:
    TScriptCommand();
    virtual ~TScriptCommand();
    TScriptCommand(const TScriptCommand&) = delete;
    TScriptCommand& operator=(const TScriptCommand&) = delete;

    // Performs the command; false after a failure that stops the script (recorded
    // in TScriptErrors as 203). The base answers false.
    virtual bool Execute(int aLine, const TScriptDetailCallback& aDetail, TScriptFiles& aFiles);
    // Reads the text between the brackets; paths get aBaseFolder in front. The base
    // answers false.
    virtual bool Parse(const QNVString& aArguments, const QNVString& aBaseFolder);
    // "ALLOWERROR" clears fail_on_error, "FAILONERROR" sets it (case ignored, trimmed);
    // anything else answers false.
    virtual bool ParseErrorOption(const QNVString& aPiece);

    bool FailOnError() const { return mFailOnError != 0; }

    // Splits the arguments at every ',' into trimmed pieces; false unless there are
    // aMin or aMin + 1 of them. With aMin + 1 the last is read as the error option.
    bool SplitPieces(const QNVString& aArguments, int aMin, QNVStringList& aPieces);

protected:
    // A failed step: with fail_on_error it is recorded (203) and the answer is false;
    // otherwise it is ignored and the answer is true (the command goes on).
    bool Fail(int aLine, const QNVString& aMessage);
    static void Report(const TScriptDetailCallback& aDetail, int aPosition, int aTotal,
                       const QNVString& aPath);

    unsigned char mFailOnError;
};

// An empty command of the named kind (name compared without case), or null.
TScriptCommand* NewScriptCommand(const QNVString& aName);

// Parses "Name ( arguments )" of script line aLine (0-based). Null on failure, with
// the error recorded: 201 a bracket missing, 200 an unknown name, 202 bad arguments.
TScriptCommand* CreateScriptCommand(int aLine, const QNVString& aTrimmedLine, const QNVString& aBaseFolder);
