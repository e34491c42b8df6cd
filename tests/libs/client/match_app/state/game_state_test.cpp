// The game state's refusals before anything is built: no shell or lobby client stops init with
// its line and leaves nothing initialised; an uninitialised state refuses an unforced release.
#include "libs/client/match_app/state/c_game_state.h"
#include "tests/libs/match_engine/match_test_support.h"

#include <doctest/doctest.h>

TEST_CASE("game state: init wants the shell and the lobby client; an unforced release wants an initialised state")
{
    c_game_state game;
    int lobby_stand_in = 0;
    clear_error_log();
    CHECK(game.init(nullptr, nullptr, &lobby_stand_in, nullptr, nullptr, 1024, 768) == 10000);
    CHECK(error_log_has_line_ending("error : init game state\n"));
    CHECK_FALSE(game.is_initialized());
    CHECK_FALSE(game.match().is_initialized());
    CHECK(game.query(0) == 1);
    // A frame of an uninitialised state does nothing.
    CHECK(game.update() == 0);

    clear_error_log();
    CHECK_FALSE(game.release(false));
    CHECK(error_log_has_line_ending("Error: releasing game state\n"));
    CHECK(game.release(true));
}
