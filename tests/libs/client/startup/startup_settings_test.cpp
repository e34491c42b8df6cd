/*
 * Runs the start-up readers against real ini files in the working directory and checks what
 * reaches the window settings, the framework settings and the run context.
 * xni_read_startup_settings fills the window values, the region and part of the run's startup
 * data; xni_read_app_settings then adds the renderer, frame rate and console values. Both write
 * defaults for missing keys back to xni_app.ini, so the files are shared state between reads. The
 * last case needs no files: it checks the region table and that two runs do not share a region.
 */
#include "libs/client/startup/xni_region.h"
#include "libs/client/startup/xni_run_context.h"
#include "libs/client/startup/xni_startup_settings.h"
#include "libs/client/engines/ini/c_xni_ini.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// A fresh start: no ini files, the log as at program start, a new run.
struct FreshStart
{
    // The files must go before anything is read: the readers write defaults into xni_app.ini, and
    // one left by an earlier case would answer instead of the built-in defaults. The log goes too,
    // since cases search it for lines of their own run.
    FreshStart()
    {
        std::remove("m3d_app.ini");
        std::remove("xni_app.ini");
        std::remove("xni_error.txt");
        xni_set_log_mode(1, 1);
    }
    ~FreshStart() { xni_set_log_mode(1, 1); }

    xni_run_context run;
};

void WriteFile(const char* name, const std::string& text)
{
    // Binary mode keeps the line ends exactly as given, on Windows too.
    std::ofstream out(name, std::ios::binary);
    out << text;
}

std::string ReadFile(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the file anew on each call, so it sees what is on disk at that moment. The "<missing>"
// default tells an absent key from one stored empty.
std::string Value(const char* section, const char* key)
{
    QNVIniFile file;
    file.LoadFromFile("xni_app.ini");
    return file.ReadString(section, key, "<missing>").c_str();
}
} // namespace

TEST_CASE("start-up settings: without ini files every key is written back with its default")
{
    FreshStart fresh;
    xni_window_settings window;
    CHECK(xni_read_startup_settings(window, fresh.run) == 0);
    CHECK(std::string(window.caption) == "Xni Application");
    CHECK(window.width == 640);
    CHECK(window.height == 480);
    CHECK(window.depth == 16);
    CHECK(window.quality == 16); // no "m3d_app.ini": quality 16, region 0, no region line
    CHECK(xni_get_current_region(fresh.run) == 0);
    CHECK(ReadFile("xni_error.txt").find("P83 found") == std::string::npos);
    CHECK(fresh.run.startup.windowed == 0);
    CHECK(fresh.run.startup.render_when_inactive == 1);

    const char* written[][2] = {
        {"Name", "Xni Application"},  {"width", "640"}, {"height", "480"}, {"depth", "16"}, {"debug", "0"},
        {"render_when_inactive", "1"}};
    for (const auto& key : written)
    {
        CAPTURE(key[0]);
        CHECK(Value("App", key[0]) == key[1]);
    }
    // Unlike the keys above, stats is not written when it is absent.
    CHECK(Value("App", "stats") == "<missing>");

    xni_framework_settings framework;
    CHECK(xni_read_app_settings(framework, fresh.run.startup) == 0);
    // Renderer 0, the default, selects DX8, and direct3d8 in the run follows that choice.
    CHECK(framework.renderer_type == XNI_RENDERER_DX8);
    CHECK(fresh.run.startup.direct3d8 == 1);
    CHECK_FALSE(framework.device_dialog);
    CHECK_FALSE(framework.frame_rate_on); // written on, but off for this run
    CHECK(Value("Framerate", "OnOff") == "1");
    CHECK(std::string(fresh.run.startup.console_font) == "ascii2.img");
    CHECK(Value("Ascii", "File") == "ascii2.img");
    CHECK(fresh.run.startup.console_x_offset == -1);
    CHECK(fresh.run.startup.console_char_height == -1);
    CHECK(Value("Ascii", "CharHeight") == "-1");
    CHECK(Value("App", "Renderer") == "0");

    // The first read stored OnOff=1 while reporting the frame rate off; a second read finds the
    // stored 1 and reports it on.
    xni_framework_settings next_run;
    xni_read_app_settings(next_run, fresh.run.startup);
    CHECK(next_run.frame_rate_on);
}

TEST_CASE("start-up settings: region from [LANGUAGE] region, else id, and the quality")
{
    // The region key wins over id, but the value UNKNOWN counts as absent: region=UNKNOWN with
    // id=NL gives region 1. An empty region= counts as present, so id is not consulted and region
    // 0 results. For the quality, an absent key and the text abc both give 32, while 0 and -3 give
    // 16.
    const struct
    {
        const char* m3d_app;
        const char* line;
        int region;
        const char* language;
        int quality;
    } cases[] = {
        {"[LANGUAGE]\nregion=de\n", "found 'region' value 'de' -> region 6", 6, "DE", 32},
        {"[LANGUAGE]\nregion=XX\n", "found 'region' value 'XX' -> region 0", 0, "ENG", 32},
        {"[LANGUAGE]\nid=BEFR\n", "found 'id' value 'BEFR' -> region 4", 4, "FR", 32},
        {"[GRAPHICS]\nQUALITY=0\n", "found 'nothing' value 'UNKNOWN' -> region 0", 0, "ENG", 16},
        {"[LANGUAGE]\nregion=UNKNOWN\nid=NL\n[GRAPHICS]\nQUALITY=-3\n", "found 'id' value 'NL' -> region 1",
         1, "NL", 16},
        {"[LANGUAGE]\nregion=\n[GRAPHICS]\nQUALITY=abc\n", "found 'region' value '' -> region 0", 0, "ENG",
         32},
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.m3d_app);
        // Made inside the loop, so each row starts with an empty log and the search below cannot
        // match a line from the row before.
        FreshStart fresh;
        WriteFile("m3d_app.ini", c.m3d_app);
        xni_window_settings window;
        xni_read_startup_settings(window, fresh.run);
        CHECK(xni_get_current_region(fresh.run) == c.region);
        CHECK(std::string(xni_get_current_language_code(fresh.run)) == c.language);
        CHECK(window.quality == c.quality);
        CHECK(ReadFile("xni_error.txt").find(std::string("P83 ") + c.line) != std::string::npos);
    }
}

TEST_CASE("start-up settings: values present in xni_app.ini are used")
{
    FreshStart fresh;
    // Values differ from the defaults wherever a check follows, so a reader that ignored the file
    // would fail; width=-1 is the exception and tests the missing marker.
    WriteFile("xni_app.ini", "[App]\nName=Kickvale Online\nwidth=-1\nheight=600\ndepth=0\ndebug=3\nstats=5\n"
                             "render_when_inactive=0\nDialog=1\nRenderer=1\nSpecular=2\nAlpha=1\nDither=1\n"
                             "[Framerate]\nOnOff=0\nPositionX=12\n[Ascii]\nFile=font.img\nXOffset=4\n");
    xni_window_settings window;
    xni_read_startup_settings(window, fresh.run);
    CHECK(std::string(window.caption) == "Kickvale Online");
    CHECK(window.width == 640); // stored as -1: missing, rewritten
    CHECK(Value("App", "width") == "640");
    CHECK(window.height == 600);
    // Zero is kept as stored, unlike the -1 width above.
    CHECK(window.depth == 0);
    CHECK(fresh.run.startup.windowed == 1);
    // These two are read outside the run context, unlike the settings around them. debug=3 keeps
    // its level in the mode and becomes a plain 1 in the enabled flag.
    CHECK(xni_debug_mode == 3);
    CHECK(xni_debug_enabled == 1);
    CHECK(fresh.run.startup.stats == 5);
    CHECK(fresh.run.startup.render_when_inactive == 0);

    xni_framework_settings framework;
    xni_read_app_settings(framework, fresh.run.startup);
    CHECK(framework.device_dialog);
    CHECK(framework.renderer_type == XNI_RENDERER_DX7);
    CHECK(fresh.run.startup.direct3d8 == 0);
    CHECK_FALSE(framework.frame_rate_on);
    CHECK(fresh.run.startup.frame_rate_x == 12);
    CHECK(fresh.run.startup.specular == 2);
    CHECK(fresh.run.startup.alpha == 1);
    CHECK(std::string(fresh.run.startup.console_font) == "font.img");
    CHECK(fresh.run.startup.console_x_offset == 4);

    // Renderer 1 gave DX7 above; 2 is OpenGL, and the unlisted 9 falls back to DX8 just as 0
    // selects it.
    const struct
    {
        int renderer;
        int type;
    } renderers[] = {{2, XNI_RENDERER_OPENGL}, {0, XNI_RENDERER_DX8}, {9, XNI_RENDERER_DX8}};
    c_xni_ini ini("xni_app.ini");
    for (const auto& r : renderers)
    {
        CAPTURE(r.renderer);
        // The reader is handed no ini object, so the new value has to reach it through
        // xni_app.ini.
        ini.set_int("App", "Renderer", r.renderer);
        xni_read_app_settings(framework, fresh.run.startup);
        CHECK(framework.renderer_type == r.type);
    }
}

TEST_CASE("region table: lookup ignores case, unknown codes and indexes read row 0")
{
    CHECK(xni_get_region_index("de") == 6);
    CHECK(xni_get_region_index("BeNl") == 3);
    CHECK(xni_get_region_index("XX") == 0);
    CHECK(xni_get_region_index(nullptr) == 0);
    CHECK(xni_get_region_flag(6) == 1);
    for (int i = 0; i < XNI_REGION_COUNT; ++i)
        if (i != 6)
            CHECK(xni_get_region_flag(i) == 0);
    // Shared hosts: NL as ENG, BENL's world server as ENG's, BEFR as FR.
    CHECK(std::string(xni_get_region_web_host(1)) == xni_get_region_web_host(0));
    // The std::string on the left makes these comparisons go by text; two bare char pointers would
    // compare addresses.
    CHECK(std::string(xni_get_region_world_host(3)) == xni_get_region_world_host(0));
    CHECK(std::string(xni_get_region_web_host(3)) != xni_get_region_web_host(0));
    CHECK(std::string(xni_get_region_world_host(4)) == xni_get_region_world_host(2));
    CHECK(std::string(xni_get_region(4).language) == "FR");
    // An index past the end and a negative one both read row 0 and not memory outside the table.
    CHECK(std::string(xni_get_region_web_host(9)) == xni_get_region_web_host(0));
    CHECK(std::string(xni_get_region_web_host(-1)) == xni_get_region_web_host(0));

    // Each run keeps its own current region.
    xni_run_context spain;
    xni_run_context germany;
    CHECK(xni_get_current_region(spain) == 0);
    CHECK(xni_set_region(spain, "esp") == 7);
    CHECK(xni_set_region(germany, "DE") == 6);
    CHECK(std::string(xni_get_current_region_code(spain)) == "ESP");
    CHECK(std::string(xni_get_current_language_code(germany)) == "DE");
    // An unknown code sets the region back to 0 and does not keep the earlier 6; the other run
    // stays at 7.
    CHECK(xni_set_region(germany, "unknown") == 0);
    CHECK(xni_get_current_region(spain) == 7);
}
