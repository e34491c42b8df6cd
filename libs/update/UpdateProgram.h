// Where the running program lies: the launcher and the runner work in the folder of
// their own program file.
#pragma once

#include "libs/foundation/text/QNVString.h"

// The folder of the running program file, with a trailing backslash.
QNVString UpdateProgramFolder();
// The banner picture of the launcher's and the runner's windows, beside the programs.
extern const char* const kUpdateBannerFile; // "banner.bmp"
// The drive of the running program file: its letter and a colon (empty when the
// path has none).
QNVString UpdateProgramDrive();
// Starts a program file without waiting; aArguments follow its path on the command
// line. False when the process could not be created (aError gets the platform's code).
bool UpdateStartProgram(const QNVString& aProgram, const QNVString& aArguments, int& aError);
// The process's whole command line, as the system gives it (program path first).
QNVString UpdateCommandLine();
// Opens a web address with the system's shell. Only web addresses (IsWebAddress, after
// trimming) are opened, as the text comes from a file; false otherwise.
bool UpdateOpenWebLink(const QNVString& aAddress);
