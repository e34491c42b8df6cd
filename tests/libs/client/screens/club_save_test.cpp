// The club save dialog behind a sub-screen with unsaved changes: leaving the club area saves
// the change on the server first (then the area is left), a failed save offers retry and
// cancel, a retry sends the identical request, and a cancel leaves with nothing saved.
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_save.h"
#include "tests/libs/client/screens/account_fixture.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tests/peers/peer_server.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace
{
enum
{
    HUB_CLUB_BUTTON = 151,
    HUB_LEAVE = 159,
    OUTCOME = 107,
    RETRY = 150,
    CANCEL = 151
};
const int POSITION_CLUB = 1;

// A club sub-screen holding a changed shirt, as the club screens hold their changes: it
// refuses to close, saves the change through the save dialog (request 1004 to the account
// server) and lets the hub carry on once the save has ended; a cancelled save puts the old
// shirt back.
struct unsaved_shirt : c_ctrl_window
{
    AccountFixture& f;
    int shirt = 7;
    int saved_shirt = 0;
    bool changed = true;
    int save_port = 0;
    std::vector<int> results;

    explicit unsaved_shirt(AccountFixture& fixture)
        : f(fixture)
    {
    }
    ~unsaved_shirt() { hub().set_sub_screen(POSITION_CLUB, nullptr); }

    void open() override {}
    void close(bool) override {}

    bool may_close() override
    {
        if (!changed)
            return true;
        auto* save = f.state.screen<c_menu_online_save>(MENU_ONLINE_SAVE);
        const c_account_data& club = f.settings().m_own_club;
        save->set_server("127.0.0.1", save_port);
        save->set_request(1004,
                          QNVString("shirt=") + QNVString::FromInt(shirt) + ";name=" + club.account_name +
                              ";version=57;pwd=" + club.password + ";",
                          true);
        save->set_section("online_club");
        save->set_texts("Club", "Saving the shirt...");
        f.state.get_screen(MENU_MAIN)->disable_input();
        hub().disable();
        save->show_modal(this);
        return false;
    }

    void on_modal_result(int result) override
    {
        results.push_back(result);
        f.state.get_screen(MENU_MAIN)->enable_input(0);
        hub().enable();
        if (result == 1)
            shirt = saved_shirt;
        changed = false;
        hub().resume_pending();
    }

    c_menu_online_main& hub() { return *f.state.screen<c_menu_online_main>(MENU_ONLINE_MAIN); }
};

std::string stored_shirt(AccountFixture& f)
{
    club_record club;
    REQUIRE(f.server.store().club("Alder", club));
    return club["shirt"];
}

// Logs Alder in and opens the unsaved screen at the hub's club position.
void open_unsaved(AccountFixture& f, unsaved_shirt& screen, int port)
{
    f.enter_club("Alder", "alder1");
    screen.save_port = port;
    screen.saved_shirt = f.settings().m_own_club.shirt;
    screen.hub().set_sub_screen(POSITION_CLUB, &screen);
    f.click_control(MENU_ONLINE_MAIN, HUB_CLUB_BUTTON);
    REQUIRE(screen.hub().get_current_position() == POSITION_CLUB);
}

void wait_for_failure(AccountFixture& f)
{
    REQUIRE(f.run_until(
        [&] { return f.is_open(MENU_ONLINE_SAVE) && f.control(MENU_ONLINE_SAVE, RETRY)->is_enabled(); }));
    CHECK(f.control(MENU_ONLINE_SAVE, CANCEL)->is_enabled());
}
} // namespace

TEST_CASE("club save dialog: leaving the club area with a change saves it on the server, then leaves")
{
    AccountFixture f;
    unsaved_shirt screen(f);
    open_unsaved(f, screen, 0);
    screen.save_port = f.server.ports().account;
    CHECK(stored_shirt(f) != "7");

    f.click_control(MENU_ONLINE_MAIN, HUB_LEAVE);
    CHECK(screen.hub().get_pending_action() == c_menu_online_main::PENDING_LEAVE);
    CHECK(c_ctrl_window::get_modal_window() == f.screen(MENU_ONLINE_SAVE));
    REQUIRE(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ACCOUNT; }));
    // A save that goes through ends the dialog at once, without a text.
    CHECK(screen.results == std::vector<int>{0});
    CHECK(stored_shirt(f) == "7");
    CHECK(f.run_until([&] { return !f.is_open(MENU_ONLINE_SAVE) && !f.is_open(MENU_ONLINE_MAIN); }));
}

TEST_CASE("club save dialog: a failed save waits; retry resends the same request, cancel keeps nothing")
{
    peer_script script;
    // The first attempt finds the store failing, the next ones succeed.
    script.on(1004, {peer_step::frame(1004, "error=9;")}, 1);
    script.on(1004, {peer_step::frame(1004, "error=0;")});
    peer_server peer(script);
    REQUIRE(peer.start(0, 30000));
    AccountFixture f;
    unsaved_shirt screen(f);
    open_unsaved(f, screen, peer.port());

    f.click_control(MENU_ONLINE_MAIN, HUB_LEAVE);
    wait_for_failure(f);
    CHECK(shown_text(f.control(MENU_ONLINE_SAVE, OUTCOME)) ==
          one_spaced(f.text("default_server_errors", "9")));
    CHECK(dynamic_cast<c_ctrl_textbox*>(f.control(MENU_ONLINE_SAVE, OUTCOME))->get_store().line_style(0) ==
          1);
    CHECK(f.state.get_area() == c_menu_state::AREA_ONLINE);
    CHECK(screen.results.empty());

    SUBCASE("retry")
    {
        f.click_control(MENU_ONLINE_SAVE, RETRY);
        REQUIRE(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ACCOUNT; }));
        CHECK(screen.results == std::vector<int>{0});
        const std::vector<peer_frame> sent = peer.received();
        REQUIRE(sent.size() == 2);
        CHECK(sent[0].type == 1004);
        CHECK(sent[0].body == sent[1].body);
    }
    SUBCASE("cancel")
    {
        f.click_control(MENU_ONLINE_SAVE, CANCEL);
        REQUIRE(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ACCOUNT; }));
        CHECK(screen.results == std::vector<int>{1});
        CHECK(screen.shirt == screen.saved_shirt);
        CHECK(peer.received().size() == 1);
    }
}

TEST_CASE(
    "club save dialog: failure texts: the connect failure, an unknown code and the server's own message fall back to 600")
{
    struct row
    {
        const char* name;
        const char* reply; // none: the server is gone
        int code;
        const char* text_code; // the code whose text is shown
    };
    const row rows[] = {
        {"server gone", nullptr, c_network_client_request::result_not_connected, "501"},
        {"unknown code", "error=77;", 77, "600"},
        // The server's own message is not shown by this dialog.
        {"server's message", "error=14;errmsg=Hidden;errcode=3;", 14, "600"},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.name);
        peer_script script;
        if (r.reply)
            script.on(1004, {peer_step::frame(1004, r.reply)});
        peer_server peer(script);
        REQUIRE(peer.start(0, 30000));
        const int port = peer.port();
        if (!r.reply)
            peer.stop();
        AccountFixture f;
        unsaved_shirt screen(f);
        open_unsaved(f, screen, port);
        f.click_control(MENU_ONLINE_MAIN, HUB_LEAVE);
        wait_for_failure(f);
        const c_network_client_request& client = f.state.get_request_client();
        CHECK(client.get_result_code() == r.code);
        std::string expected = f.text("default_server_errors", r.text_code);
        for (size_t at; (at = expected.find("#wsae")) != std::string::npos;)
            expected.replace(at, 5, std::to_string(client.get_result_detail()));
        for (size_t at; (at = expected.find("#error")) != std::string::npos;)
            expected.replace(at, 6, std::to_string(r.code));
        CHECK(shown_text(f.control(MENU_ONLINE_SAVE, OUTCOME)) == one_spaced(expected));
        // Nothing connected is nothing sent: the connect and send lamps red; a reply has both.
        for (const int id : {101, 103})
        {
            CAPTURE(id);
            auto* lamp = dynamic_cast<c_ctrl_led*>(f.control(MENU_ONLINE_SAVE, id));
            REQUIRE(lamp);
            const NiColorA& on = lamp->get_on_color();
            CHECK((on.r == SCREEN_ERROR_RED.r && on.g == SCREEN_ERROR_RED.g) == (r.reply == nullptr));
        }
        f.click_control(MENU_ONLINE_SAVE, CANCEL);
        REQUIRE(f.run_until([&] { return f.state.get_area() == c_menu_state::AREA_ACCOUNT; }));
        CHECK(screen.results == std::vector<int>{1});
    }
}
