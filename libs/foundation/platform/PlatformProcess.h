// The platform face for processes: the running program (its path, command line, the
// debugger output and the environment) and the programs and documents it starts. Windows side in win32/PlatformProcess.cpp, POSIX side in host/PlatformProcess.cpp.
#pragma once

#include <string>

namespace KvPlatform
{
// The running program's full path; empty on failure.
std::string ProgramPath();
// Sends a text to the debugger output.
void DebuggerOutput(const char* aText);
// The text with its %NAME% environment references replaced; false when the result would
// be longer than aLimit characters.
bool ExpandEnvironment(const std::string& aText, unsigned int aLimit, std::string& aExpanded);

// The running program's command line as the system gives it (program name included).
std::string CommandLine();
// Starts aProgram with aCommandLine (its name first, quoted as the program wants it) without
// waiting for it. False with the system's error number in aError when it could not start;
// aError is 0 otherwise.
bool StartProgram(const char* aProgram, const char* aCommandLine, int& aError);
// Opens a document or web address with the program the user chose for it, with the
// parameters given (none: nullptr), its window shown normally; false when the system could
// not.
bool OpenDocument(const char* aAddress, const char* aParameters = nullptr);
// Opens a document without parameters, its window shown as it last was; the shell's own
// answer, above 32 when it started the document (the host: 0, "out of resources").
int OpenDocumentShown(const char* aAddress);
} // namespace KvPlatform
