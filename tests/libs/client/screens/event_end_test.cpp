// The end of an event for the user: the result dialog's outcome text by the winner, the
// prize and the ticket, the prize shown as its picture and card, the countdown that closes
// it; the prize page with the lobby's prize and its winners, the newest first.
#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/screens/lobby/c_menu_lobby_finisched.h"
#include "libs/client/screens/lobby/c_menu_lobby_main.h"
#include "libs/client/screens/lobby/c_menu_lobby_price.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "tests/libs/client/screens/lobby_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace
{
// Runs the lobby's result dialog and prize page on a live lobby fixture and compares their
// controls with the game's own texts. The dialog tests put winner, prize and place straight into
// the client's lobby objects, then finish() marks the challenge finished and runs frames until the
// dialog counts down. close_dialog() ends a round, so that the lobby main screen has left its
// finished mode before the next case starts. The last test sets no outcome itself: it restarts the
// local server and lets a tournament between two clubs produce the result.
enum
{
    MESSAGE = 107,
    COUNTDOWN = 108,
    SHADE = 109,
    PRIZE_AREA = 110,
    TICKET_SIGN = 111,
    AMOUNT = 113,
    HEADER = 120,
    // The two layouts take turns in the prize area: the player card for prize type 3, the points
    // for type 2.
    PLAYER_LAYOUT = 300,
    POINTS_LAYOUT = 600,
    CLOSE = 151,
    // These three ids belong to the prize page. 111 and 113 are also TICKET_SIGN and AMOUNT in the
    // result dialog, so an id has to be used together with its own screen.
    PRICE_LIST = 320,
    PRICE_MINIMUM = 111,
    PRICE_AMOUNT = 113
};

std::string shown(ScreensFixture& f, menu_screen_id screen, int id)
{
    return shown_text(f.control(screen, id));
}

// Builds the expected message: the text under the key with each placeholder replaced wherever it
// occurs. A placeholder the text lacks is passed over, so callers can hand over the same list for
// every key.
std::string filled(ScreensFixture& f, const char* key, const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string text = f.text("lobby_finisched", key);
    // Each search starts again from the front of the text, so a value must not contain its own
    // placeholder, or the loop would not end. An empty value, such as the winner in a case without
    // one, just removes the placeholder.
    for (const auto& value : values)
        for (size_t at = text.find(value.first); at != std::string::npos; at = text.find(value.first))
            text.replace(at, value.first.size(), value.second);
    return one_spaced(text);
}

// The lobby taken for an event of that kind whose players are the own club and Birch.
LobbyPlayer& event_lobby(LobbyFixture& f, int kind)
{
    f.lobby().get_lobby()->kind = kind;
    LobbyPlayerList* players = f.lobby().get_players();
    REQUIRE(players);
    // The list is parsed anew for every case, so callers take the returned player afresh each time
    // instead of keeping one from an earlier call.
    REQUIRE(players->Parse("Alder:1:0:0:0,Birch:1:0:0:0", nullptr, &f.settings().m_own_club, nullptr));
    LobbyPlayer* own = players->Find("Alder");
    REQUIRE(own);
    return *own;
}

// The event over for the club: the lobby main screen opens the result dialog.
c_menu_lobby_finisched& finish(LobbyFixture& f)
{
    // The state is set directly on the client's challenge; the main screen reacts to it in the
    // frames that follow.
    f.lobby().get_challenge()->state = c_lobby_challenge::kFinished;
    REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_FINISHED; }, 5000));
    auto* dialog = f.state.screen<c_menu_lobby_finisched>(MENU_LOBBY_FINISCHED);
    // The finished mode comes before the countdown step. Waiting for that step too means the
    // callers read the dialog at a known point.
    REQUIRE(f.run([&] { return dialog->get_step() == c_menu_lobby_finisched::STEP_COUNT_DOWN; }));
    return *dialog;
}

// Closes the dialog by its button and waits until the main screen has left the finished mode.
// Which mode follows is left to the caller to check: idle when the club stays, log-off when it
// leaves.
void close_dialog(LobbyFixture& f)
{
    c_control* close = f.control(MENU_LOBBY_FINISCHED, CLOSE);
    // The button is not taken to be enabled as soon as the countdown starts, so the click waits
    // for it.
    REQUIRE(f.run([&] { return close->is_enabled(); }));
    f.click_control(MENU_LOBBY_FINISCHED, CLOSE);
    REQUIRE(f.run([&] { return f.lobby_main().get_mode() != c_menu_lobby_main::MODE_FINISHED; }, 5000));
}
} // namespace

// All cases run in one lobby, so each sets every value the outcome depends on; a value left out
// would carry over from the case before.
TEST_CASE("lobby finished: the tournament's outcome by winner, prize and ticket")
{
    LobbyFixture f;
    f.enter_lobby("Alder", "alder1");
    // Gives the key "gold" its display name: the lobby's award holds the key, while the message is
    // expected to say "Golden ticket".
    f.settings().m_ticket_list.parse("gold:Golden ticket");
    struct Case
    {
        const char* winner;
        int won;
        int type;
        const char* ticket;
        int previous_status;
        const char* key; // none: no message
        bool prize_shown;
        bool ticket_shown;
    };
    // The winner is compared without regard to case, as "alder" shows. A prize appears only if it
    // was won, has a type and the own club is the winner: won 1 with type 0 and "gold" shows the
    // ticket alone, and Birch's won prize stays hidden. The rows with Birch differ only in the
    // previous status: lost gives the result text, draw gives no message.
    const Case cases[] = {
        {"alder", 0, 0, "", kStatusWon, "tournament_winner", false, false},
        {"Alder", 1, 2, "gold", kStatusWon, "tournament_winner_price&ticket", true, true},
        {"Alder", 1, 2, "", kStatusWon, "tournament_winner_price", true, false},
        {"Alder", 1, 0, "gold", kStatusWon, "tournament_winner_ticket", false, true},
        {"Alder", 0, 2, "gold", kStatusWon, "tournament_winner_noprice&ticket", false, false},
        {"Alder", 0, 2, "", kStatusWon, "tournament_winner_noprice", false, false},
        {"Alder", 0, 0, "gold", kStatusWon, "tournament_winner_noticket", false, false},
        {"Birch", 1, 2, "", kStatusLost, "tournament_result_winner", false, false},
        {"", 0, 2, "", kStatusGameFailed, "tournament_result_nowinner", false, false},
        {"Birch", 1, 2, "", kStatusDraw, nullptr, false, false},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.winner);
        CAPTURE(c.won);
        CAPTURE(c.type);
        CAPTURE(c.ticket);
        LobbyPlayer& own = event_lobby(f, c_network_client_lobby::kTournament);
        own.tournament.previous_status = c.previous_status;
        // The round label and the lobby's further value are what the message shows for "#round"
        // and "#number".
        own.tournament.round_label = "round 2";
        f.lobby().get_lobby()->award_ticket = c.ticket;
        f.lobby().get_lobby()->further_value = 3;
        LobbyTournament& tournament = f.lobby().tournament;
        tournament.winner = c.winner;
        tournament.prize_won = c.won;
        tournament.prize_type = c.type;
        tournament.prize = 500;
        c_menu_lobby_finisched& dialog = finish(f);
        CHECK(std::string(dialog.get_message_key().c_str()) == (c.key ? c.key : ""));
        CHECK(shown(f, MENU_LOBBY_FINISCHED, HEADER) == f.text("lobby_finisched", "tournament_header"));
        CHECK(shown(f, MENU_LOBBY_FINISCHED, MESSAGE) ==
              (c.key ? filled(f, c.key, {{"#winner", c.winner}, {"#round", "round 2"}, {"#number", "3"},
                                         {"#ticket", "Golden ticket"}})
                     : std::string()));
        CHECK(f.control(MENU_LOBBY_FINISCHED, PRIZE_AREA)->is_visible() == c.prize_shown);
        CHECK(f.control(MENU_LOBBY_FINISCHED, TICKET_SIGN)->is_visible() == c.ticket_shown);
        if (c.prize_shown)
        {
            CHECK(f.control(MENU_LOBBY_FINISCHED, POINTS_LAYOUT)->is_visible());
            CHECK_FALSE(f.control(MENU_LOBBY_FINISCHED, PLAYER_LAYOUT)->is_visible());
            CHECK(shown(f, MENU_LOBBY_FINISCHED, AMOUNT) == "500");
        }
        close_dialog(f);
        // Closed with the club staying in the lobby.
        CHECK(f.lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE);
    }
    f.lobby().get_lobby()->kind = c_network_client_lobby::kFreePlay;
    f.lobby().get_lobby()->award_ticket = "";
}

// The winner and the club's place together choose the text. With Birch as winner, place 3 gives
// "competition_result_winner" and place -1 the "noplace" variant; without a winner, the same split
// gives "nowinner" and "noplace".
TEST_CASE("lobby finished: the competition's outcome by winner, prize and place; leaving is added")
{
    LobbyFixture f;
    f.enter_lobby("Alder", "alder1");
    struct Case
    {
        const char* winner;
        int won;
        int type;
        int place;
        const char* key;
    };
    const Case cases[] = {
        {"ALDER", 0, 0, 1, "competition_winner"},
        {"Alder", 1, 2, 1, "competition_winner_price"},
        {"Alder", 0, 2, 1, "competition_winner_noprice"},
        {"", 0, 2, -1, "competition_result_noplace"},
        {"", 0, 2, 2, "competition_result_nowinner"},
        {"Birch", 1, 2, -1, "competition_result_noplace_winner"},
        {"Birch", 1, 2, 3, "competition_result_winner"},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.key);
        LobbyPlayer& own = event_lobby(f, c_network_client_lobby::kCompetition);
        // The status is lost in every case, even those the own club wins: here the winner's name
        // decides, not the status.
        own.competition.previous_status = kStatusLost;
        own.competition.position = c.place;
        f.lobby().get_lobby()->further_value = 4;
        LobbyCompetition& competition = f.lobby().competition;
        competition.winner = c.winner;
        competition.prize_won = c.won;
        competition.prize_type = c.type;
        competition.prize = 300;
        c_menu_lobby_finisched& dialog = finish(f);
        CHECK(std::string(dialog.get_message_key().c_str()) == c.key);
        // Places 1 and -1 also get the third place's text. That does no harm only as long as their
        // messages contain no "#place".
        const std::string place = c.place == 2 ? f.text("misc", "TXT_PLACE_02") : f.text("misc", "TXT_PLACE_03");
        CHECK(shown(f, MENU_LOBBY_FINISCHED, MESSAGE) ==
              filled(f, c.key, {{"#winner", c.winner}, {"#number", "4"}, {"#place", place}}));
        close_dialog(f);
        CHECK(f.lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE);
    }
    // The server said the club leaves the lobby after the end.
    LobbyPlayer& own = event_lobby(f, c_network_client_lobby::kCompetition);
    // The competition still holds the last case's values, with Birch as winner, so place 3 leads
    // to "competition_result_winner" again.
    own.competition.previous_status = kStatusLost;
    own.competition.position = 3;
    f.lobby().get_challenge()->state = c_lobby_challenge::kFinished;
    // Set before any further frame runs, so the dialog already knows of the leaving when it builds
    // its message.
    f.lobby().get_challenge()->logged_out = 1;
    REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_FINISHED; }, 5000));
    // The log-off sentence is appended to the result, and the joined text is spaced once more as a
    // whole.
    CHECK(shown(f, MENU_LOBBY_FINISCHED, MESSAGE) ==
          one_spaced(filled(f, "competition_result_winner", {{"#winner", "Birch"}, {"#place", f.text("misc", "TXT_PLACE_03")}}) +
                     f.text("lobby_finisched", "logoff_comp")));
    close_dialog(f);
    // Leaving goes through the log-off dialog.
    CHECK(f.lobby_main().get_mode() == c_menu_lobby_main::MODE_LOGOFF);
}

TEST_CASE("lobby finished: a player card prize, the countdown, and a lost connection")
{
    LobbyFixture f;
    f.enter_lobby("Alder", "alder1");
    LobbyPlayer& own = event_lobby(f, c_network_client_lobby::kTournament);
    own.tournament.previous_status = kStatusWon;
    const PlayerCardDef* card = f.settings().m_database.GetPlayerCard(1);
    REQUIRE(card);
    LobbyTournament& tournament = f.lobby().tournament;
    tournament.winner = "Alder";
    tournament.prize_won = 1;
    // With type 3 the prize value is a player card's id, here the card 1 fetched above, and not an
    // amount; the amount control therefore stays empty.
    tournament.prize_type = 3;
    tournament.prize = 1;
    finish(f);
    CHECK(f.control(MENU_LOBBY_FINISCHED, PLAYER_LAYOUT)->is_visible());
    CHECK_FALSE(f.control(MENU_LOBBY_FINISCHED, POINTS_LAYOUT)->is_visible());
    CHECK(shown(f, MENU_LOBBY_FINISCHED, AMOUNT).empty());
    c_control* layout = f.control(MENU_LOBBY_FINISCHED, PLAYER_LAYOUT);
    CHECK(shown_text(layout->find_control(1, false)) == card->Name.c_str());
    // The card's figures sit one level deeper than its name: controls 10 and 15 are containers
    // whose child 0 holds the number.
    CHECK(shown_text(layout->find_control(10, false)->find_control(0, false)) == std::to_string(card->Conditie));
    CHECK(shown_text(layout->find_control(15, false)->find_control(0, false)) == std::to_string(card->Stealth));

    // The countdown: "autoclose_1" down to 10 seconds, then "autoclose_0"; result 3.
    std::vector<std::string> countdown;
    // 260 frames of 100 ms cover 26 s, enough for a countdown from 20. The loop normally ends
    // earlier, when the dialog closes itself.
    for (int i = 0; i < 260 && f.lobby_main().get_mode() == c_menu_lobby_main::MODE_FINISHED; ++i)
    {
        const std::string text = shown(f, MENU_LOBBY_FINISCHED, COUNTDOWN);
        // A second lasts several frames, so a text is kept only when it differs from the last one.
        if (!text.empty() && (countdown.empty() || countdown.back() != text))
            countdown.push_back(text);
        f.frame(100);
    }
    std::vector<std::string> expected;
    // Gives 21 texts, 20 down to 0: 20 to 10 use "autoclose_1", 9 to 0 "autoclose_0". The seconds
    // are filled in without a leading zero, so 9 becomes "9".
    for (int s = 20; s >= 0; --s)
    {
        std::string text = f.text("lobby_finisched", s >= 10 ? "autoclose_1" : "autoclose_0");
        for (const auto& value : std::vector<std::pair<std::string, std::string>>{{"#min", "0"}, {"#sec", std::to_string(s)}})
            for (size_t at = text.find(value.first); at != std::string::npos; at = text.find(value.first))
                text.replace(at, value.first.size(), value.second);
        expected.push_back(text);
    }
    // Comparing the whole lists also catches a second that is skipped or shown out of order.
    CHECK(countdown == expected);
    CHECK(f.lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE);

    // A failed connection ends the dialog with 2: the lobby's error dialog follows.
    event_lobby(f, c_network_client_lobby::kTournament).tournament.previous_status = kStatusWon;
    // The tournament keeps the card prize from above; only the players and the status were set
    // again.
    finish(f);
    f.lobby().finish(c_network_client_lobby::kConnectionLost, 0);
    REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_ERROR; }, 5000));
}

TEST_CASE("lobby prize page: the prize, its minimum, and the winners newest first with the own name lit")
{
    LobbyFixture f;
    f.enter_lobby("Alder", "alder1");
    f.lobby().get_lobby()->kind = c_network_client_lobby::kTournament;
    f.lobby().get_lobby()->prize_type = 2;
    f.lobby().get_lobby()->prize_value = 500;
    f.lobby().get_lobby()->further_value = 3;
    LobbyPriceList* prices = f.lobby().get_prices();
    REQUIRE(prices);
    // The text lists the oldest winner first; the page is expected to turn the order round, so
    // Cedar comes on top.
    REQUIRE(prices->SetFromText("winners=Birch,ALDER,Cedar;"));
    auto* page = f.state.screen<c_menu_lobby_price>(MENU_LOBBY_PRICE);
    page->open();
    f.frames(5);
    CHECK(shown(f, MENU_LOBBY_PRICE, PRICE_AMOUNT) == "500");
    std::string minimum = f.text("lobby_price", "tournament_pricemin");
    // Replaces the 7 characters of "#number", once. If the text had no such placeholder, replace()
    // would throw and fail the test.
    minimum.replace(minimum.find("#number"), 7, "3");
    CHECK(shown(f, MENU_LOBBY_PRICE, PRICE_MINIMUM) == one_spaced(minimum));
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_PRICE, PRICE_LIST));
    REQUIRE(list);
    REQUIRE(list->get_count() == 3);
    const char* names[3] = {"Cedar", "ALDER", "Birch"};
    for (int i = 0; i < 3; ++i)
    {
        CAPTURE(i);
        c_control* text = row_cell(list, i, 0);
        REQUIRE(text);
        CHECK(shown_text(text) == names[i]);
        const NiColorA colour = dynamic_cast<c_ctrl_text*>(text)->get_text_color();
        // Row 1 is "ALDER": it is lit as the own name although the club is written "Alder", and it
        // keeps the spelling of the list.
        const NiColorA expected = parse_rgba_color(i == 1 ? "92F0EDEE" : "FFFFFFEE");
        // The row's opacity goes into the alpha.
        CHECK((colour.r == expected.r && colour.g == expected.g && colour.b == expected.b));
    }
    f.lobby().get_lobby()->kind = c_network_client_lobby::kFreePlay;
}

TEST_CASE("lobby finished: a tournament won on the local server shows its prize, and the club has it in the hub")
{
    LobbyFixture f;
    // Two clubs start it half a second after both are in; a one-round tournament pays its
    // prize from two clubs on.
    f.server.stop();
    // The setup is handed over at start(), so the running server is stopped first and the values
    // are changed before it starts again.
    f.server_setup.events.clubs = 2;
    f.server_setup.events.start_ms = 500;
    f.server_setup.events.rounds = 1;
    std::string error;
    REQUIRE_MESSAGE(f.server.start(f.server_setup, error), error);
    // The master port is asked for only after the restart, when the new server has its ports.
    f.select_world(f.server.ports().master);
    f.log_in_to_hub("Alder", "alder1");
    // Read after the log-in and before the tournament, as the base for both credit checks below.
    const int credits = f.settings().m_own_club.credits;
    f.open_lobby_list();
    f.enter_event_lobby(true);

    // Rowan comes in and gives its pairing up at once: Alder goes on, the tournament's winner.
    // (Left silent instead, Rowan would give up only at the server's answer time, in real
    // time, while the client's own countdowns run on frames of 50 ms of its clock: on a fast
    // machine Alder's would run out first.) The client's countdowns on the way take about 40 s
    // of its clock: frames of 50 ms run them in a few hundred frames, which a machine busy
    // with the whole test run still draws well within the time.
    LobbyGuest& rowan = f.add_event_guest("Rowan", c_network_client_lobby::kTournament);
    bool declined = false;
    REQUIRE(f.run(
        [&]
        {
            // The condition is evaluated again and again while the frames run. The flag keeps
            // trying until one decline is accepted and then stops further ones.
            if (!declined && rowan.client.get_challenge()->state == c_lobby_challenge::kPaired)
                declined = rowan.client.decline_challenge();
            return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_FINISHED;
        },
        150000, 50));
    // Shows that Alder's win came through Rowan's decline and not in some other way.
    CHECK(declined);
    auto* dialog = f.state.screen<c_menu_lobby_finisched>(MENU_LOBBY_FINISCHED);
    REQUIRE(f.run([&] { return dialog->get_step() == c_menu_lobby_finisched::STEP_COUNT_DOWN; }));
    CHECK(std::string(dialog->get_message_key().c_str()) == "tournament_winner_price");
    CHECK(f.control(MENU_LOBBY_FINISCHED, PRIZE_AREA)->is_visible());
    CHECK(f.control(MENU_LOBBY_FINISCHED, POINTS_LAYOUT)->is_visible());
    CHECK(shown(f, MENU_LOBBY_FINISCHED, AMOUNT) == "500");
    close_dialog(f);
    // The prize is already in the client's own club once the dialog has closed, before the return
    // to the hub.
    CHECK(f.settings().m_own_club.credits == credits + 500);

    // Back in the club hub, its money panel shows the credits won.
    f.click_control(MENU_LOBBY_MAIN, 350);
    REQUIRE(f.run([&] { return f.is_open(MENU_ONLINE_MAIN); }, 20000));
    // Gives an open modal window time to go away. The result is not checked, so the test carries
    // on even if one stays.
    f.run([&] { return c_ctrl_window::get_modal_window() == nullptr; }, 5000);
    c_control* money = f.control(MENU_ONLINE_MAIN, 166);
    REQUIRE(money);
    CHECK(shown_text(money->find_control(1, false)) == std::to_string(credits + 500));
}
