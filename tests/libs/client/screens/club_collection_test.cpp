// The club's card collection: the six card groups from the own club record, the buy-back of a
// removed card through request 2004 on the club server (question, request, the record taken
// over as the server changed it), the refusals before and from the server, and a reply the
// record cannot take, which leaves the club area.
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/screens/club/c_menu_online_collection.h"
#include "libs/client/screens/online/c_menu_online_comfirm.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "tests/libs/client/screens/account_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tools/gameserver/club_edit.h"
#include "tools/gameserver/game_cards.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
enum
{
    HUB_CARDS = 153,
    LIST = 170,
    TAB_OWNED = 125,
    TAB_MOVES = 127,
    TAB_REMOVED = 129,
    ROW_COUNT = 1,
    ROW_REMOVED = 3,
    ROW_PRICE = 4,
    ROW_BUY = 174,
    DIALOG_YES = 150,
    DIALOG_NO = 151,
    REQUEST_OK = 150
};
const int MOVE_KIND = 1;
// Our first move card: "Curl Shot", buyback 30.
const int MOVE_ID = 1;
const int MOVE_PRICE = 30;

// Alder with two removed copies of the first move card and the credits given.
void prepare_alder(AccountFixture& f, int credits)
{
    REQUIRE(f.server.store().change_club("Alder",
                                         [&](club_record& c)
                                         {
                                             c["credits"] = std::to_string(credits);
                                             return club_change_count(c, "mrmv", MOVE_ID, 2);
                                         }) == game_store::ok);
}

c_menu_online_collection& open_collection(AccountFixture& f)
{
    f.enter_club("Alder", "alder1");
    f.click_control(MENU_ONLINE_MAIN, HUB_CARDS);
    auto* screen = f.state.screen<c_menu_online_collection>(MENU_ONLINE_COLLECTION);
    REQUIRE(screen);
    REQUIRE(f.run_until([&] { return screen->is_open(); }, 5000));
    f.frames(60);
    return *screen;
}

c_ctrl_listview& list(AccountFixture& f)
{
    auto* view = dynamic_cast<c_ctrl_listview*>(f.control(MENU_ONLINE_COLLECTION, LIST));
    REQUIRE(view);
    return *view;
}

void click_row_control(AccountFixture& f, int row, int id)
{
    c_control* control = row_cell(&list(f), row, id);
    REQUIRE(control);
    const ctrl_rect& r = control->get_screen_rect();
    f.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

bool modal_is(AccountFixture& f, menu_screen_id id)
{
    return c_ctrl_window::get_modal_window() == f.screen(id) && f.is_open(id);
}

void press(AccountFixture& f, menu_screen_id id, int button)
{
    c_control* control = f.control(id, button);
    REQUIRE(control);
    REQUIRE(f.run_until([&] { return control->is_enabled(); }, 5000));
    f.click_control(id, button);
}

std::string dialog_header(AccountFixture& f, menu_screen_id id)
{
    auto* dialog = dynamic_cast<c_menu_online_dialog*>(f.screen(id));
    REQUIRE(dialog);
    return dialog->get_parts().header->get_text().c_str();
}

std::string stored(AccountFixture& f, const char* key)
{
    club_record club;
    REQUIRE(f.server.store().club("Alder", club));
    return club[key];
}

int stored_count(AccountFixture& f, const char* key, int id)
{
    club_record club;
    REQUIRE(f.server.store().club("Alder", club));
    return club_count(club, key, id);
}

// Removed and owned counts of the move card in the client's club record.
int removed_moves(AccountFixture& f)
{
    return f.settings().m_own_club.cards[c_account_data::kRemoved + c_account_data::kMove].get_count(MOVE_ID);
}
int owned_moves(AccountFixture& f)
{
    return f.settings().m_own_club.cards[c_account_data::kMove].get_count(MOVE_ID);
}
} // namespace

TEST_CASE("card collection: the groups list the club's cards with their owned and used counts")
{
    AccountFixture f;
    prepare_alder(f, 1500);
    c_menu_online_collection& screen = open_collection(f);

    // The first opening shows the owned cards with the first row selected.
    CHECK(screen.get_group() == 0);
    CHECK(list(f).get_selected() == 0);
    CHECK(list(f).get_count() == screen.group_count(0));
    REQUIRE(screen.group_count(0) > 0);
    const c_card_inventory_entry* first = screen.entry_at(0, 0);
    REQUIRE(first);
    CHECK(shown_text(row_cell(&list(f), 0, ROW_COUNT)) ==
          std::to_string(first->owned) + " " + f.text("online_collection", "info_card_0") + " " +
              std::to_string(first->owned + first->in_use) + " " + f.text("online_collection", "info_card_1"));
    // The rule lines meet the chosen tab.
    c_control* tab = f.control(MENU_ONLINE_COLLECTION, TAB_OWNED);
    CHECK(f.control(MENU_ONLINE_COLLECTION, 121)->get_x() == tab->get_x() + tab->get_width());

    // Move cards the club neither owns nor uses: the "not owned" text and a grey picture.
    f.click_control(MENU_ONLINE_COLLECTION, TAB_MOVES);
    CHECK(screen.get_group() == 2);
    CHECK(shown_text(row_cell(&list(f), 0, ROW_COUNT)) == f.text("online_collection", "info_card_2"));
    auto* picture = dynamic_cast<c_ctrl_image*>(row_cell(&list(f), 0, 0));
    REQUIRE(picture);
    CHECK(picture->get_color().r == doctest::Approx(0.5f));

    // The removed group: the count and the buy-back price.
    f.click_control(MENU_ONLINE_COLLECTION, TAB_REMOVED);
    REQUIRE(screen.group_count(c_menu_online_collection::GROUP_REMOVED) == 1);
    CHECK(shown_text(row_cell(&list(f), 0, ROW_REMOVED)) == "2x");
    CHECK(shown_text(row_cell(&list(f), 0, ROW_PRICE)) == std::to_string(MOVE_PRICE));
    CHECK(row_cell(&list(f), 0, 11)->is_visible());
    CHECK_FALSE(row_cell(&list(f), 0, 10)->is_visible());

    // A double click on an owned card tells where to use it; in the removed group nothing.
    f.click_control(MENU_ONLINE_COLLECTION, TAB_OWNED);
    c_control* cell = row_cell(&list(f), 0, 0);
    REQUIRE(cell);
    const ctrl_rect& r = cell->get_screen_rect();
    f.double_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_MESSAGE); }, 5000));
    CHECK(dialog_header(f, MENU_ONLINE_MESSAGE) == first->card->Name.c_str());
    CHECK(screen.get_action() == c_menu_online_collection::ACTION_NOTICE);
    press(f, MENU_ONLINE_MESSAGE, DIALOG_YES);
    REQUIRE(f.run_until([&] { return screen.get_action() == 0 && !c_ctrl_window::get_modal_window(); }, 5000));
    CHECK(f.control(MENU_ONLINE_MAIN, HUB_CARDS)->is_enabled());

    // The rows and the group are kept while the screen is away; leaving the area resets the rows.
    CHECK(screen.get_remembered_row(2) == 0);
}

TEST_CASE("card collection: buying back a removed card changes the server's record and the club's the same way")
{
    AccountFixture f;
    // Credits equal to the price are enough.
    prepare_alder(f, MOVE_PRICE);
    c_menu_online_collection& screen = open_collection(f);
    f.click_control(MENU_ONLINE_COLLECTION, TAB_REMOVED);
    const int owned_before = owned_moves(f);

    SUBCASE("no to the question sends nothing")
    {
        click_row_control(f, 0, ROW_BUY);
        REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_COMFIRM); }, 5000));
        press(f, MENU_ONLINE_COMFIRM, DIALOG_NO);
        REQUIRE(f.run_until([&] { return screen.get_action() == 0 && !c_ctrl_window::get_modal_window(); }, 5000));
        CHECK(stored_count(f, "mrmv", MOVE_ID) == 2);
        CHECK(removed_moves(f) == 2);
    }
    SUBCASE("yes buys the card back")
    {
        click_row_control(f, 0, ROW_BUY);
        REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_COMFIRM); }, 5000));
        CHECK(screen.get_action() == c_menu_online_collection::ACTION_QUESTION);
        // The hub waits for the question.
        CHECK_FALSE(f.control(MENU_ONLINE_MAIN, HUB_CARDS)->is_enabled());
        press(f, MENU_ONLINE_COMFIRM, DIALOG_YES);
        REQUIRE(f.run_until([&] { return screen.get_action() == 0 && !c_ctrl_window::get_modal_window(); }, 15000));
        // The server's record.
        CHECK(stored_count(f, "mrmv", MOVE_ID) == 1);
        CHECK(stored_count(f, "mcards", MOVE_ID) == 1);
        CHECK(stored(f, "credits") == "0");
        // The club's record and the refilled list.
        CHECK(removed_moves(f) == 1);
        CHECK(owned_moves(f) == (owned_before < 0 ? 1 : owned_before + 1));
        CHECK(f.settings().m_own_club.credits == 0);
        CHECK(shown_text(row_cell(&list(f), 0, ROW_REMOVED)) == "1x");
        CHECK(f.control(MENU_ONLINE_MAIN, HUB_CARDS)->is_enabled());

        // One credit too few now: the notice, and nothing is sent.
        click_row_control(f, 0, ROW_BUY);
        REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_MESSAGE); }, 5000));
        CHECK(dialog_header(f, MENU_ONLINE_MESSAGE) == f.text("online_collection", "msg_buy_hdr_nopoints"));
        press(f, MENU_ONLINE_MESSAGE, DIALOG_YES);
        REQUIRE(f.run_until([&] { return screen.get_action() == 0 && !c_ctrl_window::get_modal_window(); }, 5000));
        CHECK(stored_count(f, "mrmv", MOVE_ID) == 1);
    }
}

TEST_CASE("card collection: a refused buy-back changes nothing; one the club record cannot take leaves the club area")
{
    AccountFixture f;
    prepare_alder(f, 1000);
    c_menu_online_collection& screen = open_collection(f);
    f.click_control(MENU_ONLINE_COLLECTION, TAB_REMOVED);

    SUBCASE("the server refuses: its error, then nothing changed")
    {
        // The server's removed cards are gone meanwhile.
        REQUIRE(f.server.store().change_club("Alder", [](club_record& c)
                                             { return club_change_count(c, "mrmv", MOVE_ID, -2); }) ==
                game_store::ok);
        click_row_control(f, 0, ROW_BUY);
        REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_COMFIRM); }, 5000));
        press(f, MENU_ONLINE_COMFIRM, DIALOG_YES);
        REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_REQUEST); }, 5000));
        c_control* ok = f.control(MENU_ONLINE_REQUEST, REQUEST_OK);
        REQUIRE(f.run_until([&] { return ok->is_enabled(); }, 15000));
        CHECK(shown_text(f.control(MENU_ONLINE_REQUEST, 107)).find(f.text("default_server_errors", "5")) !=
              std::string::npos);
        f.click_control(MENU_ONLINE_REQUEST, REQUEST_OK);
        REQUIRE(f.run_until([&] { return screen.get_action() == 0 && !c_ctrl_window::get_modal_window(); }, 5000));
        CHECK(removed_moves(f) == 2);
        CHECK(f.settings().m_own_club.credits == 1000);
        CHECK(f.state.get_area() == c_menu_state::AREA_ONLINE);
    }
    SUBCASE("the club record lost the card meanwhile: the area is left to load the club anew")
    {
        f.settings().m_own_club.cards[c_account_data::kRemoved + c_account_data::kMove].clear();
        click_row_control(f, 0, ROW_BUY);
        REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_COMFIRM); }, 5000));
        press(f, MENU_ONLINE_COMFIRM, DIALOG_YES);
        REQUIRE(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ACCOUNT; }, 15000));
        CHECK(stored_count(f, "mrmv", MOVE_ID) == 1);
        CHECK(screen.get_action() == 0);
        // The next visit starts with the first rows again.
        for (int group = 0; group < c_menu_online_collection::GROUP_COUNT; ++group)
            CHECK(screen.get_remembered_row(group) == 0);
    }
}

TEST_CASE("card collection: the request text of a buy-back")
{
    AccountFixture f;
    prepare_alder(f, 1000);
    c_menu_online_collection& screen = open_collection(f);
    const c_card_inventory_entry* entry = screen.get_inventory().removed_at(0);
    REQUIRE(entry);
    CHECK(entry->kind == MOVE_KIND);
    const std::string version = std::to_string(f.settings().m_installed_version);
    CHECK(std::string(screen.buyback_text(*entry).c_str()) ==
          "cardtype=1;price=30;version=" + version + ";name=Alder;cardcnt=1;cardid=1;pwd=" +
              f.settings().m_own_club.password.c_str() + ";");
}
