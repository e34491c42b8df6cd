/*
 * Runs a whole headless match from its start script into open play and checks which AIs take part.
 * Once play begins, the ball is moved into the other half and three more seconds are run. By then
 * the local side's free field players must be running for the ball's sector and its keeper must
 * have left his hold, while the away side's AIs show no sign of an update.
 */
#include "tests/libs/match_engine/support/match_test_fakes.h"

#include "libs/match_engine/ai/c_fb_keeper_ai.h"
#include "libs/match_engine/ai/c_fb_player_ai.h"

#include "libs/match_engine/player/fb_player_commands.h"

#include <doctest/doctest.h>

TEST_CASE("ai: in a headless match the local side's AIs take over once play begins")
{
    headless_match m(0);
    m.begin();
    m.clock.restart(0.0f);
    REQUIRE(m.match.start_script(0.0f) == 0);
    float play = -1.0f;
    // The limit of 20 s ends the loop if play never starts; `play` then stays at -1 and the
    // REQUIRE below stops the test.
    while (m.now() < 20.0f && play < 0.0f)
    {
        m.frame();
        if (m.match.get_current_state() == MATCH_STATE_PLAY)
            play = m.now();
    }
    REQUIRE(play > 0.0f);
    // A loose ball in the other half (without action machines nobody here really holds it).
    m.match.ball().attach_to_player(play, FB_BALL_FREE, 0.01f);
    m.match.ball().set_position_segment(play, NiPoint3(5.0f, -15.0f, 0.11f), 2);
    m.run_until(play + 3.0f);
    c_fb_team& home = *m.match.get_team(0);
    c_fb_team& away = *m.match.get_team(1);
    const int sector = m.match.get_field()->get_sector(NiPoint3(5.0f, -15.0f, 0.11f));
    int runners = 0;
    for (int slot = 1; slot < c_fb_team::kFieldSlots; ++slot)
    {
        c_fb_player& player = *home.get_player(slot);
        // The kind has to be confirmed before the cast, because static_cast checks nothing at run
        // time.
        REQUIRE(player.get_ai_kind() == FB_AI_FIELD);
        const auto& ai = *static_cast<c_fb_player_ai*>(player.get_ai());
        CAPTURE(slot);
        if (home.get_selected_player_at(m.now()) == player.get_id())
            CHECK(ai.get_last_sector() == -1);
        // The kick-off's passer and receiver are busy; the others run to their spots.
        else if (player.get_command_at(m.now()) == pcmdRun)
        {
            CHECK(ai.get_last_sector() == sector);
            ++runners;
        }
        // The other client's AIs stay idle.
        CHECK(static_cast<c_fb_player_ai*>(away.get_player(slot)->get_ai())->get_last_sector() == -1);
    }
    CHECK(runners >= 7);
    REQUIRE(home.get_player(0)->get_ai_kind() == FB_AI_KEEPER);
    auto& keeper = *static_cast<c_fb_keeper_ai*>(home.get_player(0)->get_ai());
    CHECK(keeper.get_current_state() != KEEPER_HOLD);
    auto& other_keeper = *static_cast<c_fb_keeper_ai*>(away.get_player(0)->get_ai());
    CHECK(other_keeper.get_current_state() == 0); // never updated on this client
}
