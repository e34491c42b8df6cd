// The platform face for dialogs the program shows without a window of its own. Windows side
// in win32/PlatformDialogs.cpp; the POSIX side (host/PlatformDialogs.cpp) writes to stderr.
#pragma once

namespace KvPlatform
{
// A message box with an OK button, no owner and the topmost style; the pressed button
// (1 for OK).
int ShowMessageBox(const char* aText, const char* aCaption);
// A message box with an OK button, no owner and the error icon (not topmost).
int ShowErrorBox(const char* aText, const char* aCaption);
} // namespace KvPlatform
