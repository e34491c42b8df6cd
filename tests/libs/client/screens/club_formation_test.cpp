// The club's line-up and tactic: the tactic chosen in the box and a player put on a place
// change the club record at once; leaving the club area saves both with request 1005 on the
// account server, which a fresh log-in reads back; a cancelled save undoes them.
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/screens/club/c_menu_online_formation.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/online/c_menu_online_save.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/tactics/c_tactics_table.h"
#include "tests/libs/client/screens/account_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tests/peers/peer_server.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
enum
{
    HUB_FORMATION = 152,
    HUB_LEAVE = 159,
    HUB_CLUB = 151,
    LIST = 170,
    TACTICS = 142,
    PITCH_TAB = 125,
    BENCH_TAB = 126,
    FIRST_PLACE = 700,
    PUT = 800,
    SAVE_RETRY = 150,
    SAVE_CANCEL = 151
};

c_menu_online_formation& open_formation(AccountFixture& f)
{
    f.load_tactics();
    f.enter_club("Alder", "alder1");
    f.click_control(MENU_ONLINE_MAIN, HUB_FORMATION);
    auto* screen = f.state.screen<c_menu_online_formation>(MENU_ONLINE_FORMATION);
    REQUIRE(screen);
    REQUIRE(f.run_until([&] { return screen->is_open(); }, 5000));
    f.frames(60);
    return *screen;
}

c_ctrl_listview& list(AccountFixture& f)
{
    auto* view = dynamic_cast<c_ctrl_listview*>(f.control(MENU_ONLINE_FORMATION, LIST));
    REQUIRE(view);
    return *view;
}

// Clicks the list's row of the player (scrolled into view first).
void click_list_player(AccountFixture& f, c_menu_online_formation& screen, int player_id)
{
    for (int row = 0; row < list(f).get_count(); ++row)
        if (screen.list_player(row) && screen.list_player(row)->player_id == player_id)
        {
            list(f).scroll_to(row);
            f.frame();
            c_control* name = row_cell(&list(f), row, 3);
            REQUIRE(name);
            const ctrl_rect& r = name->get_screen_rect();
            f.click(r.left + 4, (r.top + r.bottom) / 2);
            REQUIRE(list(f).get_selected() == row);
            return;
        }
    FAIL("no such player");
}

// Chooses a tactic with the selection box's right arrow until it shows the one wanted.
void choose_tactic(AccountFixture& f, c_menu_online_formation& screen, int index)
{
    auto* box = dynamic_cast<c_ctrl_selectionbox*>(f.control(MENU_ONLINE_FORMATION, TACTICS));
    REQUIRE(box);
    const ctrl_rect& r = box->get_screen_rect();
    for (int i = 0; i < 20 && screen.get_tactic_index() != index; ++i)
    {
        f.click(r.right - 6, (r.top + r.bottom) / 2);
        f.frame();
    }
    REQUIRE(screen.get_tactic_index() == index);
}

std::string stored(AccountFixture& f, const char* key)
{
    club_record club;
    REQUIRE(f.server.store().club("Alder", club));
    return club[key];
}

struct lineup_edit
{
    std::string tactic;
    std::string formation;
    int bench_player = 0;
};

// Another tactic and the first bench player put on place 0 (the keeper's): the club record
// changes at once.
lineup_edit edit_lineup(AccountFixture& f, c_menu_online_formation& screen)
{
    c_account_data& club = f.settings().m_own_club;
    const std::string before = club.lineup.to_text().c_str();
    const int other = screen.get_tactic_index() == 0 ? 1 : 0;
    choose_tactic(f, screen, other);
    CHECK(std::string(club.tactic.c_str()) == f.settings().m_tactics.get(other)->name.c_str());

    c_squad_player* keeper = club.get_lineup_player(0);
    c_squad_player* bench = club.get_lineup_player(11);
    REQUIRE(keeper);
    REQUIRE(bench);
    f.click_control(MENU_ONLINE_FORMATION, FIRST_PLACE);
    CHECK(screen.get_place() == 0);
    click_list_player(f, screen, keeper->player_id);
    // The listed player already holds the place.
    CHECK_FALSE(f.control(MENU_ONLINE_FORMATION, PUT)->is_enabled());
    click_list_player(f, screen, bench->player_id);
    REQUIRE(f.control(MENU_ONLINE_FORMATION, PUT)->is_enabled());
    f.click_control(MENU_ONLINE_FORMATION, PUT);
    // The two swap places; a player out of his position is told, and the place is taken all the same.
    if (c_ctrl_window::get_modal_window() == f.screen(MENU_ONLINE_MESSAGE))
    {
        CHECK(screen.get_action() == c_menu_online_formation::ACTION_MESSAGE);
        auto* message = f.state.screen<c_menu_online_message>(MENU_ONLINE_MESSAGE);
        CHECK(std::string(message->get_parts().header->get_text().c_str()) ==
              f.text("online_formation", "wrongheader"));
        REQUIRE(f.run_until([&] { return message->get_parts().yes->is_enabled(); }, 5000));
        f.click_control(MENU_ONLINE_MESSAGE, 150);
        REQUIRE(f.run_until([&] { return screen.get_action() == 0 && !c_ctrl_window::get_modal_window(); }, 5000));
    }
    CHECK(club.get_lineup_player(0) == bench);
    CHECK(club.get_lineup_player(11) == keeper);
    CHECK(bench->lineup_position == 0);
    CHECK(keeper->lineup_position == 11);
    // The list now shows the player who left the place.
    CHECK(screen.list_player(list(f).get_selected()) == keeper);
    const std::string after = club.lineup.to_text().c_str();
    CHECK(after != before);
    return {club.tactic.c_str(), after, bench->player_id};
}
} // namespace

TEST_CASE("formation: the places follow the tactic; the pitch and bench tabs remember their places")
{
    AccountFixture f;
    c_menu_online_formation& screen = open_formation(f);
    const c_account_data& club = f.settings().m_own_club;
    // The club's tactic is selected; the first place and the pitch tab are shown.
    REQUIRE(screen.get_tactic());
    CHECK(std::string(screen.get_tactic()->name.c_str()) == club.tactic.c_str());
    CHECK(screen.get_place() == 0);
    CHECK(f.control(MENU_ONLINE_FORMATION, 143)->is_visible());
    CHECK_FALSE(f.control(MENU_ONLINE_FORMATION, 144)->is_visible());
    CHECK(list(f).get_count() == club.squad.count());

    // Each pitch place sits on its tactic position (percentages of the pitch), labelled with its number.
    for (int i = 0; i < 11; ++i)
    {
        CAPTURE(i);
        c_control* button = f.control(MENU_ONLINE_FORMATION, FIRST_PLACE + i);
        const c_tactic_position& position = screen.get_tactic()->positions[i];
        CHECK(button->get_x() == static_cast<int>(position.x * 0.01f * 351 - button->get_width() * 0.5f));
        CHECK(button->get_y() == static_cast<int>(position.y * 0.01f * 214 - button->get_height() * 0.5f));
        CHECK(shown_text(button->find_control(0, false)) == std::to_string(i + 1));
    }
    CHECK(shown_text(f.control(MENU_ONLINE_FORMATION, FIRST_PLACE + 12)->find_control(0, false)) == "R2");

    // A bench place switches to the bench tab; the pitch tab brings the last pitch place back.
    f.click_control(MENU_ONLINE_FORMATION, FIRST_PLACE + 5);
    CHECK(screen.get_place() == 5);
    f.click_control(MENU_ONLINE_FORMATION, BENCH_TAB);
    CHECK(screen.get_place() == 11);
    CHECK(f.control(MENU_ONLINE_FORMATION, 144)->is_visible());
    f.click_control(MENU_ONLINE_FORMATION, FIRST_PLACE + 12);
    CHECK(screen.get_place() == 12);
    f.click_control(MENU_ONLINE_FORMATION, PITCH_TAB);
    CHECK(screen.get_place() == 5);
    CHECK(f.control(MENU_ONLINE_FORMATION, 143)->is_visible());
    CHECK(dynamic_cast<c_ctrl_tabbutton*>(f.control(MENU_ONLINE_FORMATION, FIRST_PLACE + 5))->is_selected());

    // Side 0 shows the player on the place.
    const c_squad_player* placed = club.get_lineup_player(5);
    REQUIRE(placed);
    CHECK(shown_text(f.control(MENU_ONLINE_FORMATION, 200)->find_control(2, true)) == placed->name.c_str());

    // Leaving without a change sends nothing.
    CHECK(screen.may_close());
}

TEST_CASE("formation: leaving the club area saves tactic and line-up on the server; a fresh log-in shows them")
{
    AccountFixture f;
    c_menu_online_formation& screen = open_formation(f);
    const lineup_edit edit = edit_lineup(f, screen);

    f.click_control(MENU_ONLINE_MAIN, HUB_LEAVE);
    CHECK(screen.get_action() == c_menu_online_formation::ACTION_SAVE);
    auto* save = f.state.screen<c_menu_online_save>(MENU_ONLINE_SAVE);
    CHECK(save->get_request_id() == 1005);
    CHECK(std::string(save->get_request_text().c_str()) == screen.save_text().c_str());
    REQUIRE(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ACCOUNT; }, 20000));
    CHECK(stored(f, "tactic") == edit.tactic);
    CHECK(stored(f, "formation") == edit.formation);

    // A fresh log-in reads them back into a new club record.
    REQUIRE(f.run_until([] { return c_ctrl_window::get_modal_window() == nullptr; }, 5000));
    REQUIRE(f.run_until([&] { return f.is_open(MENU_ACCOUNT_LOGIN); }, 10000));
    f.frames(100);
    f.fill(MENU_ACCOUNT_LOGIN, 141, "Alder");
    f.fill(MENU_ACCOUNT_LOGIN, 142, "alder1");
    f.click_control(MENU_ACCOUNT_LOGIN, 150);
    REQUIRE(f.run_until([&] { return f.dialog_shown(); }));
    f.dialog_outcome();
    f.confirm_dialog();
    REQUIRE(f.run_until([&] { return f.is_open(MENU_ONLINE_MAIN); }));
    const c_account_data& club = f.settings().m_own_club;
    CHECK(std::string(club.tactic.c_str()) == edit.tactic);
    CHECK(std::string(club.lineup.to_text().c_str()) == edit.formation);
    REQUIRE(club.get_lineup_player(0));
    CHECK(club.get_lineup_player(0)->player_id == edit.bench_player);
}

TEST_CASE("formation: a failed save offers retry; cancelling it puts the tactic and line-up back")
{
    peer_script script;
    script.on(1005, {peer_step::frame(1005, "error=9;")});
    peer_server peer(script);
    REQUIRE(peer.start(0, 30000));
    AccountFixture f;
    c_menu_online_formation& screen = open_formation(f);
    const c_account_data& club = f.settings().m_own_club;
    const std::string tactic = club.tactic.c_str();
    const std::string formation = club.lineup.to_text().c_str();
    edit_lineup(f, screen);
    // The account server of the world fails the store.
    c_world_record* world = const_cast<c_world_record*>(f.settings().m_world_list.selected());
    REQUIRE(world);
    world->servers[0].port = peer.port();

    // Another part of the hub asked for: the save first.
    f.click_control(MENU_ONLINE_MAIN, HUB_CLUB);
    CHECK(screen.get_action() == c_menu_online_formation::ACTION_SAVE);
    c_control* retry = f.control(MENU_ONLINE_SAVE, SAVE_RETRY);
    REQUIRE(f.run_until([&] { return f.is_open(MENU_ONLINE_SAVE) && retry->is_enabled(); }, 20000));
    f.click_control(MENU_ONLINE_SAVE, SAVE_CANCEL);
    REQUIRE(f.run_until([&] { return screen.get_action() == 0 && !c_ctrl_window::get_modal_window(); }, 10000));
    CHECK(std::string(club.tactic.c_str()) == tactic);
    CHECK(std::string(club.lineup.to_text().c_str()) == formation);
    CHECK(std::string(screen.get_tactic()->name.c_str()) == tactic);
    CHECK(screen.is_open());
    CHECK(f.control(MENU_ONLINE_MAIN, HUB_CLUB)->is_enabled());
    // Nothing left to save.
    CHECK(screen.may_close());
}
