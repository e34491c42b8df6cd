// The settings manager with the services the shell hands it: fonts named in "m3d_app.ini"
// loaded from loose ascii set files, the current region's row, the local date, the manual,
// and the stand-in for the server's command list.
#include "libs/client/app/m3d_dyn_settings.h"
#include "libs/client/app/m3d_settings_fonts.h"
#include "libs/client/app/m3d_settings_platform.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/client/startup/xni_region.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "tools/assetforge/GlyphSetForge.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::string TakeErrors()
{
    std::string text;
    {
        std::ifstream in("xni_error.txt", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove("xni_error.txt");
    return text;
}

void WriteText(const char* name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

// A loose ascii set (scrambled, as the game keeps loose files) whose line height tells it
// apart from the others.
void WriteFont(const std::string& path, int line_height)
{
    GlyphSetForge::GlyphSource source;
    source.default_height = line_height;
    GlyphSetForge::Glyph a;
    a.code = 'A';
    a.advance = 7;
    a.rows.assign(static_cast<size_t>(line_height), "######");
    source.glyphs.push_back(a);
    const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(source);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QNVXORFileStream out;
    REQUIRE(out.OpenWrite(path.c_str()));
    REQUIRE(out.Write(bytes.data(), static_cast<int>(bytes.size())));
}

// Data files are read from the work folder (as from the loose-file folder) while it lives.
struct LooseFiles
{
    LooseFiles() { NiFile::OpenPack(nullptr, ".", nullptr); }
    ~LooseFiles()
    {
        NiFile::OpenPack(nullptr, "", nullptr);
        std::remove("m3d_app.ini");
        TakeErrors();
    }
};

int LineHeight(c_xni_font* font)
{
    return font ? font->get_default_height() : -1;
}
} // namespace

TEST_CASE("settings fonts: every [FontFiles] entry is loaded from the loose files; names pair by position")
{
    LooseFiles loose;
    WriteFont("fonts/ten.img", 10);
    WriteFont("fonts/twelve.img", 12);
    WriteFont("fonts/sixteen.img", 16);
    m3d_settings_fonts loader;

    struct
    {
        const char* what;
        const char* files;
        const char* names;
        // Asked name, the line height of the font answered (-1: none).
        struct
        {
            const char* name;
            int height;
        } asks[4];
    } cases[] = {
        {"a file more than names: loaded, never found",
         "a=fonts\\ten.img\r\nb=fonts\\twelve.img\r\nc=fonts\\sixteen.img\r\n",
         "a=Font10\r\nb=Font12\r\n",
         {{"Font10", 10}, {"Font12", 12}, {"Font16", -1}, {"fonts\\sixteen.img", -1}}},
        {"a name more than files: no font",
         "a=fonts\\ten.img\r\nb=fonts\\twelve.img\r\n",
         "a=Font10\r\nb=Font12\r\nc=Font16\r\n",
         {{"Font10", 10}, {"Font12", 12}, {"Font16", -1}, {"Font10", 10}}},
        {"names differing in letter case only",
         "a=fonts\\sixteen.img\r\nb=fonts\\ten.img\r\n",
         "a=Font12b1s\r\nb=Font10\r\n",
         {{"FONT12B1S", 16}, {"font12b1s", 16}, {"fONT10", 10}, {"Font12b", -1}}},
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.what);
        WriteText("m3d_app.ini",
                  std::string("[FontFiles]\r\n") + c.files + "\r\n[FontNames]\r\n" + c.names);
        c_settings_manager settings;
        settings.set_font_loader(&loader);
        settings.load_fonts();
        for (const auto& ask : c.asks)
        {
            CAPTURE(ask.name);
            CHECK(LineHeight(settings.get_font(ask.name)) == ask.height);
        }
        // Each file's outcome is in the error log, loaded or not.
        const std::string log = TakeErrors();
        for (int i = 0; i < settings.m_font_files.Count(); ++i)
            CHECK(log.find("font loaded: " + std::string(settings.m_font_files.Key(i).c_str())) !=
                  std::string::npos);
    }
}

TEST_CASE("settings fonts: a file that cannot be read still gives its name a font object, not loaded")
{
    LooseFiles loose;
    WriteFont("fonts/ten.img", 10);
    WriteText("fonts/broken.img", "not an ascii set");
    WriteText("m3d_app.ini", "[FontFiles]\r\na=fonts\\missing.img\r\nb=fonts\\broken.img\r\nc=fonts\\ten.img\r\n"
                             "[FontNames]\r\na=Missing\r\nb=Broken\r\nc=Font10\r\n");
    m3d_settings_fonts loader;
    c_settings_manager settings;
    settings.set_font_loader(&loader);
    settings.load_fonts();

    for (const char* name : {"Missing", "Broken"})
    {
        CAPTURE(name);
        c_xni_font* font = settings.get_font(name);
        REQUIRE(font);
        CHECK_FALSE(font->is_initialized());
    }
    CHECK(LineHeight(settings.get_font("Font10")) == 10);
    const std::string log = TakeErrors();
    CHECK(log.find("ERROR - font not loaded: fonts\\missing.img (1000)") != std::string::npos);
    CHECK(log.find("ERROR - font not loaded: fonts\\broken.img (1001)") != std::string::npos);
    CHECK(log.find("font loaded: fonts\\ten.img") != std::string::npos);

    // A forced shutdown gives every font back through the loader (the sanitizers of the host
    // build see a font released twice or never) and forgets the names.
    CHECK(settings.shutdown(1));
    CHECK(settings.get_font("Font10") == nullptr);
}

TEST_CASE("settings platform: the current region's language code and world server reach the settings")
{
    LooseFiles loose;
    WriteText("m3d_app.ini", "[Graphics]\r\nquality=1\r\n");
    xni_run_context run;
    m3d_settings_platform platform;
    platform.set_run_context(&run);
    struct
    {
        const char* code;
        int region;
        const char* language;
    } cases[] = {{"DE", 6, "DE"}, {"befr", 4, "FR"}, {"ITA", 5, "ITA"}, {"nowhere", 0, "ENG"}};
    for (const auto& c : cases)
    {
        CAPTURE(c.code);
        xni_set_region(run, c.code);
        c_settings_manager settings;
        settings.set_platform(&platform);
        settings.load_settings();
        CHECK(platform.current_region() == c.region);
        CHECK(std::string(settings.m_curlanguage.c_str()) == c.language);
        // Without [Server] "adress" the region's own world server.
        CHECK(std::string(settings.m_server_address.c_str()) == xni_get_region_world_host(c.region));
        CHECK(TakeErrors().find(std::string("    m_curlanguage  : ") + c.language) != std::string::npos);
    }
}

TEST_CASE("settings platform: the local date is the system's, the manual opens only when it exists")
{
    LooseFiles loose;
    m3d_settings_platform default_platform;

    // The date: the C library's of the same moment (read twice around it, for midnight).
    int weekday = -1, day = -1, month = -1;
    std::tm before = {};
    std::tm after = {};
    const std::time_t start = std::time(nullptr);
    before = *std::localtime(&start);
    default_platform.local_date(weekday, day, month);
    const std::time_t end = std::time(nullptr);
    after = *std::localtime(&end);
    const bool as_before = weekday == before.tm_wday && day == before.tm_mday && month == before.tm_mon + 1;
    const bool as_after = weekday == after.tm_wday && day == after.tm_mday && month == after.tm_mon + 1;
    CHECK((as_before || as_after));

    const std::string manual = (std::filesystem::current_path() / "manual.htm").string();
    m3d_settings_platform platform(&manual);
    c_settings_manager settings;
    settings.set_platform(&platform);
    std::remove("manual.htm");
    CHECK(platform.check_path(manual.c_str()) == -1);
    CHECK(settings.shell_open_path() == -1); // the existence check's answer, nothing opened
    WriteText("manual.htm", "<html></html>");
    CHECK(platform.check_path(manual.c_str()) == 0);
    std::remove("manual.htm");
}

TEST_CASE("settings command runner: the server's login list edits the dated texture schedule")
{
    LooseFiles loose;
    std::remove("dyn_settings.ini");
    m3d_dyn_command_runner runner;
    c_settings_manager settings;
    settings.set_command_runner(&runner);
    settings.set_server_command("Screen_Texture_Set:Logo & winter.tga");
    settings.run_server_command();
    CHECK_FALSE(std::filesystem::exists("dyn_settings.ini")); // every command needs the file
    settings.set_server_command("Dyn_ini_Clear|Screen_Texture_Set:Logo & winter.tga|!Screen_Texture_Set:Startup & x.tga");
    settings.run_server_command();
    std::ifstream file("dyn_settings.ini");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CHECK(text.find("[Screen Textures Default]") != std::string::npos);
    CHECK(text.find("winter.tga") != std::string::npos);
    CHECK(text.find("x.tga") == std::string::npos);
    file.close();
    // The shell's lookup answers only pictures that exist as data files.
    std::string name = "logo.tga";
    CHECK_FALSE(m3d_dyn_screen_texture("Logo", name));
    CHECK(name == "logo.tga");
    std::remove("dyn_settings.ini");
}
