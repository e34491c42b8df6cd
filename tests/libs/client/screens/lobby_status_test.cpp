// The lobby's status panel in a competition lobby of the local game server: the user's own
// status text follows the competition's status and its changed mark, which the panel clears.
#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "tests/libs/client/screens/lobby_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
const int STATUS_TEXT = 162;
}

TEST_CASE("lobby status: a competition status given anew shows again, a status alone only when it changes")
{
    LobbyFixture f;
    f.log_in_to_hub("Alder", "alder1");
    f.open_lobby_list();
    f.enter_event_lobby(false);
    REQUIRE(f.run([&] { return f.is_open(MENU_LOBBY_STATUS); }));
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

    // The same status without the mark leaves the text as it is.
    text->set_text("stale", 0, 0);
    f.frames(3);
    CHECK(shown_text(text) == "stale");

    // A second free matchday running: the same status with the mark shows it again.
    own->competition.status_changed = 1;
    f.frames(2);
    CHECK(shown_text(text) == bye);
    CHECK(own->competition.status_changed == 0);

    // A new status shows by itself.
    own->competition.status = kStatusDraw;
    f.frames(2);
    CHECK(shown_text(text) == draw);
}
