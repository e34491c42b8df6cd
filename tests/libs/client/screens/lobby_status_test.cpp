// The lobby's status panel in the event lobbies of the local game server: the user's own
// status text follows the competition's status and its changed mark, which the panel clears;
// each change of the event's phase and each marked status sounds (heard through the
// application's sound manager).
#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/c_menu_lobby_status.h"
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "tests/libs/client/screens/lobby_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tests/libs/client/screens/screen_sounds.h"

#include <doctest/doctest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
const int STATUS_TEXT = 162;
// The menu sounds the panel plays.
const int CLICK = 2, NEW_ROUND = 3, START_ROUND = 4, FINISHED = 5;
const std::set<int> NONE;
} // namespace

TEST_CASE("lobby status: a competition status given anew shows again, a status alone only when it changes")
{
    LobbyFixture f;
    ScreenSounds sounds(*f.state.get_sound_manager());
    f.log_in_to_hub("Alder", "alder1");
    f.open_lobby_list();
    f.enter_event_lobby(false);
    REQUIRE(f.run([&] { return f.is_open(MENU_LOBBY_STATUS); }));
    f.frames(2);
    sounds.hush();
    LobbyPlayer* own = f.lobby().get_players()->Find("Alder");
    REQUIRE(own);
    auto* text = dynamic_cast<c_ctrl_textbox*>(f.control(MENU_LOBBY_STATUS, STATUS_TEXT));
    REQUIRE(text);
    const std::string bye = f.text("lobby_status", "competition_player_bye");
    std::string draw = f.text("lobby_status", "competition_player_draw");
    REQUIRE(draw.find("#oppname") != std::string::npos);
    draw.replace(draw.find("#oppname"), 8, "Rowan");

    // A free matchday given by the competition.
    own->competition.opponent = "Rowan";
    own->competition.status = kStatusBye;
    own->competition.status_changed = 1;
    f.frames(2);
    CHECK(shown_text(text) == bye);
    CHECK(own->competition.status_changed == 0);
    CHECK(sounds.heard() == std::set<int>{NEW_ROUND});
    sounds.hush();

    // The same status without the mark leaves the text as it is, silently.
    text->set_text("stale", 0, 0);
    f.frames(3);
    CHECK(shown_text(text) == "stale");
    CHECK(sounds.heard() == NONE);

    // A second free matchday running: the same status with the mark shows it again.
    own->competition.status_changed = 1;
    f.frames(2);
    CHECK(shown_text(text) == bye);
    CHECK(own->competition.status_changed == 0);
    CHECK(sounds.heard() == std::set<int>{NEW_ROUND});
    sounds.hush();

    // A new status shows by itself, without the mark's sound.
    own->competition.status = kStatusDraw;
    f.frames(2);
    CHECK(shown_text(text) == draw);
    CHECK(sounds.heard() == NONE);
}

TEST_CASE(
    "lobby status: each new phase of a competition or a tournament sounds once; a shortened countdown clicks")
{
    struct Step
    {
        int phase;
        std::set<int> heard;
    };
    struct Kind
    {
        bool tournament;
        std::vector<Step> steps;
        // The sound of the phase when the lobby opens again: the tournament's last phase is
        // forgotten then, the competition's outlives it.
        std::set<int> reopened;
    };
    const Kind kinds[] = {
        {false,
         {{kPhaseRoundOpen, {NEW_ROUND}},
          {kPhaseRoundOpen, {}},
          {kPhasePlaying, {START_ROUND}},
          {kPhaseOver, {FINISHED}},
          {kPhaseWaiting, {FINISHED}},
          {kPhaseRoundOpen, {NEW_ROUND}}},
         {}},
        {true,
         {{kPhaseRoundOpen, {NEW_ROUND}},
          {kPhaseRoundOpen, {}},
          {kPhasePlaying, {START_ROUND}},
          {kPhaseOver, {FINISHED}},
          {kPhaseWaiting, {}},
          {kPhaseRoundOpen, {NEW_ROUND}}},
         {NEW_ROUND}},
    };
    for (const Kind& kind : kinds)
    {
        CAPTURE(kind.tournament);
        LobbyFixture f;
        ScreenSounds sounds(*f.state.get_sound_manager());
        f.log_in_to_hub("Alder", "alder1");
        f.open_lobby_list();
        f.enter_event_lobby(kind.tournament);
        REQUIRE(f.run([&] { return f.is_open(MENU_LOBBY_STATUS); }));
        c_network_client_lobby& lobby = f.lobby();
        // One club alone: the event stays in the phase the test gives it.
        int& phase = kind.tournament ? lobby.tournament.phase : lobby.competition.phase;
        phase = kPhaseWaiting;
        f.frames(2);
        sounds.hush();
        for (const Step& step : kind.steps)
        {
            CAPTURE(step.phase);
            phase = step.phase;
            f.frames(2);
            CHECK(sounds.heard() == step.heard);
            sounds.hush();
        }
        if (kind.tournament)
        {
            // The shortened countdown clicks once and is cleared.
            lobby.tournament.quickened = 1;
            f.frames(2);
            CHECK(sounds.heard() == std::set<int>{CLICK});
            CHECK(lobby.tournament.quickened == 0);
            sounds.hush();
        }
        // The lobby main screen resets the panel when it opens.
        f.state.screen<c_menu_lobby_status>(MENU_LOBBY_STATUS)->reset();
        f.frames(2);
        CHECK(sounds.heard() == kind.reopened);
    }
}
