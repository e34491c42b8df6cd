// c_xni_debug: the non-polymorphic base of the program's classes. It carries an initialised
// state, the object's name in log lines and the indent of its debug lines, and writes the
// object's error and debug lines to the two log files.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <cstdint>

class c_xni_debug
{
public:
    c_xni_debug();
    ~c_xni_debug() {}

    void set_uninitialized();
    // Inline: asked many times a frame by the match's objects.
    bool is_initialized() const
    {
        if (is_null(this))
            return report_null_this();
        return state == 1;
    }
    bool is_uninitialized() const;

    // "(count)<name> ....... text" into the debug log while debug output is on and the
    // mode is exactly 1; count is the number of live engine objects.
    void debug_msg(const char* format, ...) const KV_PRINTF_FORMAT(2, 3);
    // "<name> text" into the error log, then the same text as a debug line.
    void error_msg(const char* format, ...) const KV_PRINTF_FORMAT(2, 3);

    int state;      // 0 not initialised, 1 initialised (set by the derived class)
    QNVString name; // "unknown" until the derived class names itself
    int depth;      // indent of the object's debug lines

private:
    void write_debug_line(const char* text) const;
    // Member functions may be reached through a null pointer by careless callers; the
    // compiler must not assume otherwise, so the pointer is read through a volatile copy.
    static bool is_null(const void* object)
    {
        volatile uintptr_t address = reinterpret_cast<uintptr_t>(object);
        return address == 0;
    }
    // Logs the call through a null pointer; false.
    static bool report_null_this();
};
