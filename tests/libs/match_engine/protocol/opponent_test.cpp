// The opponent as the game state holds it: the start checks of its owner's parts, and the team
// taken from the match with its selected player.
#include "libs/match_engine/protocol/c_game_opponent.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "tests/libs/match_engine/match/match_stage.h"
#include "tests/libs/match_engine/match_test_support.h"

#include <doctest/doctest.h>

namespace
{
// Reports its parts as ready unless a test switches one off. The match starts as null, so an
// unchanged owner passes the network, camera and gui checks and fails only at the team.
struct owner : fb_opponent_owner
{
    bool network = true, camera = true, gui = true;
    c_fb_match* match = nullptr;
    bool network_ready() const override { return network; }
    bool camera_ready() const override { return camera; }
    bool gui_ready() const override { return gui; }
    c_fb_match* opponent_match() override { return match; }
};
} // namespace

TEST_CASE("opponent: init checks its owner's parts in order and fails with the first missing")
{
    struct row
    {
        const char* name;
        void (*change)(owner&);
        const char* line;
    };
    // The first two rows switch off two parts at once. With network and camera both gone, the
    // network line must be the one logged, which pins the order of the checks.
    const row rows[] = {
        {"network", [](owner& o) { o.network = false; o.camera = false; }, "error : client ptr was not initiliazed\n"},
        {"camera", [](owner& o) { o.camera = false; o.gui = false; }, "error : camera ptr was not initiliazed\n"},
        {"gui", [](owner& o) { o.gui = false; }, "error : gui ptr was not initiliazed\n"},
        {"no match", [](owner&) {}, "error : team ptr was not initiliazed\n"},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.name);
        owner o;
        r.change(o);
        c_game_opponent opponent;
        clear_error_log();
        CHECK(opponent.init(&o, 1) == 10000);
        CHECK(error_log_has_line_ending(r.line));
    }
    c_game_opponent opponent;
    clear_error_log();
    // A null owner is refused with the same 10000, and the opponent can still be asked for its
    // name afterwards.
    CHECK(opponent.init(nullptr, 1) == 10000);
    CHECK(error_log_has_line_ending("error : state ptr was not initiliazed\n"));
    CHECK(opponent.get_name() == QNVString("<Unknown>"));
}

TEST_CASE("opponent: takes the match's team and its selected player; a refused index keeps them")
{
    staged_match m(0);
    REQUIRE(m.init() == 0);
    c_fb_team* team = m.match.get_team(1);
    REQUIRE(team);
    const int id = team->get_player(4)->get_id();
    // Selected before the opponent is initialised, so init has to pick the player up from the
    // team, both by id and by index 4.
    team->set_selected_player(0.0f, 300.0f, id);

    owner o;
    o.match = &m.match;
    c_game_opponent opponent;
    REQUIRE(opponent.init(&o, 1) == 0);
    CHECK(opponent.get_team() == team);
    CHECK(opponent.get_selected_player_id() == id);
    CHECK(opponent.get_selected_player_index() == 4);

    clear_error_log();
    // Team indices are 0 and 1. The refusal must leave both the team pointer and the index as they
    // were, not just one of them.
    CHECK(opponent.set_team(2) == 10000);
    CHECK(error_log_has_line_ending("illegal team id:2\n"));
    CHECK(opponent.get_team() == team);
    CHECK(opponent.get_team_index() == 1);

    CHECK(opponent.set_team(0) == 0);
    CHECK(opponent.get_team() == m.match.get_team(0));
    // A release succeeds once; repeating it returns false and logs a line.
    CHECK(opponent.release(false));
    clear_error_log();
    CHECK_FALSE(opponent.release(false));
    CHECK(error_log_has_line_ending("Error: releasing game Camera\n"));
}
