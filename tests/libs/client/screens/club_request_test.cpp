// The club request dialog against the local game server and scripted servers: the lamps and
// texts of each way a request fails (stopped server, silence, a reply without "error", a
// refusal with the caller's placeholders, the server's own message, a closed connection),
// the success with and without a text, and the failure that closes the dialog at once.
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_request.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tests/libs/client/screens/screens_fixture.h"
#include "tests/peers/peer_server.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>

namespace
{
// Ids of the request dialog's controls: each lamp is read by look_of, OUTCOME is the text box, and
// OK and CANCEL are the buttons passed to press.
enum
{
    LAMP_CONNECT = 101,
    LAMP_SEND = 103,
    LAMP_REPLY = 105,
    OUTCOME = 107,
    SHADE = 108,
    OK = 150,
    CANCEL = 151
};

// IDLE stands for a lamp that is neither success green nor error red; no particular neutral colour
// is checked.
enum lamp_look
{
    IDLE,
    DONE,
    FAILED
};

// Judges a lamp by its on-colour, not by whether it is lit. The red, green and blue parts must
// equal the screen constants exactly and alpha is ignored, so a blended or slightly different
// green would read as IDLE.
lamp_look look_of(ScreensFixture& f, int id)
{
    auto* lamp = dynamic_cast<c_ctrl_led*>(f.control(MENU_ONLINE_REQUEST, id));
    REQUIRE(lamp);
    const NiColorA& on = lamp->get_on_color();
    if (on.r == SCREEN_SUCCESS_GREEN.r && on.g == SCREEN_SUCCESS_GREEN.g && on.b == SCREEN_SUCCESS_GREEN.b)
        return DONE;
    if (on.r == SCREEN_ERROR_RED.r && on.g == SCREEN_ERROR_RED.g && on.b == SCREEN_ERROR_RED.b)
        return FAILED;
    return IDLE;
}

// Replaces each occurrence from left to right. The search resumes behind the inserted value, so a
// value that itself contains the placeholder is not expanded again. The placeholder must not be
// empty: find would match at every resume point and the loop would not end.
std::string replaced(std::string text, const std::string& placeholder, const std::string& value)
{
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

// The screen that sent the request: it gets the dialog's result.
struct club_caller : c_ctrl_window
{
    // -2 means that no result has arrived yet; the dialog's results in these tests are 0, 1 and 2.
    int result = -2;
    void on_modal_result(int code) override { result = code; }
};

// Sends a request through the club request dialog as a club screen does and waits until the
// dialog has either ended or shows its outcome.
struct club_request_run
{
    // The dialog is given the address of caller, so the run must stay alive until the result has
    // been delivered.
    ScreensFixture& f;
    club_caller caller;
    c_menu_online_request* dialog;

    explicit club_request_run(ScreensFixture& fixture)
        : f(fixture)
        , dialog(fixture.state.screen<c_menu_online_request>(MENU_ONLINE_REQUEST))
    {
        REQUIRE(dialog);
        REQUIRE(dialog->is_loaded());
    }

    // Server, request, context and texts are all set before the dialog is shown. Use one run per
    // request: result is not reset here, so after a finished request the wait below would end at
    // once on the old value.
    void send(int port, int id, const std::string& text, const char* section, bool close_on_failure)
    {
        c_network_client_request& client = f.state.get_request_client();
        client.set_server("127.0.0.1", port);
        client.set_request(id, text.c_str(), true, false);
        dialog->set_context(section, close_on_failure);
        dialog->set_texts("Saving", "Sending the change...");
        f.state.get_screen(MENU_MAIN)->disable_input();
        dialog->show_modal(&caller);
        // Two ways out: the dialog has reported a result, or it is open with OK enabled and waits
        // for the user. Callers tell them apart by whether result is still -2.
        REQUIRE(f.run_until(
            [&]
            {
                return caller.result != -2 ||
                       (f.is_open(MENU_ONLINE_REQUEST) && f.control(MENU_ONLINE_REQUEST, OK)->is_enabled());
            }));
    }

    std::string outcome() { return shown_text(f.control(MENU_ONLINE_REQUEST, OUTCOME)); }
    // Style of the first line of the outcome: the tests expect 1 for a failure and 2 for a success
    // text.
    int outcome_style()
    {
        return dynamic_cast<c_ctrl_textbox*>(f.control(MENU_ONLINE_REQUEST, OUTCOME))
            ->get_store()
            .line_style(0);
    }
    // Waits for both the result and the closing, so the checks that follow do not depend on which
    // comes first.
    void press(int id)
    {
        f.click_control(MENU_ONLINE_REQUEST, id);
        REQUIRE(f.run_until([&] { return caller.result != -2 && !f.is_open(MENU_ONLINE_REQUEST); }));
    }
};

// Tab-separated rows that start with section, key and text. The key is the error code: 600 serves
// a reply without one, and 0 is the success text. Section clubtest has no key 0, which is what
// lets a success there end without OK.
const char* const kRows = "clubtest\t5\tNo #playername card for #name (#error).\tx\tx\r\n"
                          "clubtest\t600\tclubtest fall-back #error\tx\tx\r\n"
                          "clubwelcome\t0\tWelcome, #name!\tx\tx\r\n";
} // namespace

TEST_CASE("club request dialog: each failure shows its lamps and text, and OK gives result 2")
{
    struct row
    {
        const char* name;
        peer_steps reply; // empty: the server is stopped
        // Tells the two rows with an empty reply apart: true keeps the server running but mute,
        // false stops it.
        bool silent;
        lamp_look connect, send, reply_lamp;
        std::string expected; // with #wsae filled in by the test
        int code;
    };
    // In the refusal, #name comes from the request (name=Alder) and #error from the reply, while
    // #playername, which the request lacks, vanishes: "No card for Alder (5)." In the server's own
    // message #error takes errcode, so the text says 7 although the result code is 14.
    const row rows[] = {
        {"refused: the caller's text with the request's name",
         {peer_step::frame(3000, "error=5;")},
         false,
         DONE,
         DONE,
         FAILED,
         "No card for Alder (5).",
         5},
        {"no error key: 600 of the caller's section",
         {peer_step::frame(3000, "id=7;")},
         false,
         DONE,
         DONE,
         FAILED,
         "clubtest fall-back 600",
         600},
        {"the server's own message",
         {peer_step::frame(3000, "error=14;errmsg=Closed (#error).;errcode=7;")},
         false,
         DONE,
         DONE,
         FAILED,
         "Closed (7).",
         14},
        {"closed mid-request", {peer_step::close()}, false, DONE, DONE, FAILED, "", 503},
        {"silent server: time-out", {}, true, DONE, DONE, FAILED, "", 502},
        {"stopped server: nothing connected, nothing sent", {}, false, FAILED, FAILED, IDLE, "", 501},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.name);
        // Each row gets its own fixture and server, so no lamp colour, time-out or dialog mode
        // carries over from the row before.
        ScreensFixture f;
        f.add_texts(kRows);
        f.enter_world_area();
        peer_script script;
        if (r.silent)
            script.otherwise(peer_steps());
        else
            script.on(3000, r.reply);
        peer_server peer(script);
        REQUIRE(peer.start(0, 30000));
        // The port is read while the server still runs; stopping it afterwards leaves a port
        // number that nothing answers on.
        const int port = peer.port();
        if (r.reply.empty() && !r.silent)
            peer.stop();
        // Keeps the silent row short: the client gives up after 300 ms and reports 502.
        f.state.get_request_client().set_reply_timeout_ms(300);

        club_request_run run(f);
        run.send(port, 3000, "cardid=4;name=Alder;version=57;", "clubtest", false);
        // Still no result although the request has failed: with close_on_failure false the dialog
        // holds it back until OK.
        REQUIRE(run.caller.result == -2);
        CHECK(look_of(f, LAMP_CONNECT) == r.connect);
        CHECK(look_of(f, LAMP_SEND) == r.send);
        CHECK(look_of(f, LAMP_REPLY) == r.reply_lamp);
        const c_network_client_request& client = f.state.get_request_client();
        CHECK(client.get_result_code() == r.code);
        // Rows without a text of their own expect the default text for their code. The value for
        // #wsae is taken from the client after the run, because it is not fixed in the table.
        const std::string expected =
            !r.expected.empty()
                ? r.expected
                : replaced(replaced(f.text("default_server_errors", std::to_string(r.code).c_str()), "#wsae",
                                    std::to_string(client.get_result_detail())),
                           "#error", std::to_string(r.code));
        CHECK(run.outcome() == expected);
        CHECK(run.outcome_style() == 1);
        CHECK_FALSE(f.control(MENU_ONLINE_REQUEST, CANCEL)->is_enabled());
        run.press(OK);
        CHECK(run.caller.result == 2);
        // Without the closing mode set again, the next failure waits for OK as well.
        CHECK_FALSE(run.dialog->get_close_on_failure());
    }
}

TEST_CASE(
    "club request dialog: success without a text ends at once, with one after OK; a closing failure ends with 2")
{
    // doctest runs the test case anew for each subcase, so this set-up is fresh every time.
    ScreensFixture f;
    f.add_texts(kRows);
    f.enter_world_area();
    peer_script script;
    script.on(3000, {peer_step::frame(3000, "error=0;id=117;")});
    script.on(3002, {peer_step::frame(3002, "error=5;")});
    peer_server peer(script);
    REQUIRE(peer.start(0, 30000));

    SUBCASE("no text for key 0")
    {
        club_request_run run(f);
        run.send(peer.port(), 3000, "cardid=4;", "clubtest", false);
        // send may return as soon as the result is there, so the closing is awaited separately.
        // The lamps and the reply text can still be read afterwards.
        REQUIRE(f.run_until([&] { return !f.is_open(MENU_ONLINE_REQUEST); }));
        CHECK(run.caller.result == 0);
        CHECK(look_of(f, LAMP_CONNECT) == DONE);
        CHECK(look_of(f, LAMP_REPLY) == DONE);
        CHECK(std::string(f.state.get_request_client().get_reply_text().c_str()) == "error=0;id=117;");
    }
    SUBCASE("a success text with the name")
    {
        club_request_run run(f);
        run.send(peer.port(), 3000, "cardid=4;name=Birch;", "clubwelcome", false);
        REQUIRE(run.caller.result == -2);
        // The reply carries no name; Birch comes from the request's own fields.
        CHECK(run.outcome() == "Welcome, Birch!");
        CHECK(run.outcome_style() == 2);
        // The shade behind the dialog dims the grounds.
        CHECK(f.control(MENU_ONLINE_REQUEST, SHADE)->is_visible());
        run.press(OK);
        CHECK(run.caller.result == 0);
    }
    SUBCASE("close on failure")
    {
        club_request_run run(f);
        // Error 5 has a text in clubtest, yet the dialog ends without waiting for OK because the
        // last argument is true. That mode lasts for one request and reads false again afterwards.
        run.send(peer.port(), 3002, "slotid=101;", "clubtest", true);
        REQUIRE(f.run_until([&] { return !f.is_open(MENU_ONLINE_REQUEST); }));
        CHECK(run.caller.result == 2);
        CHECK(look_of(f, LAMP_REPLY) == FAILED);
        CHECK_FALSE(run.dialog->get_close_on_failure());
    }
    SUBCASE("cancel while waiting")
    {
        // The outer server answers 3000 at once, which leaves no time to cancel, so this one never
        // replies. The request is also set up by hand, since send would wait for a result or an
        // enabled OK.
        peer_script silent;
        silent.otherwise(peer_steps());
        peer_server quiet(silent);
        REQUIRE(quiet.start(0, 30000));
        club_request_run run(f);
        c_network_client_request& client = f.state.get_request_client();
        client.set_server("127.0.0.1", quiet.port());
        client.set_request(3000, "cardid=4;", true, false);
        run.dialog->set_context("clubtest", false);
        run.dialog->show_modal(&run.caller);
        // Cancelling starts once the client is waiting for the reply, so that it interrupts a
        // request already under way.
        REQUIRE(f.run_until(
            [&]
            {
                return client.get_state() == c_network_client_request::state_waiting &&
                       f.control(MENU_ONLINE_REQUEST, CANCEL)->is_enabled();
            }));
        run.press(CANCEL);
        CHECK(run.caller.result == 1);
        // Cancelling must also drop the connection, not just close the dialog; the server's side
        // confirms it.
        CHECK(quiet.wait_disconnected(1, 5000));
    }
}
