// The engine's message box of fatal errors, which an unattended run writes to the error log.
#pragma once

// A message box with an OK button, no owner and the topmost style; returns the pressed
// button. In unattended runs the box is not shown: its text goes to the error log and the
// answer is OK.
int NiMessageBox(const char* aText, const char* aCaption);
