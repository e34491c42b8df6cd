// The world area against the local game server: the world list from its master server, the
// message of its closed world, refreshing and choosing a world; a scripted master server for a
// list that changes between two requests.
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/screens/world/c_menu_world_main.h"
#include "libs/client/screens/world/c_menu_world_select.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tests/libs/client/screens/screens_fixture.h"
#include "tests/peers/peer_server.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
// The tests look ids up within a screen, so 150 can stand both for the choose button of the world
// list and for the OK button of the message.
enum
{
    LIST = 200,
    CHOOSE = 150,
    REFRESH = 151,
    CELL_NAME = 1,
    CELL_ACCOUNT = 2,
    CELL_STATE = 3,
    MESSAGE_HEADER = 120,
    MESSAGE_TEXT = 107,
    MESSAGE_OK = 150
};

// True only when the screen holds the modal window and the menu state also counts it as open;
// either condition alone is not enough.
bool modal_is(ScreensFixture& f, menu_screen_id id)
{
    return c_ctrl_window::get_modal_window() == f.screen(id) && f.is_open(id);
}

// Enters the menus and waits until the world list has arrived: its first row, the closed
// world, shows its message.
void reach_world_list(ScreensFixture& f)
{
    f.enter();
    REQUIRE(f.run_until([&] { return modal_is(f, MENU_ONLINE_MESSAGE); }));
}

// Clicks the middle of the row's name cell in screen coordinates, rows counted from 0. A row
// without such a cell ends the test here.
void click_row(ScreensFixture& f, int row)
{
    c_control* cell = row_cell(f.control(MENU_WORLD_SELECT, LIST), row, CELL_NAME);
    REQUIRE(cell);
    const ctrl_rect& rect = cell->get_screen_rect();
    f.click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// The typed view gives the row count and the selection; reading single cells goes through row_cell
// on the plain control. The cast yields null when the control is not a list view.
c_ctrl_listview* world_list_view(ScreensFixture& f)
{
    return dynamic_cast<c_ctrl_listview*>(f.control(MENU_WORLD_SELECT, LIST));
}
} // namespace

TEST_CASE("world select: the master server's worlds; the closed one shows its message and cannot be chosen")
{
    ScreensFixture f;
    reach_world_list(f);
    c_control* list = f.control(MENU_WORLD_SELECT, LIST);
    REQUIRE(world_list_view(f)->get_count() == 2);
    // Sorted by name: the closed world first, selected as nothing was remembered.
    CHECK(world_list_view(f)->get_selected() == 0);
    // "Kickvale Closed" sorts before "Kickvale Local", so row 0 is the closed world and row 1 the
    // open one in the tests against the local server.
    CHECK(shown_text(row_cell(list, 0, CELL_NAME)) == "Kickvale Closed");
    CHECK(shown_text(row_cell(list, 0, CELL_STATE)) == f.text("world_select", "offline"));
    CHECK(shown_text(row_cell(list, 1, CELL_NAME)) == "Kickvale Local");
    CHECK(shown_text(row_cell(list, 1, CELL_STATE)) == f.text("world_select", "online"));
    CHECK(shown_text(row_cell(list, 1, CELL_ACCOUNT)) == f.text("world_select", "account_1"));

    // The message with its line break, over disabled area screens.
    CHECK(shown_text(f.control(MENU_ONLINE_MESSAGE, MESSAGE_HEADER)) == f.text("world_select", "msgheader"));
    CHECK(shown_text(f.control(MENU_ONLINE_MESSAGE, MESSAGE_TEXT)) == "Closed for the night. Back tomorrow.");
    auto* world_main = f.state.screen<c_menu_world_main>(MENU_WORLD_MAIN);
    CHECK_FALSE(world_main->is_input_enabled());
    CHECK_FALSE(f.control(MENU_WORLD_SELECT, CHOOSE)->is_enabled());

    // OK is not taken as enabled from the start. The wait after the click ends only if the click
    // really closed the message, so the button has to be ready first.
    REQUIRE(f.run_until([&] { return f.control(MENU_ONLINE_MESSAGE, MESSAGE_OK)->is_enabled(); }));
    f.click_control(MENU_ONLINE_MESSAGE, MESSAGE_OK);
    REQUIRE(f.run_until([&] { return c_ctrl_window::get_modal_window() == nullptr; }));
    CHECK(world_main->is_input_enabled());
    // The row selected by default is remembered without any click, even though its world cannot be
    // chosen.
    CHECK(f.state.screen<c_menu_world_select>(MENU_WORLD_SELECT)->get_remembered_world() == "Kickvale Closed");
    // Neither the choose button nor a double click takes the closed world.
    f.click_control(MENU_WORLD_SELECT, CHOOSE);
    c_control* cell = row_cell(list, 0, CELL_NAME);
    const ctrl_rect& rect = cell->get_screen_rect();
    f.double_click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // A few frames pass before the checks, so that a choice wrongly accepted would have time to
    // change the area.
    f.frames(5);
    CHECK(f.state.get_area() == c_menu_state::AREA_WORLD);
    // Null means that no world was taken; remembering a world in the list is separate from
    // selecting it for the account area.
    CHECK(f.settings().m_world_list.selected() == nullptr);
}

TEST_CASE("world select: choosing the open world selects it and opens the account area")
{
    ScreensFixture f;
    f.enter_world_area();
    click_row(f, 1);
    CHECK(world_list_view(f)->get_selected() == 1);
    // Selecting the open world enables the button that the closed world left disabled.
    REQUIRE(f.control(MENU_WORLD_SELECT, CHOOSE)->is_enabled());
    f.click_control(MENU_WORLD_SELECT, CHOOSE);
    // The area changes with the click, while its screens need further frames to close, hence the
    // wait at the end.
    CHECK(f.state.get_area() == c_menu_state::AREA_ACCOUNT);
    const c_world_record* world = f.settings().m_world_list.selected();
    REQUIRE(world);
    CHECK(world->name == "Kickvale Local");
    // The first server of the record carries the account port of the local server, so the address
    // came through with the master server's list.
    CHECK(world->servers[0].port == f.server.ports().account);
    // The area closes: the frame slides out under its wipe, then the list closes.
    CHECK(f.run_until([&] { return !f.is_open(MENU_WORLD_MAIN) && !f.is_open(MENU_WORLD_SELECT); }));
}

TEST_CASE("world select: a refresh asks the master server again and keeps the remembered world")
{
    ScreensFixture f;
    f.enter_world_area();
    click_row(f, 1);
    f.click_control(MENU_WORLD_SELECT, REFRESH);
    // The request screen is modal while the answer is awaited, and no modal window is left once
    // the list is in.
    CHECK(c_ctrl_window::get_modal_window() == f.screen(MENU_WORLD_REQUEST));
    REQUIRE(f.run_until([&] { return c_ctrl_window::get_modal_window() == nullptr; }));
    CHECK(world_list_view(f)->get_count() == 2);
    // Row 1 rather than the default row 0 shows that the selection made before the refresh was
    // restored.
    CHECK(world_list_view(f)->get_selected() == 1);
    CHECK(f.control(MENU_WORLD_SELECT, CHOOSE)->is_enabled());
    CHECK(f.state.screen<c_menu_world_main>(MENU_WORLD_MAIN)->is_input_enabled());
}

TEST_CASE("world main: the version label, and the options and quit dialogs opened for the area")
{
    ScreensFixture f;
    f.enter_world_area();
    CHECK(shown_text(f.control(MENU_WORLD_MAIN, 161)) == "1.0.57");
    auto* world_main = f.state.screen<c_menu_world_main>(MENU_WORLD_MAIN);
    // The two arrays pair up by index: button 310 opens MENU_OPTIONS and button 311 opens
    // MENU_QUIT.
    const menu_screen_id dialogs[] = {MENU_OPTIONS, MENU_QUIT};
    const int buttons[] = {310, 311};
    for (int i = 0; i < 2; ++i)
    {
        CAPTURE(buttons[i]);
        // The second round needs the area enabled again, so it also proves that the first dialog
        // gave it back.
        REQUIRE(world_main->is_input_enabled());
        f.click_control(MENU_WORLD_MAIN, buttons[i]);
        CHECK(c_ctrl_window::get_modal_window() == f.screen(dialogs[i]));
        CHECK_FALSE(world_main->is_input_enabled());
        // Both dialog buttons are in this list too: while one dialog is open, the other cannot be
        // opened from the area.
        for (int id : {150, 310, 311, 112})
            CHECK_FALSE(f.control(MENU_WORLD_MAIN, id)->is_enabled());
        // Leaving the dialog at once hands the area back.
        f.screen(dialogs[i])->set_modal_result(1);
        REQUIRE(f.run_until([&] { return c_ctrl_window::get_modal_window() == nullptr; }));
        CHECK(world_main->is_input_enabled());
    }
}

TEST_CASE("world select: a refreshed list without the remembered world selects its first row")
{
    // Builds one world in the text form of the list: the name followed by fields parted by colons.
    // Worlds are joined with a comma and the list ends with a semicolon.
    auto entry = [](const char* name) { return std::string(name) + ":1:h:1:h:1:h:1:h:1:h:1:h:1"; };
    peer_script script;
    // The two answers are used up in order: the first request gets Alpha and Beta, the refresh
    // gets Alpha and Gamma.
    script.on(1000, {peer_step::frame(1000, "error=0;list=" + entry("Alpha") + "," + entry("Beta") + ";")}, 1);
    script.on(1000, {peer_step::frame(1000, "error=0;list=" + entry("Alpha") + "," + entry("Gamma") + ";")}, 1);
    peer_server peer(script);
    REQUIRE(peer.start(0, 30000));
    ScreensFixture f;
    // The port is known only after the peer has started, and it must be set before the menus are
    // entered, because entering leads to the first request.
    f.settings().m_server_port = peer.port();
    f.enter();
    // Waits for the request to appear before waiting for it to go. There is no modal window before
    // the request either, so the second wait alone could end too early.
    REQUIRE(f.run_until([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_WORLD_REQUEST); }));
    REQUIRE(f.run_until([&] { return c_ctrl_window::get_modal_window() == nullptr; }));
    REQUIRE(world_list_view(f)->get_count() == 2);
    click_row(f, 1);
    CHECK(f.state.screen<c_menu_world_select>(MENU_WORLD_SELECT)->get_remembered_world() == "Beta");

    f.click_control(MENU_WORLD_SELECT, REFRESH);
    REQUIRE(f.run_until([&] { return c_ctrl_window::get_modal_window() == nullptr; }));
    // Beta stood in row 1, and row 1 now holds Gamma. The selection follows the name and not the
    // position, so it falls back to row 0.
    CHECK(world_list_view(f)->get_selected() == 0);
    CHECK(shown_text(row_cell(f.control(MENU_WORLD_SELECT, LIST), 1, CELL_NAME)) == "Gamma");
    // The fallback also replaces the remembered name, so Beta is forgotten and would not be looked
    // for at the next refresh.
    CHECK(f.state.screen<c_menu_world_select>(MENU_WORLD_SELECT)->get_remembered_world() == "Alpha");
}
