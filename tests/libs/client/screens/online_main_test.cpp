// The club hub against the local game server: the club's name and figures, the parts not open
// yet answering with the club message dialog, the notices one at a time, leaving for the
// account area and the end of the program when the friends server closes the connection.
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/network/c_network_client_friends.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/online/c_menu_online_message.h"
#include "libs/client/states/m3d_state_ids.h"
#include "tests/libs/client/screens/screens_fixture.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
const int HEADER = 800;
const int CLUB_NAME = 801;
const int LEAVE = 159;
const int SUB_SCREEN_BUTTONS[] = {150, 151, 152, 153, 155, 156};

// The world list of the local game server, its first world selected: the friends server of
// the menus is then the game server's.
void select_local_world(ScreensFixture& f)
{
    const game_ports& ports = f.server.ports();
    const auto at = [](int port) { return "127.0.0.1:" + std::to_string(port); };
    const std::string entry = "Kickvale Local:1:" + at(ports.account) + ":" + at(ports.club) + ":" +
                              at(ports.lobby) + ":" + at(ports.lobby) + ":" + at(ports.lobby_list) + ":" +
                              at(ports.friends);
    c_world_list& worlds = f.settings().m_world_list;
    worlds.parse(entry.c_str());
    worlds.select(worlds.find_by_name("Kickvale Local"));
    REQUIRE(worlds.selected());
}

c_menu_online_main* open_hub(ScreensFixture& f)
{
    auto* hub = f.state.screen<c_menu_online_main>(MENU_ONLINE_MAIN);
    REQUIRE(hub);
    REQUIRE(hub->is_loaded());
    f.state.open_online_area();
    REQUIRE(f.run_until([&] { return f.is_open(MENU_ONLINE_MAIN); }, 10000));
    return hub;
}

std::string text_of(c_control* control)
{
    auto* text = dynamic_cast<c_ctrl_text*>(control);
    REQUIRE(text);
    return text->get_text().c_str();
}

std::string child_text(ScreensFixture& f, int panel, int child)
{
    c_control* holder = f.control(MENU_ONLINE_MAIN, panel);
    REQUIRE(holder);
    return text_of(holder->find_control(child, false));
}

// Presses OK on the open message dialog and waits until its result has reached the hub (no
// dialog runs any more, or the next one has started).
void press_ok(ScreensFixture& f)
{
    auto* message = f.state.screen<c_menu_online_message>(MENU_ONLINE_MESSAGE);
    REQUIRE(f.run_until([&] { return message->get_parts().yes->is_enabled(); }, 5000));
    f.click_control(MENU_ONLINE_MESSAGE, 150);
    REQUIRE(c_ctrl_window::get_modal_result() == 0);
    REQUIRE(f.run_until([&] { return !c_ctrl_window::get_modal_window() || c_ctrl_window::get_modal_result() == -1; },
                        5000));
}

// The notices a first visit brings (the message of the day, the competition score) taken
// before the hub opens.
void take_first_notices(ScreensFixture& f)
{
    f.settings().take_first_visit_flag();
    f.settings().take_competition_notice();
}

std::string message_header(ScreensFixture& f)
{
    return f.state.screen<c_menu_online_message>(MENU_ONLINE_MESSAGE)->get_parts().header->get_text().c_str();
}
} // namespace

TEST_CASE("club hub: shows the club's name, its gains since log-in, its income and credits")
{
    ScreensFixture f;
    take_first_notices(f);
    c_account_data& club = f.settings().m_own_club;
    club.account_name = "Alder";
    club.score_gained = 12;
    club.won_gained = 2;
    club.lost_gained = 0;
    club.drawn_gained = 1;
    club.credits_gained = -150;
    club.credits = 4321;
    club.cscore = 0;
    club.ncscore = 10;
    c_menu_online_main* hub = open_hub(f);

    CHECK(text_of(f.control(MENU_ONLINE_MAIN, CLUB_NAME)) == "Alder");
    CHECK(text_of(f.control(MENU_ONLINE_MAIN, HEADER)) == f.text("online_main", "header_0"));
    CHECK(child_text(f, 161, 0) == "12");
    CHECK(child_text(f, 161, 1) == "2");
    CHECK(child_text(f, 161, 2) == f.text("prop_novalue", "male"));
    CHECK(child_text(f, 161, 3) == "1");
    CHECK(child_text(f, 161, 4) == "-150");
    CHECK(child_text(f, 166, 0) == "+" + std::to_string(club.get_total_ep()));
    CHECK(child_text(f, 166, 1) == "4321");
    // The first visit opens the grounds, beside the money panel.
    CHECK(hub->get_current_position() == c_menu_online_main::POSITION_COMPLEX);
    CHECK(f.control(MENU_ONLINE_MAIN, 165)->is_visible());
    CHECK_FALSE(f.control(MENU_ONLINE_MAIN, 160)->is_visible());

    // The figures follow the club record every frame.
    club.credits = 99;
    club.lost_gained = 3;
    f.frame();
    CHECK(child_text(f, 166, 1) == "99");
    CHECK(child_text(f, 161, 2) == "3");
}

TEST_CASE("club hub: each part opens in its place under its header, with the gains or the money beside it")
{
    ScreensFixture f;
    take_first_notices(f);
    c_menu_online_main* hub = open_hub(f);
    f.frames(60); // the frame's slide-in

    // The open part chosen again: nothing happens.
    f.click_control(MENU_ONLINE_MAIN, 150);
    f.frame();
    CHECK(c_ctrl_window::get_modal_window() == nullptr);

    for (int position = 1; position < 6; ++position)
    {
        CAPTURE(position);
        f.click_control(MENU_ONLINE_MAIN, SUB_SCREEN_BUTTONS[position]);
        f.frame();
        CHECK(hub->get_current_position() == position);
        const std::string header = f.text("online_main", ("header_" + std::to_string(position)).c_str());
        CHECK(text_of(f.control(MENU_ONLINE_MAIN, HEADER)) == header);
        // The club, formation, friends and lobbies have the gains beside them, the others the money.
        const bool gains = position != 3;
        CHECK(f.control(MENU_ONLINE_MAIN, 160)->is_visible() == gains);
        CHECK(f.control(MENU_ONLINE_MAIN, 165)->is_visible() == !gains);
        // Every part of the hub exists and opens in its place. The lobby list first asks for
        // its lobbies; without a chosen world the wait dialog reports the failure, confirmed here.
        REQUIRE(hub->get_sub_screen(position));
        if (c_ctrl_window* wait = c_ctrl_window::get_modal_window())
        {
            const menu_screen_id id = wait == f.screen(MENU_ONLINE_REQUEST) ? MENU_ONLINE_REQUEST : MENU_WORLD_REQUEST;
            c_control* ok = f.control(id, 150);
            REQUIRE(ok);
            REQUIRE(f.run_until([&] { return ok->is_enabled(); }, 10000));
            f.click_control(id, 150);
        }
        CHECK(f.run_until([] { return c_ctrl_window::get_modal_window() == nullptr; }, 10000));
    }
    // The buildings' parts, opened from the grounds, exist as well.
    for (int position = 6; position < c_menu_online_main::POSITION_COUNT; ++position)
        CHECK(hub->get_sub_screen(position));
}

TEST_CASE("club hub: leaving goes back to the account area; the next visit starts at the grounds")
{
    ScreensFixture f;
    take_first_notices(f);
    select_local_world(f);
    f.settings().m_own_club.account_name = "Alder";
    c_menu_online_main* hub = open_hub(f);
    c_network_client_friends& friends = f.state.get_friends_client();
    REQUIRE(f.run_until([&] { return friends.get_state() == c_network_client_friends::state_logged_in; }));
    f.frames(60);

    hub->show_sub_screen(7);
    f.frames(60);
    // Closing the area and opening it again reopens the last part.
    f.state.close_online_area();
    REQUIRE(f.run_until([&] { return !f.is_open(MENU_ONLINE_MAIN); }, 10000));
    // Once the wipe covered the part's area, the part closed behind it.
    REQUIRE(f.run_until([&] { return hub->get_current_position() == c_menu_online_main::NO_POSITION; }, 10000));
    open_hub(f);
    CHECK(hub->get_current_position() == 7);
    f.frames(60);

    f.click_control(MENU_ONLINE_MAIN, LEAVE);
    // The account area opens once the hub has closed.
    c_ctrl_window* account = f.screen(MENU_ACCOUNT_MAIN);
    REQUIRE(f.run_until([&] { return account ? account->is_open() : !f.is_open(MENU_ONLINE_MAIN); }, 10000));
    CHECK(f.state.get_area() == c_menu_state::AREA_ACCOUNT);
    CHECK(hub->get_last_position() == c_menu_online_main::NO_POSITION);
    CHECK(friends.get_state() != c_network_client_friends::state_logged_in);

    // Logging in again (the account area restored the club of the name it remembers).
    f.state.close_account_area();
    REQUIRE(f.run_until([&] { return !account || (account->get_state() & c_control::STATE_CLOSED); }, 10000));
    f.settings().m_own_club.account_name = "Alder";
    open_hub(f);
    CHECK(hub->get_current_position() == c_menu_online_main::POSITION_COMPLEX);
    // Opening the hub connected the friends client again.
    CHECK(f.run_until([&] { return friends.get_state() == c_network_client_friends::state_logged_in; }));
}

TEST_CASE("club hub: the club's notices come one at a time, each after the previous one's result")
{
    ScreensFixture f;
    c_settings_manager& settings = f.settings();
    settings.set_message_of_the_day("Welcome", "The season starts today.");
    settings.take_competition_notice();
    c_account_data& club = settings.m_own_club;
    club.new_league_notice = 1;
    club.new_star_notice = 1;
    c_menu_online_main* hub = open_hub(f);

    REQUIRE(f.run_until([&] { return hub->is_notice_shown(); }, 5000));
    CHECK(message_header(f) == "Welcome");
    f.frames(5);
    CHECK(club.new_league_notice == 1); // waits for the message's result
    press_ok(f);

    REQUIRE(f.run_until([&] { return hub->is_notice_shown(); }, 5000));
    CHECK(club.new_league_notice == 0);
    CHECK(message_header(f) == f.text("online_main", "newrank_header"));
    press_ok(f);

    REQUIRE(f.run_until([&] { return hub->is_notice_shown(); }, 5000));
    CHECK(club.new_star_notice == 0);
    CHECK(message_header(f).find("#rank") == std::string::npos);
    press_ok(f);
    f.frames(5);
    CHECK_FALSE(hub->is_notice_shown());

    // A flag the server sets later brings its notice in the next frame.
    club.maflag = 1;
    f.frame();
    CHECK(hub->is_notice_shown());
    CHECK(club.maflag == 0);
    CHECK(message_header(f) == f.text("online_main", "matchabort_header"));
    press_ok(f);
}

TEST_CASE("club hub: the friends server's close notice ends the program")
{
    ScreensFixture f;
    take_first_notices(f);
    select_local_world(f);
    f.settings().m_own_club.account_name = "Alder";
    open_hub(f);
    c_network_client_friends& friends = f.state.get_friends_client();
    REQUIRE(f.run_until([&] { return friends.get_state() == c_network_client_friends::state_logged_in; }));

    // The same club logs in to the friends server a second time: the first connection gets the
    // close notice.
    c_network_client_friends second;
    REQUIRE(second.init() == 0);
    second.set_server("127.0.0.1", f.server.ports().friends);
    second.set_login("Alder", "Elsewhere");
    second.connect();
    REQUIRE(f.run_until([&] {
        second.update();
        return f.requested_state() == M3D_STATE_FORCED_EXIT;
    }));
    CHECK_FALSE(friends.was_closed_by_server());
    second.release(1);
}
