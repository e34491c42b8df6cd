/*
 * Appends formatted text to the error and debug logs, opening and closing the file around each
 * write. Error text passes through to the debug function, which applies the switches itself, so
 * one error call can write to both files. The fatal exit builds on these functions, forces debug
 * output on and then ends the process.
 */
#include "libs/foundation/log/c_xni_log.h"

#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/log/c_xni_file.h"
#include "libs/foundation/log/NiMessageBox.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

c_xni_str xni_error_file("xni_error.txt");
c_xni_str xni_debug_file("xni_debug.txt");

int xni_debug_mode = 1;
int xni_debug_enabled = 0;

namespace
{
const int kLineSize = 800;  // 799 characters and the terminator
const int kFatalSize = 400; // 399 characters and the terminator

void AppendText(const c_xni_str& name, const char* text)
{
    // A name without text disables its log silently; a failed open also just loses the line.
    const char* path = xni_log_path(name);
    if (!path)
        return;
    FILE* file = xni_fopen(path, "at+");
    if (!file)
        return;
    std::fputs(text, file);
    xni_fclose(file);
}

void FormatLine(char* buffer, int size, const char* format, va_list args)
{
    int written = std::vsnprintf(buffer, size, format ? format : "", args);
    if (written < 0)
        buffer[0] = 0;
    buffer[size - 1] = 0;
}
}

const char* xni_log_path(const c_xni_str& name)
{
    return name.get();
}

void xni_set_log_mode(int mode, int enabled)
{
    xni_debug_mode = mode;
    xni_debug_enabled = enabled;
}

void xni_error_text(const char* text)
{
    if (!text)
        return;
    AppendText(xni_error_file, text);
    xni_debug_text(text);
}

void xni_debug_text(const char* text)
{
    // Testing the lowest bit lets mode 3 through here, while the object debug lines, which want
    // exactly 1, stay off.
    if (!text || xni_debug_enabled != 1 || (xni_debug_mode & 1) == 0)
        return;
    AppendText(xni_debug_file, text);
}

void xni_error_msg(const char* format, ...)
{
    char text[kLineSize];
    va_list args;
    va_start(args, format);
    FormatLine(text, kLineSize, format, args);
    va_end(args);
    xni_error_text(text);
}

void xni_debug_msg(const char* format, ...)
{
    // This early test merely saves the formatting; the mode bit is checked later in
    // xni_debug_text.
    if (xni_debug_enabled != 1)
        return;
    char text[kLineSize];
    va_list args;
    va_start(args, format);
    FormatLine(text, kLineSize, format, args);
    va_end(args);
    xni_debug_text(text);
}

void xni_fatal_exit(const char* format, ...)
{
    // The message is formatted once up front, because both the log and the message box need it; it
    // is cut at 399 characters.
    char message[kFatalSize];
    va_list args;
    va_start(args, format);
    FormatLine(message, kFatalSize, format, args);
    va_end(args);

    // Debug output is switched on first so that the lines below reach the debug log even if it was
    // disabled.
    xni_set_log_mode(1, 1);
    xni_error_msg(" > FATAL EXIT :\n");
    xni_error_msg(" ---------------------------------\n");
    xni_error_msg("   %s\n", message);
    xni_error_msg(" ---------------------------------\n");
    NiMessageBox(message, "Error");
    xni_debug_msg("Standard fatal exit call back\n");
    // A fatal error is a failure: the exit code says so.
    std::exit(1);
}

void xni_use_second_instance_log_names()
{
    // Paths are read from these names at each write, so lines written earlier stay in the old
    // files.
    xni_error_file.assign("xni_error2.txt");
    xni_debug_file.assign("xni_debug2.txt");
}

bool xni_is_unattended()
{
    const char* flag = std::getenv("KV_UNATTENDED");
    return flag && std::strcmp(flag, "1") == 0;
}
