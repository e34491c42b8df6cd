// The event lobbies' pages: the tournament schedule and the competition scoreboard build
// their rows from the lobby client's models and draw them in their list views; against the
// local game server a tournament of eight clubs shows its first round, a competition its
// table.
#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/lobby/c_menu_lobby_main.h"
#include "libs/client/screens/lobby/c_menu_lobby_schedule.h"
#include "libs/client/screens/lobby/c_menu_lobby_scoreboard.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/gamedata/lobby/model/LobbyGame.h"
#include "tests/libs/client/screens/lobby_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Checks the two event pages at three levels: the rows built from the lobby client's models, the
// controls those rows are drawn into, and the pages fed by a running local server. Rows travel as
// a kind plus one colon-separated text, and drawing splits that text again, so builder and drawing
// must agree on the field order. The first three tests fill the models by hand and need no event
// on the server. The last two restart the server with their own event size, then wait on
// conditions because guests, log-ins and rounds arrive over several frames.
enum
{
    SCHEDULE_BUTTON = 152,
    SCOREBOARD_BUTTON = 153,
    LIST = 320,
    RESULTS = 133
};

// The rows as "kind|text" lines.
std::vector<std::string> rows_of(const lobby_result_rows& rows)
{
    // The kind is printed as its number: 0 heads a round or matchday, 1 is a match and 2 the note
    // below it. One comparison of the vectors therefore covers order, kind and text together.
    std::vector<std::string> out;
    for (const lobby_result_row& row : rows)
        out.push_back(std::to_string(row.kind) + "|" + row.text.c_str());
    return out;
}

// A pairing in the server's eleven fields.
std::string pairing(const std::string& id, const std::string& one, const std::string& score1,
                    const std::string& penalties1, int gave_up1, const std::string& two, const std::string& score2,
                    const std::string& penalties2, int gave_up2, const std::string& winner, int finished)
{
    // An unplayed pairing of Alder and Birch with id 1 becomes "1:Alder::0:0:Birch::0:0::0". Empty
    // fields keep their colons, so the later fields stay in place; a name containing a colon or
    // comma would break the format.
    return id + ":" + one + ":" + score1 + ":" + penalties1 + ":" + std::to_string(gave_up1) + ":" + two + ":" +
           score2 + ":" + penalties2 + ":" + std::to_string(gave_up2) + ":" + winner + ":" +
           std::to_string(finished);
}

// Compares exactly and includes alpha, so it only suits colours that are set unchanged on the
// control.
bool same_colour(const NiColorA& a, const NiColorA& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The same colour whatever the row's opacity made of its alpha.
bool same_rgb(const NiColorA& a, const NiColorA& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Gives null when the cell, its layout or the text control is missing. The colour checks
// dereference the result directly, so they rely on the layout having that control.
c_ctrl_text* cell_text(c_control* cell, int layout, int id)
{
    c_control* part = cell ? cell->find_control(layout, false) : nullptr;
    return part ? dynamic_cast<c_ctrl_text*>(part->find_control(id, true)) : nullptr;
}

// A row control of the list drawn with row `index` of the rows.
c_control* drawn_row(c_ctrl_window& page, c_ctrl_listview& list, int index)
{
    // Every call draws into the list's first cell, whatever the index. A pointer from an earlier
    // call therefore shows the newest row, and its texts must be checked before the next call.
    c_control* cell = list.get_cell(0);
    REQUIRE(cell);
    ctrl_row_info info;
    info.index = index;
    info.cell = cell;
    page.on_fill_row(&list, info);
    return cell;
}
} // namespace

// Calls the row builder directly on a schedule of its own, so neither the page's list nor the
// lobby client's model takes part.
TEST_CASE("schedule rows: each pairing gives a match row and a note by its state")
{
    LobbyFixture f;
    auto* page = f.state.screen<c_menu_lobby_schedule>(MENU_LOBBY_SCHEDULE);
    REQUIRE(page);
    LobbyTournamentSchedule schedule;
    // A schedule without rounds gives no rows at all, not even a header.
    CHECK(c_menu_lobby_schedule::build_rows(schedule, *page).empty());

    // One pairing for each state, in this order: still open, bye, cancelled, plain win, win on
    // penalties, win by giving up. The winner field names the club itself, so the builder has to
    // match it against both sides.
    const std::string round1 = pairing("1", "Alder", "", "0", 0, "Birch", "", "0", 0, "", 0) + "," +
                               pairing("2", "Cedar", "", "0", 0, "", "", "0", 0, "", 0) + "," +
                               pairing("3", "Dale", "-", "0", 0, "Elm", "-", "0", 0, "", 1) + "," +
                               pairing("4", "Fir", "2", "3", 0, "Gum", "1", "0", 0, "fIR", 1) + "," +
                               pairing("5", "Hazel", "1", " 4 ", 0, "Ivy", "1", "3", 0, "Ivy", 1) + "," +
                               pairing("6", "Juniper", "0", "4", 1, "Kauri", "0", "3", 0, "Kauri", 1);
    REQUIRE(schedule.AddRound(1, "Round 1", round1.c_str(), nullptr));
    // The bye has its empty side first here, while Cedar's had it second; both must give the same
    // kind of row with only the club that is present.
    REQUIRE(schedule.AddRound(2, "Round 2", pairing("7", "", "", "0", 0, "Larch", "", "0", 0, "", 0).c_str(), nullptr));
    const std::string bye = f.text("lobby_schedule", "player_received_bye");
    // The number opening a match text is its outcome: 0 no winner, 1 the first club won, 2 the
    // second, 3 a bye. Ivy wins pairing 5 from the second side, giving "2:Hazel:1:1:Ivy". Its
    // penalties go into the note untrimmed, so " 4 " and "3" between "( ", " - " and " )" become
    // "(  4  - 3 )". Each match is followed by a note row even when the note is empty.
    const std::vector<std::string> expected = {
        "0|ROUND 1",
        "1|0:Alder:::Birch", "2|",
        "1|3:Cedar", "2|" + bye,
        "1|0:Dale:-:-:Elm", "2|" + f.text("lobby_schedule", "match_cancelled"),
        // The winner's letter case does not matter; penalties "3" and "0" give no note.
        "1|1:Fir:2:1:Gum", "2|",
        "1|2:Hazel:1:1:Ivy", "2|" + f.text("lobby_schedule", "winner_after_penalties") + " (  4  - 3 )",
        // Giving up wins over the penalties, whoever gave up.
        "1|2:Juniper:0:0:Kauri", "2|" + f.text("lobby_schedule", "winner_after_givingup"),
        "0|ROUND 2",
        "1|3:Larch", "2|" + bye};
    CHECK(rows_of(c_menu_lobby_schedule::build_rows(schedule, *page)) == expected);
}

TEST_CASE("schedule page: rows drawn by kind, the winner lit, short rows shown as errors")
{
    LobbyFixture f;
    auto* page = f.state.screen<c_menu_lobby_schedule>(MENU_LOBBY_SCHEDULE);
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_SCHEDULE, LIST));
    REQUIRE(list);
    // This is the lobby client's own model, the one the page reads, so rounds added here reach the
    // page without any server message.
    LobbyTournamentSchedule& schedule = f.lobby().tournament.schedule;
    // The scores say 2:1 for Fir but the winner field says Gum, so the colour checks below prove
    // that the winner is taken from that field and not worked out from the scores.
    REQUIRE(schedule.AddRound(1, "Round 1",
                              (pairing("1", "Fir", "2", "0", 0, "Gum", "1", "0", 0, "Gum", 1) + "," +
                               pairing("2", "Alder", "", "0", 0, "Birch", "", "0", 0, "", 0))
                                  .c_str(),
                              nullptr));
    page->open();
    f.frames(5);
    // One header and two rows for each of the two pairings: 1 + 2 * 2 = 5.
    REQUIRE(list->get_count() == 5);
    // The page has taken the change over and reset the mark, which is what lets a later change be
    // noticed.
    CHECK(schedule.changed == 0);

    // A row control holds one layout for each kind, with the kind as its id, and drawing shows the
    // matching one and hides the others.
    c_control* cell = drawn_row(*page, *list, 0);
    CHECK(cell->find_control(0, false)->is_visible());
    CHECK_FALSE(cell->find_control(1, false)->is_visible());
    CHECK(shown_text(cell_text(cell, 0, 0)) == "ROUND 1");

    // The same control showed a header a moment ago, so this also checks that the old layout is
    // hidden again.
    cell = drawn_row(*page, *list, 1);
    CHECK(cell->find_control(1, false)->is_visible());
    CHECK_FALSE(cell->find_control(0, false)->is_visible());
    CHECK_FALSE(cell->find_control(2, false)->is_visible());
    CHECK(shown_text(cell_text(cell, 1, 0)) == "Fir");
    CHECK(shown_text(cell_text(cell, 1, 1)) == "2");
    CHECK(shown_text(cell_text(cell, 1, 2)) == "1");
    CHECK(shown_text(cell_text(cell, 1, 3)) == "Gum");
    // With scores present the separator is a dash; without them it is "vs", as row 3 shows below.
    CHECK(shown_text(cell_text(cell, 1, 4)) == "-");
    CHECK(same_colour(cell_text(cell, 1, 0)->get_text_color(), SCREEN_WHITE));
    CHECK(same_colour(cell_text(cell, 1, 3)->get_text_color(), card_display_colour(CARD_POSITIVE)));

    // Row 3 is the second pairing: row 0 is the header, rows 1 and 2 are the first match and its
    // note.
    cell = drawn_row(*page, *list, 3);
    CHECK(shown_text(cell_text(cell, 1, 4)) == "vs");
    CHECK(shown_text(cell_text(cell, 1, 3)) == "Birch");

    // The list asking for the item one past the rows leaves the row as it was.
    drawn_row(*page, *list, 5);
    CHECK(shown_text(cell_text(cell, 1, 3)) == "Birch");

    // A bye of a club without a name, and a row cut short, show the fixed error texts and
    // log the row.
    MenuFixture::TakeErrors();
    // Hand-made rows bypass the builder, so the drawing code meets texts that lack fields. The
    // first has nothing after the bye's "3:", the second ends after the first club's name.
    lobby_result_rows rows(2);
    rows[0].text = "3:";
    rows[0].kind = lobby_result_row::MATCH;
    rows[1].text = "1:Fir";
    rows[1].kind = lobby_result_row::MATCH;
    fill_lobby_result_row(cell, rows, 0, true);
    CHECK(shown_text(cell_text(cell, 1, 0)) == "error(1)");
    CHECK(same_colour(cell_text(cell, 1, 0)->get_text_color(), card_display_colour(CARD_POSITIVE)));
    CHECK(shown_text(cell_text(cell, 1, 3)).empty());
    fill_lobby_result_row(cell, rows, 1, true);
    // The field that is there is kept, and each missing one gets a marker of its own, so the
    // screen tells which part was absent.
    CHECK(shown_text(cell_text(cell, 1, 0)) == "Fir");
    CHECK(shown_text(cell_text(cell, 1, 1)) == "e1");
    CHECK(shown_text(cell_text(cell, 1, 2)) == "e2");
    CHECK(shown_text(cell_text(cell, 1, 3)) == "error(3)");
    const std::string errors = MenuFixture::TakeErrors();
    CHECK(errors.find("error (3:)") != std::string::npos);
    CHECK(errors.find("error (1:Fir)") != std::string::npos);

    // A change of the schedule is shown in the next frame.
    REQUIRE(schedule.AddRound(2, "Round 2", pairing("3", "Gum", "", "0", 0, "", "", "0", 0, "", 0).c_str(), nullptr));
    f.frames(2);
    // The five rows from before plus a header, a bye and its note make 8.
    CHECK(list->get_count() == 8);
    schedule.Clear();
}

TEST_CASE("scoreboard: positions, points and the own club's colour; the newest matchday first")
{
    LobbyFixture f;
    // Written differently from the "ALDER" in the table, so the own club is only coloured if the
    // comparison ignores case.
    f.settings().m_own_club.account_name = "Alder";
    auto* page = f.state.screen<c_menu_lobby_scoreboard>(MENU_LOBBY_SCOREBOARD);
    auto* standings = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_SCOREBOARD, LIST));
    REQUIRE(standings);
    LobbyCompetition& competition = f.lobby().competition;
    for (const char* name : {"ALDER", "Birch", "Cedar"})
        REQUIRE(competition.standings.Add(name, nullptr));
    // After the name come games won, lost and drawn. Cedar is left out on purpose and keeps its
    // zeros.
    REQUIRE(competition.standings.Update("Birch:3:1:2:1,ALDER:1:0:0:0", nullptr));

    LobbyGame first;
    first.id = "g1";
    first.player1 = "Birch";
    first.player2 = "ALDER";
    first.score1 = "2";
    first.score2 = "0";
    first.winner = "birch";
    REQUIRE(competition.results.AddGame(1, &first));
    // A winner without scores, with the mark that a club left: this must give the giving-up note.
    LobbyGame second;
    second.id = "g2";
    second.player1 = "Alder";
    second.player2 = "Cedar";
    second.score1 = "";
    second.score2 = "";
    second.winner = "Alder";
    second.left = 1;
    REQUIRE(competition.results.AddGame(2, &second));
    // No winner is set, so the outcome is 0 although both scores are there.
    LobbyGame open_game;
    open_game.id = "g3";
    open_game.player1 = "Birch";
    open_game.player2 = "Cedar";
    open_game.score1 = "1";
    open_game.score2 = "1";
    REQUIRE(competition.results.AddGame(2, &open_game));

    page->open();
    f.frames(3);
    REQUIRE(standings->get_count() == 3);
    struct Row
    {
        const char* position;
        const char* name;
        const char* points;
        const char* won;
        const char* lost;
        const char* drawn;
        bool own;
    };
    // Birch 3 won, 1 lost, 2 drawn: 11 points; Cedar has played nothing: no position.
    const Row rows[] = {{"1", "Birch", "11", "3", "1", "2", false},
                        {"2", "ALDER", "3", "1", "0", "0", true},
                        {"-", "Cedar", "0", "0", "0", "0", false}};
    for (int i = 0; i < 3; ++i)
    {
        CAPTURE(i);
        c_control* cell = drawn_row(*page, *standings, i);
        const char* expected[6] = {rows[i].position, rows[i].name, rows[i].points,
                                   rows[i].won,      rows[i].lost, rows[i].drawn};
        // The control ids follow the order of the columns: position, name, points, won, lost,
        // drawn.
        for (int id = 0; id < 6; ++id)
            CHECK(shown_text(cell->find_control(id, true)) == expected[id]);
        // Only red, green and blue are compared, since the row's opacity changes the alpha parsed
        // here.
        const NiColorA colour = parse_rgba_color(rows[i].own ? "FFFD77E5" : "FAFAFAEE");
        CHECK(same_rgb(dynamic_cast<c_ctrl_text*>(cell->find_control(1, true))->get_text_color(), colour));
    }

    const std::string header = f.text("lobby_scoreboard", "round");
    // Matchday 2 comes before matchday 1, while the games inside a matchday keep the order in
    // which they were added. The winner "birch" still counts as the first club of its game.
    const std::vector<std::string> expected = {
        "0|" + header, "1|1:Alder:::Cedar", "2|" + f.text("lobby_schedule", "winner_after_givingup"),
        "1|0:Birch:1:1:Cedar", "2|",
        "0|" + header, "1|1:Birch:2:0:ALDER", "2|"};
    CHECK(rows_of(page->get_result_rows()) == expected);
    auto* results = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_SCOREBOARD, RESULTS));
    REQUIRE(results);
    // Two headers and two rows for each of three games: 2 + 3 * 2 = 8.
    CHECK(results->get_count() == 8);
    c_control* cell = drawn_row(*page, *results, 1);
    // This game has a winner but no scores, so "vs" depends on the empty scores and not on the
    // outcome.
    CHECK(shown_text(cell_text(cell, 1, 4)) == "vs");
    CHECK(same_colour(cell_text(cell, 1, 0)->get_text_color(), card_display_colour(CARD_POSITIVE)));
    competition.standings.Clear();
    competition.results.Clear();
}

TEST_CASE("schedule page: a tournament of eight clubs on the local server shows its first round")
{
    LobbyFixture f;
    // The eight clubs start it at once.
    f.server.stop();
    // The setup is read when the server starts, hence the stop before this and the start after it.
    f.server_setup.events.clubs = 8;
    std::string error;
    REQUIRE_MESSAGE(f.server.start(f.server_setup, error), error);
    // The client is pointed at the ports the restarted server reports.
    f.select_world(f.server.ports().master);
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i)
    {
        names.push_back("Entrant" + std::to_string(i + 1));
        f.add_event_guest(names.back(), c_network_client_lobby::kTournament);
        // In the order they came.
        LobbyGuest* guest = f.guests.back();
        // Each guest must be in the lobby before the next one sets out. The first round pairs
        // clubs in order of arrival, and the expected rows depend on it.
        REQUIRE(f.run([&] { return guest->in_lobby(); }, 10000));
    }
    // Waiting for the last guest's schedule makes sure the tournament has begun before Alder logs
    // in, so he comes as a ninth player and not as an entrant.
    REQUIRE(f.run([&] { return f.guests.back()->client.tournament.schedule.Count() == 1; }, 10000));

    f.log_in_to_hub("Alder", "alder1");
    f.open_lobby_list();
    f.enter_event_lobby(true);
    f.click_control(MENU_LOBBY_MAIN, SCHEDULE_BUTTON);
    REQUIRE(f.run([&] { return f.is_open(MENU_LOBBY_SCHEDULE); }));
    auto* page = f.state.screen<c_menu_lobby_schedule>(MENU_LOBBY_SCHEDULE);
    LobbyTournamentRound* round = f.lobby().tournament.schedule.GetRound(0);
    REQUIRE(round);
    // The label is taken from the received round, so the test does not depend on the server's
    // wording; only the upper case is the page's work.
    std::vector<std::string> expected = {"0|" + std::string(round->label.ToUpper().c_str())};
    for (int i = 0; i < 8; i += 2)
    {
        expected.push_back("1|0:" + names[i] + ":::" + names[i + 1]);
        expected.push_back("2|");
    }
    CHECK(rows_of(page->get_rows()) == expected);
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_SCHEDULE, LIST));
    REQUIRE(list);
    // One header and two rows for each of the four pairings: 1 + 4 * 2 = 9.
    CHECK(list->get_count() == 9);
    f.frames(5);
    // Unlike the tests above, this reads a cell the list filled by itself during the frames, at
    // its place in the list.
    c_control* first = list->get_cell(1);
    REQUIRE(first);
    CHECK(shown_text(cell_text(first, 1, 0)) == names[0]);
    CHECK(shown_text(cell_text(first, 1, 3)) == names[1]);
    CHECK(shown_text(cell_text(first, 1, 4)) == "vs");

    // The players beside it: each row's badge counts the club's tournaments won.
    auto* players = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_PLAYERS, 320));
    REQUIRE(players);
    // The eight entrants and Alder.
    REQUIRE(f.run([&] { return players->get_count() == 9; }));
    // Only rows in view have cells to read, so the loop starts at the top row and stops at the
    // ninth player.
    for (int row = players->get_top(); row < players->get_top() + players->get_visible() && row < 9; ++row)
    {
        // The player is looked up by the name shown in the row, so the check holds in whatever
        // order the list sorts them.
        const LobbyPlayer* player = f.lobby().get_players()->Find(shown_text(row_cell(players, row, 4)).c_str());
        REQUIRE(player);
        c_control* badge = row_cell(players, row, 7);
        REQUIRE(badge);
        CHECK(badge->is_visible());
        CHECK(shown_text(badge->find_control(5, false)) == std::to_string(player->tournaments_won) + "x");
    }
}

TEST_CASE("scoreboard page: a competition on the local server shows its clubs in the table")
{
    LobbyFixture f;
    // Two clubs start it half a second after both are in.
    f.server.stop();
    // Alder is one of the two here, so the competition cannot start before Rowan joins.
    f.server_setup.events.clubs = 2;
    f.server_setup.events.start_ms = 500;
    std::string error;
    REQUIRE_MESSAGE(f.server.start(f.server_setup, error), error);
    f.select_world(f.server.ports().master);
    f.log_in_to_hub("Alder", "alder1");
    f.open_lobby_list();
    f.enter_event_lobby(false);
    // The page is opened while Alder is still alone, so the table has to fill in while it is on
    // screen.
    f.click_control(MENU_LOBBY_MAIN, SCOREBOARD_BUTTON);
    REQUIRE(f.run([&] { return f.is_open(MENU_LOBBY_SCOREBOARD); }));
    auto* standings = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_SCOREBOARD, LIST));
    REQUIRE(standings);

    f.add_event_guest("Rowan", c_network_client_lobby::kCompetition);
    // The table of both entrants, neither with a game yet: no positions.
    REQUIRE(f.run([&] { return standings->get_count() == 2; }, 20000));
    f.frames(3);
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i)
    {
        names.push_back(shown_text(row_cell(standings, i, 1)));
        CHECK(shown_text(row_cell(standings, i, 0)) == "-");
        CHECK(shown_text(row_cell(standings, i, 2)) == "0");
    }
    // Both clubs have no points, so the test sorts the names and leaves their order in the table
    // open.
    std::sort(names.begin(), names.end());
    CHECK(names == std::vector<std::string>{"Alder", "Rowan"});
}
