// The challenge dialogs against the local game server: the user's club Alder in the
// free-play lobby (entered through the real screens), the other clubs driven by the real
// lobby client as other game clients would be. A challenge received is accepted, rejected
// or left to run out; a challenge the user sends is accepted, declined, cancelled or refused;
// either side's end reaches the other through the server. The skipped notice and the automatic
// answer of an event's pairing follow the lobby client's record and the players' entries.
#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/screens/lobby/c_menu_lobby_challenge_auto.h"
#include "libs/client/screens/lobby/c_menu_lobby_challenge_received.h"
#include "libs/client/screens/lobby/c_menu_lobby_challenge_skipped.h"
#include "libs/client/screens/lobby/c_menu_lobby_challenge_started.h"
#include "libs/client/screens/lobby/c_menu_lobby_main.h"
#include "libs/client/states/m3d_state_ids.h"
#include "tests/libs/client/screens/lobby_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace
{
// The first two ids belong to the players screen. The others are shared by the challenge dialogs,
// so an id has a meaning only together with the screen it is looked up on.
enum
{
    PLAYERS_LIST = 320,
    CHALLENGE = 170,
    MESSAGE = 107,
    COUNTDOWN = 108,
    DATE = 140,
    CHALLENGER_NAME = 141,
    CHALLENGED_NAME = 143,
    // This button accepts in the received dialog and closes the started dialog once a refusal is
    // shown.
    ACCEPT_OR_CLOSE = 150,
    // This button rejects in the received dialog and cancels the user's own challenge in the
    // started dialog.
    REJECT_OR_CANCEL = 151
};

std::string shown(ScreensFixture& f, menu_screen_id screen, int id)
{
    return shown_text(f.control(screen, id));
}

// The text of that key with its placeholders replaced, as a text box shows it.
std::string filled(ScreensFixture& f, const char* section, const char* key,
                   const std::vector<std::pair<std::string, std::string>>& values)
{
    // Each replacement searches again from the start of the text, so a value must not contain its
    // own placeholder, or the loop would never end. Pairs are handled in the order given.
    std::string text = f.text(section, key);
    for (const auto& value : values)
        for (size_t at = text.find(value.first); at != std::string::npos; at = text.find(value.first))
            text.replace(at, value.first.size(), value.second);
    // The expected text gets the same spacing treatment as a text read from a control, so that
    // line breaks and runs of spaces do not decide a comparison.
    return one_spaced(text);
}

// Both conditions count: the mode alone does not tell whether a dialog is still lying over the
// lobby.
bool idle(LobbyFixture& f)
{
    return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE && !c_ctrl_window::get_modal_window();
}

// Birch challenges Alder; the received dialog opens and takes clicks.
void birch_challenges(LobbyFixture& f, LobbyGuest& birch)
{
    REQUIRE(birch.client.challenge_player("Alder"));
    // The mode tells that the lobby has taken up the challenge. The dialog reaches STEP_START
    // separately, and the tests press its buttons after that.
    REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_CHALLENGE_RECEIVED; }, 5000));
    REQUIRE(f.run([&] { return f.state.screen<c_menu_lobby_challenge_received>(MENU_LOBBY_CHALLENGE_RECEIVED)->get_step() ==
                               c_menu_lobby_challenge_received::STEP_START; }));
}

// Alder chooses Birch in the players list and challenges it; the started dialog opens.
void alder_challenges(LobbyFixture& f)
{
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_PLAYERS, PLAYERS_LIST));
    REQUIRE(list);
    // Stays -1 until the name is found. The search runs again at each try, because Birch's row may
    // reach the list some frames later.
    int row = -1;
    REQUIRE(f.run([&] {
        for (int i = 0; i < list->get_count(); ++i)
            if (shown_text(row_cell(list, i, 4)) == "Birch")
                row = i;
        return row >= 0;
    }));
    // Cells are counted from the first row on view, so the list's top row is subtracted: row 12
    // with row 10 on top is cell 2. Birch's row must therefore be on view.
    const ctrl_rect& rect = list->get_cell(row - list->get_top())->get_screen_rect();
    // Clicking the middle of the cell selects the row, and the challenge button then acts on that
    // selection.
    f.click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    press(f, MENU_LOBBY_PLAYERS, CHALLENGE);
    REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_CHALLENGE_STARTED; }, 5000));
    // Waits for STEP_WAIT, so that callers find the dialog already waiting for the other club's
    // answer.
    REQUIRE(f.run([&] { return f.state.screen<c_menu_lobby_challenge_started>(MENU_LOBBY_CHALLENGE_STARTED)->get_step() ==
                               c_menu_lobby_challenge_started::STEP_WAIT; }));
}
} // namespace

TEST_CASE("challenge received: the dialog names both clubs, counts down, and accepting starts the match on both sides")
{
    LobbyFixture f;
    LobbyGuest& birch = meet_birch(f);
    birch_challenges(f, birch);

    // The expected text is built from the same language table the dialog uses, so changed wording
    // does not break the test, but a wrong key or name does.
    CHECK(shown(f, MENU_LOBBY_CHALLENGE_RECEIVED, MESSAGE) ==
          filled(f, "lobby_challenge_received", "msg_decision", {{"#name", "Birch"}}));
    CHECK(shown(f, MENU_LOBBY_CHALLENGE_RECEIVED, CHALLENGER_NAME) == "Birch");
    CHECK(shown(f, MENU_LOBBY_CHALLENGE_RECEIVED, CHALLENGED_NAME) == "Alder");
    CHECK(shown(f, MENU_LOBBY_CHALLENGE_RECEIVED, DATE) == f.settings().format_today().c_str());
    // One frame lets the dialog write its countdown before it is read.
    f.frame();
    // The 60 seconds are split into minutes and seconds, so the countdown begins at 1 and 0 and
    // not at 0 and 60.
    CHECK(shown(f, MENU_LOBBY_CHALLENGE_RECEIVED, COUNTDOWN) ==
          filled(f, "lobby_challenge_received", "autoreject_1", {{"#min", "1"}, {"#sec", "0"}}));

    press(f, MENU_LOBBY_CHALLENGE_RECEIVED, ACCEPT_OR_CLOSE);
    // Waiting for the start: accept off, reject still at hand.
    CHECK(shown(f, MENU_LOBBY_CHALLENGE_RECEIVED, MESSAGE) ==
          filled(f, "lobby_challenge_received", "msg_wait", {{"#name", "Birch"}}));
    // With accept off, the answer cannot be given a second time while the start is awaited.
    CHECK_FALSE(f.control(MENU_LOBBY_CHALLENGE_RECEIVED, ACCEPT_OR_CLOSE)->is_enabled());
    CHECK(f.control(MENU_LOBBY_CHALLENGE_RECEIVED, REJECT_OR_CANCEL)->is_enabled());

    // The mode changes when the start comes back through the server, not at the press itself,
    // hence the wait.
    REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_MATCH; }, 10000));
    CHECK(f.lobby_main().is_match_started());
    // The menus cover the screen, then ask the shell for the match.
    CHECK(f.run([&] { return f.requested_state() == M3D_STATE_GAME; }, 5000));
    // Birch's record is filled by its own connection and may lag behind Alder's screens, so it
    // gets a wait of its own.
    REQUIRE(f.run([&] { return birch.client.get_challenge()->accepted == 1; }, 5000));
    // Each side has the other's club for the match.
    CHECK(std::string(f.settings().m_opponent_club.account_name.c_str()) == "Birch");
    // Read after the wait for Birch's accepted record, since the opponent's club in its settings
    // also comes from the server.
    CHECK(std::string(birch.settings.m_opponent_club.account_name.c_str()) == "Alder");
}

TEST_CASE("challenge received: rejected or left to run out, the challenger hears the refusal")
{
    // The test case runs anew for each subcase, so both begin with a fresh lobby and a fresh
    // challenge, and the checks at the end apply to both.
    LobbyFixture f;
    LobbyGuest& birch = meet_birch(f);
    birch_challenges(f, birch);
    std::vector<std::string> countdown;

    SUBCASE("rejected at once")
    {
        press(f, MENU_LOBBY_CHALLENGE_RECEIVED, REJECT_OR_CANCEL);
    }
    SUBCASE("the 60 seconds run out")
    {
        // 700 frames of 100 ms are 70 seconds, enough for the 60 of the countdown; the loop ends
        // earlier when the mode changes.
        for (int i = 0; i < 700 && f.lobby_main().get_mode() == c_menu_lobby_main::MODE_CHALLENGE_RECEIVED; ++i)
        {
            f.frame(100);
            const std::string text = shown(f, MENU_LOBBY_CHALLENGE_RECEIVED, COUNTDOWN);
            // About ten frames show the same second, so a text is kept when it differs from the
            // last one.
            if (countdown.empty() || countdown.back() != text)
                countdown.push_back(text);
        }
        // From 1:00 down to 0:00 there are 61 different texts. At least 60 are required, so one
        // second may fall between two frames.
        REQUIRE(countdown.size() > 59);
        // The text key changes with the minute: autoreject_1 serves the first reading, and
        // autoreject_0 takes over from 59 seconds.
        CHECK(countdown[0] == filled(f, "lobby_challenge_received", "autoreject_1", {{"#min", "1"}, {"#sec", "0"}}));
        CHECK(countdown[1] == filled(f, "lobby_challenge_received", "autoreject_0", {{"#min", "0"}, {"#sec", "59"}}));
        // The text is read after the frame and before the mode is looked at again, so the frame
        // that ends the dialog is included and must show zero.
        CHECK(countdown.back() == filled(f, "lobby_challenge_received", "autoreject_0", {{"#min", "0"}, {"#sec", "0"}}));
    }

    // Rejecting and running out look the same to the challenger: declined once, with result 200.
    REQUIRE(f.run([&] { return birch.client.get_challenge()->declined == 1; }, 10000));
    CHECK(birch.client.get_challenge()->result == 200);
    REQUIRE(f.run([&] { return idle(f); }, 5000));
    CHECK_FALSE(f.lobby_main().is_match_started());
    // The record must be empty again, or the lobby would still hold a challenge that is over.
    CHECK(f.lobby().get_challenge()->state == c_lobby_challenge::kNone);
}

TEST_CASE("challenge received: the challenger withdrawing or the connection failing ends the dialog")
{
    LobbyFixture f;
    LobbyGuest& birch = meet_birch(f);
    birch_challenges(f, birch);

    SUBCASE("withdrawn: back to the lobby")
    {
        // The same call serves both sides: here the challenger withdraws with it, and further down
        // the challenged club declines with it.
        REQUIRE(birch.client.cancel_challenge());
        REQUIRE(f.run([&] { return idle(f); }, 10000));
        // The withdrawal reaches Alder's record as declined, although Alder itself pressed
        // nothing.
        CHECK(f.lobby().get_challenge()->declined == 1);
    }
    SUBCASE("the server gone: the lobby error dialog")
    {
        // Stopping the server cuts the connection while the dialog is open. The error dialog must
        // then be the modal window, so the received dialog may not stay on top of it.
        f.server.stop();
        REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_LOBBY_ERROR); }, 10000));
        CHECK(f.lobby_main().get_mode() == c_menu_lobby_main::MODE_ERROR);
    }
}

TEST_CASE("challenge started: the challenged club accepts, declines, or the user cancels")
{
    LobbyFixture f;
    LobbyGuest& birch = meet_birch(f);
    alder_challenges(f);
    auto* dialog = f.state.screen<c_menu_lobby_challenge_started>(MENU_LOBBY_CHALLENGE_STARTED);
    CHECK(shown(f, MENU_LOBBY_CHALLENGE_STARTED, CHALLENGER_NAME) == "Alder");
    CHECK(shown(f, MENU_LOBBY_CHALLENGE_STARTED, CHALLENGED_NAME) == "Birch");
    // While the answer is awaited there is nothing to close, so cancelling is the one way out.
    CHECK_FALSE(f.control(MENU_LOBBY_CHALLENGE_STARTED, ACCEPT_OR_CLOSE)->is_enabled());
    CHECK(f.control(MENU_LOBBY_CHALLENGE_STARTED, REJECT_OR_CANCEL)->is_enabled());
    // Birch must hold the challenge before a subcase goes on, as its answer refers to the
    // challenge received.
    REQUIRE(f.run([&] { return birch.client.get_challenge()->state == c_lobby_challenge::kReceived; }, 5000));

    SUBCASE("accepted: the match starts")
    {
        // Birch's client answers directly, without screens, and passes a formation as the user's
        // accept would.
        REQUIRE(birch.client.answer_challenge("4-4-2", ""));
        REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_MATCH; }, 10000));
        // The menus cover the screen, then ask the shell for the match.
    CHECK(f.run([&] { return f.requested_state() == M3D_STATE_GAME; }, 5000));
    }
    SUBCASE("declined: the refusal in red until close, no withdrawal sent")
    {
        REQUIRE(birch.client.cancel_challenge());
        REQUIRE(f.run([&] { return dialog->get_step() == c_menu_lobby_challenge_started::STEP_SHOW_REFUSAL; }, 10000));
        // The text key is the result code itself, here 200, the same code the challenger gets in
        // the received tests.
        CHECK(shown(f, MENU_LOBBY_CHALLENGE_STARTED, MESSAGE) ==
              filled(f, "lobby_challenge_started", "200", {{"#name", "Birch"}}));
        // The challenge is already over, so there is nothing left to cancel; the close button
        // takes over.
        CHECK_FALSE(f.control(MENU_LOBBY_CHALLENGE_STARTED, REJECT_OR_CANCEL)->is_enabled());
        // It stays until close.
        f.frames(300, 100);
        // The 300 frames of 100 ms before this make 30 seconds, which shows that this dialog does
        // not close by itself as the skipped notice does.
        CHECK(dialog->get_step() == c_menu_lobby_challenge_started::STEP_SHOW_REFUSAL);
        press(f, MENU_LOBBY_CHALLENGE_STARTED, ACCEPT_OR_CLOSE);
        REQUIRE(f.run([&] { return idle(f); }, 5000));
        // Birch may challenge again at once: nothing of the old challenge is left on either side.
        birch_challenges(f, birch);
    }
    SUBCASE("cancelled by the user: the challenged club hears of it")
    {
        // The user's own cancel shows no refusal: the dialog goes straight back to the lobby, and
        // Birch learns of it through the server.
        f.click_control(MENU_LOBBY_CHALLENGE_STARTED, REJECT_OR_CANCEL);
        REQUIRE(f.run([&] { return idle(f); }, 5000));
        REQUIRE(f.run([&] { return birch.client.get_challenge()->declined == 1; }, 5000));
    }
}

TEST_CASE("challenge started: a challenge that comes in while the refusal shows is declined once and not offered after")
{
    LobbyFixture f;
    LobbyGuest& birch = meet_birch(f);
    LobbyGuest& cedar = f.add_guest("Cedar", "cedar1");
    cedar.client.connect();
    // Three views fill at different times: Cedar being in the lobby, Cedar seeing Alder, and
    // Alder's list holding Cedar. The later challenge needs them all.
    REQUIRE(f.run([&] { return cedar.in_lobby() && cedar.lists("Alder") && f.lobby().get_players()->Find("Cedar"); }));
    alder_challenges(f);
    auto* dialog = f.state.screen<c_menu_lobby_challenge_started>(MENU_LOBBY_CHALLENGE_STARTED);
    REQUIRE(f.run([&] { return birch.client.get_challenge()->state == c_lobby_challenge::kReceived; }, 5000));
    // Birch's refusal puts the dialog into the state under test; Cedar's challenge must come after
    // the refusal shows and before it is closed.
    REQUIRE(birch.client.cancel_challenge());
    REQUIRE(f.run([&] { return dialog->get_step() == c_menu_lobby_challenge_started::STEP_SHOW_REFUSAL; }, 10000));

    REQUIRE(cedar.client.challenge_player("Alder"));
    // Nobody presses anything for this answer: Alder's client declines by itself while the refusal
    // is on screen.
    REQUIRE(f.run([&] { return cedar.client.get_challenge()->declined == 1; }, 5000));
    CHECK(cedar.client.get_challenge()->result == 200);
    // Some more frames give a late reaction to Cedar's challenge time to appear; the refusal must
    // still be the current step.
    f.frames(50);
    CHECK(dialog->get_step() == c_menu_lobby_challenge_started::STEP_SHOW_REFUSAL);
    press(f, MENU_LOBBY_CHALLENGE_STARTED, ACCEPT_OR_CLOSE);
    REQUIRE(f.run([&] { return idle(f); }, 5000));
    // Were Cedar's challenge still held back, the received dialog would open in these frames and
    // the mode would leave idle.
    f.frames(50);
    CHECK(f.lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE);
}

TEST_CASE("challenge started: the refusal text of a code, the 600 text for a code without one")
{
    LobbyFixture f;
    f.enter_lobby("Alder", "alder1");
    // No challenge is sent here: the opponent's name is written straight into the record, and the
    // dialog is asked for its text without being opened.
    f.lobby().get_challenge()->opponent = "Birch";
    auto* dialog = f.state.screen<c_menu_lobby_challenge_started>(MENU_LOBBY_CHALLENGE_STARTED);
    // 777 and -3 have no text of their own and fall back to key 600. Zero is not treated as
    // missing, since it has its own key.
    const struct
    {
        int code;
        const char* key;
    } cases[] = {{200, "200"}, {502, "502"}, {5, "5"}, {0, "0"}, {777, "600"}, {-3, "600"}};
    for (const auto& c : cases)
    {
        CAPTURE(c.code);
        // The error placeholder is filled with the code asked for, so the fallback text for 777
        // would name 777 and not 600.
        CHECK(one_spaced(dialog->refusal_text(c.code).c_str()) ==
              filled(f, "lobby_challenge_started", c.key, {{"#name", "Birch"}, {"#error", std::to_string(c.code)}}));
    }
}

TEST_CASE("challenge skipped: the bye or walkover from the own entry, closing by itself after 10 seconds")
{
    LobbyFixture f;
    f.enter_lobby("Alder", "alder1");
    // In a tournament status 4 is a bye, and 6 and 7 are both walkovers; a competition has the
    // same 4 and 6 but names no round. Statuses 3 and 9 lead to an empty message, though the
    // notice still opens and counts down.
    const struct
    {
        int kind;
        int status;
        const char* key; // none: an empty notice
        std::vector<std::pair<std::string, std::string>> values;
    } cases[] = {
        {c_network_client_lobby::kTournament, 4, "tournament_bye", {{"#round", "Round 2"}}},
        {c_network_client_lobby::kTournament, 6, "tournament_walkover", {{"#oppname", "Birch"}, {"#round", "Round 2"}}},
        {c_network_client_lobby::kTournament, 7, "tournament_walkover", {{"#oppname", "Birch"}, {"#round", "Round 2"}}},
        {c_network_client_lobby::kTournament, 3, nullptr, {}},
        {c_network_client_lobby::kCompetition, 4, "competition_bye", {}},
        {c_network_client_lobby::kCompetition, 6, "competition_walkover", {{"#oppname", "Cedar"}}},
        {c_network_client_lobby::kCompetition, 9, nullptr, {}},
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.kind);
        CAPTURE(c.status);
        // The lobby taken for one of that kind, its players the own club alone.
        f.lobby().get_lobby()->kind = c.kind;
        LobbyPlayerList* players = f.lobby().get_players();
        REQUIRE(players);
        // The list is parsed afresh for each case, so the entry is looked up after this; a pointer
        // from the case before must not be used.
        REQUIRE(players->Parse("Alder:1:0:0:0", nullptr, &f.settings().m_own_club, nullptr));
        LobbyPlayer* own = players->Find("Alder");
        REQUIRE(own);
        // Both entries are filled whatever the kind, with different opponents: Birch for the
        // tournament, Cedar for the competition. The name shown thus tells which entry the notice
        // read.
        own->tournament.status = c.status;
        own->tournament.round_label = "Round 2";
        own->tournament.opponent = "Birch";
        own->competition.status = c.status;
        own->competition.opponent = "Cedar";
        // Setting this state stands in for the server's message about the round; the lobby reacts
        // in its following frames by opening the notice.
        f.lobby().get_challenge()->state = c_lobby_challenge::kMatchEvent;
        REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_ROUND_SKIPPED; }, 5000));
        auto* dialog = f.state.screen<c_menu_lobby_challenge_skipped>(MENU_LOBBY_CHALLENGE_SKIPPED);
        REQUIRE(f.run([&] { return dialog->get_step() == c_menu_lobby_challenge_skipped::STEP_COUNT_DOWN; }));
        CHECK(shown(f, MENU_LOBBY_CHALLENGE_SKIPPED, MESSAGE) ==
              (c.key ? filled(f, "lobby_challenge_skipped", c.key, c.values) : std::string()));
        std::vector<std::string> countdown;
        // 150 frames of 100 ms are 15 seconds, enough for the 10 of the countdown. The text is
        // read before the frame runs, so the first second is not missed, and empty readings from
        // before the first text are left out.
        for (int i = 0; i < 150 && f.lobby_main().get_mode() == c_menu_lobby_main::MODE_ROUND_SKIPPED; ++i)
        {
            const std::string text = shown(f, MENU_LOBBY_CHALLENGE_SKIPPED, COUNTDOWN);
            if (!text.empty() && (countdown.empty() || countdown.back() != text))
                countdown.push_back(text);
            f.frame(100);
        }
        CHECK(f.lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE);
        // The next case sets the state again, so the notice must have cleared it on closing.
        CHECK(f.lobby().get_challenge()->state == c_lobby_challenge::kNone);
        std::vector<std::string> expected;
        // Eleven texts are expected, from 10 down to 0. The key is autoclose_1 from 10 to 4 and
        // autoclose_0 from 3 to 0.
        for (int s = 10; s >= 0; --s)
            expected.push_back(filled(f, "lobby_challenge_skipped", s >= 4 ? "autoclose_1" : "autoclose_0",
                                      {{"#min", "0"}, {"#sec", std::to_string(s)}}));
        // The whole list is compared, so a second that is skipped, repeated or out of order fails
        // the case.
        CHECK(countdown == expected);
        REQUIRE(f.run([&] { return idle(f); }, 5000));
    }
    // The kind was changed by hand, so the free-play kind the lobby was entered with is put back
    // before the fixture is taken down.
    f.lobby().get_lobby()->kind = c_network_client_lobby::kFreePlay;
}

TEST_CASE("challenge auto: a tournament's pairing is answered for the user after 6 seconds and the match starts")
{
    LobbyFixture f;
    // The tournament starts half a second after two clubs are in.
    f.server.stop();
    // The setup is handed over at start, so the value is set between the stop and the new start.
    f.server_setup.events.start_ms = 500;
    std::string error;
    REQUIRE_MESSAGE(f.server.start(f.server_setup, error), error);
    // The ports are read from the restarted server, and the client is pointed at its master before
    // logging in.
    f.select_world(f.server.ports().master);

    f.log_in_to_hub("Alder", "alder1");
    f.open_lobby_list();
    f.click_control(MENU_ONLINE_LOBBIES, 151); // the tournaments' tab
    REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == nullptr; }));
    // Gives the list some frames to show the tournaments before the enter button is clicked.
    f.frames(30);
    f.click_control(MENU_ONLINE_LOBBIES, 155); // enter
    // Entering may ask for confirmation, possibly more than once. Each of at most three rounds
    // waits for a modal window or the lobby, confirms if asked, and then waits for the lobby; the
    // check after the loop decides.
    for (int i = 0; i < 3 && !f.is_open(MENU_LOBBY_MAIN); ++i)
    {
        f.run([&] { return c_ctrl_window::get_modal_window() != nullptr || f.is_open(MENU_LOBBY_MAIN); }, 5000);
        if (c_ctrl_window::get_modal_window() == f.screen(MENU_ONLINE_COMFIRM))
            f.press_ok(MENU_ONLINE_COMFIRM);
        f.run([&] { return f.is_open(MENU_LOBBY_MAIN); }, 10000);
    }
    REQUIRE(f.is_open(MENU_LOBBY_MAIN));
    REQUIRE(f.lobby().get_lobby_kind() == c_network_client_lobby::kTournament);

    LobbyGuest& birch = f.add_guest("Birch", "birch1");
    // The guest's entry is switched to the tournament's kind and port before the lobby is
    // selected, so that connecting leads to the same lobby as Alder's.
    birch.entry.kind = c_network_client_lobby::kTournament;
    birch.entry.port = f.server.ports().tournament_lobby;
    birch.client.select_lobby(&birch.entry);
    birch.client.connect();
    // Birch is the second club, so its arrival starts the tournament, and the server's pairing
    // opens the dialog without anyone pressing a button.
    REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_CHALLENGE_AUTO; }, 20000));
    auto* dialog = f.state.screen<c_menu_lobby_challenge_auto>(MENU_LOBBY_CHALLENGE_AUTO);
    REQUIRE(f.run([&] { return dialog->get_step() == c_menu_lobby_challenge_auto::STEP_START; }));
    CHECK(shown(f, MENU_LOBBY_CHALLENGE_AUTO, MESSAGE) ==
          filled(f, "lobby_challenge_auto", "tournament", {{"#name", "Birch"}}));
    // The pairing decides the roles: Birch is shown as the challenger, although neither club
    // challenged the other.
    CHECK(shown(f, MENU_LOBBY_CHALLENGE_AUTO, CHALLENGER_NAME) == "Birch");
    CHECK(shown(f, MENU_LOBBY_CHALLENGE_AUTO, CHALLENGED_NAME) == "Alder");
    // Birch answers at once; Alder's answer waits for the pause.
    REQUIRE(f.run([&] { return birch.client.get_challenge()->state == c_lobby_challenge::kPaired; }, 5000));
    REQUIRE(birch.client.auto_challenge("4-4-2", ""));
    // 50 frames of 100 ms are 5 seconds, just short of the 6-second pause. Birch has answered by
    // now, and that alone must not move Alder's dialog on.
    f.frames(50, 100);
    CHECK(dialog->get_step() == c_menu_lobby_challenge_auto::STEP_START);
    CHECK(f.lobby_main().get_mode() == c_menu_lobby_main::MODE_CHALLENGE_AUTO);
    // Sent once the pause is over (the start may already have come back).
    f.frames(11, 100);
    // 11 more frames make 6.1 seconds, past the pause. The check is that the first step is over,
    // not which one follows, since that depends on how fast the server replies.
    CHECK(dialog->get_step() != c_menu_lobby_challenge_auto::STEP_START);
    REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_MATCH; }, 10000));
    // The menus cover the screen, then ask the shell for the match.
    CHECK(f.run([&] { return f.requested_state() == M3D_STATE_GAME; }, 5000));
    REQUIRE(f.run([&] { return birch.client.get_challenge()->accepted == 1; }, 5000));
}

