// The club hub's lobby list with lobbies of the test's own: the rows of a tournament (state and
// free places), the sort choice of one tab leaving the others' order, why a locked lobby is
// locked, the notices before an entry (and what follows when a notice has no text), a lobby
// that refuses the connection making the list ask again, and error 12 on the list request
// leaving for the update.
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/online/c_menu_online_lobbies.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/gamedata/lobby/c_lobby_list.h"
#include "tests/libs/client/network/network_clients_test_support.h"
#include "tests/libs/client/screens/lobby_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
enum
{
    ENTER = 155,
    REFRESH = 156,
    SORT = 157,
    DIALOG_OK = 150,
    DIALOG_MESSAGE = 107
};
const int LIST_IDS[5] = {173, 183, 193, 203, 213};

// A lobby entry of the list server's 25 fields: a free-play lobby on a port nobody listens on,
// with some fields replaced (by position from 0).
std::string lobby(const std::vector<std::pair<int, std::string>>& replaced)
{
    std::vector<std::string> fields = {"Plain", "0", "127.0.0.1", "1", "10", "2", "0", "0", "-1", "0", "0", "1", "10",
                                       "0",     "",  "0", "",         "",  "",   "",  "",  "0", "0",  "0", "0"};
    for (const auto& field : replaced)
        fields[static_cast<size_t>(field.first)] = field.second;
    std::string entry;
    for (size_t i = 0; i < fields.size(); ++i)
        entry += (i ? ":" : "") + fields[i];
    return entry;
}

// The lobby list showing these lobbies in the tab, as after a reply.
void show_lobbies(LobbyFixture& f, const std::vector<std::string>& entries, int tab)
{
    std::string value;
    for (const std::string& entry : entries)
        value += (value.empty() ? "" : ",") + entry;
    c_settings_manager& s = f.settings();
    QNVString refused;
    s.m_lobby_lists.parse(value.c_str(), s.m_own_club.rank, s.m_own_club.ecrdcnt, &s.m_ticket_list, refused);
    REQUIRE(refused.IsEmpty());
    f.lobby_list().select_tab(tab, false);
    f.frames(3);
}

c_ctrl_listview& list_of(LobbyFixture& f, int tab)
{
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(MENU_ONLINE_LOBBIES, LIST_IDS[tab]));
    REQUIRE(list);
    return *list;
}

// The row showing that lobby's name in cell 1 (-1: none).
int row_named(LobbyFixture& f, int tab, const std::string& name)
{
    c_ctrl_listview& list = list_of(f, tab);
    for (int row = 0; row < list.get_count(); ++row)
        if (shown_text(row_cell(&list, row, 1)) == name)
            return row;
    return -1;
}

std::vector<std::string> names_in(LobbyFixture& f, int kind_list)
{
    std::vector<std::string> names;
    for (int i = 0; i < f.settings().m_lobby_lists.count(kind_list); ++i)
        names.push_back(f.settings().m_lobby_lists.get(kind_list, i)->name.c_str());
    return names;
}

// Selects the lobby in its tab (as a click on its row) and presses enter.
void enter_lobby_named(LobbyFixture& f, int tab, int kind_list, const char* name)
{
    const int index = f.settings().m_lobby_lists.find_by_name(kind_list, name);
    REQUIRE(index >= 0);
    list_of(f, tab).select_and_show(index, true, true);
    REQUIRE(f.control(MENU_ONLINE_LOBBIES, ENTER)->is_enabled());
    f.click_control(MENU_ONLINE_LOBBIES, ENTER);
    f.frames(2);
}

bool same_rgb(const NiColorA& a, const NiColorA& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The contrast of two colours as the eye weighs them: (L1 + 0.05) / (L2 + 0.05), the lighter
// colour's relative luminance over the darker's; 1 for the same colour, 21 at most.
double contrast(const NiColorA& a, const NiColorA& b)
{
    const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto luminance = [&](const NiColorA& c)
    { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The grounds a row's text lies on: the list's navy ground, and the selection marker's amber
// at 0x60 over it (data/menus/controls.txt).
const NiColorA LIST_GROUND(11 / 255.0f, 26 / 255.0f, 51 / 255.0f, 1.0f);
const float MARKER_ALPHA = 0x60 / 255.0f;
const NiColorA SELECTED_GROUND(LIST_GROUND.r + (242 / 255.0f - LIST_GROUND.r) * MARKER_ALPHA,
                               LIST_GROUND.g + (169 / 255.0f - LIST_GROUND.g) * MARKER_ALPHA,
                               LIST_GROUND.b + (59 / 255.0f - LIST_GROUND.b) * MARKER_ALPHA, 1.0f);

// Our language table again without the rows of these keys of the lobby list.
void drop_lobby_texts(LobbyFixture& f, const std::vector<std::string>& keys)
{
    std::ifstream in(KV_DATA_SOURCE_DIR "/gamedata/data/mainlanguages.dat", std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string kept;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);)
    {
        bool dropped = false;
        for (const std::string& key : keys)
            dropped = dropped || line.rfind("online_lobbies\t" + key + "\t", 0) == 0;
        if (!dropped)
            kept += line + "\n";
    }
    QNVMemoryStream stream;
    stream.Write(kept.data(), static_cast<int>(kept.size()));
    stream.Seek(0);
    REQUIRE(f.settings().m_main_texts.LoadFromStream(&stream));
    REQUIRE(f.settings().m_main_texts.SelectLanguage("EN"));
    REQUIRE(f.text("online_lobbies", keys.front().c_str()).empty());
}

void reach_lobby_list(LobbyFixture& f)
{
    f.log_in_to_hub("Alder", "alder1");
    f.open_lobby_list();
}
} // namespace

TEST_CASE("lobby list: a tournament's row shows its state by its countdown and the places left of 2^rounds")
{
    LobbyFixture f;
    reach_lobby_list(f);
    f.settings().m_own_club.rank = 30;
    // name, players, countdown, lowest rank: rounds 3 give 8 places.
    show_lobbies(f,
                 {lobby({{0, "Running"}, {1, "1"}, {5, "5"}, {6, "0"}, {13, "3"}}),
                  lobby({{0, "Soon"}, {1, "1"}, {5, "8"}, {6, "45"}, {13, "3"}}),
                  lobby({{0, "Later"}, {1, "1"}, {5, "9"}, {6, "600"}, {13, "3"}}),
                  lobby({{0, "Barred"}, {1, "1"}, {5, "0"}, {6, "600"}, {8, "90"}, {13, "3"}})},
                 c_menu_online_lobbies::TAB_TOURNAMENTS);
    const struct
    {
        const char* name;
        const char* state_key;
        NiColorA state_colour;
        const char* places;
        NiColorA colour;
    } rows[] = {
        {"Running", "state_busy", SCREEN_MIST, "3", SCREEN_WHITE},
        {"Soon", "state_open", SCREEN_WAITING_YELLOW, "0", SCREEN_WHITE},
        {"Later", "state_open", SCREEN_SUCCESS_GREEN, "0", SCREEN_WHITE},
        {"Barred", "state_open", SCREEN_ERROR_RED, "8", SCREEN_ERROR_RED},
    };
    c_ctrl_listview& list = list_of(f, c_menu_online_lobbies::TAB_TOURNAMENTS);
    for (const auto& expected : rows)
    {
        CAPTURE(expected.name);
        const int row = row_named(f, c_menu_online_lobbies::TAB_TOURNAMENTS, expected.name);
        REQUIRE(row >= 0);
        auto* state = dynamic_cast<c_ctrl_text*>(row_cell(&list, row, 2));
        auto* places = dynamic_cast<c_ctrl_text*>(row_cell(&list, row, 6));
        REQUIRE(state);
        REQUIRE(places);
        CHECK(shown_text(state) == f.text("online_lobbies", expected.state_key));
        CHECK(same_rgb(state->get_text_color(), expected.state_colour));
        CHECK(shown_text(places) == expected.places);
        CHECK(same_rgb(places->get_text_color(), expected.colour));
    }
    // A running tournament's state reads on a plain row and on the selected one.
    CHECK(contrast(SCREEN_MIST, LIST_GROUND) >= 3.0);
    CHECK(contrast(SCREEN_MIST, SELECTED_GROUND) >= 3.0);
    CHECK(contrast(SCREEN_ERROR_RED, SELECTED_GROUND) < 3.0);
}

TEST_CASE("lobby list: the sort choice orders its own tab's list, keeps the selection and leaves the other tabs")
{
    LobbyFixture f;
    reach_lobby_list(f);
    // Tournaments and competitions, each by their countdowns.
    std::vector<std::string> entries;
    for (const char* kind : {"1", "2"})
        for (const auto& lobby_and_seconds : std::vector<std::pair<const char*, const char*>>{
                 {"Alpha", "300"}, {"Bravo", "900"}, {"Charlie", "100"}})
            entries.push_back(lobby({{0, std::string(lobby_and_seconds.first) + kind},
                                     {1, kind},
                                     {6, lobby_and_seconds.second},
                                     {7, "2000"}}));
    show_lobbies(f, entries, c_menu_online_lobbies::TAB_TOURNAMENTS);
    const std::vector<std::string> competitions = names_in(f, c_lobby_list::kCompetition);
    auto* sort = dynamic_cast<c_ctrl_selectionbox*>(f.control(MENU_ONLINE_LOBBIES, SORT));
    REQUIRE(sort);
    REQUIRE(sort->is_enabled());

    // The user picks Alpha1; its tab's second item is "by start": the latest start first.
    c_ctrl_listview& tournaments = list_of(f, c_menu_online_lobbies::TAB_TOURNAMENTS);
    tournaments.select_and_show(f.settings().m_lobby_lists.find_by_name(c_lobby_list::kTournament, "Alpha1"), true,
                                true);
    CHECK(f.lobby_list().get_remembered_name(c_menu_online_lobbies::TAB_TOURNAMENTS) == "Alpha1");
    sort->select_choice(1, true);
    f.frames(3);
    CHECK(f.settings().m_lobby_lists.sort_mode(c_lobby_list::kTournament) == 5);
    CHECK(names_in(f, c_lobby_list::kTournament) == std::vector<std::string>{"Bravo1", "Alpha1", "Charlie1"});
    CHECK(tournaments.get_selected() == 1);
    CHECK(shown_text(row_cell(&tournaments, 0, 1)) == "Bravo1");

    // The competitions keep their order and their sort mode, which their tab's choice shows.
    CHECK(names_in(f, c_lobby_list::kCompetition) == competitions);
    CHECK(f.settings().m_lobby_lists.sort_mode(c_lobby_list::kCompetition) == 3);
    f.lobby_list().select_tab(c_menu_online_lobbies::TAB_COMPETITIONS, false);
    CHECK(sort->get_selected() == 3);
    // Mode 5 is the competitions' second item too; the first goes back to the name.
    f.settings().m_lobby_lists.set_sort_mode(c_lobby_list::kCompetition, 5);
    f.lobby_list().select_tab(c_menu_online_lobbies::TAB_COMPETITIONS, false);
    CHECK(sort->get_selected() == 1);
    sort->select_choice(0, true);
    CHECK(f.settings().m_lobby_lists.sort_mode(c_lobby_list::kCompetition) == 0);
    CHECK(names_in(f, c_lobby_list::kCompetition) == std::vector<std::string>{"Alpha2", "Bravo2", "Charlie2"});
    CHECK(f.settings().m_lobby_lists.sort_mode(c_lobby_list::kTournament) == 5);
}

TEST_CASE("lobby list: a locked lobby's message names why, with its numbers and ticket")
{
    LobbyFixture f;
    reach_lobby_list(f);
    c_account_data& club = f.settings().m_own_club;
    club.credits = 70;
    auto text = [&](std::vector<const char*> keys)
    {
        std::string joined;
        for (const char* key : keys)
            joined += f.text("online_lobbies", key);
        return joined;
    };
    struct Case
    {
        int rank, exclusive_cards, min_rank, max_rank, min_exclusive, code;
        int deposit, fee;
        std::vector<const char*> keys;
    };
    // The club's level is its rank / 10, as the lobby's limits are.
    const Case cases[] = {
        {25, 0, 40, 0, 0, 1, 0, 0, {"lockrank"}},
        {45, 0, 40, 60, 2, 1, 0, 0, {"lockelite"}},
        {45, 3, 40, 60, 2, 1, 0, 0, {"lockstar"}},
        {55, 3, 40, 60, 0, 1, 0, 0, {"lockstar"}},
        {55, 3, 40, 0, 0, 1, 0, 0, {"lockrank"}},
        {75, 3, 40, 60, 0, 1, 0, 0, {"lockrank"}},
        {45, 0, -1, 0, 0, 4, 0, 0, {"locknotickets"}},
        {45, 0, -1, 0, 0, 5, 0, 0, {"locknotime"}},
        {45, 0, -1, 0, 0, 6, 50, 0, {"locknocredits", "locknodeposit"}},
        {45, 0, -1, 0, 0, 6, 0, 80, {"locknocredits", "locknofee"}},
        {45, 0, -1, 0, 0, 6, 50, 80, {"locknocredits", "locknodeposit", "locknofee"}},
        {45, 0, -1, 0, 0, 2, 0, 0, {"lockneedticket"}},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.rank);
        CAPTURE(c.code);
        CAPTURE(c.keys.back());
        club.rank = c.rank;
        club.ecrdcnt = c.exclusive_cards;
        c_lobby_entry entry;
        entry.name = "Elite Hall";
        entry.min_rank = c.min_rank;
        entry.max_rank = c.max_rank;
        entry.min_exclusive_count = c.min_exclusive;
        entry.deposit = c.deposit;
        entry.fee = c.fee;
        entry.opening_time = "18:00";
        entry.closing_time = "20:00";
        entry.required_ticket = "nowhere";
        std::string expected = text(c.keys);
        for (const auto& fill : std::vector<std::pair<std::string, std::string>>{
                 {"#lobby", "Elite Hall"}, {"#opentime", "18:00"}, {"#closetime", "20:00"},
                 {"#deposit", std::to_string(c.deposit)}, {"#fee", std::to_string(c.fee)},
                 {"#credits", "70"}, {"#ticket", "ERROR"}})
            for (size_t at = expected.find(fill.first); at != std::string::npos; at = expected.find(fill.first))
                expected.replace(at, fill.first.size(), fill.second);
        CHECK(std::string(f.lobby_list().lock_text(entry, c.code).c_str()) == expected);
    }

    // Through the enter button: the message waits for OK, then the list is usable again.
    club.rank = 25;
    club.ecrdcnt = 0;
    show_lobbies(f, {lobby({{0, "Elite Hall"}, {1, "2"}, {8, "40"}})}, c_menu_online_lobbies::TAB_COMPETITIONS);
    enter_lobby_named(f, c_menu_online_lobbies::TAB_COMPETITIONS, c_lobby_list::kCompetition, "Elite Hall");
    REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_ONLINE_MESSAGE); }, 5000));
    CHECK(f.lobby_list().get_pending_action() == c_menu_online_lobbies::PENDING_LOCK);
    CHECK(shown_text(f.control(MENU_ONLINE_MESSAGE, DIALOG_MESSAGE)) ==
          "Your club's league may not enter Elite Hall.");
    f.press_ok(MENU_ONLINE_MESSAGE);
    REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == nullptr; }));
    f.frames(30);
    CHECK(f.state.get_area() == c_menu_state::AREA_ONLINE);
    CHECK(f.control(MENU_ONLINE_LOBBIES, ENTER)->is_enabled());
}

TEST_CASE("lobby list: the notices before an entry, and what follows when a notice has no text")
{
    // A trade lobby and free events (every league admitted) show their notice; without a
    // text what the notice leads to follows at once: the trade lobby and the free event
    // without a fee connect, the free event that plays games asks first.
    const struct
    {
        const char* kind;
        const char* games;
        const char* fee;
        const char* message_key;
        int with_text;
        menu_screen_id dialog_with_text;
        int without_text;
        menu_screen_id dialog_without_text;
    } cases[] = {
        {"3", "0", "0", "entertrademessage", c_menu_online_lobbies::PENDING_NOTICE_CONNECT, MENU_ONLINE_MESSAGE,
         c_menu_online_lobbies::PENDING_CONNECT, MENU_LOBBY_CONNECT},
        {"1", "0", "0", "freetourmessage", c_menu_online_lobbies::PENDING_NOTICE_CONNECT, MENU_ONLINE_MESSAGE,
         c_menu_online_lobbies::PENDING_CONNECT, MENU_LOBBY_CONNECT},
        {"2", "0", "20", "freecompmessage", c_menu_online_lobbies::PENDING_NOTICE_CONFIRM, MENU_ONLINE_MESSAGE,
         c_menu_online_lobbies::PENDING_CONFIRM, MENU_ONLINE_COMFIRM},
        {"1", "3", "0", "freetourmessage", c_menu_online_lobbies::PENDING_NOTICE_CONFIRM, MENU_ONLINE_MESSAGE,
         c_menu_online_lobbies::PENDING_CONFIRM, MENU_ONLINE_COMFIRM},
    };
    const int tabs[4] = {c_menu_online_lobbies::TAB_FREE_PLAY, c_menu_online_lobbies::TAB_TOURNAMENTS,
                         c_menu_online_lobbies::TAB_COMPETITIONS, c_menu_online_lobbies::TAB_TRADE};
    const int lists[4] = {c_lobby_list::kFreePlay, c_lobby_list::kTournament, c_lobby_list::kCompetition,
                          c_lobby_list::kTrade};
    for (const auto& c : cases)
        for (const bool text : {true, false})
        {
            CAPTURE(c.message_key);
            CAPTURE(c.games);
            CAPTURE(text);
            LobbyFixture f;
            reach_lobby_list(f);
            f.settings().m_own_club.credits = 1000;
            if (!text)
                drop_lobby_texts(f, {c.message_key});
            const int kind = c.kind[0] - '0';
            const std::string port = std::to_string(closed_port());
            show_lobbies(f,
                         {lobby({{0, "Open Door"}, {1, c.kind}, {3, port}, {8, "0"}, {9, "100"}, {10, c.games},
                                 {23, c.fee}})},
                         tabs[kind]);
            enter_lobby_named(f, tabs[kind], lists[kind], "Open Door");
            const menu_screen_id dialog = text ? c.dialog_with_text : c.dialog_without_text;
            REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == f.screen(dialog); }, 5000));
            CHECK(f.lobby_list().get_pending_action() == (text ? c.with_text : c.without_text));
            if (dialog == MENU_ONLINE_MESSAGE)
                CHECK(shown_text(f.control(MENU_ONLINE_MESSAGE, DIALOG_MESSAGE)) ==
                      f.text("online_lobbies", c.message_key));
        }
}

TEST_CASE("lobby list: a lobby that refuses the connection makes the list ask again")
{
    LobbyFixture f;
    reach_lobby_list(f);
    show_lobbies(f, {lobby({{0, "Gone Park"}, {3, std::to_string(closed_port())}})},
                 c_menu_online_lobbies::TAB_FREE_PLAY);
    enter_lobby_named(f, c_menu_online_lobbies::TAB_FREE_PLAY, c_lobby_list::kFreePlay, "Gone Park");
    REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_LOBBY_CONNECT); }, 5000));
    f.press_ok(MENU_LOBBY_CONNECT);
    CHECK(f.lobby().get_result_detail() == 10061);
    // The list asks the server again and shows its lobbies in place of the one that is gone.
    REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_ONLINE_REQUEST); }, 5000));
    CHECK(f.lobby_list().get_pending_action() == c_menu_online_lobbies::PENDING_LIST);
    REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == nullptr; }, 15000));
    CHECK(names_in(f, c_lobby_list::kFreePlay) == std::vector<std::string>{"Local Park"});
    REQUIRE(f.run([&] { return row_named(f, c_menu_online_lobbies::TAB_FREE_PLAY, "Local Park") == 0; }, 5000));
    CHECK(f.control(MENU_ONLINE_LOBBIES, ENTER)->is_enabled());
    CHECK(f.state.get_area() == c_menu_state::AREA_ONLINE);
}

TEST_CASE("lobby list: error 12 on the list request leaves for the update")
{
    LobbyFixture f;
    f.server.stop();
    f.server_setup.min_version = 57; // the fixture's client
    std::string error;
    REQUIRE_MESSAGE(f.server.start(f.server_setup, error), error);
    f.select_world(f.server.ports().master);
    reach_lobby_list(f);
    // An update came out while the club was in the hub.
    f.settings().m_installed_version = 56;
    f.click_control(MENU_ONLINE_LOBBIES, REFRESH);
    REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_ONLINE_REQUEST); }, 5000));
    REQUIRE(f.run([&] { return f.state.get_request_client().get_result_code() == 12; }, 15000));
    CHECK(f.requested_state() == -1);
    f.press_ok(MENU_ONLINE_REQUEST);
    CHECK(f.run([&] { return f.requested_state() == M3D_STATE_UPDATE_RESTART; }, 10000));
}
