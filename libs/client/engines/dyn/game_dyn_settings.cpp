/*
 * Turns commands into edits of the dated settings file and answers which texture applies on a
 * given day. Command arguments are cut at '&', and the number of fields decides whether the
 * default section, one day or a range of days is edited. The screen, player and stadium commands
 * put their own section name in front and share the general handlers. Each command and each query
 * opens the file through its own c_dyn_ini, whose destructor saves the edits, so a later command
 * in a list works on what the earlier ones saved. The queries use "!" as the mark for a missing
 * entry.
 */
#include "libs/client/engines/dyn/game_dyn_settings.h"

#include "libs/client/engines/dyn/c_dyn_ini.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/streams/QNVStream.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/text/QNVString.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>

namespace
{
const char* const DYN_SETTINGS_SOURCE = "Application/game_dyn_settings";
const char* const GRAPHICS_FOLDER = "Data\\Game\\Graphics\\";
const char* const SCREEN_TEXTURES = "Screen Textures";
const char* const TEAM_TEXTURES = "Team Textures";
const char* const PLAYER_TEXTURES = "Player Textures";
const char* const STADIUM_TEXTURES = "Stadium Textures";
const char* const BALL_TEXTURES = "Ball Textures";

std::vector<std::string> fields_of(const std::string& text, char delimiter)
{
    // Empty fields are kept and counted: "a & & b" gives three fields, the middle one empty.
    std::vector<std::string> fields = app_command_split(text, delimiter);
    for (std::string& field : fields)
        field = app_command_trim(field);
    return fields;
}

int invalid_syntax(int line, const std::string& arguments)
{
    // The line comes from the caller, so the log points at the handler that refused the arguments.
    xni_debug_msg("%s(%d) Invalid command syntax : \"<%s>\" /n", DYN_SETTINGS_SOURCE, line, arguments.c_str());
    return kFailure;
}

bool open_file(c_dyn_ini& ini, int line)
{
    if (ini.open(game_dyn_settings_file()))
        return true;
    xni_error_msg(" %s(%d) : error : no <%s> ini file found\n", DYN_SETTINGS_SOURCE, line, game_dyn_settings_file());
    return false;
}

std::string lower(std::string text)
{
    // std::tolower is defined for unsigned char values; a negative char handed over directly would
    // be outside its range.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void check_location(int location, int line)
{
    // Logs only. Callers still have to test the location themselves before using it as an index.
    if (location != 0 && location != 1)
        xni_error_msg(" %s(%d) : error : match location id (<%d>) invalid\n", DYN_SETTINGS_SOURCE, line, location);
}

std::string today_text(const std::string& today)
{
    // Starts as the present day, which stands unless the caller names another one.
    c_dyn_date date;
    if (!today.empty())
        date.set_from_text(today);
    return date.to_text();
}

bool engine_data_file_exists(const std::string& path)
{
    // Existence is tested by opening the file for reading; the stream is released again on return.
    std::unique_ptr<QNVStream> stream(NiFile::OpenInput(path.c_str()));
    return stream != nullptr;
}
} // namespace

const char* game_dyn_settings_file()
{
    return "dyn_settings.ini";
}

bool game_dyn_plain_file_name(const std::string& name)
{
    // ".." is refused anywhere in the name, so "a..b.dds" fails as well as "..".
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    // Without separators and colons the name stays directly inside the folder it is appended to.
    // The cast keeps bytes above 127 from being taken for control characters.
    for (char c : name)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < ' ')
            return false;
    return true;
}

int Game_Dyn_Settings::set_value(const std::string& arguments)
{
    const std::vector<std::string> f = fields_of(arguments, '&');
    // Fields are section, key, value and then up to two dates. "S & k & v" sets the default, "S &
    // k & v & 1-5-2007" one day, and with "& 3-5-2007" added the three days from the 1st to the
    // 3rd. Fields after the fifth are ignored.
    if (f.size() < 3)
        return invalid_syntax(__LINE__, arguments);
    c_dyn_ini ini;
    if (!open_file(ini, __LINE__))
        return kFailure;
    bool ok = false;
    if (f.size() == 3)
        ok = ini.write_default(f[0], f[1], f[2]);
    else if (f.size() == 4)
        ok = ini.write_dated(f[0], f[1], f[2], f[3]);
    else
        ok = ini.write_dated_range(f[0], f[1], f[2], f[3], f[4]);
    // The status tells whether the entries were accepted; the file is written afterwards, when ini
    // goes out of scope.
    return ok ? 0 : kFailure;
}

int Game_Dyn_Settings::add_value(const std::string& arguments)
{
    const std::vector<std::string> f = fields_of(arguments, '&');
    // There is no key here, as the value gets the next number of the list: two fields add to the
    // default section, three to one day, four or more to a range.
    if (f.size() < 2)
        return invalid_syntax(__LINE__, arguments);
    c_dyn_ini ini;
    if (!open_file(ini, __LINE__))
        return kFailure;
    bool ok = false;
    if (f.size() == 2)
        ok = ini.add(f[0], f[1]);
    else if (f.size() == 3)
        ok = ini.add_dated(f[0], f[1], f[2]);
    else
        ok = ini.add_dated_range(f[0], f[1], f[2], f[3]);
    return ok ? 0 : kFailure;
}

int Game_Dyn_Settings::remove_section_date(const std::string& arguments)
{
    const std::vector<std::string> f = fields_of(arguments, '&');
    // Unlike set_value, a wrong number of fields is passed over silently with status 0, and so is
    // a day that has no section.
    if (f.size() != 2)
        return 0;
    c_dyn_ini ini;
    if (!open_file(ini, __LINE__))
        return kFailure;
    ini.remove_dated_section(f[0], f[1]);
    return 0;
}

int Game_Dyn_Settings::remove_section(const std::string& arguments)
{
    // The split gives at least one piece, so index 0 exists even for an empty argument.
    const std::string base = fields_of(arguments, '&')[0];
    c_dyn_ini ini;
    if (!open_file(ini, __LINE__))
        return kFailure;
    // read_dates returns its own list, so deleting sections does not disturb the loop. The Dates
    // key is left as it is.
    for (const std::string& date : ini.read_dates(base))
        ini.remove_dated_section(base, date);
    return 0;
}

int Game_Dyn_Settings::clean_up(const std::string&)
{
    c_dyn_ini ini;
    if (!ini.open(game_dyn_settings_file()))
    {
        xni_debug_msg("%s(%d) Invalid ini file : \"<%s>\" /n", DYN_SETTINGS_SOURCE, __LINE__, game_dyn_settings_file());
        return kFailure;
    }
    // The three groups share one open file and are saved together. Team and ball textures are not
    // swept, so their past days remain.
    ini.clean_up(SCREEN_TEXTURES);
    ini.clean_up(STADIUM_TEXTURES);
    ini.clean_up(PLAYER_TEXTURES);
    return 0;
}

int Game_Dyn_Settings::clear(const std::string&)
{
    // Truncating empties an existing file, and a missing one is created.
    std::ofstream file(game_dyn_settings_file(), std::ios::binary | std::ios::trunc);
    if (!file)
    {
        xni_debug_msg("%s(%d) Invalid ini file : \"<%s>\" /n", DYN_SETTINGS_SOURCE, __LINE__, game_dyn_settings_file());
        return kFailure;
    }
    return 0;
}

int Game_Dyn_Settings::screen_texture_set(const std::string& arguments)
{
    // The prefix becomes the first field: "k & a.dds" arrives in set_value as three fields and
    // sets the default, while a date added behind it makes four and sets that day.
    return set_value(std::string(SCREEN_TEXTURES) + " & " + arguments);
}

int Game_Dyn_Settings::screen_texture_remove_date(const std::string& arguments)
{
    // The argument has to be the date alone; with another '&' in it the field count is no longer
    // two and nothing is removed.
    return remove_section_date(std::string(SCREEN_TEXTURES) + " & " + arguments);
}

int Game_Dyn_Settings::screen_texture_remove_all(const std::string&)
{
    // The command's own argument is ignored.
    return remove_section(SCREEN_TEXTURES);
}

int Game_Dyn_Settings::player_texture_set(const std::string& arguments)
{
    return set_value(std::string(PLAYER_TEXTURES) + " & " + arguments);
}

int Game_Dyn_Settings::player_texture_remove_date(const std::string& arguments)
{
    return remove_section_date(std::string(PLAYER_TEXTURES) + " & " + arguments);
}

int Game_Dyn_Settings::player_texture_remove_all(const std::string&)
{
    return remove_section(PLAYER_TEXTURES);
}

int Game_Dyn_Settings::stadium_texture_add(const std::string& arguments)
{
    // Stadium textures are a numbered list, so a new line is appended under the next number
    // instead of replacing a key.
    return add_value(std::string(STADIUM_TEXTURES) + " & " + arguments);
}

int Game_Dyn_Settings::stadium_texture_remove_date(const std::string& arguments)
{
    return remove_section_date(std::string(STADIUM_TEXTURES) + " & " + arguments);
}

int Game_Dyn_Settings::stadium_texture_remove_all(const std::string&)
{
    return remove_section(STADIUM_TEXTURES);
}

void game_dyn_settings_add_commands(App_CommandExecuter& table, Game_Dyn_Settings& h)
{
    // The entries keep a plain pointer to h, which must outlive the table's last call.
    table.add("Dyn_ini_Set_Value", &h, &Game_Dyn_Settings::set_value);
    table.add("Dyn_ini_Add_Value", &h, &Game_Dyn_Settings::add_value);
    table.add("Dyn_ini_Rem_Section_Date", &h, &Game_Dyn_Settings::remove_section_date);
    table.add("Dyn_ini_Rem_Section", &h, &Game_Dyn_Settings::remove_section);
    table.add("Dyn_ini_Clean_Up", &h, &Game_Dyn_Settings::clean_up);
    table.add("Dyn_ini_Clear", &h, &Game_Dyn_Settings::clear);
    table.add("Screen_Texture_Set", &h, &Game_Dyn_Settings::screen_texture_set);
    table.add("Screen_Texture_Rem_Date", &h, &Game_Dyn_Settings::screen_texture_remove_date);
    table.add("Screen_Texture_Rem_All", &h, &Game_Dyn_Settings::screen_texture_remove_all);
    table.add("Player_Texture_Set", &h, &Game_Dyn_Settings::player_texture_set);
    table.add("Player_Texture_Rem_Date", &h, &Game_Dyn_Settings::player_texture_remove_date);
    table.add("Player_Texture_Rem_All", &h, &Game_Dyn_Settings::player_texture_remove_all);
    table.add("Stadium_Texture_Add", &h, &Game_Dyn_Settings::stadium_texture_add);
    table.add("Stadium_Texture_Rem_Date", &h, &Game_Dyn_Settings::stadium_texture_remove_date);
    table.add("Stadium_Texture_Rem_All", &h, &Game_Dyn_Settings::stadium_texture_remove_all);
}

void game_dyn_settings_run(const std::string& command_list)
{
    // Declared before the table, so the handlers are still there for as long as the table exists.
    Game_Dyn_Settings handlers;
    App_CommandExecuter table;
    game_dyn_settings_add_commands(table, handlers);
    if (!command_list.empty())
        table.run_list(command_list);
    table.clear();
}

bool game_dyn_textures::read(const std::string& base, const std::string& key, std::string& value) const
{
    c_dyn_ini ini;
    if (!open_file(ini, __LINE__))
        return false;
    // True means just that the file could be opened; a key that is missing comes back as "!",
    // which the caller has to test for.
    value = ini.read(base, today_text(today), key, "!");
    return true;
}

int game_dyn_textures::graphics_path(const std::string& base, const std::string& key, std::string& path) const
{
    std::string value;
    if (!read(base, key, value) || value == "!")
        return kFailure;
    // The value is checked before it is joined to the folder, so the file test below never sees a
    // path leading elsewhere.
    if (!game_dyn_plain_file_name(value))
    {
        xni_error_msg(" %s(%d) : error : texture <%s> is not a plain file name\n", DYN_SETTINGS_SOURCE, __LINE__,
                      value.c_str());
        return kFailure;
    }
    const std::string candidate = GRAPHICS_FOLDER + value;
    // A data_file_exists set by the owner replaces the engine's own file lookup.
    const bool exists = data_file_exists ? data_file_exists(candidate) : engine_data_file_exists(candidate);
    if (!exists)
        return kFailure;
    // Assigned at the very end, so a failed query leaves the caller's path untouched.
    path = candidate;
    return 0;
}

int game_dyn_textures::screen_texture(const std::string& key, std::string& path) const
{
    return graphics_path(SCREEN_TEXTURES, key, path);
}

int game_dyn_textures::ball_texture(std::string& path) const
{
    return graphics_path(BALL_TEXTURES, "texture", path);
}

int game_dyn_textures::team_texture(int location, const std::string& name, int number, std::string& texture) const
{
    check_location(location, __LINE__);
    std::string value;
    // Name and number are joined without a gap: "abc" and 1 look up the key "abc1".
    if (!read(TEAM_TEXTURES, name + std::to_string(number), value) || value == "!")
        return kFailure;
    const std::vector<std::string> f = fields_of(value, ',');
    // The value lists one texture per location, "a.dds, b.dds" giving b.dds for location 1. This
    // test keeps the index inside the list, since check_location does not stop a bad one.
    if (f.size() < 2 || location < 0 || location >= static_cast<int>(f.size()))
        return kFailure;
    if (!game_dyn_plain_file_name(f[location]))
        return kFailure;
    texture = f[location];
    return 0;
}

int game_dyn_textures::player_texture(int number, int location, const std::string& name, std::string& texture) const
{
    check_location(location, __LINE__);
    std::string value;
    // The key is the number alone; the name comes into play below.
    if (!read(PLAYER_TEXTURES, std::to_string(number), value) || value == "!")
        return kFailure;
    const std::vector<std::string> f = fields_of(value, ',');
    // The location may be 0 or 1 whatever the number of fields, because a third field holds a name
    // and not a texture.
    if (f.size() < 2 || location < 0 || location > 1)
        return kFailure;
    // The optional third field limits the entry to one name, ignoring case: "a.dds, b.dds, Abc"
    // fits "ABC" but not "Abd". With two fields the entry fits whatever name is asked for.
    if (f.size() > 2 && lower(f[2]) != lower(name))
        return kFailure;
    if (!game_dyn_plain_file_name(f[location]))
        return kFailure;
    texture = f[location];
    return 0;
}

int game_dyn_textures::stadium_texture_lines(std::vector<std::string>& lines) const
{
    c_dyn_ini ini;
    if (!open_file(ini, __LINE__))
        return kFailure;
    const std::string day = today_text(today);
    const int count = QNVString(ini.read(STADIUM_TEXTURES, day, "Count", "!").c_str()).ToInt(-1);
    // The upper bound equals the highest Count that adding can produce and keeps a damaged file
    // from causing an endless run of reads.
    if (count <= 0 || count > c_dyn_ini::kMaxCount)
    {
        xni_error_msg(" %s(%d) : error : no key Count in <%s> found\n", DYN_SETTINGS_SOURCE, __LINE__, STADIUM_TEXTURES);
        return kFailure;
    }
    // Emptied only once Count is accepted, so the failures above leave the caller's list as it
    // was.
    lines.clear();
    for (int i = 0; i < count; ++i)
    {
        const std::string line = ini.read(STADIUM_TEXTURES, day, std::to_string(i), "!");
        const std::vector<std::string> f = fields_of(line, ',');
        // Just the third field is checked as a file name. A line with fewer fields is passed on as
        // it stands, including the "!" of a number that has no entry, so the reader of the list
        // must expect it.
        if (f.size() >= 3 && !game_dyn_plain_file_name(f[2]))
        {
            xni_error_msg(" %s(%d) : error : texture <%s> is not a plain file name\n", DYN_SETTINGS_SOURCE, __LINE__,
                          f[2].c_str());
            // A refused line is left out without ending the query, so the list can be shorter than
            // Count and its positions need not match the numbers in the file.
            continue;
        }
        lines.push_back(line);
    }
    return 0;
}
