// The request wait dialogs: the failure texts of a result code, the world request dialog's
// lamps and outcomes against the local game server (stopped, out of date, silent, a server's
// own message, cancelled) and the account request dialog's placeholders, success text and
// local errors.
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/account/c_menu_account_request.h"
#include "libs/client/screens/common/request_failure_text.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/world/c_menu_world_main.h"
#include "libs/client/screens/world/c_menu_world_request.h"
#include "libs/client/screens/world/c_menu_world_select.h"
#include "libs/client/states/m3d_state_ids.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/tables/QNVLanguages.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tests/libs/client/screens/screens_fixture.h"
#include "tests/peers/peer_server.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
// Control ids the world and the account request dialog have in common, which lets the helpers
// below take the dialog as a parameter.
enum
{
    LAMP_CONNECT = 101,
    LAMP_SEND = 103,
    LAMP_REPLY = 105,
    OUTCOME = 107,
    OK = 150,
    CANCEL = 151
};

// What a lamp's colour says about its step; look_of reads it from the colour the lamp has when on.
enum lamp_look
{
    IDLE,
    DONE,
    FAILED
};

// Compares red, green and blue and leaves alpha out. IDLE is the remainder: any colour that is
// neither the success green nor the error red counts as it, so a change to those two constants is
// followed here without an edit.
lamp_look look_of(c_control* control)
{
    c_ctrl_led* lamp = dynamic_cast<c_ctrl_led*>(control);
    REQUIRE(lamp);
    const NiColorA& on = lamp->get_on_color();
    if (on.r == SCREEN_SUCCESS_GREEN.r && on.g == SCREEN_SUCCESS_GREEN.g && on.b == SCREEN_SUCCESS_GREEN.b)
        return DONE;
    if (on.r == SCREEN_ERROR_RED.r && on.g == SCREEN_ERROR_RED.g && on.b == SCREEN_ERROR_RED.b)
        return FAILED;
    return IDLE;
}

// Meant for a dialog whose outcome stands, so call it after reach_outcome: besides the three
// colours it demands that no lamp blinks any more.
void check_lamps(ScreensFixture& f, menu_screen_id dialog, lamp_look connect, lamp_look send, lamp_look reply)
{
    CHECK(look_of(f.control(dialog, LAMP_CONNECT)) == connect);
    CHECK(look_of(f.control(dialog, LAMP_SEND)) == send);
    CHECK(look_of(f.control(dialog, LAMP_REPLY)) == reply);
    for (int id : {LAMP_CONNECT, LAMP_SEND, LAMP_REPLY})
        CHECK_FALSE(dynamic_cast<c_ctrl_led*>(f.control(dialog, id))->is_blinking());
}

// The outcome shown and the style of its first line (1 error, 2 success).
std::string outcome(ScreensFixture& f, menu_screen_id dialog)
{
    return shown_text(f.control(dialog, OUTCOME));
}

int outcome_style(ScreensFixture& f, menu_screen_id dialog)
{
    return dynamic_cast<c_ctrl_textbox*>(f.control(dialog, OUTCOME))->get_store().line_style(0);
}

// Waits until the dialog's outcome waits for OK.
void reach_outcome(ScreensFixture& f, menu_screen_id dialog)
{
    REQUIRE(f.run_until([&] { return f.is_open(dialog) && f.control(dialog, OK)->is_enabled(); }));
    // Once the outcome is shown the request is over, so there is nothing left to cancel and OK is
    // the one way out.
    CHECK_FALSE(f.control(dialog, CANCEL)->is_enabled());
}

// Needs an enabled OK button, which reach_outcome has waited for. It returns when no modal window
// runs and the dialog has closed, so the tests can check the caller's result or the area's input
// straight afterwards.
void press_ok(ScreensFixture& f, menu_screen_id dialog)
{
    f.click_control(dialog, OK);
    REQUIRE(f.run_until([&] { return c_ctrl_window::get_modal_window() == nullptr && !f.is_open(dialog); }));
}

// The master server from the settings answers no more: the world list goes to this port.
void use_master_port(ScreensFixture& f, int port)
{
    // Has to come before f.enter(), since entering the menus starts the world list request.
    f.settings().m_server_port = port;
}

// Builds an expected text by replacing the first occurrence of the placeholder; a text without it
// comes back unchanged. "general #error/#wsae" with "#error" and "600" gives "general 600/#wsae".
// It serves for "#name" as well as for codes.
std::string with_code(std::string text, const std::string& placeholder, const std::string& value)
{
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

// Puts the heading row in front, so the caller passes only rows of section, token and text,
// separated by tabs and ended by \r\n.
void load_table(QNVLanguages& table, const std::string& rows)
{
    const std::string text = "SECTION\tTOKEN\tEN\r\n" + rows;
    QNVMemoryStream stream;
    stream.Write(text.data(), static_cast<int>(text.size()));
    stream.Seek(0);
    REQUIRE(table.LoadFromStream(&stream));
}
} // namespace

TEST_CASE("request failure texts: the caller's section, the defaults, then the 600 texts; code 14 from the reply")
{
    QNVLanguages table;
    // Code 4 is only in "own", 2 only in the defaults, 77 in neither, and 600 in both with
    // different texts, so the text found tells which step of the search supplied it.
    load_table(table, "own\t4\tno #name here\r\n"
                      "own\t600\town fall-back #error\r\n"
                      "default_server_errors\t2\twrong password\r\n"
                      "default_server_errors\t501\tno connection (#wsae)\r\n"
                      "default_server_errors\t600\tgeneral #error/#wsae\r\n");
    struct row
    {
        const char* section;
        int code;
        const char* reply;
        const char* text;
        int shown_code;
    };
    // Code 77 in "own" falls to that section's 600, while "other" has no rows and falls to the
    // default 600. With code 14, errmsg gives the text and errcode the code shown: 7 replaces 14,
    // but the unreadable "x" leaves 14. Without errmsg, errcode=2 is looked up like an ordinary
    // code and finds "wrong password".
    const row rows[] = {
        {"own", 4, "", "no #name here", 4},
        {"own", 2, "", "wrong password", 2},
        {"own", 77, "", "own fall-back #error", 77},
        {"other", 77, "", "general #error/#wsae", 77},
        {"own", 14, "error=14;errmsg=closed for #error hours;errcode=7;", "closed for #error hours", 7},
        {"own", 14, "error=14;errmsg=busy;errcode=x;", "busy", 14},
        {"own", 14, "error=14;errcode=2;", "wrong password", 2},
        {"other", 14, "error=14;", "general #error/#wsae", 14},
        // A key inside another key's name is not the key.
        {"other", 14, "error=14;xerrmsg=no;errcode=2;", "wrong password", 2},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.section);
        CAPTURE(r.code);
        CAPTURE(r.reply);
        const request_failure failure = find_request_failure(table, r.section, r.code, r.reply);
        // The text is compared with its placeholders still in it, even the "#error" inside a
        // server's message. Filling them in is the separate step checked after the loop.
        CHECK(std::string(failure.text.c_str()) == r.text);
        CHECK(failure.code == r.shown_code);
    }
    // Each occurrence is replaced, not just the first: 501 goes in for #error and 10061 for both
    // #wsae.
    CHECK(fill_request_codes("#error: #wsae, #wsae", 501, 10061) == "501: 10061, 10061");
}

TEST_CASE("world request dialog: a stopped master server fails at the connect lamp; OK re-enables the area")
{
    ScreensFixture f;
    // Stopped before the menus are entered, so the request finds no server from the start.
    f.server.stop();
    f.enter();
    reach_outcome(f, MENU_WORLD_REQUEST);
    // The request never got past connecting, so the two later lamps keep their idle look.
    check_lamps(f, MENU_WORLD_REQUEST, FAILED, IDLE, IDLE);
    const c_network_client_request& client = f.state.get_request_client();
    CHECK(client.get_result_code() == c_network_client_request::result_not_connected);
    // The expected text takes the socket error from the client itself, so the test does not depend
    // on which number the system reports.
    CHECK(outcome(f, MENU_WORLD_REQUEST) ==
          with_code(f.text("default_server_errors", "501"), "#wsae", std::to_string(client.get_result_detail())));
    CHECK(outcome_style(f, MENU_WORLD_REQUEST) == 1);
    // The area behind the dialog takes no input while the outcome waits; OK gives it back, as
    // checked below.
    CHECK_FALSE(f.state.screen<c_menu_world_main>(MENU_WORLD_MAIN)->is_input_enabled());
    press_ok(f, MENU_WORLD_REQUEST);
    CHECK(f.state.screen<c_menu_world_main>(MENU_WORLD_MAIN)->is_input_enabled());
    // The failed request brought no worlds, and with an empty list the button 150 of the selection
    // stays off.
    CHECK(dynamic_cast<c_ctrl_listview*>(f.control(MENU_WORLD_SELECT, 200))->get_count() == 0);
    CHECK_FALSE(f.control(MENU_WORLD_SELECT, 150)->is_enabled());
    CHECK(f.requested_state() == -1);
}

TEST_CASE("world request dialog: error 12 from the master server ends the menus for the update")
{
    ScreensFixture f;
    f.server.stop();
    // The server now demands at least 58, so the client's 57 is refused with code 12.
    f.server_setup.min_version = 58; // the fixture's client is version 57
    f.server_setup.fresh = false;
    std::string error;
    REQUIRE_MESSAGE(f.server.start(f.server_setup, error), error);
    // The port is read after the restart, so the settings name the one the new run listens on.
    use_master_port(f, f.server.ports().master);
    f.enter();
    reach_outcome(f, MENU_WORLD_REQUEST);
    // The server answered with a failure: the reply lamp fails.
    check_lamps(f, MENU_WORLD_REQUEST, DONE, DONE, FAILED);
    CHECK(f.state.get_request_client().get_result_code() == 12);
    CHECK(outcome(f, MENU_WORLD_REQUEST) == f.text("default_server_errors", "12"));
    // Showing the text does not yet ask for the restart. The request for the new state comes only
    // after OK, and it is waited for because it need not be there the moment the dialog has
    // closed.
    CHECK(f.requested_state() == -1);
    press_ok(f, MENU_WORLD_REQUEST);
    CHECK(f.run_until([&] { return f.requested_state() == M3D_STATE_UPDATE_RESTART; }, 10000));
}

TEST_CASE("world request dialog: a server that stays silent times out; cancel ends a request at once")
{
    peer_script silent;
    // An empty list of steps as the answer to everything: the peer accepts the request and sends
    // nothing back.
    silent.otherwise(peer_steps());
    // Declared before the fixture, so it is destroyed after it and the client still has its peer
    // while the fixture is taken down.
    peer_server peer(silent);
    REQUIRE(peer.start(0, 30000));
    ScreensFixture f;
    use_master_port(f, peer.port());
    // doctest runs the whole test case again for each subcase, so both start with a new peer and a
    // new fixture.
    SUBCASE("time-out")
    {
        // Shortened before entering, so the time-out comes after 200 ms. Connecting and sending
        // succeed, which is why only the reply lamp fails.
        f.state.get_request_client().set_reply_timeout_ms(200);
        f.enter();
        reach_outcome(f, MENU_WORLD_REQUEST);
        check_lamps(f, MENU_WORLD_REQUEST, DONE, DONE, FAILED);
        CHECK(outcome(f, MENU_WORLD_REQUEST) == f.text("default_server_errors", "502"));
        press_ok(f, MENU_WORLD_REQUEST);
        CHECK(f.state.screen<c_menu_world_main>(MENU_WORLD_MAIN)->is_input_enabled());
    }
    SUBCASE("cancel")
    {
        f.enter();
        // Waits until the request is out and the button is on, so that the click cancels a request
        // really under way and not one still connecting.
        REQUIRE(f.run_until([&] {
            return f.state.get_request_client().get_state() == c_network_client_request::state_waiting &&
                   f.control(MENU_WORLD_REQUEST, CANCEL)->is_enabled();
        }));
        f.click_control(MENU_WORLD_REQUEST, CANCEL);
        REQUIRE(f.run_until([&] { return c_ctrl_window::get_modal_window() == nullptr; }, 5000));
        // A cancelled request leaves code 0, the same as a successful one, so the code alone does
        // not tell them apart. No failure text needs confirming either: the dialog goes away
        // without OK.
        CHECK(f.state.get_request_client().get_result_code() == 0);
        CHECK(f.state.screen<c_menu_world_main>(MENU_WORLD_MAIN)->is_input_enabled());
        CHECK(dynamic_cast<c_ctrl_listview*>(f.control(MENU_WORLD_SELECT, 200))->get_count() == 0);
        CHECK(f.state.screen<c_menu_world_request>(MENU_WORLD_REQUEST)->get_phase() == 0);
    }
}

TEST_CASE("world request dialog: a server's own message (code 14) shows its text with its code")
{
    peer_script script;
    // The peer answers message 1000 with a frame of the same number, carrying the server's own
    // text and code.
    script.on(1000, {peer_step::frame(1000, "error=14;errmsg=Closed for maintenance (#error).;errcode=7;")});
    peer_server peer(script);
    REQUIRE(peer.start(0, 30000));
    ScreensFixture f;
    use_master_port(f, peer.port());
    f.enter();
    reach_outcome(f, MENU_WORLD_REQUEST);
    // "#error" is filled with the 7 from errcode, not with the 14 that announced the message.
    CHECK(outcome(f, MENU_WORLD_REQUEST) == "Closed for maintenance (7).");
    press_ok(f, MENU_WORLD_REQUEST);
    // Unlike code 12, this failure leaves the menus running after OK.
    CHECK(f.requested_state() == -1);
}

TEST_CASE("account request dialog: success and failure texts with the placeholders, and a local error")
{
    ScreensFixture f;
    // The menus are not entered (no world list request): only the pointer is shown.
    f.state.get_menu_manager().request(nullptr, MENU_REQUEST_SHOW_POINTER, 0, 0);
    f.frame();
    RecordingWindow caller;
    auto* dialog = f.state.screen<c_menu_account_request>(MENU_ACCOUNT_REQUEST);
    c_network_client_request& client = f.state.get_request_client();
    // The request must already be set on the client when this is called. Section, texts and
    // placeholders go in before show_modal, and a local_code of 0 means that there is no local
    // error and the request is sent.
    auto show = [&](const char* section, const char* name, const char* email, int local_code) {
        dialog->set_caller_section(section);
        dialog->set_texts("Header", "Request");
        dialog->set_placeholders(name, email, local_code);
        dialog->show_modal(&caller);
    };
    SUBCASE("a registration: the success text of the caller's section waits for OK, result 0")
    {
        client.set_server("127.0.0.1", f.server.ports().account);
        client.set_request(1000, "pwd=ivy1;version=57;name=Ivy;email=ivy@example.org;", true, false);
        show("account_register", "Ivy", "ivy@example.org", 0);
        reach_outcome(f, MENU_ACCOUNT_REQUEST);
        check_lamps(f, MENU_ACCOUNT_REQUEST, DONE, DONE, DONE);
        // The success text is token "0" of the caller's section, so each caller words its own.
        CHECK(outcome(f, MENU_ACCOUNT_REQUEST) == with_code(f.text("account_register", "0"), "#name", "Ivy"));
        CHECK(outcome_style(f, MENU_ACCOUNT_REQUEST) == 2);
        press_ok(f, MENU_ACCOUNT_REQUEST);
        CHECK(caller.modal_result == 0);
    }
    SUBCASE("a log-in of an unknown name: the caller's text for 2 with the name, result 2")
    {
        client.set_server("127.0.0.1", f.server.ports().account);
        client.set_request(1002, "name=Zed;version=57;pwd=zed1;", true, false);
        show("account_login", "Zed", "", 0);
        reach_outcome(f, MENU_ACCOUNT_REQUEST);
        CHECK(client.get_result_code() == 2);
        CHECK(outcome(f, MENU_ACCOUNT_REQUEST) == with_code(f.text("account_login", "2"), "#name", "Zed"));
        CHECK(outcome_style(f, MENU_ACCOUNT_REQUEST) == 1);
        press_ok(f, MENU_ACCOUNT_REQUEST);
        // Here the server's code and the modal result are both 2. The local error below also gives
        // 2, with code 25, so the result does not simply repeat the code.
        CHECK(caller.modal_result == 2);
    }
    SUBCASE("a local error: no request goes out, the last lamp fails, result 2")
    {
        client.set_server("127.0.0.1", f.server.ports().account);
        // The request is set up completely, so it is the local code 25 that keeps it from going
        // out, not missing data.
        client.set_request(1000, "pwd=x;version=57;name=theadmin;email=a@b.c;", true, false);
        show("account_register", "theadmin", "a@b.c", 25);
        reach_outcome(f, MENU_ACCOUNT_REQUEST);
        // The first two lamps show success although nothing was sent. The code 0 and the empty
        // reply text checked below are what prove that the client did no work.
        check_lamps(f, MENU_ACCOUNT_REQUEST, DONE, DONE, FAILED);
        CHECK(outcome(f, MENU_ACCOUNT_REQUEST) == with_code(f.text("account_register", "25"), "#name", "theadmin"));
        CHECK(client.get_result_code() == 0);
        CHECK(client.get_reply_text().IsEmpty());
        press_ok(f, MENU_ACCOUNT_REQUEST);
        CHECK(caller.modal_result == 2);
    }
}

TEST_CASE("world request dialog: bad world list replies leave an empty list or a failure text, never a crash")
{
    struct row
    {
        const char* reply;
        // True if the dialog stops at a failure text and waits for OK, false if it closes by
        // itself.
        bool fails;
    };
    // The first row holds a complete entry, a name and 1 followed by six pairs of host and port,
    // but no "error" key. The second has the key but only one of the six pairs, the third nothing
    // but separators, and the last no list at all.
    const row rows[] = {
        {"list=Lost:1:h:1:h:1:h:1:h:1:h:1:h:1;", true}, // no "error": 600
        {"error=0;list=Short:1:h:1;", false},
        {"error=0;list=,,::::,;", false},
        {"error=0;", false},
    };
    // Each reply gets its own peer and fixture, so no world list or dialog state carries over from
    // the row before.
    for (const row& r : rows)
    {
        CAPTURE(r.reply);
        peer_script script;
        script.on(1000, {peer_step::frame(1000, r.reply)});
        peer_server peer(script);
        REQUIRE(peer.start(0, 30000));
        ScreensFixture f;
        use_master_port(f, peer.port());
        f.enter();
        if (r.fails)
        {
            reach_outcome(f, MENU_WORLD_REQUEST);
            CHECK(outcome(f, MENU_WORLD_REQUEST) == with_code(f.text("default_server_errors", "600"), "#error", "600"));
            press_ok(f, MENU_WORLD_REQUEST);
        }
        else
        {
            // First waits for the dialog to appear. Without this the next wait could be met before
            // it has opened, and the checks would run ahead of the reply.
            REQUIRE(f.run_until([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_WORLD_REQUEST); }));
            REQUIRE(f.run_until([&] { return c_ctrl_window::get_modal_window() == nullptr; }));
            CHECK(f.state.get_request_client().get_result_code() == 0);
        }
        // Holds for the failing row too: its entry is complete, yet a reply without "error" adds
        // no world.
        CHECK(f.settings().m_world_list.count() == 0);
        CHECK(dynamic_cast<c_ctrl_listview*>(f.control(MENU_WORLD_SELECT, 200))->get_count() == 0);
        CHECK_FALSE(f.control(MENU_WORLD_SELECT, 150)->is_enabled());
        CHECK(f.state.screen<c_menu_world_main>(MENU_WORLD_MAIN)->is_input_enabled());
    }
}
