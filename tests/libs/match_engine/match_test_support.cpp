/*
 * Gives the match engine tests their input files and readable results. One part reads the error
 * log back, another turns interval lists into timelines and timelines into lists, and the last
 * writes scrambled data files. In match_data_folder every write ends in write_scrambled(), which
 * creates the folders it needs.
 */
#include "tests/libs/match_engine/match_test_support.h"

#include <doctest/doctest.h>

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/foundation/text/QNVString.h"
#include "tests/TestWorkFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

// A missing log reads as empty text, the same as a log without errors.
std::string read_error_log()
{
    // The log is written in text mode: line ends read back as "\r\n" on Windows.
    std::ifstream in("xni_error.txt", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i)
    {
        // Drops a '\r' only in front of a '\n'; one standing alone is kept.
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
            text += raw[i];
    }
    return text;
}

void clear_error_log()
{
    std::remove("xni_error.txt");
}

// The tail must not be empty, since its last character is examined. A hit counts if the tail
// itself ends in a newline, or if a newline or the end of the log follows it.
bool error_log_has_line_ending(const std::string& tail)
{
    const std::string log = read_error_log();
    std::size_t at = log.find(tail);
    while (at != std::string::npos)
    {
        const std::size_t after = at + tail.size();
        const bool line_end = tail.back() == '\n' || after == log.size() || log[after] == '\n';
        if (line_end)
            return true;
        // Goes on one character further, not a whole tail, so overlapping hits are found too.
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
        // The timeline keeps the record only when add_keyframe() returns 0; a refused one is still
        // ours to delete. Its value is used up all the same: if the second of three is refused,
        // the others hold 1 and 3.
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
    // The game's folder names use '\\'; '/' separates folders on every system the tests run on.
    std::string folders = path;
    for (char& c : folders)
        if (c == '\\')
            c = '/';
    // A bare file name has no parent, and there is then no folder to make.
    const std::filesystem::path parent = std::filesystem::path(folders).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    QNVXORFileStream stream;
    stream.OpenWrite(QNVString(path.c_str()));
    stream.Write(bytes.data(), static_cast<int>(bytes.size()));
    stream.Close();
}

match_data_folder::match_data_folder(const char* name)
{
    TestScratchFolder folder(name);
    // Relative to the test's folder: the loose-file lookup drops a leading separator, so a
    // base folder from the root of a host file system would not be found.
    m_root = std::filesystem::relative(folder.Root()).string();
    m_source.base_folder = QNVString(m_root.c_str());
}

void match_data_folder::write(const std::string& file_name, const std::string& text) const
{
    write_scrambled(m_root + "/" + fb_data_folder() + file_name, text);
}

void match_data_folder::write_formation(const std::string& file_name, int version,
                                        const std::vector<fb_formation_point>& points) const
{
    QNVMemoryStream memory;
    // Only the pointer is passed on, so the vector must hold a whole table, as numbered_table()
    // returns.
    REQUIRE(fb_write_formation(memory, version, points.data()));
    std::string bytes(static_cast<std::size_t>(memory.Size()), '\0');
    // Back to the start, because writing left the position at the end.
    memory.Seek(0);
    memory.Read(&bytes[0], memory.Size());
    write(file_name, bytes);
}

void match_data_folder::write_formations(const std::vector<std::string>& names) const
{
    std::string ini = "[OPSTELLINGEN]\r\nCOUNT=" + std::to_string(names.size()) + "\r\n";
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // For "4-4-2" as the first name this gives "0=4-4-2,4-4-2_1.bin,4-4-2_0.bin".
        ini += std::to_string(i) + "=" + names[i] + "," + names[i] + "_1.bin," + names[i] + "_0.bin\r\n";
        // The offset of 1000 shows which of the two files a point was read from: sector 2, variant
        // 1 has x = 1021 here and 21 in the other.
        write_formation(names[i] + "_1.bin", FB_FORMATION_VERSION, numbered_table(1000.0f));
        write_formation(names[i] + "_0.bin", FB_FORMATION_VERSION, numbered_table());
    }
    write("opstel.ini", ini);
}

void match_data_folder::write_field_db(const std::string& field_section) const
{
    write("FieldDb.ini", "[Ball]\r\nRadius=0.11\r\n[Field]\r\n" + field_section + "[Match]\r\n");
}

// Each point tells which entry it belongs to: sector 3, player 7, variant 1 becomes (31, 700).
// This stays unambiguous as long as there are at most ten variants.
std::vector<fb_formation_point> numbered_table(float x_offset)
{
    std::vector<fb_formation_point> points(FB_TABLE_POINTS);
    for (int sector = 0; sector < FB_SECTOR_COUNT; ++sector)
        for (int player = 0; player < FB_PLAYER_COUNT; ++player)
            for (int variant = 0; variant < FB_VARIANT_COUNT; ++variant)
                points[static_cast<std::size_t>(fb_formation_entry(sector, player, variant))] = {
                    static_cast<float>(sector * 10 + variant) + x_offset, static_cast<float>(player * 100)};
    return points;
}
