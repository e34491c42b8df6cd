#include <doctest/doctest.h>

#include "tools/formationtool/FormationSource.h"

#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/objects/fb_data_source.h"
#include "libs/match_engine/formation/c_fb_tactic.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tests/TestWorkFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string source_text(int version, int players = 11)
{
    std::string text = "# test formation\nversion " + std::to_string(version) + "\nfollow 0.5 0.25\n";
    for (int n = 0; n < players; ++n)
    {
        const int x = 100 + 100 * n;
        text += "player " + std::to_string(n) + (n == 0 ? " 0.0 " : " 1.0 ") + std::to_string(x) + " 1500  " +
                std::to_string(x) + " 700  " + std::to_string(x) + " 1200  # n\n";
    }
    return text;
}

// Writes both tables of the source and loads them as the game does.
CAppRCPtr<c_fb_tactic> written_and_loaded(const FormationSource& source, const char* folder)
{
    TestScratchFolder scratch(folder);
    fb_data_source data;
    data.base_folder = QNVString(scratch.Root().string().c_str());
    std::filesystem::create_directories(scratch.Root() / fb_data_folder());
    CAppRCPtr<c_fb_tactic> tactic(new c_fb_tactic("test", 0));
    for (int table = 0; table < 2; ++table)
    {
        const std::string name = "table" + std::to_string(table) + ".bin";
        QNVXORFileStream out;
        REQUIRE(out.OpenWrite(QNVString((scratch.Root() / fb_data_folder() / name).string().c_str())));
        REQUIRE(fb_write_formation(out, source.Version(), source.FilePoints(table).data()));
        out.Close();
        REQUIRE(tactic->load_table(data, QNVString(name.c_str()), table) == 0);
    }
    return tactic;
}

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fb_formation_point point(const c_fb_tactic& tactic, int table, int sector, int player, int variant)
{
    fb_formation_point p = {-1.0f, -1.0f};
    REQUIRE(tactic.get_point(table, sector, player, variant, p));
    return p;
}
} // namespace

TEST_CASE("formation source reads and refuses lines it cannot place")
{
    FormationSource source;
    std::string error;
    CHECK(source.Parse(source_text(50), error));
    CHECK(source.Version() == 50);

    struct row
    {
        std::string text;
        std::string error;
    };
    const row rows[] = {
        {source_text(50, 10), "player 10 is missing"},
        {"version 50\nplayer 0 1 1 1 1 1 1 1\n", "no follow line"},
        {"version 42\n", "line 1: cannot read \"version 42\""},
        {"follow 0.5\n", "line 1: cannot read \"follow 0.5\""},
        {"follow 0.5 0.5 0.5\n", "line 1: cannot read \"follow 0.5 0.5 0.5\""},
        {source_text(50) + "player 3 1 1 1 1 1 1 1\n", "line 15: cannot read \"player 3 1 1 1 1 1 1 1\""},
        {"follow 1 1\nplayer 11 1 1 1 1 1 1 1\n", "line 2: cannot read \"player 11 1 1 1 1 1 1 1\""},
        {"follow 1 1\nplayer 0 1 1 1 1 1 1 2000\n", "line 2: cannot read \"player 0 1 1 1 1 1 1 2000\""},
        {"shape 4-4-2\n", "line 1: cannot read \"shape 4-4-2\""},
    };
    for (const row& r : rows)
    {
        FormationSource bad;
        CAPTURE(r.text);
        CHECK_FALSE(bad.Parse(r.text, error));
        CHECK(error == r.error);
    }
}

TEST_CASE("formation source writes tables that follow the ball and mirror the other direction")
{
    FormationSource source;
    std::string error;
    REQUIRE(source.Parse(source_text(50), error));
    CAppRCPtr<c_fb_tactic> tactic = written_and_loaded(source, "formation source 50");
    // The text is play direction 1's (defending file y 1960). Sector 0 is the top-left sector:
    // ball at (80, 61.25), 560 and 918.75 from the centre.
    const fb_formation_point defender = point(*tactic, 0, 0, 4, 1);
    CHECK(defender.x == doctest::Approx(500.0f - 0.5f * 560.0f));
    CHECK(defender.y == doctest::Approx(1500.0f - 0.25f * 918.75f));
    const fb_formation_point attacker = point(*tactic, 1, 0, 4, 1);
    CHECK(attacker.y == doctest::Approx(700.0f - 0.25f * 918.75f));
    const fb_formation_point keeper = point(*tactic, 0, 0, 0, 1); // weight 0: stays
    CHECK(keeper.x == 100.0f);
    CHECK(keeper.y == 1500.0f);
    const fb_formation_point mirrored = point(*tactic, 0, 0, 0, 0);
    CHECK(mirrored.x == 1180.0f);
    CHECK(mirrored.y == 460.0f);
    const fb_formation_point clamped = point(*tactic, 0, 0, 10, 0); // 1280 - 1100 - 280 -> 20
    CHECK(clamped.x == 20.0f);

    // Kick-off line-ups: the side kicking off as written, the other kept out of the circle.
    CHECK(point(*tactic, 0, 128, 5, 1).y == 1200.0f);
    CHECK(point(*tactic, 1, 128, 5, 0).y == 760.0f);
    const fb_formation_point kept_out = point(*tactic, 0, 129, 5, 1);
    CHECK(kept_out.y == 1200.0f);
}

TEST_CASE("the game's formations put each play direction's side in front of the goal it defends")
{
    // File y 0 is goal 0's line: play direction 0 defends it, direction 1 the goal at y 1960
    // (the keeper's save, the keeper's way back and the attacked goal all go by that). A side
    // standing at the other end has its keeper "save" shots at the far goal.
    int sources = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KV_MATCH_DATA_SOURCE) + "/formations"))
    {
        if (entry.path().extension() != ".txt")
            continue;
        ++sources;
        CAPTURE(entry.path().filename().string());
        FormationSource source;
        std::string error;
        REQUIRE(source.Parse(file_text(entry.path()), error));
        CAppRCPtr<c_fb_tactic> tactic = written_and_loaded(source, "formation source of the game");
        for (int table = 0; table < 2; ++table)
        {
            for (int direction = 0; direction < 2; ++direction)
            {
                CAPTURE(table);
                CAPTURE(direction);
                // File y counted from the goal the direction defends.
                const auto from_own_goal = [&](int sector, int player) {
                    const float y = point(*tactic, table, sector, player, direction).y;
                    return direction == 0 ? y : FB_FILE_LENGTH - y;
                };
                // The keeper near his own goal line wherever the ball is; the kick-off line-up
                // all in the own half.
                for (int sector = 0; sector < FB_SECTOR_COUNT; ++sector)
                    CHECK(from_own_goal(sector, 0) < 200.0f);
                for (int player = 0; player < FB_PLAYER_COUNT; ++player)
                    CHECK(from_own_goal(FB_SECTOR_KICK_OFF, player) < FB_FILE_LENGTH / 2.0f);
            }
        }
    }
    CHECK(sources >= 5);
}

TEST_CASE("formation source writes old files that load through the conversion")
{
    FormationSource source;
    std::string error;
    REQUIRE(source.Parse(source_text(41), error));
    CHECK(source.FilePoints(0).size() == static_cast<std::size_t>(FB_COARSE_POINTS + FB_SPECIAL_POINTS));
    CAppRCPtr<c_fb_tactic> tactic = written_and_loaded(source, "formation source 41");
    // Sector 0 keeps its cell's point (ball at the cell centre 160, 122.5).
    const fb_formation_point defender = point(*tactic, 0, 0, 4, 1);
    CHECK(defender.x == doctest::Approx(500.0f - 0.5f * 480.0f));
    CHECK(defender.y == doctest::Approx(1500.0f - 0.25f * 857.5f));
    CHECK(point(*tactic, 0, 128, 3, 1).x == 400.0f);
}
