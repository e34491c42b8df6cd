// The texts of the two fatal message boxes, by region (Windows code page 1252), and the
// crash dump's file name.
#pragma once

#include <string>

struct xni_message_text
{
    const char* caption;
    std::string text; // first part, the region's support address, last part
};

// After a crash.
xni_message_text xni_crash_message(int region);
// When the application object cannot be made.
xni_message_text xni_init_failure_message(int region);

// folder + "\KVL-P83-YYYYMMDD-HHMMSS.dmp".
std::string xni_crash_dump_path(const std::string& folder, int year, int month, int day, int hour, int minute,
                                int second);
// The folder of the program file (up to and including its last backslash) and "Log";
// "Log" alone when the path has no backslash.
std::string xni_crash_dump_folder(const std::string& program_path);
