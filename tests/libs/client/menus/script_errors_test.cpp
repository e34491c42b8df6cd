/*
 * Covers loading menu windows from scripts: refused scripts and their error lines, names taken
 * from paths, the range of draw layers, and the fonts the shipped menus ask for. Each test writes
 * its script through the fixture, loads it into a recording window and queries that window.
 * TakeErrors is static, so a test that wants one script's messages has to drain them around the
 * load. The fixture is declared before the window, so the window is destroyed first, while the
 * renderer, font and services are still there.
 */
#include "libs/client/menus/ctrl_shared.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

TEST_CASE("bad menu scripts fail to load with the loader's error line")
{
    struct script_case
    {
        const char* file;
        const char* text; // none: the file is missing
        const char* error;
    };
    // The entries ending in a dash hold only the fixed start of the message, which is enough
    // because the check below searches for a substring. A control without a type is reported with
    // an empty name before the bracket.
    const script_case cases[] = {
        {"menu_missing.cml", nullptr,
         "ERROR - load_from_file(c_ctrl_window)(Unable to open script file menu_missing.cml)"},
        {"menu_broken.cml", "<window <control type=panel left=1>\r\n",
         "ERROR - load_from_file(c_ctrl_window)(Error parsing SCRIPT menu_broken.cml - "},
        {"menu_nowindow.cml", "<screen <control type=panel>>\r\n",
         "ERROR - load_from_file(c_ctrl_window)(No WINDOW ELEMENT in SCRIPT menu_nowindow.cml - "},
        {"menu_unknown.cml", "<window <control type=panel> <control type=gauge>>\r\n",
         "ERROR - load_controls(c_ctrl_window)(Unknown Control in SCRIPT gauge)"},
        {"menu_notype.cml", "<window <control left=3>>\r\n",
         "ERROR - load_controls(c_ctrl_window)(Unknown Control in SCRIPT )"},
    };
    for (const script_case& entry : cases)
    {
        CAPTURE(entry.file);
        MenuFixture fixture;
        if (entry.text)
            MenuFixture::WriteScrambled(entry.file, entry.text);
        RecordingWindow window;
        CHECK_FALSE(fixture.Load(window, entry.file));
        CHECK_FALSE(window.is_loaded());
        CHECK(MenuFixture::TakeErrors().find(entry.error) != std::string::npos);
        CHECK(window.get_text("layout", "title").IsEmpty());
    }
}

TEST_CASE("menu scripts: empty windows, type and element case, names from paths, texts")
{
    MenuFixture fixture;
    MenuFixture::WriteScrambled("menu_empty.cml", "' nothing on it\r\n<window>\r\n");
    RecordingWindow empty;
    REQUIRE(fixture.Load(empty, "menu_empty.cml"));
    CHECK(empty.is_loaded());
    CHECK(empty.get_control_count() == 0);
    CHECK(empty.draw(fixture.renderer, true) == 0);

    MenuFixture::WriteScrambled("Menu_Layout.CML",
                                "<WINDOW <Control type=PaNeL id=3> <control type=panel>>\r\n");
    RecordingWindow window;
    REQUIRE(fixture.Load(window, "Menu_Layout.CML"));
    CHECK(window.get_control_count() == 2);
    CHECK(window.get_name() == "layout");
    // Looks the key up under the window's own name, layout, whereas get_text is told the section.
    // An unknown key gives an empty string.
    CHECK(window.get_window_text("title") == "Title");
    CHECK(window.get_text("main", "play") == "Play now");
    CHECK(window.get_text("main", "missing").IsEmpty());

    struct name_case
    {
        const char* path;
        const char* name;
    };
    // The directory, the extension and a leading menu_ in either case are dropped, and the result
    // is lower case. Another prefix such as game_ stays, and a path that is only the prefix leaves
    // an empty name.
    const name_case names[] = {
        {"data\\menus\\menu_lobby_main.cml", "lobby_main"},
        {"data\\game\\game_quit.cml", "game_quit"},
        {"data\\menus\\main.cml", "main"},
        {"DATA\\MENUS\\MENU_OPTIONS.CML", "options"},
        {"data/menus/menu_hud.cml", "hud"},
        {"menu_", ""},
    };
    for (const name_case& entry : names)
        CHECK(c_ctrl_window::name_from_path(entry.path) == entry.name);
}

TEST_CASE("draw lists: layers outside 0..29 take nothing, an inactive application draws nothing")
{
    MenuFixture fixture;
    MenuFixture::WriteScrambled("menu_layers.cml", "<window <control type=line layer=30 width=5 height=5>"
                                                   " <control type=line layer=-2 width=5 height=5>"
                                                   " <control type=line layer=0 width=5 height=5>>\r\n");
    RecordingWindow window;
    REQUIRE(fixture.Load(window, "menu_layers.cml"));
    CHECK(window.get_control(0)->get_layer() == 30);
    // The controls keep the layers they were given, but only the one on layer 0 is in a draw list,
    // so one of three is counted.
    CHECK(window.draw(fixture.renderer, false) == 1);
    CHECK(window.draw_layer(fixture.renderer, 30, true) == 0);
    CHECK(window.draw_layer(nullptr, 0, true) == 0);

    fixture.services.is_active = [] { return false; };
    fixture.renderer->Clear();
    // The result counts the layer's entries, not what reached the renderer: it is still 1 while
    // DrawCount stays 0. An unset is_active counts as active, so the second call draws again.
    CHECK(window.draw_layer(fixture.renderer, 0, true) == 1);
    CHECK(fixture.renderer->DrawCount() == 0);
    fixture.services.is_active = nullptr;
    CHECK(window.draw_layer(fixture.renderer, 0, true) == 1);
    CHECK(fixture.renderer->DrawCount() == 1);

    // Releasing the window empties its lists and leaves no live control.
    const int live = c_control::get_base_init_count();
    window.release(false);
    // The three line controls and the window, which is a c_control itself, make four.
    CHECK(c_control::get_base_init_count() == live - 4);
    CHECK(window.draw(fixture.renderer, false) == 0);
}

TEST_CASE("our menu scripts: every text a control loads, its buttons' labels too, names a font the client has")
{
    // The client's fonts by the names its settings give them, all standing in for one here.
    MenuFixture fixture;
    std::ifstream ini(KV_DATA_SOURCE_DIR "/client/m3d_app.ini");
    std::string line;
    bool names = false;
    while (std::getline(ini, line))
    {
        // A carriage return left by getline would defeat the section comparison and end up in the
        // font name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
            names = line == "[FontNames]";
        else if (names && line.find('=') != std::string::npos && line.substr(line.find('=') + 1) != "Font12b1s")
            fixture.settings.m_font_names.Add(line.substr(line.find('=') + 1).c_str());
    }
    while (fixture.settings.m_font_files.Count() < fixture.settings.m_font_names.Count())
        fixture.settings.m_font_files.AddWithValue("test.img", &fixture.font);
    // Ends the test if the settings file could not be read, since the font check below would then
    // mean little.
    REQUIRE(fixture.settings.m_font_names.Count() >= 6);

    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KV_DATA_SOURCE_DIR "/menus"))
    {
        if (entry.path().extension() != ".cml")
            continue;
        const std::string name = entry.path().filename().string();
        CAPTURE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        MenuFixture::WriteScrambled(name, std::string(std::istreambuf_iterator<char>(in), {}));
        // Drops older messages, so that what is read after the load belongs to this script alone.
        MenuFixture::TakeErrors();
        {
            // The window lives in its own block, so messages from its release and destruction are
            // collected too.
            RecordingWindow window;
            CHECK(fixture.Load(window, name));
            window.release(true);
        }
        const std::string errors = MenuFixture::TakeErrors();
        CHECK(errors.find("can't find the requested font") == std::string::npos);
        std::filesystem::remove(name);
        ++scripts;
    }
    // Without this, a wrong or empty directory would pass with nothing checked.
    CHECK(scripts > 40);
}
