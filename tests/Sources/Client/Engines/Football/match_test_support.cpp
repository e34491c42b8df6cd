/*
 * Gives the match tests access to the error log, turns interval lists into timeline records and
 * back, and writes scrambled files. The log functions share one relative file name, so they act on
 * whatever folder is current. A test clears the log, runs its code and then searches for a line
 * ending.
 */
#include "match_test_support.h"

#include "foundation/streams/QNVXORFileStream.h"
#include "foundation/text/QNVString.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

std::string read_error_log()
{
    // A missing log reads as an empty string.
    std::ifstream in("xni_error.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void clear_error_log()
{
    std::remove("xni_error.txt");
}

bool error_log_has_line_ending(const std::string& tail)
{
    const std::string log = read_error_log();
    std::size_t at = log.find(tail);
    while (at != std::string::npos)
    {
        const std::size_t after = at + tail.size();
        // A tail with its own line break needs nothing after it; any other must be followed by a
        // line break or the log's end. The tail must not be empty, as back() needs a character.
        const bool line_end = tail.back() == '\n' || after == log.size() || log[after] == '\n';
        if (line_end)
            return true;
        at = log.find(tail, at + 1);
    }
    return false;
}

void fill_timeline(c_game_var& var, const std::vector<interval_t>& intervals)
{
    int value = 1;
    for (const interval_t& interval : intervals)
    {
        kf_int_state_t* record = new kf_int_state_t(value++);
        record->start = interval.start;
        record->end = interval.end;
        // A nonzero result means the timeline did not take the record, so it is freed here. Its
        // value stays used up: if the second of three is refused, the values are 1 and 3.
        if (var.add_keyframe(record) != 0)
            delete record;
    }
}

std::vector<interval_t> intervals_of(const c_game_var& var)
{
    std::vector<interval_t> result;
    for (int i = 0; i < var.count(); ++i)
        result.push_back({var.get(i)->start, var.get(i)->end});
    return result;
}

std::string describe(const std::vector<interval_t>& intervals)
{
    std::ostringstream text;
    for (const interval_t& interval : intervals)
        text << "[" << interval.start << "," << interval.end << ") ";
    return text.str();
}

void write_scrambled(const std::string& path, const std::string& bytes)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, which create_directories would reject.
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    QNVXORFileStream stream;
    stream.OpenWrite(QNVString(path.c_str()));
    stream.Write(bytes.data(), static_cast<int>(bytes.size()));
    stream.Close();
}
