// Game_Dyn_Settings: the server's dated texture schedule. The commands of the login command
// string edit "dyn_settings.ini" (a c_dyn_ini with the base sections "Screen Textures",
// "Team Textures", "Player Textures", "Stadium Textures" and "Ball Textures"); the texture
// queries read it for the present day, falling back to the default sections. Texture names
// are taken only as plain file names (no folder, drive or "..").
#pragma once

#include "libs/client/engines/dyn/app_command_executer.h"

#include <functional>
#include <string>
#include <vector>

// The handlers of the fifteen commands; each takes the argument text and answers 0, or 10000
// on failure.
class Game_Dyn_Settings
{
public:
    int set_value(const std::string& arguments);
    int add_value(const std::string& arguments);
    int remove_section_date(const std::string& arguments);
    int remove_section(const std::string& arguments);
    int clean_up(const std::string& arguments);
    int clear(const std::string& arguments);
    int screen_texture_set(const std::string& arguments);
    int screen_texture_remove_date(const std::string& arguments);
    int screen_texture_remove_all(const std::string& arguments);
    int player_texture_set(const std::string& arguments);
    int player_texture_remove_date(const std::string& arguments);
    int player_texture_remove_all(const std::string& arguments);
    int stadium_texture_add(const std::string& arguments);
    int stadium_texture_remove_date(const std::string& arguments);
    int stadium_texture_remove_all(const std::string& arguments);
};

// "dyn_settings.ini" in the current folder.
const char* game_dyn_settings_file();
// Adds the fifteen commands, in their order, bound to the handler object.
void game_dyn_settings_add_commands(App_CommandExecuter& table, Game_Dyn_Settings& handlers);
// The login run: a fresh table, the list run through it (when not empty), the table cleared.
void game_dyn_settings_run(const std::string& command_list);

// The texture queries: 0 with the result, else 10000 with the output untouched.
class game_dyn_textures
{
public:
    // The day the schedule is read for, "d-m-y"; empty: the present local day.
    std::string today;
    // Whether a data file opens (loose or in the resource pack); none: the engine's file.
    std::function<bool(const std::string& path)> data_file_exists;

    // The path "Data\Game\Graphics\<value>" of the key in "Screen Textures".
    int screen_texture(const std::string& key, std::string& path) const;
    // Location 0 or 1: the location's field of "<name><number>" in "Team Textures".
    int team_texture(int location, const std::string& name, int number, std::string& texture) const;
    // The location's field of key <number> in "Player Textures"; a third field must name the
    // same club (case ignored).
    int player_texture(int number, int location, const std::string& name, std::string& texture) const;
    // Lines "node,mesh,texture" 0..Count-1 of "Stadium Textures".
    int stadium_texture_lines(std::vector<std::string>& lines) const;
    // The path of key "texture" in "Ball Textures".
    int ball_texture(std::string& path) const;

private:
    // The key's value for the day, "!" when absent; false (logged) when the file is missing.
    bool read(const std::string& base, const std::string& key, std::string& value) const;
    int graphics_path(const std::string& base, const std::string& key, std::string& path) const;
};

// True for a file name without folder, drive, ".." or control characters.
bool game_dyn_plain_file_name(const std::string& name);
