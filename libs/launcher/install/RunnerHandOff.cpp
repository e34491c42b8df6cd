/*
 * Builds the runner's arguments in two forms with the same beginning: "-f" names the script file,
 * while "-c" carries the script itself, line by line, on the command line.
 */
#include "libs/launcher/install/RunnerHandOff.h"

#include "libs/foundation/streams/QNVStream.h"
#include "libs/foundation/text/QNVStringList.h"
#include "libs/update/RunnerCommandLine.h"
#include "libs/launcher/install/UpdateArchiveInstall.h"

const char* const kRunnerProgramName = "Kickvale.prg";

namespace
{
QNVString LeadingArguments(const char* aMode, int aVersion)
{
    return QNVString(RunnerAccessArgument()) + " " + aMode + " " + QNVString::FromInt(aVersion);
}
}

QNVString RunnerFileArguments(int aVersion)
{
    return LeadingArguments("-f", aVersion) + " " + kUpdateScriptFileName;
}

bool RunnerTextArguments(QNVStream* aText, int aVersion, QNVString& aArguments)
{
    // Rewinding makes the whole text count, wherever the stream stood. On each false return
    // aArguments keeps its old value.
    if (aText == nullptr || !aText->Seek(0))
        return false;
    QNVStringList lines;
    if (!lines.LoadFromStream(aText))
        return false;
    QNVString script;
    for (int i = 0; i < lines.Count(); ++i)
        AppendQuotedScriptLine(script, lines.Key(i));
    aArguments = LeadingArguments("-c", aVersion) + " " + script;
    return true;
}
