// c_xni_trace_log: a time-stamped, indented log file that stays open across writes. The
// first write creates the file with the first mode, later opens use the append mode, and
// the file is closed after every ten writes so that it can be read while the program runs.
// Every line is also sent to the debugger output.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <cstdio>

class c_xni_trace_log
{
public:
    c_xni_trace_log(const char* file_name, const char* first_mode, const char* append_mode);
    ~c_xni_trace_log();
    c_xni_trace_log(const c_xni_trace_log&) = delete;
    c_xni_trace_log& operator=(const c_xni_trace_log&) = delete;

    // Appends one line: with_time puts the engine clock in front ("%5.1f "), indent adds
    // that many spaces (at most 40); the line ends with "\r\n".
    void write(bool with_time, int indent, const char* format, ...) KV_PRINTF_FORMAT(4, 5);
    // Closes the file when open.
    void close();

private:
    void open_or_keep();

    FILE* m_file = nullptr;
    int m_opens = 0; // successful open-or-keeps before a write
    int m_writes_since_open = 0;
    QNVString m_current_name; // name under which the file is open
    QNVString m_current_mode; // mode in which the file is open
    int m_writes_per_open = 10;
    QNVString m_first_mode;
    QNVString m_append_mode;
    QNVString m_file_name;
};
