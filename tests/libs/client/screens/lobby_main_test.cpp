// The lobby main screen's mode against the local game server: Alder in the free-play lobby
// with Birch, a challenge accepted and the menus left for the match and entered again as the
// shell does afterwards. A user who only watched that match is offered the log-off, an active
// one stays; the visit's welcome line is not posted twice; the match gets the lobby's kind
// and match text. A challenge that comes in while another dialog is modal waits for it.
#include "libs/client/app/m3d_state_slot.h"
#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/screens/lobby/c_menu_lobby_challenge_received.h"
#include "libs/client/screens/lobby/c_menu_lobby_logoff.h"
#include "libs/client/screens/lobby/c_menu_lobby_main.h"
#include "libs/client/screens/lobby/c_menu_lobby_message.h"
#include "libs/client/screens/trade/c_menu_trade_collection.h"
#include "libs/client/states/m3d_state_ids.h"
#include "tests/libs/client/screens/lobby_fixture.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
enum
{
    ACCEPT = 150,
    MESSAGE_CLOSE = 151
};

// The shell's menu slot holding the fixture's menu state (the match slot keeps its stand-in).
struct FixtureMenuSlot : m3d_state_slot
{
    explicit FixtureMenuSlot(c_m3d_state& menus) : state(menus) {}
    int init(const m3d_state_context&) override { return 0; }
    int release(int) override { return 1; }
    c_m3d_state* get_state() override { return &state; }
    c_m3d_state& state;
};

int welcome_lines(LobbyFixture& f)
{
    LobbyChatList* chat = f.lobby().get_chat();
    int count = 0;
    for (int i = 0; chat && i < chat->Count(); ++i)
        if (std::string(chat->Get(i)->text.c_str()).find("Welcome to") != std::string::npos)
            ++count;
    return count;
}
} // namespace

TEST_CASE("lobby main: back from a match, an idle user is offered the log-off and an active one stays")
{
    for (const bool active : {false, true})
    {
        CAPTURE(active);
        LobbyFixture f;
        int handed_kind = -1;
        std::string handed_text = "none";
        menu_match_link link;
        link.hand_over = [&](int kind, const QNVString& text) {
            handed_kind = kind;
            handed_text = text.c_str();
        };
        link.user_was_active = [&] { return active; };
        f.state.set_match_link(link);
        LobbyGuest& birch = meet_birch(f);
        REQUIRE(welcome_lines(f) == 1);
        // The trade collection remembers a sort from before; the lobby's next opening forgets it.
        auto* collection = f.state.screen<c_menu_trade_collection>(MENU_TRADE_COLLECTION);
        REQUIRE(collection);
        collection->open();
        f.frame();
        collection->close(false);
        REQUIRE(collection->get_group() == 0);

        REQUIRE(birch.client.challenge_player("Alder"));
        REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_CHALLENGE_RECEIVED; }, 5000));
        press(f, MENU_LOBBY_CHALLENGE_RECEIVED, ACCEPT);
        REQUIRE(f.run([&] { return f.requested_state() == M3D_STATE_GAME; }, 10000));
        // The match has its lobby's kind and match text before the switch.
        CHECK(handed_kind == c_network_client_lobby::kFreePlay);
        CHECK(handed_text == f.lobby().get_lobby_match_text().c_str());

        // The shell switches to the match and, after it, back to the menus.
        FixtureMenuSlot slot(f.state);
        f.shell.set_state_slots(&slot, nullptr);
        f.shell.switch_state(M3D_STATE_GAME);
        f.lobby().get_challenge()->clear();
        f.shell.switch_state(M3D_STATE_MENU);
        REQUIRE(f.run([&] { return f.is_open(MENU_LOBBY_MAIN) && f.lobby_main().get_mode() >= c_menu_lobby_main::MODE_IDLE; }));
        if (active)
        {
            f.frames(50);
            CHECK(f.lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE);
            CHECK_FALSE(c_ctrl_window::get_modal_window());
        }
        else
        {
            REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_LOGOFF; }));
            CHECK(c_ctrl_window::get_modal_window() == f.screen(MENU_LOBBY_LOGOFF));
        }
        CHECK(f.lobby_main().is_match_started());
        CHECK(welcome_lines(f) == 1);
        CHECK(collection->get_group() == -1);
        f.shell.set_state_slots(nullptr, nullptr);
    }
}

TEST_CASE("lobby main: a challenge that comes in while another dialog is modal waits for it")
{
    LobbyFixture f;
    LobbyGuest& birch = meet_birch(f);
    auto* message = f.state.screen<c_menu_lobby_message>(MENU_LOBBY_MESSAGE);
    REQUIRE(message);
    message->show_message("A notice", "Read me first", 0, 600);
    message->show_modal(nullptr);
    REQUIRE(f.run([&] { return message->is_open(); }));

    REQUIRE(birch.client.challenge_player("Alder"));
    REQUIRE(f.run([&] { return f.lobby().get_challenge()->state == c_lobby_challenge::kReceived; }, 5000));
    f.frames(50);
    // Not shown, and not answered for the user either: Birch still waits.
    CHECK(f.lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE);
    CHECK(c_ctrl_window::get_modal_window() == message);
    CHECK(birch.client.get_challenge()->state == c_lobby_challenge::kSent);
    CHECK(birch.client.get_challenge()->declined == 0);

    press(f, MENU_LOBBY_MESSAGE, MESSAGE_CLOSE);
    REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_CHALLENGE_RECEIVED; }, 5000));
    CHECK(f.run([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_LOBBY_CHALLENGE_RECEIVED); }));
    CHECK(birch.client.get_challenge()->declined == 0);
}

TEST_CASE("lobby main: the buttons by lobby kind, and the log-off button by the tournament's phase and own status")
{
    LobbyFixture f;
    f.add_event_guest("Entrant1", c_network_client_lobby::kTournament);
    REQUIRE(f.run([&] { return f.guests.back()->in_lobby(); }, 10000));
    f.log_in_to_hub("Alder", "alder1");
    f.open_lobby_list();
    f.enter_event_lobby(true);
    const auto at = [&](int id) {
        c_control* button = f.control(MENU_LOBBY_MAIN, id);
        REQUIRE(button);
        // The row's x is its slide's; the layout places the buttons by their y.
        return button->is_visible() ? std::to_string(button->get_y()) : std::string("hidden");
    };
    // Games, schedule, no scoreboard; power chips and formation one place lower than in free
    // play; the event's side panel in place of the trade lobby's.
    CHECK(f.control(MENU_LOBBY_MAIN, 151)->is_visible());
    CHECK(f.control(MENU_LOBBY_MAIN, 152)->is_visible());
    CHECK_FALSE(f.control(MENU_LOBBY_MAIN, 153)->is_visible());
    CHECK(at(158) == "114");
    CHECK(at(159) == "152");
    CHECK(f.control(MENU_LOBBY_MAIN, 160)->is_visible());
    CHECK_FALSE(f.control(MENU_LOBBY_MAIN, 165)->is_visible());

    // The log-off button while the tournament runs (the lobby's games to play set): off while
    // the club takes part, on once it is out or done; on in the waiting and closing phases.
    c_network_client_lobby& lobby = f.lobby();
    REQUIRE(lobby.get_lobby());
    lobby.get_lobby()->free_flag = 3;
    LobbyPlayer* own = lobby.get_players()->Find("Alder");
    REQUIRE(own);
    c_control* logoff = f.control(MENU_LOBBY_MAIN, 350);
    const struct
    {
        int phase, status;
        bool enabled;
    } rows[] = {{2, 0, false},  {2, 1, false},  {2, 2, false}, {3, 3, false}, {3, 6, false}, {3, 7, false},
                {3, 9, false},  {3, 4, true},   {3, 5, true},  {3, 8, true},  {3, 10, true}, {3, 11, true},
                {3, 12, true},  {3, 13, true},  {3, 14, true}, {1, 3, true},  {4, 2, true}};
    for (const auto& row : rows)
    {
        CAPTURE(row.phase);
        CAPTURE(row.status);
        lobby.tournament.phase = row.phase;
        own->tournament.status = row.status;
        f.lobby_main().update_logoff_button();
        CHECK(logoff->is_enabled() == row.enabled);
    }
}
