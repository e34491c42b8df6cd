/*
 * Writes a data folder for one simulated match from readable sources. The field text, the ball and
 * pause constants, an optional duration and the key lines of finals.ini are joined into one
 * FieldDb.ini, while opstel.ini goes over unchanged. Each .txt formation is parsed and saved as an
 * attack and a defend table. Everything written passes through the XOR stream, and the first
 * failure ends the run with a message, leaving the files already written in place.
 */
#include "tools/matchsim/MatchSimData.h"

#include "tools/formationtool/FormationSource.h"

#include "libs/match_engine/objects/fb_data_source.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/foundation/text/QNVString.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
// The ball and the match's pace; the field comes from the source's FieldDb.ini.
const char* const kBall =
    "[Ball]\r\nRadius=0.11\r\nAirResistance=0\r\nGroundResistance=2\r\nGravity=9.81\r\n"
    "EnergyLeftAfterBounce=0.6\r\nEnergyLeftAfterBounceNet=0.3\r\n";
// Must stay the last section opened in the joined text: the duration and the finals keys are
// appended after it without a header of their own.
const char* const kPauses = "[Match]\r\nduration_enterfield=2\r\nduration_kickoff=1\r\nduration_endperiod=2\r\n"
                            "duration_endgame=2\r\nduration_finished=2\r\n";
// The pauses of the two real clients' match tests: a second or two for every stop of play.
const char* const kShortPauses =
    "[Match]\r\nduration_enterfield=1\r\nduration_kickoff=1\r\nduration_endperiod=1\r\nduration_endgame=2\r\n"
    "duration_finished=2\r\nduration_goal=2\r\nduration_offfield=1\r\nduration_offence=1\r\n"
    "duration_freekick=2\r\nduration_goalkick=2\r\nduration_throwin=2\r\nduration_corner=2\r\n";

// The key lines of an ini text, without its section and comment lines, each ended by CR LF:
// they go on in the section the text before them opened.
std::string section_lines(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::string lines;
    while (std::getline(in, line))
    {
        // getline splits at LF only, so a CR LF source leaves the CR here. Without dropping it a
        // blank line would not count as empty, and the ending added below would double it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '[')
            continue;
        lines += line + "\r\n";
    }
    return lines;
}

bool read_text(const std::string& path, std::string& text)
{
    // Binary mode keeps the source's line endings as they are, since opstel.ini is passed on byte
    // for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool write_scrambled(const std::string& path, const std::string& bytes)
{
    QNVXORFileStream stream;
    if (!stream.OpenWrite(QNVString(path.c_str())))
        return false;
    const bool written = stream.Write(bytes.data(), static_cast<int>(bytes.size()));
    stream.Close();
    return written;
}

bool write_table(const FormationSource& formation, int table, const std::string& path)
{
    QNVXORFileStream stream;
    if (!stream.OpenWrite(QNVString(path.c_str())))
        return false;
    // The points are held in a local because the writer takes a bare pointer to them.
    const std::vector<fb_formation_point> points = formation.FilePoints(table);
    const bool written = fb_write_formation(stream, formation.Version(), points.data());
    stream.Close();
    return written;
}
} // namespace

bool matchsim_write_data(const std::string& source, const std::string& folder, float match_seconds,
                         bool final, std::string& error, bool short_pauses)
{
    // File names are later added to this path with no separator, so fb_data_folder() has to end in
    // a slash.
    const std::string out = folder + "/" + fb_data_folder();
    std::error_code made;
    std::filesystem::create_directories(out, made);
    if (made)
    {
        error = "cannot make " + out;
        return false;
    }
    std::string field;
    std::string opstel;
    if (!read_text(source + "/FieldDb.ini", field) || !read_text(source + "/opstel.ini", opstel))
    {
        error = "cannot read FieldDb.ini and opstel.ini in " + source;
        return false;
    }
    std::ostringstream match;
    match << kBall << (short_pauses ? kShortPauses : kPauses);
    // Zero or less writes no match_duration key at all; 600 writes "match_duration=600".
    if (match_seconds > 0.0f)
        match << "match_duration=" << match_seconds << "\r\n";
    // Stays empty for a match that is not a final, and section_lines then adds nothing.
    std::string finals;
    if (final && !read_text(source + "/finals.ini", finals))
    {
        error = "cannot read finals.ini in " + source;
        return false;
    }
    match << section_lines(finals);
    // The extra CR LF keeps the "[Ball]" header on a line of its own when the source's last line
    // has no ending.
    if (!write_scrambled(out + "FieldDb.ini", field + "\r\n" + match.str()) ||
        !write_scrambled(out + "opstel.ini", opstel))
    {
        error = "cannot write the data files in " + out;
        return false;
    }
    for (const auto& entry : std::filesystem::directory_iterator(source + "/formations"))
    {
        if (entry.path().extension() != ".txt")
            continue;
        std::string text;
        FormationSource formation;
        if (!read_text(entry.path().string(), text) || !formation.Parse(text, error))
        {
            error = entry.path().string() + ": " + (error.empty() ? "unreadable" : error);
            return false;
        }
        const std::string stem = entry.path().stem().string();
        // Table 1 holds the attack and table 0 the defence: 442.txt gives 442_attack.bin and
        // 442_defend.bin.
        if (!write_table(formation, 1, out + stem + "_attack.bin") ||
            !write_table(formation, 0, out + stem + "_defend.bin"))
        {
            error = "cannot write the formation files of " + stem;
            return false;
        }
    }
    return true;
}
