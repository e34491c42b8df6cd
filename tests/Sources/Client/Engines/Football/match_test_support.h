// Helpers of the match engine tests: the error log of the test's folder, timelines built
// from interval lists, and scrambled data files as the game reads them.
#pragma once

#include "Sources/Client/Engines/Football/timeline/c_game_var.h"

#include <string>
#include <vector>

// The error log's text; clear_error_log empties it.
std::string read_error_log();
void clear_error_log();
// True when some line of the error log ends with the given text (after its file and line).
bool error_log_has_line_ending(const std::string& tail);

struct interval_t
{
    float start;
    float end;
    bool operator==(const interval_t& other) const
    {
        return start == other.start && end == other.end;
    }
};

// Writes int-state records of the intervals (values 1, 2, ...) into an initialised timeline.
void fill_timeline(c_game_var& var, const std::vector<interval_t>& intervals);
std::vector<interval_t> intervals_of(const c_game_var& var);
std::string describe(const std::vector<interval_t>& intervals);

// Writes the bytes as a scrambled loose data file (as the data tools do), making folders.
void write_scrambled(const std::string& path, const std::string& bytes);
