/*
 * Writes trace lines to a file kept open between calls and mirrors them to the debugger. Each
 * write builds the time and indent prefixes, lets open_or_keep decide whether the current handle
 * still serves, and closes the file once the write limit is reached. The debugger copy is sent
 * even when the file cannot be opened.
 */
#include "libs/foundation/log/c_xni_trace_log.h"

#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/log/c_xni_file.h"

#include <cstdarg>
#include <cstring>

namespace
{
const int kMaxIndent = 40;
const int kDebuggerTextSize = 1024; // 1023 characters and the terminator
}

c_xni_trace_log::c_xni_trace_log(const char* file_name, const char* first_mode, const char* append_mode)
    : m_first_mode(first_mode)
    , m_append_mode(append_mode)
    , m_file_name(file_name)
{
}

c_xni_trace_log::~c_xni_trace_log()
{
    close();
}

void c_xni_trace_log::close()
{
    if (m_file)
        xni_fclose(m_file);
    m_writes_since_open = 0;
}

void c_xni_trace_log::open_or_keep()
{
    // m_opens rises with each write that has a file, so a failed first open is retried with the
    // first mode. If the two modes differ, the second write reopens the file in the append mode.
    const QNVString& mode = m_opens == 0 ? m_first_mode : m_append_mode;
    if (!m_file || xni_compare_paths(m_current_name.c_str(), m_file_name.c_str(), 0) != 0 ||
        m_current_mode != mode)
    {
        close();
        m_current_name = m_file_name;
        m_current_mode = mode;
        m_file = std::fopen(m_file_name.c_str(), mode.c_str());
    }
    if (m_file)
    {
        ++m_writes_since_open;
        ++m_opens;
    }
}

void c_xni_trace_log::write(bool with_time, int indent, const char* format, ...)
{
    if (!format)
        format = "";
    char time_text[64] = "";
    if (with_time)
        std::snprintf(time_text, sizeof(time_text), "%*.1f ", 5, static_cast<double>(ClockSeconds()));
    char indent_text[kMaxIndent + 1] = "";
    if (indent > 0)
    {
        int spaces = indent < kMaxIndent ? indent : kMaxIndent;
        std::memset(indent_text, ' ', spaces);
        indent_text[spaces] = 0;
    }

    open_or_keep();
    va_list args;
    if (m_file)
    {
        std::fputs(time_text, m_file);
        std::fputs(indent_text, m_file);
        va_start(args, format);
        std::vfprintf(m_file, format, args);
        va_end(args);
        std::fputs("\r\n", m_file);
        if (m_writes_since_open >= m_writes_per_open)
            close();
    }

    char text[kDebuggerTextSize];
    // The argument list was used up by the file output, so it is started afresh for the debugger
    // copy, which is cut at 1023 characters.
    va_start(args, format);
    if (std::vsnprintf(text, sizeof(text), format, args) < 0)
        text[0] = 0;
    va_end(args);
    text[sizeof(text) - 1] = 0;
    // The three sizes include their terminators, so with two more bytes the line break always
    // fits.
    char line[sizeof(time_text) + sizeof(indent_text) + sizeof(text) + 2];
    std::snprintf(line, sizeof(line), "%s%s%s\r\n", time_text, indent_text, text);
    xni_debugger_output(line);
}
