/*
 * Gives each object its own lines in the error and debug logs, prefixed with its name. An error
 * line goes to the error log first and is then handed on, already formatted, to the debug writer,
 * which applies the debug switches. Public methods test for a null this before touching a member
 * and report it through the global error function, which needs no object.
 */
#include "libs/foundation/log/c_xni_debug.h"

#include "libs/foundation/system/NiTotalObjectCount.h"
#include "libs/foundation/log/c_xni_file.h"
#include "libs/foundation/log/c_xni_log.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace
{
const int kLineSize = 800; // 799 characters and the terminator
const int kShortName = 17; // longer names are cut to this and get "..."
const int kColumn = 20;    // texts of objects with equal depth start in one column

// The shared "unknown" text, made when the first object is constructed.
const QNVString& UnknownName()
{
    static const QNVString unknown("unknown");
    return unknown;
}

void FormatLine(char* buffer, const char* format, va_list args)
{
    // A negative result is a formatting failure that may leave the buffer undefined, so the line
    // becomes empty.
    if (std::vsnprintf(buffer, kLineSize, format ? format : "", args) < 0)
        buffer[0] = 0;
    buffer[kLineSize - 1] = 0;
}
}

c_xni_debug::c_xni_debug()
    : state(0)
    , name(UnknownName())
    , depth(0)
{
}

void c_xni_debug::set_uninitialized()
{
    if (is_null(this))
    {
        xni_error_msg(" %s(%d) : error : this is NULL\n", __FILE__, __LINE__);
        return;
    }
    state = 0;
}

bool c_xni_debug::report_null_this()
{
    xni_error_msg(" %s(%d) : error : this is NULL\n", __FILE__, __LINE__);
    return false;
}

bool c_xni_debug::is_uninitialized() const
{
    if (is_null(this))
    {
        xni_error_msg(" %s(%d) : error : this is NULL\n", __FILE__, __LINE__);
        return true;
    }
    return state == 0;
}

void c_xni_debug::debug_msg(const char* format, ...) const
{
    if (is_null(this))
    {
        xni_error_msg(" %s(%d) : error : this == NULL\n", __FILE__, __LINE__);
        return;
    }
    if (!xni_debug_enabled)
        return;
    char text[kLineSize];
    va_list args;
    va_start(args, format);
    FormatLine(text, format, args);
    va_end(args);
    write_debug_line(text);
}

void c_xni_debug::error_msg(const char* format, ...) const
{
    if (is_null(this))
    {
        xni_error_msg(" %s(%d) : error : this == NULL\n", __FILE__, __LINE__);
        return;
    }
    // The path is looked up for each line, so a changed log name takes effect at the next one.
    const char* path = xni_log_path(xni_error_file);
    FILE* file = path ? xni_fopen(path, "at+") : nullptr;
    if (!file)
        return; // an error log that cannot be opened drops the debug copy too
    char text[kLineSize];
    va_list args;
    va_start(args, format);
    FormatLine(text, format, args);
    va_end(args);
    // The text is passed as an argument, so a percent sign in it is not formatted a second time.
    std::fprintf(file, "<%s> %s", name.c_str(), text);
    xni_fclose(file);
    write_debug_line(text);
}

// Writes an already formatted text as this object's debug line.
void c_xni_debug::write_debug_line(const char* text) const
{
    if (!xni_debug_enabled)
        return;
    const char* path = xni_log_path(xni_debug_file);
    FILE* file = path ? xni_fopen(path, "at+") : nullptr;
    if (!file)
        return;
    if (xni_debug_mode == 1)
    {
        int count = NiGetTotalObjectCount();
        int length = name.Length();
        if (length <= kShortName)
        {
            // Name and padding add up to depth + 20: "unknown" at depth 4 gives 4 + 20 - 7 = 17,
            // printed as 16 spaces and a dot.
            int width = depth + kColumn - length;
            std::fprintf(file, "(%d)<%s> %*.*s %s", count, name.c_str(), width, width, ".", text);
        }
        else
        {
            // The 17 kept characters and the three dots already fill the 20 columns, so depth
            // alone is left as padding.
            std::fprintf(file, "(%d)<%-*.*s...> %*.*s %s", count, kShortName, kShortName, name.c_str(), depth,
                         depth, ".", text);
        }
    }
    xni_fclose(file);
}
