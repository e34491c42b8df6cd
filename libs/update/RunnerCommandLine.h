// The command line between the launcher and the update runner: the runner's path,
// then the arguments each preceded by one space, without added quoting:
//   access argument, mode ("-f" script file or "-c" script text), version, script.
// For "-c" the script is every line in double quotes, each followed by CR LF.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <vector>

// The access argument both programs share (a build setting).
const char* RunnerAccessArgument();

// Program path + " " + access + " " + mode + " " + version + " " + script.
QNVString BuildRunnerCommandLine(const QNVString& aProgram, const char* aMode, int aVersion,
                                 const QNVString& aScript);

// Appends '"' + line + '"' + CR LF to the script argument of mode "-c".
void AppendQuotedScriptLine(QNVString& aScript, const QNVString& aLine);

// Splits a whole command line (program first) into its arguments: every character up
// to and including the space separates arguments (so CR and LF do too); a double
// quote opens a stretch up to the next double quote in which separators belong to
// the argument; quote characters are dropped; an argument starting with a pair of
// double quotes has the pair skipped (an empty quoted line stays an empty argument).
std::vector<QNVString> SplitRunnerArguments(const char* aCommandLine);
