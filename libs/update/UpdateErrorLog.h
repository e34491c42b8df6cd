// The failure log shared by the launcher and the update runner: "update_errors.txt"
// in the current folder, appended to one formatted text at a time.
#pragma once

#include "libs/foundation/text/QNVString.h"

// Appends one printf-style text (cut at 1023 characters) to "update_errors.txt",
// creating the file when missing. Nothing is reported when it cannot be opened.
void LogUpdateError(const char* aFormat, ...) KV_PRINTF_FORMAT(1, 2);

// Today's date as "dd-mm-yyyy", the form the failure reports carry.
QNVString UpdateReportDate();
