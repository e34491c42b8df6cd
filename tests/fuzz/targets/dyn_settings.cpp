// The dated texture schedule "dyn_settings.ini" as the server's commands leave it: every
// query for a day inside and one outside the usual ranges, a clean-up, and the input's first
// line run as a login command list over it.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/engines/dyn/c_dyn_ini.h"
#include "libs/client/engines/dyn/game_dyn_settings.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    // The schedule lives in the current folder: a folder of this process.
    static const FuzzScratchFolder scratch("dyn");
    static const bool entered = [] {
        std::filesystem::current_path(scratch.Path());
        return true;
    }();
    (void)entered;
    const std::string text(reinterpret_cast<const char*>(aData), aSize);
    FILE* file = std::fopen(game_dyn_settings_file(), "wb");
    if (!file)
        return 0;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);

    for (const char* day : {"25-12-2007", "1-5-2030"})
    {
        game_dyn_textures schedule;
        schedule.today = day;
        schedule.data_file_exists = [](const std::string& path) {
            KV_FUZZ_CHECK(path.find("..") == std::string::npos);
            return true;
        };
        std::string out;
        schedule.screen_texture("Startup", out);
        schedule.ball_texture(out);
        schedule.team_texture(1, "Lions", 3, out);
        schedule.player_texture(7, 0, "Club", out);
        std::vector<std::string> lines;
        if (schedule.stadium_texture_lines(lines) == 0)
            KV_FUZZ_CHECK(lines.size() <= static_cast<size_t>(c_dyn_ini::kMaxCount));
    }
    {
        c_dyn_ini ini;
        if (ini.open(game_dyn_settings_file()))
        {
            ini.set_today("1-1-2008");
            ini.clean_up("Screen Textures");
            ini.clean_up("Stadium Textures");
        }
    }
    const std::size_t line_end = text.find('\n');
    game_dyn_settings_run(text.substr(0, line_end == std::string::npos ? text.size() : line_end));
    return 0;
}
