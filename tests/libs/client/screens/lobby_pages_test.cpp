// The lobby's pages about clubs: inspecting another club's team (request 700, reply 701 of
// the local server) and the own club shown without asking, and the power chips, a doctor's
// or trainer's item used on a squad player through request 604 with the club record and the
// server's store changed alike, or the lobby left after a refusal.
#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/lobby/c_menu_lobby_inspect.h"
#include "libs/client/screens/lobby/c_menu_lobby_main.h"
#include "libs/client/screens/lobby/c_menu_lobby_powerchips.h"
#include "libs/gamedata/cards/XPPatchDef.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/club/c_staff_slots.h"
#include "tests/libs/client/screens/lobby_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tools/gameserver/club_edit.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
enum
{
    INSPECT_BUTTON = 156,
    POWERCHIPS_BUTTON = 158,
    PLAYERS_LIST = 320,
    HEADER = 111,
    TEAM_LIST = 320,
    SQUAD = 167,
    ITEMS = 603,
    USE = 610,
    DIALOG_OK = 150
};

std::string filled(ScreensFixture& f, const char* key, const std::string& name)
{
    std::string text = f.text("lobby_inspect", key);
    const size_t at = text.find("#name");
    if (at != std::string::npos)
        text.replace(at, 5, name);
    return text;
}

// Clicks the row of the list whose cell text `id` shows the text.
void click_row(LobbyFixture& f, menu_screen_id screen, int list_id, int id, const std::string& text)
{
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(screen, list_id));
    REQUIRE(list);
    int row = -1;
    REQUIRE(f.run(
        [&]
        {
            for (int i = list->get_top(); i < list->get_count() && i < list->get_top() + list->get_visible(); ++i)
                if (shown_text(row_cell(list, i, id)) == text)
                    row = i;
            return row >= 0;
        },
        10000));
    const ctrl_rect& rect = list->get_cell(row - list->get_top())->get_screen_rect();
    f.click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

std::string text_of(const c_xp_patch_option& option, const c_squad_player& player)
{
    return c_menu_lobby_powerchips::request_text(option, player).c_str();
}

// Clicks the squad row of the player (the list in its line-up order), scrolled into view.
void click_squad_player(LobbyFixture& f, int player_id)
{
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_POWERCHIPS, 167));
    REQUIRE(list);
    const c_squad& squad = f.settings().m_own_club.squad;
    int row = -1;
    for (int i = 0; i < squad.count(); ++i)
        if (squad.view_by_position_at(i) && squad.view_by_position_at(i)->player_id == player_id)
            row = i;
    REQUIRE(row >= 0);
    list->scroll_to(row);
    f.frames(2);
    const ctrl_rect& rect = list->get_cell(row - list->get_top())->get_screen_rect();
    f.click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    REQUIRE(f.run([&] { return list->get_selected() == row; }));
}

} // namespace

TEST_CASE("lobby inspect: another club's team comes from the server once, the own club at once")
{
    LobbyFixture f;
    f.enter_lobby("Alder", "alder1");
    LobbyGuest& birch = f.add_guest("Birch", "birch1");
    birch.client.connect();
    REQUIRE(f.run([&] { return f.lobby().get_players() && f.lobby().get_players()->Find("Birch"); }, 10000));
    f.click_control(MENU_LOBBY_MAIN, INSPECT_BUTTON);
    auto* page = f.state.screen<c_menu_lobby_inspect>(MENU_LOBBY_INSPECT);
    REQUIRE(page);
    REQUIRE(f.run([&] { return page->is_open(); }));
    auto* team = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_INSPECT, TEAM_LIST));
    REQUIRE(team);

    click_row(f, MENU_LOBBY_PLAYERS, PLAYERS_LIST, 4, "Birch");
    LobbyPlayer* entry = f.lobby().get_players()->Find("Birch");
    REQUIRE(entry);
    CHECK(shown_text(f.control(MENU_LOBBY_INSPECT, HEADER)) == filled(f, "header_busy", "Birch"));
    CHECK(entry->inspect_state == 1);
    CHECK(team->get_count() == 0);
    // The reply replaces the busy header and fills the fourteen places, place 0 selected.
    REQUIRE(f.run([&] { return page->is_data_shown(); }, 10000));
    CHECK(entry->inspect_state == 2);
    CHECK(shown_text(f.control(MENU_LOBBY_INSPECT, HEADER)) == filled(f, "header_data", "Birch"));
    CHECK(team->get_count() == 14);
    CHECK(team->get_selected() == 0);
    // The rows show Birch's line-up as the server's record has it.
    c_squad_player* first = entry->club.get_lineup_player(0);
    REQUIRE(first);
    f.frames(3);
    CHECK(shown_text(row_cell(team, 0, 3)) == first->name.c_str());
    CHECK(row_cell(team, 0, 5)->is_visible() == (first->form <= 70));
    // The member's tabs: a new club's players hold no bonus cards.
    CHECK(shown_text(f.control(MENU_LOBBY_INSPECT, 430)->find_control(2, false)) == f.text("lobby_inspect", "nobonus"));
    for (int box = 433; box < 438; ++box)
    {
        auto* check = dynamic_cast<c_ctrl_checkbox*>(f.control(MENU_LOBBY_INSPECT, box));
        REQUIRE(check);
        CHECK_FALSE(check->is_enabled());
        CHECK_FALSE(check->is_checked());
    }
    f.click_control(MENU_LOBBY_INSPECT, 152);
    CHECK(page->get_selected_tab() == 2);
    CHECK(f.control(MENU_LOBBY_INSPECT, 430)->is_visible());
    CHECK_FALSE(f.control(MENU_LOBBY_INSPECT, 400)->is_visible());

    // The own club: shown at once, nothing asked.
    click_row(f, MENU_LOBBY_PLAYERS, PLAYERS_LIST, 4, "Alder");
    CHECK(shown_text(f.control(MENU_LOBBY_INSPECT, HEADER)) == filled(f, "header_data", "Alder"));
    CHECK(f.lobby().get_players()->Find("Alder")->inspect_state == 2);
    CHECK(team->get_count() == 14);

    // Back to Birch: the record kept in the entry, no second request.
    click_row(f, MENU_LOBBY_PLAYERS, PLAYERS_LIST, 4, "Birch");
    CHECK(page->is_data_shown());
    CHECK(shown_text(f.control(MENU_LOBBY_INSPECT, HEADER)) == filled(f, "header_data", "Birch"));

    // Birch leaves: the page lets it go rather than reading the removed entry (the players
    // list selects the one left).
    birch.client.release(1);
    REQUIRE(f.run([&] { return !f.lobby().get_players()->Find("Birch"); }, 10000));
    f.frames(3);
    CHECK(std::string(page->get_shown_name().c_str()) != "Birch");
    CHECK(shown_text(f.control(MENU_LOBBY_INSPECT, HEADER)) != filled(f, "header_data", "Birch"));
}

TEST_CASE("lobby power chips: a doctor's item restores a player's form on both sides; a refusal leaves the lobby")
{
    LobbyFixture f;
    // Alder's players 101 and 102: forms 60 and 65; doctor item 1 with two uses.
    REQUIRE(f.server.store().change_club("Alder",
                                         [](club_record& c)
                                         {
                                             auto players = club_read_entries(c["players"]);
                                             players[0][12] = "60";
                                             players[1][12] = "65";
                                             c["players"] = club_write_entries(players);
                                             c["doctors"] = "1:1:0:0:0:2";
                                             return true;
                                         }) == game_store::ok);
    f.enter_lobby("Alder", "alder1");
    c_squad_player* player = f.settings().m_own_club.squad.find_by_id(101);
    REQUIRE(player);
    REQUIRE(player->form == 60);
    f.click_control(MENU_LOBBY_MAIN, POWERCHIPS_BUTTON);
    auto* page = f.state.screen<c_menu_lobby_powerchips>(MENU_LOBBY_POWERCHIPS);
    REQUIRE(f.run([&] { return page->is_open(); }));
    CHECK(page->get_sort_mode() == c_menu_lobby_powerchips::SORT_BY_PLACE);
    auto* squad = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_POWERCHIPS, SQUAD));
    REQUIRE(squad);
    CHECK(squad->get_selected() == 0);
    click_squad_player(f, 101);
    // The doctor's option first and selected; usable for a form of 60.
    auto* items = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_POWERCHIPS, ITEMS));
    REQUIRE(items);
    REQUIRE(page->get_options().count() == 2);
    CHECK(page->get_options().get(0)->kind == c_xp_patch_option::kDoctor);
    CHECK(page->get_options().get(1)->kind == c_xp_patch_option::kTrainer);
    CHECK_FALSE(page->get_options().get(1)->usable);
    CHECK(page->get_options().get(0)->usable);
    CHECK(page->get_options().get(0)->count == 2);
    CHECK(items->get_selected() == 0);
    CHECK(text_of(*page->get_options().get(0), *player) == "blessure=1;target=101;");

    press(f, MENU_LOBBY_POWERCHIPS, USE);
    REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_LOBBY_COMFIRM); }));
    CHECK(page->get_phase() == c_menu_lobby_powerchips::PHASE_CONFIRM);
    press(f, MENU_LOBBY_COMFIRM, DIALOG_OK);
    REQUIRE(f.run([&] { return page->get_phase() == c_menu_lobby_powerchips::PHASE_IDLE; }, 15000));
    CHECK(player->form == 100);
    club_record stored;
    REQUIRE(f.server.store().club("Alder", stored));
    CHECK(club_read_entries(stored["players"])[0][12] == "100");
    CHECK(f.lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE);

    // The doctor on player 102 is refused by the server (its last use is gone there): the
    // error shows, the record stays, and the lobby is left through the log-off dialog.
    REQUIRE(f.server.store().change_club("Alder",
                                         [](club_record& c)
                                         {
                                             c["doctors"] = "1:1:0:0:0:0";
                                             return true;
                                         }) == game_store::ok);
    c_squad_player* second = f.settings().m_own_club.squad.find_by_id(102);
    REQUIRE(second);
    click_squad_player(f, 102);
    REQUIRE(f.run([&] { return items->get_selected() == 0; }));
    press(f, MENU_LOBBY_POWERCHIPS, USE);
    REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_LOBBY_COMFIRM); }));
    press(f, MENU_LOBBY_COMFIRM, DIALOG_OK);
    REQUIRE(f.run([&] { return f.lobby_main().get_mode() == c_menu_lobby_main::MODE_LOGOFF; }, 20000));
    CHECK(page->get_phase() == c_menu_lobby_powerchips::PHASE_LEAVE);
    CHECK(second->form == 65);
}

TEST_CASE("lobby power chips: the request texts of the three kinds")
{
    c_squad_player player;
    player.player_id = 4711;
    c_doctor_item doctor;
    doctor.item_id = 17;
    c_trainer_item trainer;
    trainer.item_id = 9;
    XPPatchDef patch;
    patch.ID = 3;
    c_xp_patch_option option = {};
    option.kind = c_xp_patch_option::kDoctor;
    option.doctor_item = &doctor;
    CHECK(text_of(option, player) == "blessure=17;target=4711;");
    option.kind = c_xp_patch_option::kTrainer;
    option.trainer_item = &trainer;
    CHECK(text_of(option, player) == "vorm=9;target=4711;");
    option.kind = c_xp_patch_option::kXPPatch;
    option.xp_patch = &patch;
    CHECK(text_of(option, player) == "xp=9;xppatchid=3;target=4711;");
}

TEST_CASE("lobby inspect: a club the server does not know is refused once and not asked again")
{
    LobbyFixture f;
    f.enter_lobby("Alder", "alder1");
    // A club the lobby's list holds but the server has not in this lobby.
    f.add_crowd(1);
    f.click_control(MENU_LOBBY_MAIN, INSPECT_BUTTON);
    auto* page = f.state.screen<c_menu_lobby_inspect>(MENU_LOBBY_INSPECT);
    REQUIRE(f.run([&] { return page->is_open(); }));
    auto* team = dynamic_cast<c_ctrl_listview*>(f.control(MENU_LOBBY_INSPECT, TEAM_LIST));
    REQUIRE(team);
    click_row(f, MENU_LOBBY_PLAYERS, PLAYERS_LIST, 4, "Club10000");
    LobbyPlayer* entry = f.lobby().get_players()->Find("Club10000");
    REQUIRE(entry);
    REQUIRE(f.run([&] { return entry->inspect_state == 4; }, 10000));
    f.frames(5);
    // The busy header stays, the list stays empty, the lobby goes on.
    CHECK(shown_text(f.control(MENU_LOBBY_INSPECT, HEADER)) == filled(f, "header_busy", "Club10000"));
    CHECK(team->get_count() == 0);
    CHECK(f.lobby().get_state() == c_network_client_lobby::kReady);
    // Chosen again after another club: no second request.
    click_row(f, MENU_LOBBY_PLAYERS, PLAYERS_LIST, 4, "Alder");
    click_row(f, MENU_LOBBY_PLAYERS, PLAYERS_LIST, 4, "Club10000");
    f.frames(20);
    CHECK(entry->inspect_state == 4);
}
