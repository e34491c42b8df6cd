// The program's two log files and the global log functions. Every line opens its file,
// appends and closes it again, so the logs can be read, moved or deleted at any time.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/log/c_xni_str.h"

// Names of the error and debug logs, relative to the current folder.
extern c_xni_str xni_error_file; // "xni_error.txt"
extern c_xni_str xni_debug_file; // "xni_debug.txt"

// Log switches, both set by xni_set_log_mode. Object debug lines are written only while the
// mode is exactly 1, global debug lines while its lowest bit is set; no debug line is
// written while debug output is disabled (0). Error lines are always written.
extern int xni_debug_mode;    // starts at 1
extern int xni_debug_enabled; // starts at 0

void xni_set_log_mode(int mode, int enabled);

// Appends the formatted text (at most 799 characters) to the error log, then passes it to
// the debug log as xni_debug_msg does.
void xni_error_msg(const char* format, ...) KV_PRINTF_FORMAT(1, 2);
// Appends the formatted text (at most 799 characters) to the debug log while debug output
// is enabled and the mode's lowest bit is set.
void xni_debug_msg(const char* format, ...) KV_PRINTF_FORMAT(1, 2);

// The same for texts that are already formatted: written unchanged, never formatted again.
void xni_error_text(const char* text);
void xni_debug_text(const char* text);

// Logs the message, shows it in a topmost "Error" box (logged instead in unattended runs)
// and ends the process with a failure exit code through the normal exit, so exit
// handlers and static destructors run.
[[noreturn]] void xni_fatal_exit(const char* format, ...) KV_PRINTF_FORMAT(1, 2);

// Switches both logs to "xni_error2.txt" and "xni_debug2.txt", used when another instance
// of the program already writes the usual ones.
void xni_use_second_instance_log_names();

// True when the environment variable KV_UNATTENDED is "1": nobody is there to close a
// dialog, so fatal messages go to the log instead of a message box.
bool xni_is_unattended();

// The file a log name stands for; null while the name holds no text (the log is then not
// written).
const char* xni_log_path(const c_xni_str& name);
