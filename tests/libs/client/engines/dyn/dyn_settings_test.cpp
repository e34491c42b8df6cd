/*
 * Runs the text commands that edit the dated schedule file, then asks game_dyn_textures which
 * texture applies on a given day. A command is a name, a colon and fields split by " & ";
 * game_dyn_settings_run takes several joined with "|". The file on disk is the link between both
 * halves, and Dyn_ini_Clear has to make it before the other commands can work. Results are 0 for
 * success and 10000 for failure, and the tests expect a failed query to leave the caller's value
 * alone.
 */
#include "libs/client/engines/dyn/c_dyn_ini.h"
#include "libs/client/engines/dyn/game_dyn_settings.h"
#include "tests/libs/client/engines/dyn/dyn_test_support.h"

#include <doctest/doctest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The schedule's file in the test's folder, removed at the end.
struct schedule_file
{
    // Removed at the start too, so that a file left by an aborted run cannot make commands succeed
    // that should find none.
    schedule_file() { std::remove(game_dyn_settings_file()); }
    ~schedule_file() { std::remove(game_dyn_settings_file()); }
};

// Executes one command with a new handler object and a new table, so what carries over between
// calls is the file on disk. The result is what the table's execute answers.
int run_one(const std::string& item)
{
    Game_Dyn_Settings handlers;
    App_CommandExecuter table;
    game_dyn_settings_add_commands(table, handlers);
    return table.execute(item);
}

// A schedule whose data files are the given set.
game_dyn_textures schedule_on(const char* day, std::set<std::string> files = {})
{
    game_dyn_textures schedule;
    // The day is set by hand, so the real clock plays no part.
    schedule.today = day;
    // The lambda keeps its own copy of the set, because the returned schedule outlives the
    // parameter. An empty set means that no data file exists.
    schedule.data_file_exists = [files](const std::string& path) { return files.count(path) != 0; };
    return schedule;
}
} // namespace

TEST_CASE("dyn settings commands: every command fails on a missing file until Dyn_ini_Clear makes it")
{
    schedule_file file;
    dyn_take_errors();
    for (const char* item : {"Screen_Texture_Set:Logo & a.tga", "Dyn_ini_Add_Value:S & v", "Dyn_ini_Rem_Section:S",
                             "Stadium_Texture_Add:Board,Mesh,a.tga", "Dyn_ini_Rem_Section_Date:S & 1-5-2007",
                             "Dyn_ini_Clean_Up:", "Player_Texture_Rem_All:"})
    {
        CAPTURE(item);
        CHECK(run_one(item) == 10000);
    }
    // The log confirms why the commands failed: the file was missing, not the fields wrong.
    CHECK(dyn_take_errors().find(" : error : no <dyn_settings.ini> ini file found\n") != std::string::npos);
    CHECK(run_one("Dyn_ini_Clear:") == 0);
    CHECK(run_one("Screen_Texture_Set:Logo & a.tga") == 0);
    // A second Clear empties the file that the Set above has filled, so the same command both
    // creates and resets.
    CHECK(run_one("Dyn_ini_Clear:") == 0);
    CHECK(dyn_read_file(game_dyn_settings_file()).empty());
}

TEST_CASE("dyn settings commands: field counts choose default, day or range; short ones are refused")
{
    schedule_file file;
    CHECK(run_one("Dyn_ini_Clear:") == 0);
    // For a keyed texture two fields write the default, three one day and four a range. Stadium
    // lines have no key field, so one field is the default and two are a day. Commas do not split
    // fields; they stay inside the value.
    game_dyn_settings_run("Screen_Texture_Set:Logo & winter.tga & 20-12-2007 & 22-12-2007"
                          "|Screen_Texture_Set:Logo & base.tga"
                          "|Player_Texture_Set:7 & a.tga,b.tga,Club & 21-12-2007"
                          "|Stadium_Texture_Add:Board1,Editable Mesh,ad_a.tga"
                          "|Stadium_Texture_Add:Board2,Editable Mesh,ad_b.tga & 21-12-2007");
    {
        c_dyn_ini ini;
        REQUIRE(ini.open(game_dyn_settings_file()));
        CHECK(ini.read_dates("Screen Textures") == std::vector<std::string>{"20-12-2007", "21-12-2007", "22-12-2007"});
        CHECK(ini.read("Screen Textures", "21-12-2007", "Logo", "!") == "winter.tga");
        CHECK(ini.read("Screen Textures", "23-12-2007", "Logo", "!") == "base.tga");
        CHECK(ini.read("Player Textures", "21-12-2007", "7", "!") == "a.tga,b.tga,Club");
        // The default section already counts Board1, so the day's own Count goes on from 1 and
        // reaches 2 with Board2.
        CHECK(ini.read("Stadium Textures", "21-12-2007", "Count", "!") == "2");
    }
    // Set_Value needs a value after the key and Add_Value one after the section; without it both
    // are refused.
    CHECK(run_one("Dyn_ini_Set_Value:S & key") == 10000);
    CHECK(run_one("Dyn_ini_Add_Value:S") == 10000);
    // Removing a day needs exactly two fields; others do nothing and answer 0.
    CHECK(run_one("Dyn_ini_Rem_Section_Date:Screen Textures & 20-12-2007 & x") == 0);
    CHECK(run_one("Screen_Texture_Rem_Date:20-12-2007") == 0);
    // This drops the stadium's dated section, so the read for 21-12-2007 at the end falls to the
    // default section and finds Count 1, from Board1 alone.
    CHECK(run_one("Stadium_Texture_Rem_All:") == 0);
    // Opened only now, after the commands above have written their changes.
    c_dyn_ini ini;
    REQUIRE(ini.open(game_dyn_settings_file()));
    CHECK_FALSE(ini.has_dated_section("Screen Textures", "20-12-2007"));
    CHECK(ini.has_dated_section("Screen Textures", "21-12-2007"));
    CHECK_FALSE(ini.has_dated_section("Stadium Textures", "21-12-2007"));
    CHECK(ini.read("Stadium Textures", "21-12-2007", "Count", "!") == "1"); // the default stays
}

TEST_CASE("texture schedule: the dated texture on its days, the default outside every range")
{
    schedule_file file;
    game_dyn_settings_run("Dyn_ini_Clear:|Screen_Texture_Set:Startup & front_winter.tga & 24-12-2007 & 26-12-2007"
                          "|Screen_Texture_Set:Startup & front.tga"
                          "|Dyn_ini_Set_Value:Ball Textures & texture & ball_gold.tga & 25-12-2007");
    const std::set<std::string> files = {"Data\\Game\\Graphics\\front_winter.tga", "Data\\Game\\Graphics\\front.tga",
                                         "Data\\Game\\Graphics\\ball_gold.tga"};
    struct row
    {
        const char* day;
        const char* startup;
        const char* ball; // "" for none
    };
    // The rows run from the day before the range to the day after it, so both of its ends are
    // covered. The ball has one day, 25-12-2007, and no default.
    const row rows[] = {
        {"23-12-2007", "Data\\Game\\Graphics\\front.tga", ""},
        {"24-12-2007", "Data\\Game\\Graphics\\front_winter.tga", ""},
        {"25-12-2007", "Data\\Game\\Graphics\\front_winter.tga", "Data\\Game\\Graphics\\ball_gold.tga"},
        {"26-12-2007", "Data\\Game\\Graphics\\front_winter.tga", ""},
        {"27-12-2007", "Data\\Game\\Graphics\\front.tga", ""},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.day);
        const game_dyn_textures schedule = schedule_on(r.day, files);
        std::string path = "kept";
        CHECK(schedule.screen_texture("Startup", path) == 0);
        CHECK(path == r.startup);
        std::string ball = "kept";
        // With no default section for the ball, the query fails on the other four days and the
        // text must stay "kept".
        CHECK(schedule.ball_texture(ball) == (*r.ball ? 0 : 10000));
        CHECK(ball == (*r.ball ? r.ball : "kept"));
    }
    // A key without a value, or a picture that is no data file, leaves the caller's default.
    std::string path = "kept";
    CHECK(schedule_on("25-12-2007", files).screen_texture("Logo", path) == 10000);
    // The same day and key succeeded in the loop above; here only the empty file set makes the
    // query fail.
    CHECK(schedule_on("25-12-2007").screen_texture("Startup", path) == 10000);
    CHECK(path == "kept");
}

TEST_CASE("texture schedule: team and player shirts by location and club name")
{
    schedule_file file;
    game_dyn_settings_run("Dyn_ini_Clear:|Player_Texture_Set:7 & a.tga,b.tga,Club|Player_Texture_Set:8 & c.tga"
                          "|Dyn_ini_Set_Value:Team Textures & Lions3 & home.tga, away.tga");
    // The file set is empty, yet shirt queries below succeed: they return the stored name and need
    // no data file, unlike screen textures.
    const game_dyn_textures schedule = schedule_on("1-5-2007");
    std::string texture;
    // The value for 7 holds the shirts by location and then the club name. Location 1 picks the
    // second field, b.tga, and the club matches without regard to case.
    CHECK(schedule.player_texture(7, 1, "club", texture) == 0);
    CHECK(texture == "b.tga");
    texture = "kept";
    CHECK(schedule.player_texture(7, 1, "Other", texture) == 10000);
    CHECK(schedule.player_texture(8, 0, "Club", texture) == 10000); // one field only
    CHECK(schedule.player_texture(9, 0, "Club", texture) == 10000);
    CHECK(texture == "kept");
    // The key is the team name and the number joined, Lions3. Location 1 takes the second field,
    // without the space that follows the comma.
    CHECK(schedule.team_texture(1, "Lions", 3, texture) == 0);
    CHECK(texture == "away.tga");
    dyn_take_errors();
    CHECK(schedule.team_texture(2, "Lions", 3, texture) == 10000); // no third location
    CHECK(dyn_take_errors().find(" : error : match location id (<2>) invalid\n") != std::string::npos);
}

TEST_CASE("texture schedule: stadium lines need a Count for the day; names must be plain files")
{
    schedule_file file;
    // Note gives 2-5-2007 a stadium section that lacks Count, and the dated Logo keeps the default
    // one in use on 1-5-2007.
    game_dyn_settings_run("Dyn_ini_Clear:|Stadium_Texture_Add:Board1,Editable Mesh,ad_a.tga"
                          "|Stadium_Texture_Add:Board2,Editable Mesh,..\\..\\secret.tga"
                          "|Screen_Texture_Set:Logo & \\\\host\\share\\logo.tga"
                          "|Screen_Texture_Set:Logo & other.tga & 2-5-2007"
                          "|Dyn_ini_Set_Value:Stadium Textures & Note & no count & 2-5-2007");
    dyn_take_errors();
    std::vector<std::string> lines = {"built in"};
    // Two lines are stored, but the one whose texture name holds a path is logged and left out.
    // The remaining line replaces the caller's list, so "built in" is gone.
    CHECK(schedule_on("1-5-2007").stadium_texture_lines(lines) == 0);
    CHECK(lines == std::vector<std::string>{"Board1,Editable Mesh,ad_a.tga"});
    CHECK(dyn_take_errors().find("texture <..\\..\\secret.tga> is not a plain file name") != std::string::npos);
    // The day's section has no Count: "!" reads as no number, the stadium keeps its textures.
    lines = {"built in"};
    CHECK(schedule_on("2-5-2007").stadium_texture_lines(lines) == 10000);
    CHECK(lines == std::vector<std::string>{"built in"});
    CHECK(dyn_take_errors().find(" : error : no key Count in <Stadium Textures> found\n") != std::string::npos);
    std::string path = "kept";
    // The file check would accept this joined path, so the failure has to come from the check of
    // the name itself.
    CHECK(schedule_on("1-5-2007", {"Data\\Game\\Graphics\\\\\\host\\share\\logo.tga"}).screen_texture("Logo", path) ==
          10000);
    CHECK(path == "kept");
    CHECK(game_dyn_plain_file_name("logo.tga"));
    // Refused are an empty name, slashes and backslashes, a colon, a tab, and two dots in a row
    // even inside a name, as in x..tga.
    for (const char* bad : {"", "..", "a/b.tga", "a\\b.tga", "c:logo.tga", "x..tga", "a\tb"})
    {
        CAPTURE(bad);
        CHECK_FALSE(game_dyn_plain_file_name(bad));
    }
}
