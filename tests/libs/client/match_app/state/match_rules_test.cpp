// The game state's rules around a match: shirt clashes, stadium levels, the lobby's match
// flags, the close button's question and the frame-rate watch.
#include "libs/client/match_app/state/game_match_rules.h"
#include "libs/client/match_app/state/game_shirt_table.h"
#include "libs/match_engine/objects/fb_match_states.h"
#include "tests/libs/match_engine/match_test_support.h"

#include <doctest/doctest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

TEST_CASE("shirt table: the opponent takes the replacement, the own shirt never changes, odd rows are ignored")
{
    match_data_folder data("shirts");
    std::string long_row = "5";
    for (int i = 1; i < 65; ++i)
        long_row += ",7";
    data.write("FieldDb.ini", "[SHIRT_TABLE]\r\n3=-1,-1,12,9\r\n4=" + long_row + "\r\n63=1\r\n");
    game_shirt_table table;
    REQUIRE(table.load(data.source()));
    struct row
    {
        int own, opponent, worn;
    };
    const row rows[] = {
        {3, 2, 12}, {3, 3, 9}, {3, 0, 0},   // a clash and two free cells
        {4, 0, 0},                          // 65 items: the row is ignored whole
        {63, 0, 1}, {2, 3, 3},              // another row, the table is not symmetric
        {-1, 2, 2}, {3, 64, 64}, {70, 0, 0}, // ids outside the table have no replacement
    };
    for (const row& r : rows)
    {
        CAPTURE(r.own);
        CAPTURE(r.opponent);
        CHECK(table.fix_clash(r.own, r.opponent) == r.worn);
    }

    match_data_folder empty("no_shirts");
    clear_error_log();
    CHECK_FALSE(table.load(empty.source()));
    CHECK(error_log_has_line_ending("could not load inifile <Data/Game/Football/FieldDb.ini>\n"));
    CHECK(table.fix_clash(3, 2) == 2);
}

TEST_CASE("shirt table: with our data, two clubs in the same kit never look alike")
{
    // New clubs all start in the same shirt: each of our kits meeting itself must give way to
    // another of our kits, and kits that differ stay as they are.
    const auto read = [](const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        REQUIRE(in);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::istringstream shirts(read(KV_MATCH_DATA_SOURCE "/../gamedata/data/shirttextures.dat"));
    int kits = -1; // the first line names the columns
    for (std::string line; std::getline(shirts, line);)
        kits += line.size() > 1 ? 1 : 0;
    REQUIRE(kits >= 2);
    match_data_folder data("our_shirts");
    data.write("FieldDb.ini", read(KV_MATCH_DATA_SOURCE "/FieldDb.ini"));
    game_shirt_table table;
    REQUIRE(table.load(data.source()));
    for (int own = 0; own < kits; ++own)
        for (int opponent = 0; opponent < kits; ++opponent)
        {
            CAPTURE(own);
            CAPTURE(opponent);
            const int worn = table.fix_clash(own, opponent);
            if (own == opponent)
            {
                CHECK(worn != own);
                CHECK(worn >= 0);
                CHECK(worn < kits);
            }
            else
                CHECK(worn == opponent);
        }
}

TEST_CASE("match rules: stadium levels, lobby flags and the close button's question")
{
    const int values[][2] = {{-5, 0}, {0, 0}, {9, 0}, {10, 1}, {49, 4}, {50, 4}, {1000, 4}};
    for (const auto& v : values)
        CHECK(game_stadium_level(v[0]) == v[1]);

    CHECK(game_flags_for_lobby(GAME_LOBBY_TOURNAMENT).finals);
    CHECK_FALSE(game_flags_for_lobby(GAME_LOBBY_TOURNAMENT).competition);
    CHECK(game_flags_for_lobby(GAME_LOBBY_COMPETITION).competition);
    CHECK_FALSE(game_flags_for_lobby(GAME_LOBBY_COMPETITION).finals);
    for (int kind : {int(GAME_LOBBY_FREE_PLAY), int(GAME_LOBBY_TRADE), 7})
    {
        const game_match_flags f = game_flags_for_lobby(kind);
        CHECK_FALSE((f.finals || f.competition || f.sudden_death));
    }

    CHECK(game_close_asks(MATCH_STATE_PLAY, false, false));
    CHECK_FALSE(game_close_asks(MATCH_STATE_PLAY, true, false));
    CHECK_FALSE(game_close_asks(MATCH_STATE_PLAY, false, true));
    CHECK_FALSE(game_close_asks(MATCH_STATE_END_MATCH, false, false));
    CHECK_FALSE(game_close_asks(MATCH_STATE_FINISHED, false, false));
}

TEST_CASE("frame-rate watch: 14 frames a second over the first 5 s of play switches detail off until the next match")
{
    game_frame_rate_watch watch;
    for (float t = 0.0f; t < 4.9f; t += 0.1f)
        watch.watch(t, MATCH_STATE_PLAY, 14.0f);
    CHECK(watch.detail_on());
    watch.watch(5.0f, MATCH_STATE_PLAY, 14.0f);
    CHECK_FALSE(watch.detail_on());
    // A fast frame later in the match does not bring it back, nor do other states.
    for (float t = 5.0f; t < 20.0f; t += 0.1f)
        watch.watch(t, MATCH_STATE_PLAY, 60.0f);
    CHECK_FALSE(watch.detail_on());
    // The next match opens a new window.
    watch.close();
    watch.watch(0.0f, MATCH_STATE_CONNECTING, 60.0f);
    CHECK(watch.detail_on());

    // A good rate keeps the detail; states outside the watch change nothing.
    game_frame_rate_watch fast;
    fast.watch(0.0f, MATCH_STATE_GOAL, 5.0f);
    CHECK(fast.average() == 0.0f);
    for (float t = 0.0f; t < 10.0f; t += 0.1f)
        fast.watch(t, MATCH_STATE_PLAY, 30.0f);
    CHECK(fast.detail_on());
}

TEST_CASE("frame-rate watch: frames of a standing match time are not watched; play time on, they are again")
{
    // A match held at 12 s on a slow machine: the held frames change neither the average nor
    // the switch, however long the hold.
    game_frame_rate_watch held;
    for (float t = 0.0f; t <= 12.0f; t += 0.25f)
        held.watch(t, MATCH_STATE_PLAY, 30.0f);
    const float average = held.average();
    for (int frame = 0; frame < 200; ++frame)
        held.watch(12.0f, MATCH_STATE_PLAY, 2.0f);
    CHECK(held.detail_on());
    CHECK(held.average() == average);
    // Time moving on again: the slow frames count.
    for (float t = 12.25f; t < 14.0f; t += 0.25f)
        held.watch(t, MATCH_STATE_PLAY, 2.0f);
    CHECK_FALSE(held.detail_on());

    // The window's first frame at a standing clock (connecting at 0) opens it once; the rate
    // of the frames that wait for the clock's start is not averaged in.
    game_frame_rate_watch waiting;
    waiting.watch(0.0f, MATCH_STATE_CONNECTING, 40.0f);
    for (int frame = 0; frame < 50; ++frame)
        waiting.watch(0.0f, MATCH_STATE_CONNECTING, 3.0f);
    CHECK(waiting.average() == 40.0f);
    // After a close the same time opens a new window.
    waiting.close();
    waiting.watch(0.0f, MATCH_STATE_CONNECTING, 20.0f);
    CHECK(waiting.average() == 20.0f);
}

TEST_CASE("match rules: the end-game command a yes in the quit dialog writes")
{
    struct row
    {
        int mode, state, period_kind, reason;
        bool send;
    };
    const row rows[] = {
        {1, MATCH_STATE_PLAY, 1, 1, false},     // lost link: abandoned, nothing to send it over
        {3, MATCH_STATE_GOAL, 1, 1, false},     // the other side left
        {3, MATCH_STATE_END_MATCH, 4, 2, false}, // over already: the period kind's reason
        {1, MATCH_STATE_FINISHED, 5, 3, false},
        {3, MATCH_STATE_END_MATCH, 1, 0, false},
        {2, MATCH_STATE_PLAY, 1, 1, true},      // the user's own quit is sent
        {2, MATCH_STATE_END_MATCH, 1, -1, false},
        {2, MATCH_STATE_FINISHED, 5, -1, false},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.mode);
        CAPTURE(r.state);
        bool send = !r.send;
        CHECK(game_quit_end_reason(r.mode, r.state, r.period_kind, send) == r.reason);
        CHECK(send == r.send);
    }
}
