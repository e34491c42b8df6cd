// The club's buildings: one more level bought through the expansion dialog (request 4000 to
// the account server, paid with credits at the slot-cost price or with an owned expansion
// card), from the team screen's player places, the doctors' and trainers' places and the
// stadium's and commerce's buildings; doctors taken on (5000) and dismissed (5001). Each
// change is at the server and in the club record; refusals and unusable replies change nothing.
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/screens/club/c_menu_online_buildings.h"
#include "libs/client/screens/club/c_menu_online_coaches.h"
#include "libs/client/screens/club/c_menu_online_expand.h"
#include "libs/client/screens/club/c_menu_online_sponsors.h"
#include "libs/client/screens/club/c_menu_online_staff.h"
#include "libs/client/screens/club/c_menu_online_team.h"
#include "libs/client/screens/club/club_building_upgrade.h"
#include "libs/client/screens/online/c_menu_online_dialog.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_removecard.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_staff_slots.h"
#include "libs/gamedata/lobby/c_world_list.h"
#include "tests/libs/client/menus/bar_layout_check.h"
#include "tests/libs/client/screens/account_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tests/peers/peer_server.h"
#include "tools/gameserver/club_edit.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>

namespace
{
// Control ids count only together with their screen, so the same number comes back: 170 is a
// signpost in the complex, the add button of the staff screens and the upgrade button of the
// building screens. Pass an id with the menu_screen_id it belongs to.
enum
{
    SIGNPOST_TEAM = 170,
    SIGNPOST_DOCTORS = 171,
    SIGNPOST_TRAINERS = 172,
    SIGNPOST_SPONSORS = 174,
    SIGNPOST_STADIUM = 175,
    SIGNPOST_COMMERCE = 176,
    TEAM_BUY = 173,
    STAFF_LIST = 167,
    STAFF_UPGRADE = 173,
    STAFF_ADD = 170,
    STAFF_REMOVE = 171,
    BUILDINGS_LIST = 167,
    BUILDINGS_UPGRADE = 170,
    PAY_CREDITS = 130,
    PAY_CARD = 140,
    CREDIT_TEXT = 132,
    CARD_NAME = 143,
    DIALOG_OK = 150,
    DIALOG_CANCEL = 151,
    REQUEST_OK = 150
};
// Our expansion cards: the player lodge (7), the west stand (13).
const int LODGE_CARD = 7;
const int WEST_STAND_CARD = 13;
// "Club Doctor", buyback 60.
const int DOCTOR_CARD = 1;

// Asks both that the window holds the modal slot and that it is open, so a dialog that has only
// one of the two does not count yet. It returns at once and is meant to be polled through
// run_until.
bool modal_is(AccountFixture& f, menu_screen_id id)
{
    return c_ctrl_window::get_modal_window() == f.screen(id) && f.is_open(id);
}

// Waits for the button to become enabled before clicking, for dialogs whose OK comes on later. A
// missing control or one that stays disabled ends the test case here, not at some later check.
void press(AccountFixture& f, menu_screen_id id, int button)
{
    c_control* control = f.control(id, button);
    REQUIRE(control);
    REQUIRE(f.run_until([&] { return control->is_enabled(); }, 5000));
    f.click_control(id, button);
}

// A change is over when the screen's action is back to 0 and no modal window is left. Checks on
// the club record belong after this wait, because the reply is taken over while frames run. The
// action comes as a function so that it is read anew on each poll, and so that screens of
// different classes can share the helper. The limit is longer than for a window to open, as a
// server round trip lies in between.
void wait_idle(AccountFixture& f, const std::function<int()>& action)
{
    REQUIRE(f.run_until([&] { return action() == 0 && !c_ctrl_window::get_modal_window(); }, 15000));
}

// Edits the server's record directly, past the client. Before the login the client simply loads
// the result; after it the client's own copy does not follow and has to be set by hand, as the
// doctors test does with its credits.
void change_alder(AccountFixture& f, const std::function<bool(club_record&)>& change)
{
    REQUIRE(f.server.store().change_club("Alder", change) == game_store::ok);
}

// Reads the record anew on each call and returns it by value. A result kept in a variable is
// therefore a snapshot and has to be fetched again after the next change.
club_record stored(AccountFixture& f)
{
    club_record club;
    REQUIRE(f.server.store().club("Alder", club));
    return club;
}

// Logs in and opens the hub's sub-screen behind the complex's signpost.
template <class Screen>
Screen& open_screen(AccountFixture& f, int signpost, menu_screen_id id)
{
    // The login happens here, so whatever the client should find in its club record must be in the
    // store before this helper is called.
    f.enter_club("Alder", "alder1");
    REQUIRE(f.run_until([&] { return f.is_open(MENU_ONLINE_COMPLEX); }, 5000));
    f.frames(60);
    f.click_control(MENU_ONLINE_COMPLEX, signpost);
    auto* screen = f.state.screen<Screen>(id);
    REQUIRE(screen);
    // The screen object can be fetched before the screen is showing, so a valid pointer alone is
    // not enough to start clicking.
    REQUIRE(f.run_until([&] { return screen->is_open(); }, 5000));
    // Every control the screen binds is in its script.
    REQUIRE(screen->is_loaded());
    f.frames(60);
    return *screen;
}

// Also called for its waiting alone: clicks on the tick boxes must come after the dialog is modal
// and its 60 frames have run. The result can then be ignored.
c_menu_online_expand& expand_dialog(AccountFixture& f)
{
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_EXPAND); }, 5000));
    auto* dialog = f.state.screen<c_menu_online_expand>(MENU_ONLINE_EXPAND);
    REQUIRE(dialog);
    f.frames(60);
    return *dialog;
}

bool ticked(AccountFixture& f, int id)
{
    // The cast gives null both for a missing control and for one of another type, so the single
    // check below covers both.
    auto* box = dynamic_cast<c_ctrl_checkbox*>(f.control(MENU_ONLINE_EXPAND, id));
    REQUIRE(box);
    return box->is_checked();
}

// The text goes through one_spaced, so an expected text has to go through it as well before the
// two are compared.
std::string memo_text(c_control* control)
{
    auto* memo = dynamic_cast<c_ctrl_memobox*>(control);
    REQUIRE(memo);
    return one_spaced(memo->get_text().c_str());
}

// Fills a placeholder in a text: with("a #left b", "#left", -5) gives "a -5 b".
std::string with(std::string text, const std::string& mark, int value)
{
    // The search restarts at the beginning after each replacement, so it ends only because the
    // inserted number can't contain the mark. An empty mark would be found again and again and the
    // loop would not finish.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, mark.size(), std::to_string(value));
    return text;
}

c_ctrl_listview& list(AccountFixture& f, menu_screen_id id, int list_id)
{
    auto* view = dynamic_cast<c_ctrl_listview*>(f.control(id, list_id));
    REQUIRE(view);
    return *view;
}

// Clicks a row of a list view by its first child.
void click_row(AccountFixture& f, menu_screen_id id, int list_id, int row)
{
    c_control* name = row_cell(&list(f, id, list_id), row, 0);
    REQUIRE(name);
    const ctrl_rect& r = name->get_screen_rect();
    // The point lies 4 to the right of the cell's left edge and halfway down: a cell from 100 to
    // 140 is clicked at 120. The row must be in view for this to hit it.
    f.click(r.left + 4, (r.top + r.bottom) / 2);
}

// The club request dialog's failure: its text shown, confirmed.
std::string confirm_failure(AccountFixture& f)
{
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_REQUEST); }, 5000));
    c_control* ok = f.control(MENU_ONLINE_REQUEST, REQUEST_OK);
    // OK is enabled only when the request has ended, so the text below is read after that wait,
    // and before the click that ends the dialog.
    REQUIRE(f.run_until([&] { return ok->is_enabled(); }, 15000));
    const std::string text = shown_text(f.control(MENU_ONLINE_REQUEST, 107));
    f.click_control(MENU_ONLINE_REQUEST, REQUEST_OK);
    return text;
}
} // namespace

// Needs no fixture, since the text is built from the arguments alone. The comparison is literal,
// so the order of the keys counts: paying with credits puts cid=0 first and ignores the card
// passed in, paying with a card puts cid=13 after bid, and no payment gives an empty text.
TEST_CASE("building upgrade: the request text by payment")
{
    const struct
    {
        int payment;
        int card;
        int bid;
        const char* text;
    } cases[] = {
        {c_menu_online_expand::PAY_CREDITS, 13, 6, "cid=0;version=57;bid=6;name=Alder;pwd=alder1;price=1500;"},
        {c_menu_online_expand::PAY_CARD, 13, 6, "version=57;bid=6;cid=13;name=Alder;pwd=alder1;price=1500;"},
        {c_menu_online_expand::PAY_NONE, 13, 6, ""},
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.payment);
        CHECK(std::string(building_upgrade_text(c.payment, c.card, c.bid, 57, "Alder", "alder1", 1500).c_str()) ==
              c.text);
    }
    // The expansion dialog's kinds and the buildings agree.
    for (const club_building* b : {&CLUB_PLAYER_PLACES, &CLUB_DOCTOR_PLACES, &CLUB_TRAINER_PLACES, &CLUB_COACH_PLACES,
                                   &CLUB_FOODDRINKS, &CLUB_FANSHOP, &CLUB_TRIBUNE_W, &CLUB_TRIBUNE_O, &CLUB_TRIBUNE_Z,
                                   &CLUB_TRIBUNE_N})
        CHECK(std::string(c_menu_online_expand::building_of(b->expand_kind)) == b->name);
    // A kind without a building gives an empty text and not a null pointer, from which std::string
    // could not be built.
    CHECK(std::string(c_menu_online_expand::building_of(11)).empty());
}

// The purchases build on each other in one fixture: the places go from the starting number to one,
// two and three more, and the three lodge cards are used up on the way. Moving or dropping a block
// shifts the numbers expected by those after it.
TEST_CASE("expansion dialog: one more player place from the team screen, paid with credits, then with an "
          "expansion card; cancel changes nothing")
{
    AccountFixture f;
    f.load_tactics();
    change_alder(f,
                 [](club_record& c)
                 {
                     c["credits"] = "1000";
                     return club_change_count(c, "bdcards", LODGE_CARD, 3);
                 });
    auto& team = open_screen<c_menu_online_team>(f, SIGNPOST_TEAM, MENU_ONLINE_TEAM);
    const auto team_action = [&] { return team.get_action(); };
    // The team's places are the club server's: the account server out of reach changes nothing.
    auto* world = const_cast<c_world_record*>(f.settings().m_world_list.selected());
    REQUIRE(world);
    // Done after open_screen, so the login has already run with the fixture's own ports. The
    // purchases below can then succeed only if they do not go to this server.
    world->servers[CLUB_ACCOUNT_SERVER].port = 1;
    // A reference into the settings, so the checks below see what the screens change without
    // fetching it again.
    c_account_data& club = f.settings().m_own_club;
    const int places = club.pmax;
    // The price is looked up for the level to be built, not for the present one: with 5 places the
    // entry for 6 is read.
    const int price = f.settings().m_database.GetSlotPrice("PLAYER", places + 1);
    REQUIRE(price > 0);
    // Keeps the credits box usable with the 1000 credits set above and leaves a remainder above 0.
    // Only one purchase is paid with credits, so one price has to fit.
    REQUIRE(price < 1000);

    // The offers: the credits, and the three lodge cards; OK waits for a choice.
    f.click_control(MENU_ONLINE_TEAM, TEAM_BUY);
    c_menu_online_expand& dialog = expand_dialog(f);
    CHECK(shown_text(dialog.get_parts().header) == f.text("online_team", "msg_add_header_upgrade"));
    // The shown remainder is worked out before anything is bought: at a price of 300 the text
    // names 300, 1000 and 700.
    CHECK(memo_text(f.control(MENU_ONLINE_EXPAND, CREDIT_TEXT)) ==
          one_spaced(with(with(with(f.text("online_expand", "info_price_1"), "#price", price), "#credits", 1000),
                          "#left", 1000 - price)));
    CHECK(shown_text(f.control(MENU_ONLINE_EXPAND, CARD_NAME)) == "3x " + std::string(dialog.get_card()->Name.c_str()));
    CHECK(f.control(MENU_ONLINE_EXPAND, PAY_CREDITS)->is_enabled());
    CHECK(f.control(MENU_ONLINE_EXPAND, PAY_CARD)->is_enabled());
    CHECK_FALSE(f.control(MENU_ONLINE_EXPAND, DIALOG_OK)->is_enabled());
    // The two boxes are a pair of exclusive choices.
    f.click_control(MENU_ONLINE_EXPAND, PAY_CARD);
    // The card box is ticked first on purpose: only a second click on the other box can show that
    // the first tick is cleared.
    f.click_control(MENU_ONLINE_EXPAND, PAY_CREDITS);
    CHECK(ticked(f, PAY_CREDITS));
    CHECK_FALSE(ticked(f, PAY_CARD));
    CHECK(dialog.get_payment() == c_menu_online_expand::PAY_CREDITS);
    CHECK(f.control(MENU_ONLINE_EXPAND, DIALOG_OK)->is_enabled());
    // Cancel, whatever is ticked.
    f.click_control(MENU_ONLINE_EXPAND, DIALOG_CANCEL);
    // The credits box is still ticked and OK was enabled, so the two checks below show that Cancel
    // drops a complete choice and not just an empty one.
    wait_idle(f, team_action);
    CHECK(club.pmax == places);
    CHECK(stored(f)["credits"] == "1000");

    // With credits: the server takes the price, the record follows.
    f.click_control(MENU_ONLINE_TEAM, TEAM_BUY);
    expand_dialog(f);
    CHECK_FALSE(ticked(f, PAY_CREDITS)); // opening forgets the last choice
    f.click_control(MENU_ONLINE_EXPAND, PAY_CREDITS);
    press(f, MENU_ONLINE_EXPAND, DIALOG_OK);
    wait_idle(f, team_action);
    // The client's record and the server's are checked separately, as each is changed on its own
    // side; a difference between the two would otherwise go unseen.
    CHECK(club.pmax == places + 1);
    CHECK(club.credits == 1000 - price);
    club_record after = stored(f);
    CHECK(after["pmax"] == std::to_string(places + 1));
    CHECK(after["credits"] == std::to_string(1000 - price));

    // With an expansion card: it goes from the owned cards to those in use on both sides.
    f.click_control(MENU_ONLINE_TEAM, TEAM_BUY);
    expand_dialog(f);
    f.click_control(MENU_ONLINE_EXPAND, PAY_CARD);
    press(f, MENU_ONLINE_EXPAND, DIALOG_OK);
    wait_idle(f, team_action);
    CHECK(club.pmax == places + 2);
    // Unchanged from the purchase before, since the card pays for this level in full.
    CHECK(club.credits == 1000 - price);
    CHECK(club.cards[c_account_data::kBuilding].get_count(LODGE_CARD) == 2);
    CHECK(club.cards[c_account_data::kBuildingsInUse].get_count(LODGE_CARD) == 1);
    after = stored(f);
    CHECK(after["pmax"] == std::to_string(places + 2));
    // "bdcards" and "bused" are the server's counterparts of kBuilding and kBuildingsInUse; the 3
    // cards given at the start are now 2 owned and 1 in use.
    CHECK(club_count(after, "bdcards", LODGE_CARD) == 2);
    CHECK(club_count(after, "bused", LODGE_CARD) == 1);

    // The card gone from the record while the request runs: the server has built the level,
    // and the record follows it.
    f.click_control(MENU_ONLINE_TEAM, TEAM_BUY);
    expand_dialog(f);
    f.click_control(MENU_ONLINE_EXPAND, PAY_CARD);
    press(f, MENU_ONLINE_EXPAND, DIALOG_OK);
    // Takes the two remaining cards from the client's record after OK is pressed and before
    // wait_idle lets the reply be handled. The server still has its two and accepts the request.
    // The limit of 10 ends the loop even if remove_one did not lower the count.
    for (int i = 0; i < 10 && club.cards[c_account_data::kBuilding].get_count(LODGE_CARD) > 0; ++i)
        club.cards[c_account_data::kBuilding].remove_one(LODGE_CARD);
    wait_idle(f, team_action);
    CHECK(club.pmax == places + 3);
    // The card in use is counted up from 1 to 2 although no owned card was left to take away.
    CHECK(club.cards[c_account_data::kBuildingsInUse].get_count(LODGE_CARD) == 2);
    CHECK(stored(f)["pmax"] == std::to_string(places + 3));
}

// The starting record steers the whole sequence: one place and one doctor card allow exactly one
// hiring, after which first the place and then the card is lacking. The 300 credits must stay
// below the price of the second place until they are raised.
TEST_CASE("doctors: a doctor taken on and dismissed, a place built; too few credits, no free place and no free "
          "card only explain")
{
    AccountFixture f;
    change_alder(f,
                 [](club_record& c)
                 {
                     c["credits"] = "300";
                     return club_change_count(c, "dcards", DOCTOR_CARD, 1);
                 });
    auto& doctors = open_screen<c_menu_online_doctors>(f, SIGNPOST_DOCTORS, MENU_ONLINE_DOCTORS);
    const auto action = [&] { return doctors.get_action(); };
    c_account_data& club = f.settings().m_own_club;
    REQUIRE(club.dmax == 1);
    CHECK(list(f, MENU_ONLINE_DOCTORS, STAFF_LIST).get_count() == 0);
    // The panels 300 and 200 take turns: the first stands for an empty list, the second shows the
    // details of the selected doctor. They swap after the hiring, and 300 is back after the
    // dismissal.
    CHECK(f.control(MENU_ONLINE_DOCTORS, 300)->is_visible());
    CHECK_FALSE(f.control(MENU_ONLINE_DOCTORS, 200)->is_visible());
    CHECK(shown_text(f.control(MENU_ONLINE_DOCTORS, 300)->find_control(301, true)) ==
          f.text("online_doctors", "info_header_nodocs"));
    CHECK_FALSE(f.control(MENU_ONLINE_DOCTORS, STAFF_REMOVE)->is_enabled());

    // Taken on: the new item (its id from the server) is selected, the card is in use.
    f.click_control(MENU_ONLINE_DOCTORS, STAFF_ADD);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_ADDCARD); }, 5000));
    press(f, MENU_ONLINE_ADDCARD, DIALOG_OK);
    wait_idle(f, action);
    REQUIRE(club.doctors.count() == 1);
    CHECK(club.doctors.get(0)->card_id == DOCTOR_CARD);
    CHECK(club.doctors.get(0)->item_id > 0);
    // When the last copy is gone the client's count reads -1 and not 0, while club_count on the
    // server's record gives 0 for the same state. Code that adds to or compares this count has to
    // allow for that.
    CHECK(club.cards[c_account_data::kDoctor].get_count(DOCTOR_CARD) == -1);
    CHECK(list(f, MENU_ONLINE_DOCTORS, STAFF_LIST).get_selected() == 0);
    CHECK(f.control(MENU_ONLINE_DOCTORS, 200)->is_visible());
    CHECK(shown_text(f.control(MENU_ONLINE_DOCTORS, 200)->find_control(202, true)) == "Club Doctor");
    CHECK(shown_text(row_cell(&list(f, MENU_ONLINE_DOCTORS, STAFF_LIST), 0, 9)) == "0x");
    // Its two bars fit its row, left of their use counts.
    for (const int bar : {1, 2})
    {
        CAPTURE(bar);
        // Cell 6 serves as the frame that the bars must stay inside.
        c_control* row = row_cell(&list(f, MENU_ONLINE_DOCTORS, STAFF_LIST), 0, 6);
        c_control* shown = row_cell(&list(f, MENU_ONLINE_DOCTORS, STAFF_LIST), 0, bar);
        REQUIRE(row);
        REQUIRE(shown);
        check_bar_inside(shown, row);
        // The use counts are the cells 9 and 10, so bar 1 belongs to 9 and bar 2 to 10.
        const c_control* count = row_cell(&list(f, MENU_ONLINE_DOCTORS, STAFF_LIST), 0, 8 + bar);
        REQUIRE(count);
        // The bar's right edge may touch the count but not pass it: a bar at 100 with a width of
        // 80 ends at 180, so the count has to start at 180 or later.
        CHECK(shown->get_pixel_x() + shown->get_pixel_width() <= count->get_pixel_x());
    }
    // The entry starts with the item id the server gave, followed by the card id: item 12 would be
    // stored as "12:1:0:0:0:0". The id is taken from the client's record, so this also shows that
    // both sides agree on it.
    CHECK(stored(f)["doctors"] == std::to_string(club.doctors.get(0)->item_id) + ":1:0:0:0:0");
    club_record after = stored(f);
    CHECK(club_count(after, "dcards", DOCTOR_CARD) == 0);

    // Every place taken: only the message.
    f.click_control(MENU_ONLINE_DOCTORS, STAFF_ADD);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_MESSAGE); }, 5000));
    // The add button stays clickable with every place taken; the action tells that it led to the
    // message and not to the choice of a card.
    CHECK(doctors.get_action() == c_menu_online_staff::ACTION_MESSAGE);
    press(f, MENU_ONLINE_MESSAGE, DIALOG_OK);
    wait_idle(f, action);

    // 300 credits do not reach the next place: the credits box stays off and says by how much.
    const int price = f.settings().m_database.GetSlotPrice("DOCTOR", 2);
    // Guards the data this part rests on: if the second place cost 300 or less, the credits box
    // would be enabled and the checks below would fail for the wrong reason.
    REQUIRE(price > 300);
    f.click_control(MENU_ONLINE_DOCTORS, STAFF_UPGRADE);
    expand_dialog(f);
    CHECK_FALSE(f.control(MENU_ONLINE_EXPAND, PAY_CREDITS)->is_enabled());
    CHECK_FALSE(f.control(MENU_ONLINE_EXPAND, PAY_CARD)->is_enabled());
    // The difference is negative and is looked for with its sign: at a price of 500 the text has
    // to contain "-200".
    CHECK(memo_text(f.control(MENU_ONLINE_EXPAND, CREDIT_TEXT)).find(std::to_string(300 - price)) !=
          std::string::npos);
    CHECK(shown_text(f.control(MENU_ONLINE_EXPAND, CARD_NAME)) == f.text("online_expand", "info_card_1"));
    f.click_control(MENU_ONLINE_EXPAND, DIALOG_CANCEL);
    wait_idle(f, action);

    // With the credits: the second place, its price at the server.
    change_alder(f, [](club_record& c) { return (c["credits"] = "5000", true); });
    // The client loaded its record at login and knows nothing of the change in the store. Without
    // this line the dialog would still reckon with 300 credits and keep the credits box off.
    club.credits = 5000;
    f.click_control(MENU_ONLINE_DOCTORS, STAFF_UPGRADE);
    expand_dialog(f);
    f.click_control(MENU_ONLINE_EXPAND, PAY_CREDITS);
    press(f, MENU_ONLINE_EXPAND, DIALOG_OK);
    wait_idle(f, action);
    CHECK(club.dmax == 2);
    CHECK(club.credits == 5000 - price);
    CHECK(stored(f)["dmax"] == "2");
    CHECK(stored(f)["credits"] == std::to_string(5000 - price));
    CHECK(shown_text(f.control(MENU_ONLINE_DOCTORS, 181)).find("1") != std::string::npos);

    // A free place but no free card: only the message.
    f.click_control(MENU_ONLINE_DOCTORS, STAFF_ADD);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_MESSAGE); }, 5000));
    press(f, MENU_ONLINE_MESSAGE, DIALOG_OK);
    wait_idle(f, action);
    CHECK(club.doctors.count() == 1);

    // Dismissed: its buyback is not 0, so the card is recorded as removed on both sides.
    click_row(f, MENU_ONLINE_DOCTORS, STAFF_LIST, 0);
    f.click_control(MENU_ONLINE_DOCTORS, STAFF_REMOVE);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_REMOVECARD); }, 5000));
    CHECK(shown_text(f.state.screen<c_menu_online_removecard>(MENU_ONLINE_REMOVECARD)->get_parts().message)
              .find("60") != std::string::npos);
    press(f, MENU_ONLINE_REMOVECARD, DIALOG_OK);
    wait_idle(f, action);
    CHECK(club.doctors.count() == 0);
    // The removed cards of a kind are held in the same array, kRemoved entries further on than the
    // owned ones.
    CHECK(club.cards[c_account_data::kRemoved + c_account_data::kDoctor].get_count(DOCTOR_CARD) == 1);
    after = stored(f);
    CHECK(after["doctors"].empty());
    CHECK(club_count(after, "drmv", DOCTOR_CARD) == 1);
    CHECK(f.control(MENU_ONLINE_DOCTORS, 300)->is_visible());
    // A reply that the client's record could not take would have led out of the club area; still
    // being in it shows that each change was taken over.
    CHECK(f.state.get_area() == c_menu_state::AREA_ONLINE);
}

TEST_CASE("trainers: the screen's hire button takes a trainer on into the free place")
{
    const int trainer_card = 1;
    AccountFixture f;
    change_alder(f, [&](club_record& c) { return club_change_count(c, "tcards", trainer_card, 1); });
    auto& trainers = open_screen<c_menu_online_trainers>(f, SIGNPOST_TRAINERS, MENU_ONLINE_TRAINERS);
    const auto action = [&] { return trainers.get_action(); };
    c_account_data& club = f.settings().m_own_club;
    REQUIRE(club.tmax == 1);
    c_control* hire = f.control(MENU_ONLINE_TRAINERS, STAFF_ADD);
    REQUIRE(hire);
    CHECK(hire->is_visible());
    CHECK(hire->is_enabled());
    // The one place built is drawn free; the places not built are not drawn.
    const int first_free_place = 310;
    CHECK(f.control(MENU_ONLINE_TRAINERS, first_free_place)->is_visible());
    // The markers are numbered on from 310, one for each place. With one place built 310 is shown
    // and 311 stays hidden.
    CHECK_FALSE(f.control(MENU_ONLINE_TRAINERS, first_free_place + 1)->is_visible());
    f.click_control(MENU_ONLINE_TRAINERS, STAFF_ADD);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_ADDCARD); }, 5000));
    press(f, MENU_ONLINE_ADDCARD, DIALOG_OK);
    wait_idle(f, action);
    REQUIRE(club.trainers.count() == 1);
    CHECK(club.trainers.get(0)->card_id == trainer_card);
    CHECK(list(f, MENU_ONLINE_TRAINERS, STAFF_LIST).get_selected() == 0);
    club_record after = stored(f);
    CHECK(club_count(after, "tcards", trainer_card) == 0);
    // The trainer now fills the only place, so its free marker goes, although the place itself is
    // still there.
    CHECK_FALSE(f.control(MENU_ONLINE_TRAINERS, first_free_place)->is_visible());
}

// Both halves run on one login. The record is therefore prepared for both at the start: the
// stand's card for the stadium, and a fan shop at its highest level for the commerce screen.
TEST_CASE("stadium and commerce: their buildings in order; the west stand expanded with its card stays selected; "
          "a complete building cannot grow")
{
    AccountFixture f;
    change_alder(f,
                 [](club_record& c)
                 {
                     c["fmax"] = "3";
                     return club_change_count(c, "bdcards", WEST_STAND_CARD, 1);
                 });
    auto& stadium = open_screen<c_menu_online_stadion>(f, SIGNPOST_STADIUM, MENU_ONLINE_STADION);
    REQUIRE(stadium.row_count() == 4);
    // The order of the rows matters to the clicks below, which take the west stand as row 3.
    const char* const stands[] = {"TRIB_N", "TRIB_O", "TRIB_Z", "TRIB_W"};
    for (int i = 0; i < 4; ++i)
        CHECK(std::string(stadium.row_building(i)->name) == stands[i]);
    CHECK(shown_text(row_cell(&list(f, MENU_ONLINE_STADION, BUILDINGS_LIST), 0, 7)) == "1/3");

    click_row(f, MENU_ONLINE_STADION, BUILDINGS_LIST, 3);
    CHECK(list(f, MENU_ONLINE_STADION, BUILDINGS_LIST).get_selected() == 3);
    CHECK(shown_text(f.control(MENU_ONLINE_STADION, 202)) == "West Stand");
    f.click_control(MENU_ONLINE_STADION, BUILDINGS_UPGRADE);
    c_menu_online_expand& dialog = expand_dialog(f);
    REQUIRE(dialog.get_card());
    // The dialog picks the card that fits the building it was opened for; nothing here tells it
    // the card's id.
    CHECK(dialog.get_card()->ID == WEST_STAND_CARD);
    f.click_control(MENU_ONLINE_EXPAND, PAY_CARD);
    press(f, MENU_ONLINE_EXPAND, DIALOG_OK);
    wait_idle(f, [&] { return stadium.get_action(); });
    c_account_data& club = f.settings().m_own_club;
    CHECK(club.wtrib == 2);
    club_record after = stored(f);
    CHECK(after["wtrib"] == "2");
    CHECK(club_count(after, "bused", WEST_STAND_CARD) == 1);
    // The row's text changes from "1/3" to "2/3" with the upgrade, yet the selection must not fall
    // back to the first row.
    CHECK(list(f, MENU_ONLINE_STADION, BUILDINGS_LIST).get_selected() == 3);
    CHECK(shown_text(row_cell(&list(f, MENU_ONLINE_STADION, BUILDINGS_LIST), 3, 7)) == "2/3");

    // Commerce: food and drinks first; the fan shop is complete.
    auto* hub = f.state.screen<c_menu_online_main>(MENU_ONLINE_MAIN);
    REQUIRE(hub);
    // Switches through the hub directly, without going back to the complex and its signposts.
    hub->show_sub_screen(12);
    auto* commerce = f.state.screen<c_menu_online_commerce>(MENU_ONLINE_COMMERCE);
    REQUIRE(f.run_until([&] { return commerce->is_open(); }, 5000));
    REQUIRE(commerce->row_count() == 2);
    CHECK(std::string(commerce->row_building(0)->name) == "FOODDRINKS");
    CHECK(std::string(commerce->row_building(1)->name) == "FANSHOP");
    // No row has been clicked yet, so the button answers for the first one, food and drinks, which
    // can still grow. The fan shop at 3 of 3 turns it off below.
    CHECK(f.control(MENU_ONLINE_COMMERCE, BUILDINGS_UPGRADE)->is_enabled());
    click_row(f, MENU_ONLINE_COMMERCE, BUILDINGS_LIST, 1);
    CHECK(shown_text(f.control(MENU_ONLINE_COMMERCE, 205)) == "3/3");
    CHECK(shown_text(f.control(MENU_ONLINE_COMMERCE, 207)) ==
          one_spaced(with(with(f.text("online_commerce", "info_building_2"), "#capaciteit", 3), "#maxcap", 3)));
    CHECK_FALSE(f.control(MENU_ONLINE_COMMERCE, BUILDINGS_UPGRADE)->is_enabled());
}

// Each case gets its own peer and its own fixture, so nothing carries over from one reply to the
// next. A reply without its error key must count as a failure and not as a success with error 0.
TEST_CASE("buildings: a refused or unusable upgrade reply changes nothing in the club record")
{
    struct reply_case
    {
        const char* name;
        peer_step step;
    };
    const reply_case cases[] = {{"the server refuses", peer_step::frame(4000, "error=5;")},
                                {"a reply without its error key", peer_step::frame(4000, "id=7;")},
                                {"the server closes mid-request", peer_step::close()}};
    for (const reply_case& c : cases)
    {
        CAPTURE(c.name);
        peer_script script;
        script.on(4000, {c.step});
        // Declared before the fixture and so destroyed after it: the client is gone before the
        // peer it talks to.
        peer_server peer(script);
        // Port 0 leaves the choice of a free port to the system, so the real number is known only
        // after the start and is read from port() below.
        REQUIRE(peer.start(0, 30000));
        AccountFixture f;
        auto& trainers = open_screen<c_menu_online_trainers>(f, SIGNPOST_TRAINERS, MENU_ONLINE_TRAINERS);
        c_world_record* world = const_cast<c_world_record*>(f.settings().m_world_list.selected());
        REQUIRE(world);
        // Switched only after the login, because the peer is scripted for request 4000 alone and
        // could not answer the login's requests.
        world->servers[0].port = peer.port();
        c_account_data& club = f.settings().m_own_club;
        // Taken from the record and not written as a number, as this test leaves Alder's credits
        // as the fixture sets them. They have to cover the next trainer place, or the credits box
        // could not be ticked.
        const int credits = club.credits;
        f.click_control(MENU_ONLINE_TRAINERS, STAFF_UPGRADE);
        expand_dialog(f);
        f.click_control(MENU_ONLINE_EXPAND, PAY_CREDITS);
        press(f, MENU_ONLINE_EXPAND, DIALOG_OK);
        CHECK_FALSE(confirm_failure(f).empty());
        wait_idle(f, [&] { return trainers.get_action(); });
        CHECK(club.tmax == 1);
        CHECK(club.credits == credits);
        CHECK(f.state.get_area() == c_menu_state::AREA_ONLINE);
    }
}

TEST_CASE("sponsors and coaches: a sponsor into the first free slot and out again; a coach taken on and moved, "
          "the order saved before the hub opens another screen")
{
    AccountFixture f;
    change_alder(f,
                 [](club_record& c)
                 {
                     // Two digits for each of four slots, holding the card id or 00. The string
                     // starts as card 1 in slot 0, becomes "01020000" when card 2 goes into slot
                     // 1, and "00020000" after the removal, as the remaining sponsor does not move
                     // up.
                     c["sponsors"] = "01000000";
                     c["cmax"] = "2";
                     return club_change_count(c, "scards", 2, 1) && club_change_count(c, "ccards", 1, 1);
                 });
    auto& sponsors = open_screen<c_menu_online_sponsors>(f, SIGNPOST_SPONSORS, MENU_ONLINE_SPONSORS);
    const auto sponsor_action = [&] { return sponsors.get_action(); };
    c_account_data& club = f.settings().m_own_club;
    REQUIRE(sponsors.row_count() == 1);
    // Kept from before the hiring, so that the later check needs only a rise and no fixed total.
    const int earning = club.get_sponsors_ep();

    // Slot 1 is the first free one: the new sponsor's row is selected.
    f.click_control(MENU_ONLINE_SPONSORS, STAFF_ADD);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_ADDCARD); }, 5000));
    press(f, MENU_ONLINE_ADDCARD, DIALOG_OK);
    wait_idle(f, sponsor_action);
    REQUIRE(sponsors.row_count() == 2);
    CHECK(sponsors.slot_of_row(1) == 1);
    CHECK(list(f, MENU_ONLINE_SPONSORS, STAFF_LIST).get_selected() == 1);
    CHECK(club.get_sponsors_ep() > earning);
    CHECK(stored(f)["sponsors"] == "01020000");
    CHECK(shown_text(row_cell(&list(f, MENU_ONLINE_SPONSORS, STAFF_LIST), 1, 5)) == "+20");
    // The detail: "+" and the value in the panel's own colour.
    auto* detail_earning = dynamic_cast<c_ctrl_text*>(f.control(MENU_ONLINE_SPONSORS, 208));
    REQUIRE(detail_earning);
    CHECK(shown_text(detail_earning) == "+20");
    // The channels are held as fractions of 1: 0xF4 is 244, and 244 / 255 is about 0.957. The
    // comparison is approximate because of the rounding.
    CHECK(detail_earning->get_text_color().r == doctest::Approx(0xF4 / 255.0f));
    CHECK(detail_earning->get_text_color().g == doctest::Approx(0xF1 / 255.0f));

    // Out of slot 0: recorded as removed; the first row is selected again.
    click_row(f, MENU_ONLINE_SPONSORS, STAFF_LIST, 0);
    f.click_control(MENU_ONLINE_SPONSORS, STAFF_REMOVE);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_REMOVECARD); }, 5000));
    press(f, MENU_ONLINE_REMOVECARD, DIALOG_OK);
    wait_idle(f, sponsor_action);
    CHECK(sponsors.row_count() == 1);
    // The rows list only filled slots, so row and slot numbers drift apart: row 0 now stands for
    // slot 1. Use slot_of_row before touching a slot.
    CHECK(sponsors.slot_of_row(0) == 1);
    club_record after = stored(f);
    CHECK(after["sponsors"] == "00020000");
    CHECK(club_count(after, "srmv", 1) == 1);

    // The coaches: two usable slots; the coach into slot 0, then moved to slot 1 (only here).
    auto* hub = f.state.screen<c_menu_online_main>(MENU_ONLINE_MAIN);
    REQUIRE(hub);
    hub->show_sub_screen(9);
    auto* coaches = f.state.screen<c_menu_online_coaches>(MENU_ONLINE_COACHES);
    REQUIRE(f.run_until([&] { return coaches->is_open(); }, 5000));
    REQUIRE(coaches->is_loaded());
    f.frames(60);
    const auto coach_action = [&] { return coaches->get_action(); };
    c_ctrl_listview& slots = list(f, MENU_ONLINE_COACHES, STAFF_LIST);
    // Unlike the sponsors' list, this one has a row for each usable slot, filled or not: cmax is
    // 2, so there are two rows before any coach is taken on.
    CHECK(slots.get_count() == 2);
    CHECK_FALSE(row_cell(&slots, 0, 411)->is_visible());
    c_control* add = row_cell(&slots, 0, 410);
    const ctrl_rect& r = add->get_screen_rect();
    f.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_ADDCARD); }, 5000));
    press(f, MENU_ONLINE_ADDCARD, DIALOG_OK);
    wait_idle(f, coach_action);
    REQUIRE(club.coaches.get_slot(0));
    // Again two digits for each slot, here three of them: card 1 in slot 0.
    CHECK(stored(f)["coaches"] == "010000");
    CHECK(row_cell(&slots, 0, 405)->is_visible());
    CHECK_FALSE(row_cell(&slots, 0, 404)->is_enabled());
    CHECK_FALSE(row_cell(&slots, 0, 406)->is_visible());

    const int KEY_F8 = 119;
    f.key(KEY_F8); // slot 3 is not usable: nothing moves
    CHECK(club.coaches.get_slot(0));
    c_control* move = row_cell(&slots, 0, 405);
    const ctrl_rect& m = move->get_screen_rect();
    f.click((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    CHECK_FALSE(club.coaches.get_slot(0));
    CHECK(club.coaches.get_slot(1));
    // The selection goes along with the moved coach and does not stay on the row that was clicked.
    CHECK(slots.get_selected() == 1);
    // The move has changed only the client's record; the server keeps the old order until the save
    // below, which turns "010000" into "000100".
    CHECK(stored(f)["coaches"] == "010000");

    // Another screen of the hub: the order is saved first, then the hub goes on.
    hub->show_sub_screen(7);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_SAVE); }, 5000));
    // The doctors' screen was asked for before the save began, so the hub has to remember the
    // request and carry it out once the save dialog is done.
    REQUIRE(f.run_until([&] { return f.is_open(MENU_ONLINE_DOCTORS); }, 15000));
    CHECK(stored(f)["coaches"] == "000100");
    // The saved order counts as the new starting point, so no change is left pending.
    CHECK_FALSE(club.coaches.is_changed());
}
