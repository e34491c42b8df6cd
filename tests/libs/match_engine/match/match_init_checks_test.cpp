// What a match needs from the game state before it initialises: the state itself (its clock),
// an initialised network, the scene's footballers and an initialised camera.
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match/match_stage.h"

#include "libs/match_engine/protocol/c_game_network.h"
#include "libs/match_engine/protocol/c_game_network_match_receiver.h"
#include "libs/match_engine/protocol/c_game_opponent.h"

#include <functional>

TEST_CASE("match init: a missing or uninitialised neighbour fails with 5002 and its line")
{
    // Both stand outside the loop because the rows put pointers to them into each match's setup,
    // so they must outlive those matches.
    c_game_network idle_network;
    c_game_player_core blank_footballers[28];
    struct row
    {
        const char* name;
        std::function<void(staged_match&)> change;
        const char* line;
    };
    // A missing neighbour and an uninitialised one share the same line for network, scene and
    // camera; the context and the state each have their own.
    const row rows[] = {
        {"no match context", [](staged_match& m) { m.setup.context = nullptr; },
         " : error : match context is NULL \n"},
        {"no game state", [](staged_match& m) { m.setup.clock = nullptr; },
         " : error : state ptr is NULL \n"},
        {"no network", [](staged_match& m) { m.setup.network = nullptr; },
         " : error : network is not initialized\n"},
        {"network not initialised", [&](staged_match& m) { m.setup.network = idle_network.match_network(); },
         " : error : network is not initialized\n"},
        {"no scene", [](staged_match& m) { m.setup.footballers = nullptr; },
         " : error : scene is not initialized\n"},
        {"scene not initialised", [&](staged_match& m) { m.setup.footballers = blank_footballers; },
         " : error : scene is not initialized\n"},
        {"no camera", [](staged_match& m) { m.setup.camera = nullptr; },
         " : error : game is not initialized\n"},
        {"camera not initialised", [](staged_match& m) { m.camera.ready = false; },
         " : error : game is not initialized\n"},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.name);
        // A fresh stage for each row keeps one row's change from causing the next row's failure.
        staged_match m;
        r.change(m);
        // Cleared after the change and just before init, so the line found below comes from this
        // init. The code 5002 is the same for every row; only the line tells which check failed.
        clear_error_log();
        CHECK(m.init() == 5002);
        CHECK(error_log_has_line_ending(r.line));
        CHECK_FALSE(m.match.is_initialized());
        CHECK(m.match.start(0.0f) == 10000);
    }
}

TEST_CASE("match init: the in-match network is taken once it is initialised")
{
    staged_match m;
    c_game_opponent opponent;
    REQUIRE(opponent.init(1) == 0);
    c_game_network_match_receiver receiver(m.match, m.clock);
    c_game_network network;
    // The pointer is taken before the network is initialised and the setup is not touched again.
    // The second init therefore has to see the network's new state through that same pointer, and
    // a failed init must leave the match able to try again.
    m.setup.network = network.match_network();
    CHECK(m.init() == 5002);
    REQUIRE(network.init(&receiver, &opponent) == 0);
    CHECK(m.init() == 0);
    CHECK(m.match.is_initialized());
    // Released while the receiver, the opponent and the match it was connected to still exist.
    network.release(true);
}
