// The one error record of the update runner: what failed while a script was read,
// parsed or executed. The runner's error page and failure report read it.
#pragma once

#include "libs/foundation/text/QNVString.h"

class TScriptErrors
{
public:
    // Codes of the record.
    enum
    {
        kNone = 0,
        kFileUnreadable = 100, // text: the file name
        kUnknownCommand = 200, // text: the trimmed line
        kMissingBracket = 201,
        kBadArguments = 202,
        kCommandFailed = 203, // text: the failure message of the command
    };

    // Code 0, line -1, empty text.
    static void Clear();
    // Stores the three and answers aCode.
    static int Set(int aCode, int aLine, const QNVString& aText);
    static int Code();
    static int Line(); // 0-based script line, -1 when none
    static QNVString Text();
    // The text alone without a line, else "Line: " + (line + 1) + " - " + text.
    static QNVString Message();

private:
    static int sCode;
    static int sLine;
    static QNVString sText;
};
