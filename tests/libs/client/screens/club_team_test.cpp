// The club's squad screen: a player renamed and move cards reordered stay local until one
// save (request 3005) when the club area is left, which a fresh log-in reads back; move cards
// go from the collection onto a player (2001) and back (2003), a doctor's item is used (3009),
// each through the club server, the club record changed as the server did; refusals and
// replies the screen cannot use change nothing.
#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_tabbutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/club/c_menu_online_team.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/screens/online/c_menu_online_newcombo.h"
#include "libs/client/screens/online/c_menu_online_save.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/club/c_staff_slots.h"
#include "tests/libs/client/screens/account_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tests/peers/peer_server.h"
#include "tools/gameserver/club_edit.h"

#include <doctest/doctest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
// An id has meaning only together with the screen it is passed with: 170 is a signpost on the
// complex screen but the add button on the team screen, and 150 confirms several different
// dialogs. ADD_MOVE, REMOVE_MOVE, ADD_BONUS and REMOVE_BONUS sit inside list rows and repeat from
// row to row, so they are reached through row_cell. KEY_F2 is a key code, not a control.
enum
{
    TEAM_SIGNPOST = 170,
    HUB_LEAVE = 159,
    SQUAD = 167,
    SORT = 172,
    NAME = 301,
    MOVES = 403,
    ITEMS = 603,
    USE = 610,
    STACK = 310,
    ADD_MOVE = 410,
    BONUS = 503,
    ADD_BONUS = 510,
    REMOVE_BONUS = 511,
    ADD_PLAYER = 170,
    REMOVE_PLAYER = 171,
    REMOVE_MOVE = 411,
    DIALOG_YES = 150,
    REQUEST_OK = 150,
    KEY_F2 = 113
};
// "Quick Feet": a move card for attack and defence slots, buyback 30.
const int MOVE_ID = 3;
// "Lucky Boots": a bonus card for the first bonus slot, buyback 20.
const int BONUS_ID = 1;

// Alder owns two copies of the move card; player 101 has form 60 and a doctor with two uses.
void prepare_alder(AccountFixture& f)
{
    // This must run before open_team, because the client fills its own club record from the store
    // at log-in. Entry 0 of the players is the one with id 101, and its field 12 is the form. The
    // last field of the doctor's entry is the number of uses left, here 2, which the items tab
    // later shows as "2x - ".
    REQUIRE(f.server.store().change_club("Alder",
                                         [](club_record& c)
                                         {
                                             auto players = club_read_entries(c["players"]);
                                             players[0][12] = "60";
                                             c["players"] = club_write_entries(players);
                                             c["doctors"] = "1:1:0:0:0:2";
                                             return club_change_count(c, "mcards", MOVE_ID, 2);
                                         }) == game_store::ok);
}

// Logs Alder in and walks from the complex screen to the squad screen, failing the test at the
// first step that does not come up in time. Changes to the stored club or to the card texts have
// to be made before the call. The returned screen belongs to the fixture's state, so the reference
// must not outlive the fixture.
c_menu_online_team& open_team(AccountFixture& f)
{
    f.load_tactics();
    f.enter_club("Alder", "alder1");
    REQUIRE(f.run_until([&] { return f.is_open(MENU_ONLINE_COMPLEX); }, 5000));
    f.frames(60);
    f.click_control(MENU_ONLINE_COMPLEX, TEAM_SIGNPOST);
    auto* screen = f.state.screen<c_menu_online_team>(MENU_ONLINE_TEAM);
    REQUIRE(screen);
    REQUIRE(f.run_until([&] { return screen->is_open(); }, 5000));
    // Every control the screen binds is in its script.
    REQUIRE(screen->is_loaded());
    f.frames(60);
    return *screen;
}

// A missing control and one of another type both end the test here, since dynamic_cast yields null
// in either case. Callers can therefore use the reference without a check.
c_ctrl_listview& list(AccountFixture& f, int id)
{
    auto* view = dynamic_cast<c_ctrl_listview*>(f.control(MENU_ONLINE_TEAM, id));
    REQUIRE(view);
    return *view;
}

// Both halves have to hold: the screen is the one taking modal input, and it also counts as open.
// The clicks that follow rely on the two together.
bool modal_is(AccountFixture& f, menu_screen_id id)
{
    return c_ctrl_window::get_modal_window() == f.screen(id) && f.is_open(id);
}

// Waits for the button to become enabled before clicking, as a dialog may open with its buttons
// still locked. A button that stays disabled ends the test instead of swallowing the click.
void press(AccountFixture& f, menu_screen_id id, int button)
{
    c_control* control = f.control(id, button);
    REQUIRE(control);
    REQUIRE(f.run_until([&] { return control->is_enabled(); }, 5000));
    f.click_control(id, button);
}

// Clicks the middle of the control's screen rectangle, so left 100 and right 120 give x = 110.
// Nothing is scrolled here: the row has to be in view already, and the tab with the list has to be
// the open one.
void click_row_control(AccountFixture& f, int list_id, int row, int id)
{
    c_control* control = row_cell(&list(f, list_id), row, id);
    REQUIRE(control);
    REQUIRE(control->is_visible());
    const ctrl_rect& r = control->get_screen_rect();
    f.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The dialogs share the base c_menu_online_dialog, so one cast serves whichever id is passed. The
// text is returned as a string of its own and stays valid after the dialog closes.
std::string dialog_header(AccountFixture& f, menu_screen_id id)
{
    auto* dialog = dynamic_cast<c_menu_online_dialog*>(f.screen(id));
    REQUIRE(dialog);
    return dialog->get_parts().header->get_text().c_str();
}

// Action 0 means the screen has nothing under way. The modal window is tested as well, because an
// action and its dialog need not end in the same frame. Do not call this while a dialog still
// waits for an answer: nobody would give it, and the wait would run to its limit and fail.
void wait_idle(AccountFixture& f, c_menu_online_team& screen)
{
    REQUIRE(f.run_until([&] { return screen.get_action() == 0 && !c_ctrl_window::get_modal_window(); }, 15000));
}

// Clicks the squad list's row of the player.
c_squad_player& select_player(AccountFixture& f, c_menu_online_team& screen, int player_id)
{
    // Rows follow the current sort order, so the player is searched by id and not by a fixed row.
    // The result is the screen's own player object and no copy, which lets a test keep the
    // reference and watch form, rank, name and slots change.
    c_ctrl_listview& squad = list(f, SQUAD);
    for (int row = 0; row < squad.get_count(); ++row)
        if (screen.player_at(row) && screen.player_at(row)->player_id == player_id)
        {
            // The row may be outside the visible part of the list. Scroll first, then run a frame
            // so that the layout is up to date, and only then read the rectangle; otherwise the
            // click could land on the row's former place.
            squad.scroll_to(row);
            f.frame();
            c_control* name = row_cell(&squad, row, 3);
            REQUIRE(name);
            const ctrl_rect& r = name->get_screen_rect();
            f.click(r.left + 4, (r.top + r.bottom) / 2);
            REQUIRE(screen.get_selected_player());
            REQUIRE(screen.get_selected_player()->player_id == player_id);
            return *screen.get_selected_player();
        }
    // FAIL leaves the test by an exception, so the throw after it is not reached. It is there
    // because a function returning a reference has no value to give back at this point.
    FAIL("no such player");
    throw 0;
}

// Reads the server's copy afresh on every call, so it shows what has really been saved, as opposed
// to the client's record. The fields used by the tests are 0 id, 1 name, 2 rank, 12 form, 13 bonus
// slots and 14 move slots. The slot fields hold two characters a slot: "0300" is card 3 in the
// first slot and nothing in the second.
std::vector<std::string> stored_player(AccountFixture& f, int player_id)
{
    club_record club;
    REQUIRE(f.server.store().club("Alder", club));
    for (const auto& entry : club_read_entries(club["players"]))
        if (!entry.empty() && entry[0] == std::to_string(player_id))
            return entry;
    FAIL("no stored player");
    return {};
}

// The key chooses the list to count in: "mcards" and "bcards" are the owned move and bonus cards,
// "mrmv" and "brmv" the ones recorded as removed.
int stored_count(AccountFixture& f, const char* key, int id)
{
    club_record club;
    REQUIRE(f.server.store().club("Alder", club));
    return club_count(club, key, id);
}

// The client's count, to be compared with stored_count on "mcards". After a request has gone
// through, both must have moved by the same amount.
int owned_moves(AccountFixture& f)
{
    return f.settings().m_own_club.cards[c_account_data::kMove].get_count(MOVE_ID);
}

// The move card from the collection into the first attack slot through the card choice
// dialog and request 2001.
void add_move_card(AccountFixture& f, c_menu_online_team& screen)
{
    // Needs the moves tab open, the first attack slot empty and a copy in the collection, because
    // only then does row 0 offer its add button. No card is picked in the dialog; confirming takes
    // the one it proposes. On return the reply has been handled, so client and server can be
    // compared at once.
    click_row_control(f, MOVES, 0, ADD_MOVE);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_ADDCARD); }, 5000));
    CHECK(screen.get_action() == c_menu_online_team::ACTION_CHOOSE_MOVE);
    press(f, MENU_ONLINE_ADDCARD, DIALOG_YES);
    wait_idle(f, screen);
}

// Needs the first tab open, where the name box is. Button 150 is that same tab's button, so the
// click takes the focus away without changing what is shown.
void type_name(AccountFixture& f, const std::string& name)
{
    f.fill(MENU_ONLINE_TEAM, NAME, name);
    // The name is taken when the edit box loses the focus.
    f.click_control(MENU_ONLINE_TEAM, 150);
}

// Expects that leaving the club area is already under way. The waits follow the order of events:
// the area changes once the save has ended, then the last dialog goes, then the log-in screen
// opens. Typing before that would not reach its boxes. The new log-in fills the client's club
// record from the server again.
void log_in_again(AccountFixture& f)
{
    REQUIRE(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ACCOUNT; }, 20000));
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
}
} // namespace

// Apart from the prepared store this case only looks at the screen and changes no club data, which
// is why may_close has to answer true near its end.
TEST_CASE("team: the squad, its order and the selected player's tabs")
{
    AccountFixture f;
    prepare_alder(f);
    c_menu_online_team& screen = open_team(f);
    const c_account_data& club = f.settings().m_own_club;
    CHECK(list(f, SQUAD).get_count() == club.squad.count());
    CHECK(screen.get_tab() == 0);
    CHECK(f.control(MENU_ONLINE_TEAM, 300)->is_visible());
    CHECK_FALSE(f.control(MENU_ONLINE_TEAM, 400)->is_visible());
    c_squad_player* first = screen.player_at(0);
    REQUIRE(first);
    CHECK(screen.get_selected_player() == first);
    CHECK(shown_text(f.control(MENU_ONLINE_TEAM, 200)->find_control(2, true)) == first->name.c_str());
    CHECK(std::string(dynamic_cast<c_ctrl_editbox*>(f.control(MENU_ONLINE_TEAM, NAME))->get_text().c_str()) ==
          first->name.c_str());
    // Rank 1: one card picture of six; stacking is possible.
    CHECK(list(f, 303).get_count() == 6);
    CHECK(f.control(MENU_ONLINE_TEAM, STACK)->is_enabled());
    CHECK(shown_text(f.control(MENU_ONLINE_TEAM, 181)).find(std::to_string(club.squad.count())) != std::string::npos);

    // Sorting by name keeps the selected player selected.
    c_squad_player& tired = select_player(f, screen, 101);
    auto* sort = f.control(MENU_ONLINE_TEAM, SORT);
    const ctrl_rect& r = sort->get_screen_rect();
    // Clicks six pixels inside the right edge of the sort control, and each of the two clicks
    // moves the order on by one: 0, then 1, then 2.
    f.click(r.right - 6, (r.top + r.bottom) / 2);
    f.click(r.right - 6, (r.top + r.bottom) / 2);
    f.frame();
    CHECK(screen.get_sort_mode() == 2);
    CHECK(screen.get_selected_player() == &tired);
    // The selection belongs to the player and not to the row: after sorting, the list's selected
    // row must be the one where he now stands.
    CHECK(screen.player_at(list(f, SQUAD).get_selected()) == &tired);

    // The moves tab: ten slots, the empty ones offer the owned card where it fits.
    f.click_control(MENU_ONLINE_TEAM, 151);
    CHECK(screen.get_tab() == 1);
    CHECK(f.control(MENU_ONLINE_TEAM, 400)->is_visible());
    CHECK_FALSE(f.control(MENU_ONLINE_TEAM, 300)->is_visible());
    // The attack slots come first and the defence slots start at row 5, which is the row a later
    // case uses for the first defence slot.
    CHECK(list(f, MOVES).get_count() == 10);
    CHECK(row_cell(&list(f, MOVES), 0, ADD_MOVE)->is_visible());
    CHECK_FALSE(row_cell(&list(f, MOVES), 0, REMOVE_MOVE)->is_visible());

    // The items tab: a doctor for a form of 60, a trainer who cannot help.
    f.click_control(MENU_ONLINE_TEAM, 153);
    // The options have an order: the doctor is entry 0, and the later checks on uses left read
    // that same entry.
    REQUIRE(screen.get_item_options().count() == 2);
    CHECK(screen.get_item_options().get(0)->kind == c_xp_patch_option::kDoctor);
    CHECK(screen.get_item_options().get(0)->usable);
    CHECK(f.control(MENU_ONLINE_TEAM, USE)->is_enabled());
    CHECK(shown_text(row_cell(&list(f, ITEMS), 0, 1)) == "2x - " + f.text("online_team", "powerchip_1"));

    // Nothing changed: leaving sends nothing.
    CHECK(screen.may_close());
    // Every close of the club area forgets the order and the player, not only a log-off.
    f.state.close_online_area();
    // The screen object stays with the state after it closes, so its sort mode and selection can
    // still be read below.
    REQUIRE(f.run_until([&] { return !f.is_open(MENU_ONLINE_MAIN) && !f.is_open(MENU_ONLINE_TEAM); }, 5000));
    CHECK(screen.get_sort_mode() == 0);
    CHECK(screen.get_selected_player() == nullptr);
}

// Mixes two kinds of change on purpose. Adding or removing a card and using an item go to the
// server at once, while the F2 move and the rename stay in the client until the area is left. The
// checks on the stored player between the steps keep the two kinds apart.
TEST_CASE("team: a rename, a move card on and off a player and a doctor's item; leaving saves once; a fresh "
          "log-in shows them")
{
    AccountFixture f;
    prepare_alder(f);
    c_menu_online_team& screen = open_team(f);
    c_squad_player& player = select_player(f, screen, 101);
    const int owned = owned_moves(f);
    REQUIRE(owned == 2);

    // The move card onto the player and back off: both at the server at once.
    f.click_control(MENU_ONLINE_TEAM, 151);
    add_move_card(f, screen);
    REQUIRE(player.get_attack_move(0));
    CHECK(player.get_attack_move(0)->card_id == MOVE_ID);
    // Putting a card on a player takes it out of the collection: two owned become one, here and in
    // the store. The player's stored slots then start with "03", and with "00" once it is off
    // again.
    CHECK(owned_moves(f) == 1);
    CHECK(stored_count(f, "mcards", MOVE_ID) == 1);
    CHECK(stored_player(f, 101)[14].substr(0, 2) == "03");
    CHECK(row_cell(&list(f, MOVES), 0, REMOVE_MOVE)->is_visible());

    click_row_control(f, MOVES, 0, REMOVE_MOVE);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_REMOVECARD); }, 5000));
    press(f, MENU_ONLINE_REMOVECARD, DIALOG_YES);
    wait_idle(f, screen);
    CHECK_FALSE(player.get_attack_move(0));
    CHECK(stored_player(f, 101)[14].substr(0, 2) == "00");
    // Its buyback is not 0: recorded as removed on both sides.
    CHECK(stored_count(f, "mrmv", MOVE_ID) == 1);
    CHECK(f.settings().m_own_club.cards[c_account_data::kRemoved + c_account_data::kMove].get_count(MOVE_ID) == 1);

    // Once more on, then F2 moves it to the second attack slot: only local.
    add_move_card(f, screen);
    // F2 acts on the selected row, so row 0 has to be selected first. The selection then moves
    // along with the card to row 1.
    list(f, MOVES).select_and_show(0, true, true);
    f.key(KEY_F2);
    CHECK_FALSE(player.get_attack_move(0));
    REQUIRE(player.get_attack_move(1));
    CHECK(list(f, MOVES).get_selected() == 1);
    // The server still has the card in the first slot, "0300". Only the save turns this into
    // "0003".
    CHECK(stored_player(f, 101)[14].substr(0, 4) == "0300");

    // The doctor restores the form.
    f.click_control(MENU_ONLINE_TEAM, 153);
    REQUIRE(f.control(MENU_ONLINE_TEAM, USE)->is_enabled());
    f.click_control(MENU_ONLINE_TEAM, USE);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_COMFIRM); }, 5000));
    CHECK(screen.get_action() == c_menu_online_team::ACTION_CONFIRM_ITEM);
    press(f, MENU_ONLINE_COMFIRM, DIALOG_YES);
    wait_idle(f, screen);
    CHECK(player.form == 100);
    CHECK(stored_player(f, 101)[12] == "100");
    // One use left; the doctor cannot help a fresh player.
    REQUIRE(screen.get_item_options().count() >= 1);
    // The doctor started with two uses and one has been spent. The use button is off for another
    // reason: the form is already 100, so there is nothing to restore.
    CHECK(screen.get_item_options().get(0)->count == 1);
    CHECK_FALSE(f.control(MENU_ONLINE_TEAM, USE)->is_enabled());

    // A new name, taken when the edit box loses the focus; an empty one, or one with the
    // separators of the save's list, puts the old back.
    f.click_control(MENU_ONLINE_TEAM, 150);
    const std::string old_name = player.name.c_str();
    // In the save's text a colon stands between a player's id, name and slots, as in
    // "101:Rowan:0003", so a name containing one would shift the fields behind it. Both the record
    // and the edit box have to return to the old name.
    for (const char* refused : {"", "Ro:wan", "Ro,wan"})
    {
        CAPTURE(refused);
        type_name(f, refused);
        CHECK(std::string(player.name.c_str()) == old_name);
        CHECK(std::string(dynamic_cast<c_ctrl_editbox*>(f.control(MENU_ONLINE_TEAM, NAME))->get_text().c_str()) ==
              old_name);
    }
    type_name(f, "Rowan");
    CHECK(std::string(player.name.c_str()) == "Rowan");
    CHECK(stored_player(f, 101)[1] != "Rowan");

    // Leaving the area: one save carries both edits.
    f.click_control(MENU_ONLINE_MAIN, HUB_LEAVE);
    // The click alone starts the save; no frames are run in between. The checks below therefore
    // see the request while the dialog still holds it.
    CHECK(screen.get_action() == c_menu_online_team::ACTION_SAVE);
    auto* save = f.state.screen<c_menu_online_save>(MENU_ONLINE_SAVE);
    CHECK(save->get_request_id() == 3005);
    CHECK(std::string(save->get_request_text().c_str()) == screen.save_text().c_str());
    // rfind with position 0 tests only whether the text starts this way, so what follows in the
    // list is left open. The start carries both local edits: the new name, and "0003" for card 3
    // in the second slot.
    CHECK(std::string(screen.save_text().c_str()).rfind("list=101:Rowan:0003", 0) == 0);
    log_in_again(f);
    CHECK(stored_player(f, 101)[1] == "Rowan");
    CHECK(stored_player(f, 101)[14].substr(0, 4) == "0003");
    // The player is looked up by id again because the log-in has read the club record anew. The
    // reference taken before leaving is not used from here on.
    const c_squad_player* again = f.settings().m_own_club.squad.find_by_id(101);
    REQUIRE(again);
    CHECK(std::string(again->name.c_str()) == "Rowan");
    CHECK(again->form == 100);
    REQUIRE(again->get_attack_move(1));
    CHECK(again->get_attack_move(1)->card_id == MOVE_ID);
    // Slots just read from the server must not count as changed, or the next attempt to leave
    // would ask for a save again.
    CHECK_FALSE(f.settings().m_own_club.squad.any_slots_changed());
}

// A local reorder has to be saved before the server is asked to change the same player's slots, as
// the two sides would otherwise disagree on where his cards are. The case follows what happens to
// the waiting card when that save is given up.
TEST_CASE("team: a move card added after a reorder saves first; a cancelled save undoes the reorder and drops the "
          "card")
{
    peer_script script;
    // Without a count the answer holds for every 3005 request, so a retry would fail as well.
    script.on(3005, {peer_step::frame(3005, "error=9;")});
    peer_server peer(script);
    REQUIRE(peer.start(0, 240000));
    AccountFixture f;
    prepare_alder(f);
    c_menu_online_team& screen = open_team(f);
    c_squad_player& player = select_player(f, screen, 101);
    f.click_control(MENU_ONLINE_TEAM, 151);
    // This first card still goes through the real club server. The port is changed only
    // afterwards, so that the failing peer meets nothing but the save.
    add_move_card(f, screen);
    list(f, MOVES).select_and_show(0, true, true);
    f.key(KEY_F2);
    REQUIRE(player.get_attack_move(1));
    // The club server of the world fails every save from now on.
    c_world_record* world = const_cast<c_world_record*>(f.settings().m_world_list.selected());
    REQUIRE(world);
    const int club_port = world->servers[1].port;
    world->servers[1].port = peer.port();

    // The second copy into the first defence slot.
    click_row_control(f, MOVES, 5, ADD_MOVE);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_ADDCARD); }, 5000));
    press(f, MENU_ONLINE_ADDCARD, DIALOG_YES);
    // The save dialog appears in place of the request for the card, which has to wait for the save
    // to succeed.
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_SAVE); }, 5000));
    CHECK(screen.get_action() == c_menu_online_team::ACTION_SAVE);
    c_control* retry = f.control(MENU_ONLINE_SAVE, 150);
    // Retry is enabled only once the attempt has failed, so this wait is the sign that the dialog
    // takes an answer. Button 151 is its cancel.
    REQUIRE(f.run_until([&] { return retry->is_enabled(); }, 20000));
    f.click_control(MENU_ONLINE_SAVE, 151);
    wait_idle(f, screen);
    world->servers[1].port = club_port;
    // The card is back in its first slot, the second copy never went out.
    REQUIRE(player.get_attack_move(0));
    CHECK_FALSE(player.get_attack_move(1));
    CHECK_FALSE(player.get_defense_move(0));
    // Of two copies one is on the player and one is left. A count of 0 would mean the second had
    // been placed after all, and 2 that undoing the reorder had also taken back the first card,
    // which the server had already accepted.
    CHECK(owned_moves(f) == 1);
    CHECK(stored_count(f, "mcards", MOVE_ID) == 1);
    CHECK_FALSE(f.settings().m_own_club.squad.any_slots_changed());
    CHECK(screen.may_close());
}

// However the reply fails, the path has to be the same: the request dialog shows a text and waits
// for its button, and afterwards form, uses and area are as before.
TEST_CASE("team: a refused or unusable reply changes nothing in the club record")
{
    // One bad answer to the item request 3009; the name is used only to tell the runs apart in a
    // failure report.
    struct reply_case
    {
        const char* name;
        peer_step step;
    };
    // The third case announces 1 << 30 bytes, that is 1,073,741,824, and sends only the header.
    // The client must end such a request by itself, since the announced body does not come.
    const reply_case cases[] = {{"the server refuses", peer_step::frame(3009, "error=5;")},
                                {"a reply without its error key", peer_step::frame(3009, "id=7;")},
                                {"a frame longer than it is", peer_step::header(3009, 1 << 30)},
                                {"the server closes mid-request", peer_step::close()}};
    for (const reply_case& c : cases)
    {
        CAPTURE(c.name);
        peer_script script;
        script.on(3009, {c.step});
        // Peer and fixture are made anew in each round, so neither the redirected port nor a used
        // item can carry over into the next case.
        peer_server peer(script);
        REQUIRE(peer.start(0, 30000));
        AccountFixture f;
        prepare_alder(f);
        c_menu_online_team& screen = open_team(f);
        c_squad_player& player = select_player(f, screen, 101);
        c_world_record* world = const_cast<c_world_record*>(f.settings().m_world_list.selected());
        REQUIRE(world);
        // Redirected only now, because log-in and opening the screen need the real servers. From
        // here on the club requests go to the scripted peer.
        world->servers[1].port = peer.port();

        f.click_control(MENU_ONLINE_TEAM, 153);
        f.click_control(MENU_ONLINE_TEAM, USE);
        press(f, MENU_ONLINE_COMFIRM, DIALOG_YES);
        REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_REQUEST); }, 5000));
        c_control* ok = f.control(MENU_ONLINE_REQUEST, REQUEST_OK);
        REQUIRE(f.run_until([&] { return ok->is_enabled(); }, 15000));
        // Only the presence of a text is required. Its wording differs with the way the request
        // failed.
        CHECK_FALSE(shown_text(f.control(MENU_ONLINE_REQUEST, 107)).empty());
        f.click_control(MENU_ONLINE_REQUEST, REQUEST_OK);
        wait_idle(f, screen);
        CHECK(player.form == 60);
        CHECK(screen.get_item_options().get(0)->count == 2);
        CHECK(f.state.get_area() == c_menu_state::AREA_ONLINE);
        CHECK(stored_player(f, 101)[12] == "60");
    }
}

// Starts from the stored club with one bonus card added and without prepare_alder. The steps share
// one session, so each has to end idle before the next begins.
TEST_CASE("team: a stacked copy, a bonus card on and off, a player leaving the squad; the refusals before a "
          "request")
{
    AccountFixture f;
    REQUIRE(f.server.store().change_club("Alder", [](club_record& c)
                                         { return club_change_count(c, "bcards", BONUS_ID, 1); }) == game_store::ok);
    c_menu_online_team& screen = open_team(f);
    c_account_data& club = f.settings().m_own_club;
    c_squad_player& player = select_player(f, screen, 101);

    // A spare copy of the player's card raises his rank.
    REQUIRE(player.rank == 1);
    // The stack button is on the first tab, which is the one open after open_team; no tab click is
    // needed.
    f.click_control(MENU_ONLINE_TEAM, STACK);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_ADDCARD); }, 5000));
    CHECK(screen.get_action() == c_menu_online_team::ACTION_CHOOSE_STACK);
    press(f, MENU_ONLINE_ADDCARD, DIALOG_YES);
    wait_idle(f, screen);
    CHECK(player.rank == 2);
    CHECK(stored_player(f, 101)[2] == "2");

    // The bonus card onto the first bonus slot and off again.
    f.click_control(MENU_ONLINE_TEAM, 152);
    click_row_control(f, BONUS, 0, ADD_BONUS);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_ADDCARD); }, 5000));
    press(f, MENU_ONLINE_ADDCARD, DIALOG_YES);
    // wait_idle cannot be used yet: if the card completes a combo, a notice stays open until it is
    // answered. So this waits only until choosing and adding are over, answers the notice if there
    // is one, and then waits for idle.
    REQUIRE(f.run_until([&] { return screen.get_action() != c_menu_online_team::ACTION_CHOOSE_BONUS &&
                                      screen.get_action() != c_menu_online_team::ACTION_ADD_BONUS; }, 15000));
    if (modal_is(f, MENU_ONLINE_NEWCOMBO))
        press(f, MENU_ONLINE_NEWCOMBO, DIALOG_YES);
    wait_idle(f, screen);
    REQUIRE(player.get_bonus_card(0));
    CHECK(player.get_bonus_card(0)->card_id == BONUS_ID);
    CHECK(stored_player(f, 101)[13].substr(0, 2) == "01");
    // None owned any more.
    CHECK(club.cards[c_account_data::kBonus].get_count(BONUS_ID) < 1);
    click_row_control(f, BONUS, 0, REMOVE_BONUS);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_REMOVECARD); }, 5000));
    press(f, MENU_ONLINE_REMOVECARD, DIALOG_YES);
    wait_idle(f, screen);
    CHECK_FALSE(player.get_bonus_card(0));
    CHECK(stored_player(f, 101)[13].substr(0, 2) == "00");
    CHECK(stored_count(f, "brmv", BONUS_ID) == 1);
    CHECK(club.cards[c_account_data::kRemoved + c_account_data::kBonus].get_count(BONUS_ID) == 1);

    // Every player card is in the squad: nothing to add, and nothing is sent.
    f.click_control(MENU_ONLINE_TEAM, ADD_PLAYER);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_MESSAGE); }, 5000));
    CHECK(dialog_header(f, MENU_ONLINE_MESSAGE) == f.text("online_team", "msg_inf_header_noplayercards"));
    press(f, MENU_ONLINE_MESSAGE, DIALOG_YES);
    wait_idle(f, screen);

    // A player in the line-up stays; one on neither pitch nor bench leaves.
    c_squad_player* lined_up = club.get_lineup_player(0);
    REQUIRE(lined_up);
    select_player(f, screen, lined_up->player_id);
    f.click_control(MENU_ONLINE_TEAM, REMOVE_PLAYER);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_MESSAGE); }, 5000));
    std::string header = f.text("online_team", "msg_inf_header_playerinformation");
    header.replace(header.find("#playername"), 11, lined_up->name.c_str());
    CHECK(dialog_header(f, MENU_ONLINE_MESSAGE) == header);
    press(f, MENU_ONLINE_MESSAGE, DIALOG_YES);
    wait_idle(f, screen);
    const c_squad_player* spare = nullptr;
    // The loop ends at the first player whose lineup_position is -1, the value for one on neither
    // pitch nor bench.
    for (int i = 0; i < club.squad.count() && !spare; ++i)
        if (club.squad.player_at(i)->lineup_position == -1)
            spare = club.squad.player_at(i);
    REQUIRE(spare);
    // Id and squad size are copied before the removal, because the player object leaves the squad
    // with it and the pointer must not be used afterwards.
    const int spare_id = spare->player_id;
    const int squad_size = club.squad.count();
    select_player(f, screen, spare_id);
    f.click_control(MENU_ONLINE_TEAM, REMOVE_PLAYER);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_REMOVECARD); }, 5000));
    press(f, MENU_ONLINE_REMOVECARD, DIALOG_YES);
    wait_idle(f, screen);
    CHECK(club.squad.count() == squad_size - 1);
    CHECK_FALSE(club.squad.find_by_id(spare_id));
    CHECK(list(f, SQUAD).get_count() == squad_size - 1);
    club_record stored;
    REQUIRE(f.server.store().club("Alder", stored));
    // The server must have dropped the same entry, so its list is also one shorter than the squad
    // was.
    CHECK(club_read_entries(stored["players"]).size() == static_cast<size_t>(squad_size - 1));
    CHECK(f.state.get_area() == c_menu_state::AREA_ONLINE);
}

// The two rows stand on either side of the limit: with 43 places one more can be bought, with 44
// the button is off and the other text is shown.
TEST_CASE("team: the player places' building text and buy button below and at the most places, 44")
{
    const struct
    {
        int places;
        const char* key;
        bool can_buy;
    } cases[] = {{43, "info_building_1", true}, {44, "info_building_2", false}};
    for (const auto& c : cases)
    {
        CAPTURE(c.places);
        AccountFixture f;
        // The number of places is set in the store before the log-in, so the client receives it
        // the way it receives the rest of the record.
        REQUIRE(f.server.store().change_club("Alder",
                                             [&](club_record& club)
                                             {
                                                 club["pmax"] = std::to_string(c.places);
                                                 return true;
                                             }) == game_store::ok);
        open_team(f);
        CHECK(f.settings().m_own_club.pmax == c.places);
        std::string expected = f.text("online_team", c.key);
        // The price is that of the next place, not of the last one owned: with 43 places it is the
        // price of place 44.
        const std::string price = std::to_string(f.settings().m_database.GetSlotPrice("PLAYER", c.places + 1));
        // Each placeholder is replaced once and only if it occurs, as the two texts need not
        // contain the same ones. With 43 places "#maxentries" becomes "43" and "#maxbuilding"
        // becomes "44".
        for (const auto& fill : std::vector<std::pair<std::string, std::string>>{
                 {"#maxentries", std::to_string(c.places)}, {"#maxbuilding", "44"}, {"#price", price}})
            if (expected.find(fill.first) != std::string::npos)
                expected.replace(expected.find(fill.first), fill.first.size(), fill.second);
        CHECK(shown_text(f.control(MENU_ONLINE_TEAM, 180)) == expected);
        CHECK(f.control(MENU_ONLINE_TEAM, 173)->is_enabled() == c.can_buy);
    }
}

// Prepares the store so that a single bonus card completes a combo and the same card already
// stands at 250 removals; adding it tests the notice, taking it off tests the limit.
TEST_CASE("team: a bonus card that completes a combo tells its name; a removed card already counted 250 times is "
          "not counted again")
{
    AccountFixture f;
    // Player 101 wears the outfit's second and third pieces; the club owns the first, and has
    // already removed 250 of it.
    REQUIRE(f.server.store().change_club("Alder",
                                         [](club_record& c)
                                         {
                                             auto players = club_read_entries(c["players"]);
                                             // Slots are numbered from 0 here: the inner call puts
                                             // card 2 into slot 1, the outer one card 3 into slot
                                             // 2. Slot 0 stays empty for the card that is added
                                             // below.
                                             players[0][13] = club_code_with(club_code_with("", 5, 1, 2), 5, 2, 3);
                                             c["players"] = club_write_entries(players);
                                             return club_change_count(c, "bcards", BONUS_ID, 1) &&
                                                    club_change_count(c, "brmv", BONUS_ID, 250);
                                         }) == game_store::ok);
    // The combos' names come with the cards' texts (a combo without a name counts for none).
    QNVLanguages card_texts;
    std::ifstream in(KV_DATA_SOURCE_DIR "/gamedata/data/cardlanguages.dat", std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QNVMemoryStream stream;
    stream.Write(table.data(), static_cast<int>(table.size()));
    // Writing leaves the position at the end of the data, so without going back to 0 the load
    // would find nothing to read.
    stream.Seek(0);
    REQUIRE(card_texts.LoadFromStream(&stream));
    REQUIRE(card_texts.SelectLanguage("EN"));
    f.settings().m_database.applylanguage(&card_texts, &f.settings().m_main_texts);
    c_menu_online_team& screen = open_team(f);
    c_account_data& club = f.settings().m_own_club;
    REQUIRE(club.cards[c_account_data::kRemoved + c_account_data::kBonus].get_count(BONUS_ID) == 250);
    c_squad_player& player = select_player(f, screen, 101);
    QNVStringList combos;
    // The base for the check after the card is on: from no combo to exactly one. As the list is
    // empty before, Key(0) is then the new combo's name.
    REQUIRE(player.collect_combos(combos) == 0);

    f.click_control(MENU_ONLINE_TEAM, 152);
    click_row_control(f, BONUS, 0, ADD_BONUS);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_ADDCARD); }, 5000));
    press(f, MENU_ONLINE_ADDCARD, DIALOG_YES);
    // Unlike in the case before the last, the notice is required here and not merely answered if
    // it shows up.
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_NEWCOMBO); }, 15000));
    REQUIRE(player.collect_combos(combos) == 1);
    const std::string name = combos.Key(0).c_str();
    std::string header = f.text("online_team", "msg_inf_header_newcombo");
    header.replace(header.find("#name"), 5, name);
    auto* notice = f.state.screen<c_menu_online_newcombo>(MENU_ONLINE_NEWCOMBO);
    REQUIRE(notice);
    CHECK(std::string(notice->get_parts().header->get_text().c_str()) == header);
    CHECK(shown_text(f.control(MENU_ONLINE_NEWCOMBO, 121)) == name);
    // The action is not finished while the notice is open; confirming it is what lets the screen
    // become idle.
    CHECK(screen.get_action() != 0);
    press(f, MENU_ONLINE_NEWCOMBO, DIALOG_YES);
    wait_idle(f, screen);

    // Off again: the removal goes through, the removed count stays at 250.
    click_row_control(f, BONUS, 0, REMOVE_BONUS);
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_REMOVECARD); }, 5000));
    press(f, MENU_ONLINE_REMOVECARD, DIALOG_YES);
    wait_idle(f, screen);
    CHECK_FALSE(player.get_bonus_card(0));
    // At 250 the count stands still on both sides, while a card with no earlier removals goes from
    // 0 to 1. If only one side stopped, client and server would drift apart.
    CHECK(club.cards[c_account_data::kRemoved + c_account_data::kBonus].get_count(BONUS_ID) == 250);
    CHECK(stored_count(f, "brmv", BONUS_ID) == 250);
    CHECK(f.state.get_area() == c_menu_state::AREA_ONLINE);
}

// Both requests get the same refusal, error 5, so the difference in the outcome comes from the
// kind of request alone.
TEST_CASE("team: a refused removal leaves the club area (the record may no longer match the server's); a "
          "refused copy stays in it")
{
    // One refused request: its number, which also selects the clicks that send it, and whether the
    // club area must be left afterwards.
    struct refusal_case
    {
        const char* name;
        int request;
        bool leaves;
    };
    const refusal_case cases[] = {{"a player leaving the squad", 3002, true}, {"a copy of his card", 2002, false}};
    for (const refusal_case& c : cases)
    {
        CAPTURE(c.name);
        peer_script script;
        script.on(c.request, {peer_step::frame(c.request, "error=5;")});
        peer_server peer(script);
        REQUIRE(peer.start(0, 30000));
        AccountFixture f;
        c_menu_online_team& screen = open_team(f);
        c_account_data& club = f.settings().m_own_club;
        const int squad_size = club.squad.count();
        // Player 101 serves for the copy. A removal needs someone outside the line-up; the loop
        // does not stop at the first, so the last such player is taken. If there were none, 101
        // would remain and the check on his position below would end the test.
        int player_id = 101;
        if (c.request == 3002)
            for (int i = 0; i < squad_size; ++i)
                if (club.squad.player_at(i)->lineup_position == -1)
                    player_id = club.squad.player_at(i)->player_id;
        c_squad_player& player = select_player(f, screen, player_id);
        const int rank = player.rank;
        c_world_record* world = const_cast<c_world_record*>(f.settings().m_world_list.selected());
        REQUIRE(world);
        world->servers[1].port = peer.port();

        if (c.request == 3002)
        {
            REQUIRE(player.lineup_position == -1);
            f.click_control(MENU_ONLINE_TEAM, REMOVE_PLAYER);
            REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_REMOVECARD); }, 5000));
            press(f, MENU_ONLINE_REMOVECARD, DIALOG_YES);
        }
        else
        {
            f.click_control(MENU_ONLINE_TEAM, STACK);
            REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_ADDCARD); }, 5000));
            press(f, MENU_ONLINE_ADDCARD, DIALOG_YES);
        }
        REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_REQUEST); }, 5000));
        c_control* ok = f.control(MENU_ONLINE_REQUEST, REQUEST_OK);
        REQUIRE(f.run_until([&] { return ok->is_enabled(); }, 15000));
        f.click_control(MENU_ONLINE_REQUEST, REQUEST_OK);
        // In both cases the button only acknowledges the refusal. Where the area is left, nothing
        // of the player or the squad is read afterwards; where it is not, rank and squad size must
        // be those noted before the request.
        if (c.leaves)
            REQUIRE(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ACCOUNT; }, 20000));
        else
        {
            wait_idle(f, screen);
            CHECK(f.state.get_area() == c_menu_state::AREA_ONLINE);
            CHECK(player.rank == rank);
            CHECK(club.squad.count() == squad_size);
        }
    }
}
