// Handing an update script to the runner "Kickvale.prg" beside the launcher. The
// runner is started without waiting; the launcher ends once it runs.
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVStream;

extern const char* const kRunnerProgramName; // "Kickvale.prg"

// The arguments for the script file "Kickvale.wsf": access, "-f", version, file name.
QNVString RunnerFileArguments(int aVersion);
// The arguments for a script text: access, "-c", version, then every line of aText
// in double quotes followed by CR LF. False when the text cannot be read.
bool RunnerTextArguments(QNVStream* aText, int aVersion, QNVString& aArguments);

// Starts aFolder + "Kickvale.prg" with aArguments. False when the process could not be
// created (aError gets the platform's code): the hand-off failed.
bool StartRunner(const QNVString& aFolder, const QNVString& aArguments, int& aError);
