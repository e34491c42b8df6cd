/*
 * Takes a settings manager through start-up, lookups and shutdown, using a pack, an ini and a
 * version file written to the current folder, and doubles for fonts, commands and the platform. A
 * case first removes leftover files, then writes what it needs, and judges the outcome by return
 * codes, the manager's state and the text of xni_error.txt. The file names are fixed, so the cases
 * share them and must not run at the same time in one folder.
 */
#include "tools/datatool/DataTool.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/gamedata/settings/c_settings_services.h"
#include "tests/libs/gamedata/gamedata_test_files.h"

#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Font objects are opaque here: the double hands out distinct addresses it owns.
struct FakeFonts : c_settings_font_loader
{
    // Keeps the files asked for even after their fonts are released, whereas live counts only the
    // fonts still out.
    std::vector<std::string> loaded;
    int live = 0;
    c_xni_font* load_font(const QNVString& file) override
    {
        loaded.push_back(file.c_str());
        ++live;
        // The "font" is really a heap string holding its file name. FileOf casts it back to show
        // which file a font came from, so nothing may use the pointer as a real font.
        return reinterpret_cast<c_xni_font*>(new std::string(file.c_str()));
    }
    void release_font(c_xni_font* font) override
    {
        // The cast back to std::string must match what load_font allocated, or the delete would be
        // undefined.
        delete reinterpret_cast<std::string*>(font);
        --live;
    }
    static std::string FileOf(c_xni_font* font) { return font ? *reinterpret_cast<std::string*>(font) : ""; }
};

struct FakeRunner : c_settings_command_runner
{
    std::vector<std::string> runs;
    void run_command_list(const QNVString& commands) override { runs.push_back(commands.c_str()); }
};

struct FakePlatform : c_settings_platform
{
    // Region 6 answers DE and any other value EN. A test may change it after start-up to see the
    // date layout follow.
    int region = 0;
    std::string opened;
    int current_region() const override { return region; }
    QNVString current_language_code() const override { return region == 6 ? "DE" : "EN"; }
    QNVString current_region_world_host() const override { return "world.example"; }
    void local_date(int& weekday, int& day, int& month) const override
    {
        // A fixed date keeps the expected texts the same on any day. Weekday 1 is shown as Monday
        // and month 3 as March, so months count from 1.
        weekday = 1;
        day = 7;
        month = 3;
    }
    QNVString manual_path() const override { return "manual.htm"; }
    int check_path(const QNVString& path) const override
    {
        return std::filesystem::exists(path.c_str()) ? 0 : -1;
    }
    int shell_open(const QNVString& path) override
    {
        opened = path.c_str();
        // An arbitrary value, so that a test can tell this result was passed back through
        // shell_open_path().
        return 42;
    }
};

void WriteFile(const char* aName, const std::string& aText)
{
    // Binary mode keeps the CR LF of the text as given. The temporary stream closes at the end of
    // the statement, so the file is complete before anything reads it.
    std::ofstream(aName, std::ios::binary) << aText;
}

void WriteVersion(int aVersion)
{
    // The version is one integer written through the XOR stream, not text, so WriteFile cannot
    // make this file.
    std::filesystem::create_directories("data");
    QNVXORFileStream file;
    REQUIRE(file.OpenWrite("data\\version.dat"));
    REQUIRE(file.WriteInt(aVersion));
}

// The files a case reads, removed so that each case starts from none of them.
void RemoveSettingsFiles()
{
    // Removing a file that does not exist is no error here. The log must go as well, because some
    // checks look for the absence of a line and an older run could have left it. The pack is not
    // in the list: cases that need it write it anew.
    for (const char* name : {"xni_error.txt", "m3d_app.ini", "data/version.dat", "manual.htm"})
        std::filesystem::remove(name);
}

// The error log as text: the log is written in text mode, so Windows' CR LF reads as LF.
std::string ErrorLog()
{
    // Without a log file the stream fails to open and the result is an empty string.
    std::ifstream in("xni_error.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The gaps are deliberate test input: [complex] has no "enabled" key, [Server] has no address, and
// there are three font files for two names.
const char* const kIni =
    "[Background]\r\nenabled=0\r\n[complex]\r\nrotate_speed=3.5\r\n[Graphics]\r\nquality=2\r\n"
    "[Server]\r\nport=6100\r\n"
    "[FontFiles]\r\nf1=fonts\\small.fnt\r\nf2=fonts\\big.fnt\r\nf3=fonts\\unnamed.fnt\r\n"
    "[FontNames]\r\nn1=Font12b1s\r\nn2=Font20\r\n";

// A manager with the doubles, reading the game data from the pack "Kickvale.dat".
struct Manager
{
    Manager()
        : pack(true)
    {
        // The doubles are set before init(), which already loads fonts and asks for the language
        // and the world host.
        settings.set_font_loader(&fonts);
        settings.set_command_runner(&runner);
        settings.set_platform(&platform);
    }

    // The pack file must have been written before this call. Returns the code of init(), which is
    // 0 when the manager is ready.
    int Start()
    {
        REQUIRE(pack.Open("Kickvale.dat"));
        settings.set_file_source(&pack, "no-loose-files");
        return settings.init();
    }

    // Member order matters: settings is declared last and so destroyed first, while the doubles
    // and the pack it points to still exist. Its destructor may still release fonts through the
    // loader.
    FakeFonts fonts;
    FakeRunner runner;
    FakePlatform platform;
    QNVPackFile pack;
    c_settings_manager settings;
};

} // namespace

TEST_CASE("settings manager starts on the game data")
{
    RemoveSettingsFiles();
    WriteFile("m3d_app.ini", kIni);
    WriteVersion(3);
    REQUIRE(WriteGameDataPack("Kickvale.dat"));
    {
        // The block destroys the manager before the log is read below.
        Manager m;
        REQUIRE(m.Start() == 0);
        c_settings_manager& s = m.settings;
        CHECK(s.state == 1);
        CHECK(s.m_curlanguage == "EN");
        CHECK(s.m_installed_version == 3);
        CHECK(s.m_server_port == 6100);
        // The ini gives only the port; the address is the host answered by the platform double.
        CHECK(s.m_server_address == "world.example");
        CHECK(s.m_graphics_quality == 2);
        CHECK(s.m_background_file == "data\\menus\\scene\\background.nif");
        CHECK(s.m_background_enabled == 0);
        CHECK(s.m_complex_file == "data\\menus\\complex\\complex.nif");
        // No "enabled" key in [complex], so this is the default of 1; the background's 0 above was
        // read from the ini.
        CHECK(s.m_complex_enabled == 1);
        CHECK(s.m_complex_rotate_speed == doctest::Approx(3.5));

        // Fonts: names and files pair by position.
        CHECK(m.fonts.loaded.size() == 3);
        // The lookup ignores case: the ini spells this name Font12b1s.
        CHECK(FakeFonts::FileOf(s.get_font("font12B1S")) == "fonts\\small.fnt");
        CHECK(FakeFonts::FileOf(s.get_font("Font20")) == "fonts\\big.fnt");
        // This miss also writes the get_font error that is looked for in the log below.
        CHECK(s.get_font("Font99") == nullptr);

        // Game data in English.
        REQUIRE(s.m_database.GetPlayerCard(1));
        CHECK(s.m_database.GetPlayerCard(4)->GetPositionName() == "Attacker");
        CHECK(s.get_tactic_or_first("4-4-2")->name == "4-4-2");
        // An unknown name falls back to the first tactic, 4-3-3, so callers still get a formation.
        CHECK(s.get_tactic_or_first("no such formation")->name == "4-3-3");
        CHECK(s.m_word_filter.mask_text("idiot") == "*****");

        // Both club records are linked to the card database; their tactics by name.
        CHECK(s.m_own_club.database() == &s.m_database);
        CHECK(s.m_opponent_club.database() == &s.m_database);
        // The club holds only the tactic's name, which is looked up when asked for. An unknown
        // name or a null club gives the first tactic.
        s.m_own_club.tactic = "4-4-2";
        CHECK(s.get_own_tactic()->name == "4-4-2");
        s.m_opponent_club.tactic = "no such formation";
        CHECK(s.get_club_tactic(&s.m_opponent_club)->name == "4-3-3");
        CHECK(s.get_club_tactic(nullptr)->name == "4-3-3");
        // ncscore alone raises no notice. Once cscore is 10 as well the notice is given, and
        // taking it uses it up, so the next call answers false.
        s.m_own_club.ncscore = 10;
        CHECK_FALSE(s.take_competition_notice());
        s.m_own_club.cscore = 10;
        CHECK(s.take_competition_notice());
        CHECK_FALSE(s.take_competition_notice());

        // Shutdown answers true only for a manager that is ready. It sets state back to 0, which
        // is why the second call is refused.
        CHECK(s.shutdown(0));
        CHECK(m.fonts.live == 0);
        CHECK(s.state == 0);
        CHECK_FALSE(s.shutdown(0));
    }

    const std::string log = ErrorLog();
    CHECK(log.find("<c_settings_manager> load_settings() results:\n") != std::string::npos);
    CHECK(log.find("    m_curlanguage  : EN\n") != std::string::npos);
    CHECK(log.find("KVL Running version 3\n") != std::string::npos);
    // This message carries a CR of its own, which survives the text-mode reading; the lines above
    // end in a plain LF.
    CHECK(log.find("ERROR - get_font(c_settings_manager)(can't find the requested font Font99)\r\n") !=
          std::string::npos);
    CHECK(log.find("ERROR - load_database") == std::string::npos);
    CHECK(log.find("ERROR - applylanguage") == std::string::npos);
    CHECK(log.find("INVALID LANGUAGE") == std::string::npos);
}

TEST_CASE("settings manager start-up failures")
{
    // One row per broken pack: skip names a file to leave out, replaced a file whose text becomes
    // replacement.
    struct Failure
    {
        const char* what;
        std::string skip;
        std::string replaced;
        std::string replacement;
        // With 10000 start-up stops and state stays 0. With 0 the manager is ready in spite of the
        // error it logged.
        int result;
        // Tells whether move card 1 can be found afterwards, which shows how far start-up got. It
        // is false when the tactics fail, as they are read before the cards, but true when only
        // xppatches.dat is missing.
        bool databaseLoaded;
        const char* logLine;
    };
    // A missing card table stops start-up, while one that is present but refused is only logged. A
    // missing word filter is also just logged, under the load_tactics prefix.
    const Failure failures[] = {
        {"tactics missing", "tactics.dat", "", "", 10000, false,
         "ERROR - load_tactics(Unable to open file data\\tactics.dat)\n"},
        {"tactics without the element", "", "tactics.dat", "<formations>\n", 10000, false,
         "ERROR - load_tactics(No TACTICS ELEMENT in SCRIPT data\\tactics.dat - )\n"},
        {"tactics empty", "", "tactics.dat", "<tactics>\n", 10000, false,
         "ERROR - load_tactics(Unable to load tactics from SCRIPT data\\tactics.dat - )\n"},
        {"tactics unreadable", "", "tactics.dat", "<tactics <tactic\n", 10000, false,
         "ERROR - load_tactics(Unable to load script data\\tactics.dat)\n"},
        {"a card table missing", "xppatches.dat", "", "", 10000, true,
         "ERROR - load_database(Unable to open file data\\xppatches.dat)\n"},
        {"a card table refused", "", "playercards.dat", "ID\tName\n", 0, true,
         "ERROR - load_database(Unable to load file data\\playercards.dat)\n"},
        {"word filter missing", "wordfilter.dat", "", "", 0, true,
         "ERROR - load_tactics(Unable to open file data\\wordfilter.dat)\n"},
        {"main language table missing", "mainlanguages.dat", "", "", 10000, false,
         "ERROR - load_database(Unable to open file data\\mainlanguages.dat)\n"},
        {"main texts missing", "", "mainlanguages.dat", "SECTION\tTOKEN\tEN\n", 0, true,
         "ERROR - applylanguage(Unable to apply all language strings)\n"},
    };
    for (const Failure& f : failures)
    {
        CAPTURE(f.what);
        RemoveSettingsFiles();
        WriteFile("m3d_app.ini", kIni);
        REQUIRE(WriteGameDataPack("Kickvale.dat", f.skip, f.replaced, f.replacement));
        // A new manager for each row, so nothing loaded for one row can hide a failure in the
        // next. It is destroyed before the pack is rewritten.
        Manager m;
        CHECK(m.Start() == f.result);
        CHECK(m.settings.state == (f.result == 0 ? 1 : 0));
        CHECK((m.settings.m_database.GetMoveCard(1) != nullptr) == f.databaseLoaded);
        CHECK(ErrorLog().find(f.logLine) != std::string::npos);
    }
}

TEST_CASE("settings manager without ini, version file or doubles")
{
    RemoveSettingsFiles();
    c_settings_manager s;
    // The load steps are called one by one instead of through init(), and each has to cope with
    // its missing file or double.
    s.load_settings();
    s.load_fonts();
    s.load_version();
    CHECK(s.m_server_port == 0);
    CHECK(s.m_graphics_quality == 0);
    CHECK(s.m_curlanguage.IsEmpty());
    CHECK(s.m_background_file.IsEmpty());
    // Without a version file the installed version counts as 1.
    CHECK(s.m_installed_version == 1);
    CHECK(s.get_font("Font12b1s") == nullptr);
    CHECK(s.shell_open_path() != 0);
    s.set_server_command("fog:1");
    s.run_server_command(); // nothing to run it with
    const std::string log = ErrorLog();
    CHECK(log.find("KVL Running version 1\n") != std::string::npos);
    CHECK(log.find("can't find the requested font Font12b1s") != std::string::npos);
    // The block of results is logged only when there was an ini to read.
    CHECK(log.find("load_settings() results") == std::string::npos);
}

TEST_CASE("settings manager: dates, message of the day, server command and manual")
{
    RemoveSettingsFiles();
    REQUIRE(WriteGameDataPack("Kickvale.dat"));
    Manager m;
    c_settings_manager& s = m.settings;
    REQUIRE(m.Start() == 0); // no ini: no language chosen, the tables' first (EN) stays
    struct Stamp
    {
        const char* stamp;
        const char* shown;
    };
    // The first two rows drop the seconds and the day's leading zero but keep the hour's:
    // "2005-12-31 00:05" becomes "31 December - 00:05". A zero day, a zero month or a cut-off
    // stamp comes back unchanged.
    const Stamp stamps[] = {
        {"2005-03-07 18:45:00", "7 March - 18:45"},
        {"2005-12-31 00:05", "31 December - 00:05"},
        {"2005-03-00 18:45", "2005-03-00 18:45"},
        {"2005-00-07 18:45", "2005-00-07 18:45"},
        {"2005-03", "2005-03"},
        {"", ""},
    };
    for (const Stamp& stamp : stamps)
    {
        CAPTURE(stamp.stamp);
        CHECK(s.format_server_date(stamp.stamp) == stamp.shown);
    }
    CHECK(s.format_today() == "Monday  7  March");
    m.platform.region = 6;
    CHECK(s.format_today() == "Monday, 7. March");

    // An empty message raises no first-visit flag. A message with text does, and the flag can be
    // taken once.
    s.set_message_of_the_day("", "");
    CHECK_FALSE(s.take_first_visit_flag());
    // This manager never runs init(): the message, the server command and the manual work without
    // loaded game data.
    c_settings_manager fresh;
    fresh.set_message_of_the_day("News", "line one\\nline two");
    CHECK(fresh.m_motd_text == "line one\r\nline two");
    CHECK(fresh.take_first_visit_flag());
    CHECK_FALSE(fresh.take_first_visit_flag());
    fresh.set_font_loader(&m.fonts);
    fresh.set_command_runner(&m.runner);
    fresh.set_platform(&m.platform);

    fresh.set_server_command("");
    fresh.run_server_command();
    CHECK(m.runner.runs.empty());
    // The runner gets the whole list as one string; splitting it at the bars is not the manager's
    // part.
    fresh.set_server_command("fog:1|!skip|ball:2");
    fresh.run_server_command();
    REQUIRE(m.runner.runs.size() == 1);
    CHECK(m.runner.runs[0] == "fog:1|!skip|ball:2");

    // The -1 comes from check_path, and the empty path in the next check shows that shell_open was
    // not reached.
    CHECK(fresh.shell_open_path() == -1); // no manual beside the program
    CHECK(m.platform.opened.empty());
    WriteFile("manual.htm", "<html></html>");
    CHECK(fresh.shell_open_path() == 42);
    CHECK(m.platform.opened == "manual.htm");
}

TEST_CASE("settings manager releases the fonts of a start-up that failed")
{
    RemoveSettingsFiles();
    WriteFile("m3d_app.ini", kIni);
    REQUIRE(WriteGameDataPack("Kickvale.dat", "tactics.dat"));
    // Declared outside the block so that the count can still be read after the manager is gone.
    FakeFonts fonts;
    {
        QNVPackFile pack(true);
        REQUIRE(pack.Open("Kickvale.dat"));
        c_settings_manager settings;
        settings.set_font_loader(&fonts);
        settings.set_file_source(&pack, "no-loose-files");
        CHECK(settings.init() == 10000);
        // The three fonts were loaded before the tactics failed, and the failed init() leaves them
        // loaded.
        CHECK(fonts.live == 3);
        CHECK_FALSE(settings.shutdown(0)); // not ready: nothing happens
        CHECK(fonts.live == 3);
    }
    // The refused shutdown released nothing, so it is the manager's destructor that gave the fonts
    // back.
    CHECK(fonts.live == 0);
}

TEST_CASE("settings manager starts on the game pack the data tool makes from our sources")
{
    RemoveSettingsFiles();
    WriteFile("m3d_app.ini", kIni);
    // The same command the build's game-pack rule runs.
    DataTool tool;
    // Writes the same Kickvale.dat that the other cases make with WriteGameDataPack, so Start()
    // opens the tool's pack here.
    REQUIRE(tool.Run({"pack", KV_GAMEDATA_SOURCE, "Kickvale.dat"}) == DataTool::kOk);
    Manager m;
    REQUIRE(m.Start() == 0);
    CHECK(m.settings.m_database.GetPlayerCard(11)->Name == "Finn Zandberg");
    CHECK(m.settings.m_tactics.find_by_name("4-3-3") >= 0);
    // Stricter than the first case: no error line of any kind may appear.
    CHECK(ErrorLog().find("ERROR") == std::string::npos);
}
