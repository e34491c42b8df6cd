// The club's profile: the figures of the club record, the club ranking asked from the friends
// server once and kept, and the shirt chosen in the box, saved with request 1004 when the club
// area is left.
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_selectionbox.h"
#include "libs/client/screens/club/c_menu_online_club.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_save.h"
#include "tests/libs/client/screens/account_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
enum
{
    HUB_CLUB = 151,
    HUB_LEAVE = 159,
    SHIRT_BOX = 142,
    STATISTICS = 500,
    RANKING_STATUS = 151,
    RANKING_LIST_PANEL = 152,
    RANKING_LIST = 160,
    OWN_POSITION = 143,
    SQUAD_TAB = 125,
    SQUAD_LIST = 140
};

c_menu_online_club& open_club(AccountFixture& f)
{
    f.enter_club("Alder", "alder1");
    f.click_control(MENU_ONLINE_MAIN, HUB_CLUB);
    auto* screen = f.state.screen<c_menu_online_club>(MENU_ONLINE_CLUB);
    REQUIRE(screen);
    REQUIRE(f.run_until([&] { return screen->is_open(); }, 5000));
    return *screen;
}

std::string stored_shirt(AccountFixture& f)
{
    club_record club;
    REQUIRE(f.server.store().club("Alder", club));
    return club["shirt"];
}
} // namespace

TEST_CASE("club profile: the club ranking is asked once, shows the own place; the statistics and squad")
{
    AccountFixture f;
    c_menu_online_club& screen = open_club(f);
    // The first opening shows the club ranking, asked from the friends server.
    CHECK(screen.get_tab() == c_menu_online_club::TAB_RANKING);
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(MENU_ONLINE_CLUB, RANKING_LIST));
    REQUIRE(list);
    REQUIRE(f.run_until([&] { return f.control(MENU_ONLINE_CLUB, RANKING_LIST_PANEL)->is_visible(); }, 20000));
    CHECK_FALSE(f.control(MENU_ONLINE_CLUB, RANKING_STATUS)->is_visible());
    REQUIRE(list->get_count() > 0);
    // The own club's row is selected and its place named.
    CHECK(shown_text(row_cell(list, list->get_selected(), 1)) == "Alder");
    CHECK(shown_text(f.control(MENU_ONLINE_CLUB, OWN_POSITION)).find("#pos") == std::string::npos);
    CHECK_FALSE(shown_text(f.control(MENU_ONLINE_CLUB, OWN_POSITION)).empty());

    // A new club has played nothing: the statistics show the "none" texts, the cups the feminine one.
    c_control* statistics = f.control(MENU_ONLINE_CLUB, STATISTICS);
    CHECK(shown_text(statistics->find_control(0, false)) == f.text("prop_novalue", "male"));
    CHECK(shown_text(statistics->find_control(5, false)) == f.text("prop_novalue", "female"));

    // The squad tab: one row per player, the first selected.
    f.click_control(MENU_ONLINE_CLUB, SQUAD_TAB);
    auto* squad = dynamic_cast<c_ctrl_listview*>(f.control(MENU_ONLINE_CLUB, SQUAD_LIST));
    REQUIRE(squad);
    CHECK(squad->get_count() == f.settings().m_own_club.squad.count());
    CHECK(squad->get_selected() == 0);
    CHECK_FALSE(shown_text(row_cell(squad, 0, 0)).empty());
    // Nothing changed: the hub may switch without a save.
    CHECK(screen.may_close());
}

TEST_CASE("club profile: a chosen shirt is saved with request 1004 when the club area is left")
{
    AccountFixture f;
    c_menu_online_club& screen = open_club(f);
    f.frames(60);
    const int before = f.settings().m_own_club.shirt;
    CHECK(screen.get_saved_shirt() == before);
    auto* box = dynamic_cast<c_ctrl_selectionbox*>(f.control(MENU_ONLINE_CLUB, SHIRT_BOX));
    REQUIRE(box);
    const ctrl_rect& r = box->get_screen_rect();
    f.click(r.right - 6, (r.top + r.bottom) / 2);
    f.frame();
    const int chosen = f.settings().m_own_club.shirt;
    REQUIRE(chosen != before);
    CHECK(box->get_selected() == chosen);

    f.click_control(MENU_ONLINE_MAIN, HUB_LEAVE);
    auto* save = f.state.screen<c_menu_online_save>(MENU_ONLINE_SAVE);
    CHECK(save->get_request_id() == 1004);
    CHECK(std::string(save->get_request_text().c_str()) == screen.save_text().c_str());
    REQUIRE(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ACCOUNT; }, 20000));
    CHECK(stored_shirt(f) == std::to_string(chosen));
}
