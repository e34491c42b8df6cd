// Helpers of the match engine tests: the error log of the test's folder, timelines built
// from interval lists, and scrambled data files as the game reads them.
#pragma once

#include "libs/match_engine/objects/fb_data_source.h"
#include "libs/match_engine/formation/fb_formation_file.h"
#include "libs/match_engine/timeline/c_game_var.h"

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
    bool operator==(const interval_t& other) const { return start == other.start && end == other.end; }
};

// Writes int-state records of the intervals (values 1, 2, ...) into an initialised timeline.
void fill_timeline(c_game_var& var, const std::vector<interval_t>& intervals);
std::vector<interval_t> intervals_of(const c_game_var& var);
std::string describe(const std::vector<interval_t>& intervals);

// Writes the bytes as a scrambled loose data file (as the data tools do), making folders.
void write_scrambled(const std::string& path, const std::string& bytes);

// A data folder in the test's scratch folder, read as the game reads its base folder.
class match_data_folder
{
public:
    explicit match_data_folder(const char* name);
    const fb_data_source& source() const { return m_source; }
    // Writes a scrambled file of the match's data folder.
    void write(const std::string& file_name, const std::string& text) const;
    void write_formation(const std::string& file_name, int version,
                         const std::vector<fb_formation_point>& points) const;
    // Writes opstel.ini and two version-50 files per formation of the given names.
    void write_formations(const std::vector<std::string>& names) const;
    // The usual [Field] section.
    void write_field_db(const std::string& field_section) const;

private:
    std::string m_root;
    fb_data_source m_source;
};

// A whole table whose point of (sector, player, variant) is (sector x 10 + variant,
// player x 100), with an offset added to x.
std::vector<fb_formation_point> numbered_table(float x_offset = 0.0f);
