/*
 * Keeps one error, shared by the whole program, as a code, a line and a text that are replaced
 * together.
 */
#include "libs/update_runner/TScriptErrors.h"

int TScriptErrors::sCode = 0;
int TScriptErrors::sLine = -1;
QNVString TScriptErrors::sText;

void TScriptErrors::Clear()
{
    Set(kNone, -1, QNVString());
}

int TScriptErrors::Set(int aCode, int aLine, const QNVString& aText)
{
    sCode = aCode;
    sLine = aLine;
    sText = aText;
    return aCode;
}

int TScriptErrors::Code()
{
    return sCode;
}

int TScriptErrors::Line()
{
    return sLine;
}

QNVString TScriptErrors::Text()
{
    return sText;
}

QNVString TScriptErrors::Message()
{
    if (sLine == -1)
        return sText;
    return "Line: " + QNVString::FromInt(sLine + 1) + " - " + sText;
}
