// The friends panel on the menu state's friends client, logged in at the local game server's
// friends server as Alder, with a second friends client of the test logged in as Birch.
#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/menus/ctrl_keys.h"
#include "libs/client/network/c_network_client_friends.h"
#include "libs/client/screens/friends/c_menu_friends.h"
#include "tests/libs/client/screens/screens_fixture.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
const int LOGGED_IN = c_network_client_friends::state_logged_in;

template <class Control>
Control& get(ScreensFixture& f, int id)
{
    Control* control = dynamic_cast<Control*>(f.control(MENU_FRIENDS, id));
    REQUIRE_MESSAGE(control, "control " << id);
    return *control;
}

std::string str(const QNVString& text)
{
    return text.c_str();
}

// Alder's menus with the friends client logged in and the friends panel open, and the
// test's own friends clients of Birch and Cedar logged in beside them.
struct FriendsFixture
{
    ScreensFixture f;
    c_network_client_friends birch;
    c_network_client_friends cedar;
    c_menu_friends* panel = nullptr;

    FriendsFixture()
    {
        c_settings_manager& s = f.settings();
        const QNVString host = "127.0.0.1";
        const game_ports& p = f.server.ports();
        const QNVString pair = ":" + host + ":";
        s.m_world_list.parse("Kickvale Local:1" + pair + QNVString::FromInt(p.account) + pair +
                             QNVString::FromInt(p.club) + pair + "0" + pair + "0" + pair +
                             QNVString::FromInt(p.lobby_list) + pair + QNVString::FromInt(p.friends));
        s.m_world_list.select(0);
        REQUIRE(s.m_world_list.selected());
        s.m_own_club.account_name = "Alder";

        // The panel alone, as a hub opens it (no area: its requests and dialogs stay away).
        f.state.get_menu_manager().request(nullptr, MENU_REQUEST_SHOW_POINTER, 0, 0);
        f.state.connect_friends("Clubhouse");
        panel = f.state.screen<c_menu_friends>(MENU_FRIENDS);
        REQUIRE(panel);
        f.state.get_menu_manager().request(panel, MENU_REQUEST_OPEN, 0, 0);
        REQUIRE(until([&] { return alder().get_state() == LOGGED_IN && f.is_open(MENU_FRIENDS); }));

        log_in(birch, "Birch", "Lobby Two");
        log_in(cedar, "Cedar", "Trade");
    }
    ~FriendsFixture()
    {
        birch.release(1);
        cedar.release(1);
    }

    void log_in(c_network_client_friends& client, const char* name, const char* location)
    {
        client.init();
        client.set_server("127.0.0.1", f.server.ports().friends);
        client.set_login(name, location);
        client.connect();
        REQUIRE(until([&] { return client.get_state() == LOGGED_IN; }));
    }

    c_network_client_friends& alder() { return f.state.get_friends_client(); }

    // Frames of the menus, Birch's client polled with each, until the condition holds.
    template <class Done>
    bool until(Done done, int timeout_ms = 10000)
    {
        return f.run_until(
            [&] {
                birch.update();
                cedar.update();
                return done();
            },
            timeout_ms);
    }

    void type_into(int id, const std::string& text)
    {
        f.click_control(MENU_FRIENDS, id);
        f.type(text);
    }

    // Alder adds a friend through the panel (Enter in the name field presses the add
    // button); the friend lists Alder too.
    void befriend(c_network_client_friends& client, const char* name)
    {
        type_into(142, name);
        f.key(CTRL_KEY_ENTER);
        REQUIRE(client.add_friend("Alder"));
        REQUIRE(until([&] {
            c_friend_entry* entry = alder().get_friend(alder().find_friend(name));
            return entry && entry->online;
        }));
    }
    void befriend() { befriend(birch, "Birch"); }

    c_control* row_cell(int row, int cell)
    {
        c_control* group = get<c_ctrl_listview>(f, 320).get_cell(row);
        return group ? group->find_control(cell, true) : nullptr;
    }
    std::string row_text(int row, int cell)
    {
        c_ctrl_text* text = dynamic_cast<c_ctrl_text*>(row_cell(row, cell));
        return text ? str(text->get_text()) : std::string("<none>");
    }
    void click_row(int row)
    {
        c_control* group = get<c_ctrl_listview>(f, 320).get_cell(row);
        REQUIRE(group);
        const ctrl_rect& rect = group->get_screen_rect();
        f.click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    int chat_line_count() { return get<c_ctrl_textbox>(f, 122).get_line_count(); }
    std::string chat_line(int line) { return str(get<c_ctrl_textbox>(f, 122).get_store().line_text(line)); }
};
} // namespace

TEST_CASE("friends panel: a friend added here shows with his presence; a chat line sent either way arrives")
{
    FriendsFixture t;
    ScreensFixture& f = t.f;
    CHECK(get<c_ctrl_button>(f, 143).is_enabled());
    CHECK_FALSE(get<c_ctrl_button>(f, 170).is_enabled());
    CHECK(str(get<c_ctrl_text>(f, 121).get_text()) == f.text("friends", "chatheader_nosel"));

    t.befriend();
    CHECK(get<c_ctrl_editbox>(f, 142).get_text().IsEmpty());
    REQUIRE(get<c_ctrl_listview>(f, 320).get_count() == 1);
    CHECK(t.row_text(0, 2) == "Birch");
    CHECK(t.row_text(0, 3) == "Lobby Two");
    c_ctrl_led* lamp = dynamic_cast<c_ctrl_led*>(t.row_cell(0, 0));
    REQUIRE(lamp);
    CHECK(lamp->get_on_color().g == doctest::Approx(0.34f));

    // Choosing Birch opens the chat with him.
    t.click_row(0);
    CHECK(get<c_ctrl_listview>(f, 320).get_selected() == 0);
    CHECK(t.panel->get_chat_partner() == "Birch");
    CHECK(str(get<c_ctrl_text>(f, 121).get_text()) == "Chat with Birch");
    CHECK(get<c_ctrl_button>(f, 170).is_enabled());
    CHECK(get<c_ctrl_editbox>(f, 123).is_enabled());

    t.type_into(123, "Hello Birch");
    f.click_control(MENU_FRIENDS, 180);
    CHECK(get<c_ctrl_editbox>(f, 123).get_text().IsEmpty());
    REQUIRE(t.until([&] {
        c_friend_entry* alder = t.birch.get_friend(t.birch.find_friend("Alder"));
        return alder && alder->chat_line_count() == 1;
    }));
    CHECK(str(t.birch.get_friend(t.birch.find_friend("Alder"))->chat_line(0)) == "Hello Birch");
    f.frame();
    REQUIRE(get<c_ctrl_textbox>(f, 122).get_line_count() == 2);
    CHECK(t.chat_line(0) == "Alder says:");
    CHECK(get<c_ctrl_textbox>(f, 122).get_store().line_style(0) == 1);
    CHECK(t.chat_line(1) == "Hello Birch");
    CHECK(get<c_ctrl_textbox>(f, 122).get_store().line_offset(1) == 10);

    REQUIRE(t.birch.send_chat("Alder", "Hi Alder"));
    REQUIRE(t.until([&] { return get<c_ctrl_textbox>(f, 122).get_line_count() == 4; }));
    CHECK(t.chat_line(2) == "Birch says:");
    CHECK(get<c_ctrl_textbox>(f, 122).get_store().line_style(2) == 2);
    CHECK(t.chat_line(3) == "Hi Alder");
    CHECK(t.alder().get_friend(0)->new_lines == 0); // read in the open chat

    // Birch leaves: his row turns offline, the chat input closes.
    t.birch.finish(0, 0);
    REQUIRE(t.until([&] { return t.row_text(0, 3) == f.text("friends", "state_offline"); }));
    CHECK_FALSE(get<c_ctrl_editbox>(f, 123).is_enabled());

    // Remove: the list empties and nothing stays selected.
    f.click_control(MENU_FRIENDS, 170);
    CHECK(get<c_ctrl_listview>(f, 320).get_count() == 0);
    CHECK(t.alder().get_friend_count() == 0);
    CHECK_FALSE(get<c_ctrl_button>(f, 170).is_enabled());
}

TEST_CASE("friends panel: a name that cannot be added only marks the field until it is typed in again")
{
    FriendsFixture t;
    ScreensFixture& f = t.f;
    t.befriend();
    const char* const refused[] = {"", "   ", "alder", "BIRCH", "Ce;dar"};
    for (const char* name : refused)
    {
        CAPTURE(name);
        get<c_ctrl_editbox>(f, 142).set_text(name);
        f.click_control(MENU_FRIENDS, 143);
        f.frames(20);
        CHECK(t.panel->is_add_name_marked());
        CHECK(t.alder().get_friend_count() == 1);
        t.type_into(142, "x"); // a change takes the mark away
        CHECK_FALSE(t.panel->is_add_name_marked());
    }
}

TEST_CASE("friends panel: the hub's lamp: white for the open chat, blinking for unread lines elsewhere, red without log-in")
{
    FriendsFixture t;
    ScreensFixture& f = t.f;
    c_ctrl_led lamp;
    lamp.init(nullptr, 0, 0, 16, 16, 1);
    t.befriend(t.birch, "Birch");
    t.befriend(t.cedar, "Cedar");
    REQUIRE(get<c_ctrl_listview>(f, 320).get_count() == 2);

    // The open panel: a line from the chat partner is read at once; the lamp stays white.
    t.click_row(0);
    REQUIRE(t.panel->get_chat_partner() == "Birch");
    REQUIRE(t.birch.send_chat("Alder", "one"));
    REQUIRE(t.until([&] { return get<c_ctrl_textbox>(f, 122).get_line_count() == 2; }));
    t.panel->update_friends_button(&lamp);
    CHECK_FALSE(lamp.is_blinking());
    CHECK(lamp.get_on_color().b == doctest::Approx(0.996f));

    // A line from another friend: the hub's lamp and that friend's row lamp blink.
    REQUIRE(t.cedar.send_chat("Alder", "psst"));
    REQUIRE(t.until([&] { return t.alder().get_friend(1)->new_lines == 1; }));
    t.panel->update_friends_button(&lamp);
    CHECK(lamp.is_blinking());
    CHECK(lamp.get_on_color().b == doctest::Approx(0.467f));
    c_ctrl_led* cedar_row = dynamic_cast<c_ctrl_led*>(t.row_cell(1, 0));
    c_ctrl_led* birch_row = dynamic_cast<c_ctrl_led*>(t.row_cell(0, 0));
    REQUIRE(cedar_row);
    REQUIRE(birch_row);
    CHECK(cedar_row->is_blinking());
    CHECK_FALSE(birch_row->is_blinking());
    CHECK(get<c_ctrl_textbox>(f, 122).get_line_count() == 2); // Birch's chat only

    // Choosing Cedar reads his line: the lamp settles.
    t.click_row(1);
    CHECK(t.alder().get_friend(1)->new_lines == 0);
    t.panel->update_friends_button(&lamp);
    CHECK_FALSE(lamp.is_blinking());
    CHECK_FALSE(cedar_row->is_blinking());

    // Closed: any new line makes it blink, and it keeps blinking while lines stay unread.
    f.state.get_menu_manager().request(t.panel, MENU_REQUEST_CLOSE, 0, 0);
    REQUIRE(t.until([&] { return (t.panel->get_state() & c_control::STATE_CLOSED) != 0; }));
    REQUIRE(t.birch.send_chat("Alder", "two"));
    REQUIRE(t.until([&] { return t.alder().get_friend(0)->new_lines == 1; }));
    REQUIRE(t.cedar.send_chat("Alder", "three"));
    REQUIRE(t.until([&] { return t.alder().get_friend(1)->new_lines == 1; }));
    t.panel->update_friends_button(&lamp);
    CHECK(lamp.is_blinking());
    t.panel->update_friends_button(&lamp);
    CHECK(lamp.is_blinking());

    // Reopened: the remembered friend (Cedar) is chosen again, then the first friend who
    // wrote meanwhile (Birch); both chats were read on the way, so the lamp settles.
    f.state.get_menu_manager().request(t.panel, MENU_REQUEST_OPEN, 0, 0);
    REQUIRE(t.until([&] { return f.is_open(MENU_FRIENDS); }));
    CHECK(t.panel->get_chat_partner() == "Birch");
    CHECK(get<c_ctrl_listview>(f, 320).get_selected() == 0);
    CHECK(t.alder().get_friend(0)->new_lines == 0);
    CHECK(t.alder().get_friend(1)->new_lines == 0);
    CHECK(t.chat_line(t.chat_line_count() - 1) == "two");
    t.panel->update_friends_button(&lamp);
    CHECK_FALSE(lamp.is_blinking());

    // The client ends: red, steady.
    t.alder().finish(0, 0);
    t.panel->update_friends_button(&lamp);
    CHECK(lamp.get_on_color().r == doctest::Approx(0.82f));
    CHECK(lamp.get_off_color().r == doctest::Approx(0.82f));
    CHECK_FALSE(lamp.is_blinking());
}

TEST_CASE("friends panel: a long chat shows its last 100 lines, each with its writer's header")
{
    FriendsFixture t;
    ScreensFixture& f = t.f;
    t.befriend();
    f.state.get_menu_manager().request(t.panel, MENU_REQUEST_CLOSE, 0, 0);
    REQUIRE(t.until([&] { return (t.panel->get_state() & c_control::STATE_CLOSED) != 0; }));
    for (int i = 0; i < 120; ++i)
        REQUIRE(t.birch.send_chat("Alder", ("line " + std::to_string(i)).c_str()));
    REQUIRE(t.until([&] {
        c_friend_entry* birch = t.alder().get_friend(0);
        return birch->chat_line_count() == 100 && birch->chat_line(99) == "line 119";
    }));
    CHECK(t.alder().get_friend(0)->new_lines == 100);

    f.state.get_menu_manager().request(t.panel, MENU_REQUEST_OPEN, 0, 0);
    REQUIRE(t.until([&] { return f.is_open(MENU_FRIENDS); }));
    c_ctrl_textbox& chat = get<c_ctrl_textbox>(f, 122);
    REQUIRE(chat.get_line_count() == 200);
    CHECK(t.chat_line(0) == "Birch says:");
    CHECK(t.chat_line(1) == "line 20");
    CHECK(t.chat_line(199) == "line 119");

    // One more arrives while the chat is open: only it is appended.
    REQUIRE(t.birch.send_chat("Alder", "line 120"));
    REQUIRE(t.until([&] { return t.chat_line(chat.get_line_count() - 1) == "line 120"; }));
    CHECK(chat.get_line_count() == 202);
}
