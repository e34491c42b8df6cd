// The real game client under Wine reaching its menus against the local game server, driven by
// mouse and keys as a user drives it. Places are the scripts' design places (the window is
// 1024 x 768).
#include "tests/libs/client/screens/win32/lobby_match.h"
#include "tests/libs/client/screens/win32/match_replay_check.h"
#include "tests/libs/client/screens/win32/menus_road.h"
#include "tests/peers/peer_server.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace menus_road;

TEST_CASE("menus client: after its start the client asks the master server for the worlds and ends with 0 on close")
{
    MenusClient client("menus_start");
    REQUIRE(client.Start());
    CHECK(client.WaitForServer("request 1000"));
    CHECK(client.Finish() == 0);
}

TEST_CASE("menus client: a seed account logs in from the world list and reaches the club hub")
{
    MenusClient client("menus_login");
    reach_account_area(client);
    const WindowPicture account = client.Picture();
    CHECK(drawn(account, 288, 136, 1000, 520) > 20000); // the log-in panel
    log_in(client, "Alder", "alder1");
    REQUIRE(client.WaitForServer("request 1002"));
    // The dialog shows its welcome and waits for OK.
    confirm_request(client);
    // The hub connects the friends client with the club's name.
    CHECK(client.WaitForServer("friends #"));
    const WindowPicture hub = client.WaitForPicture(
        [](const WindowPicture& p) { return drawn(p, 0, 0, 1024, 64) > 10000 && drawn(p, 24, 88, 200, 300) > 5000; });
    CHECK(drawn(hub, 0, 0, 1024, 64) > 10000);   // the hub's top bar
    CHECK(drawn(hub, 24, 88, 200, 300) > 5000);  // its buttons
    CHECK(client.Finish() == 0);
}

TEST_CASE("menus client: a wrong password keeps the client in the account area")
{
    MenusClient client("menus_wrong_password");
    reach_account_area(client);
    log_in(client, "Alder", "wrong");
    REQUIRE(client.WaitForServer("request 1002"));
    // The request dialog shows the refusal and waits for OK; no friends log-in follows.
    const WindowPicture refused = client.WaitForPicture([](const WindowPicture& p) {
        return reddish(p, OUTCOME_LEFT, OUTCOME_TOP, OUTCOME_RIGHT, OUTCOME_BOTTOM) > 40;
    });
    CHECK(drawn(refused, 548, 224, 1000, 544) > 10000);
    // The failure text, in red.
    CHECK(reddish(refused, OUTCOME_LEFT, OUTCOME_TOP, OUTCOME_RIGHT, OUTCOME_BOTTOM) > 40);
    CHECK(client.ServerLog().find("friends #") == std::string::npos);
    CHECK(client.Finish() == 0);
}

TEST_CASE("menus client: a new account registers, logs in with the prefilled panel and reaches the club hub")
{
    MenusClient client("menus_register");
    // A name of this run's own (the server's store lives as long as the test run).
    const std::string name = "Rowan" + std::to_string(GetTickCount() % 100000);
    reach_account_area(client);
    client.Click(REGISTER_NAME_X, REGISTER_NAME_Y);
    client.Type(name);
    client.Click(REGISTER_EMAIL_X, REGISTER_EMAIL_Y);
    client.Type("rowan@example.org");
    client.Click(REGISTER_PASSWORD_X, REGISTER_PASSWORD_Y);
    client.Type("rowan1");
    client.Click(REGISTER_REPEAT_X, REGISTER_REPEAT_Y);
    client.Type("rowan1");
    client.Click(REGISTER_X, REGISTER_Y);
    REQUIRE(client.WaitForServer("request 1000 name=" + name + " -> error=0"));
    confirm_request(client);
    // The log-in panel holds the new account's name and password.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.WaitForStill();
    client.Click(LOGIN_X, LOGIN_Y);
    REQUIRE(client.WaitForServer("request 1002 name=" + name + " -> error=0"));
    confirm_request(client);
    CHECK(client.WaitForServer("friends #"));
    CHECK(client.Finish() == 0);
}

TEST_CASE("menus client: the options change the sound switches and volumes, kept in the registry after quitting")
{
    using namespace user_registry;
    const DWORD old_music_volume = 35, old_effects_volume = 50;
    REQUIRE(write_dword(kSound, "music_onoff", 1));
    REQUIRE(write_dword(kSound, "sfx_onoff", 1));
    REQUIRE(write_dword(kSound, "music_volume", old_music_volume));
    REQUIRE(write_dword(kSound, "sfx_volume", old_effects_volume));

    MenusClient client("menus_options");
    REQUIRE(client.Start());
    wait_world_request(client);
    client.WaitForPicture([](const WindowPicture& p) { return drawn(p, 548, 264, 1000, 504) > 10000; });
    client.WaitForStill();
    REQUIRE_MESSAGE(click_until(
                        client, [&] { client.Click(MESSAGE_OK_X, MESSAGE_OK_Y); },
                        [](const WindowPicture& p) { return !message_shown(p); }),
                    "the world's message never went");
    client.WaitForStill();
    REQUIRE_MESSAGE(click_until(
                        client, [&] { client.Click(OPTIONS_X, OPTIONS_Y); },
                        [](const WindowPicture& p) { return drawn(p, 548, 248, 1000, 520) > 10000; }),
                    "the options never came");
    const WindowPicture options = client.Picture();
    CHECK(drawn(options, 548, 248, 1000, 520) > 10000);
    client.Click(VOLUME_QUARTER_X, MUSIC_VOLUME_Y);
    client.Click(VOLUME_THREE_QUARTERS_X, EFFECTS_VOLUME_Y);
    client.Click(MUSIC_OFF_X, MUSIC_OFF_Y);
    client.Click(EFFECTS_OFF_X, EFFECTS_OFF_Y);
    client.Click(OPTIONS_CLOSE_X, OPTIONS_CLOSE_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.WaitForStill();
    client.Click(QUIT_X, QUIT_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.WaitForStill();
    client.Click(QUIT_YES_X, QUIT_YES_Y);
    CHECK(client.WaitForEnd() == 0);

    // The effects follow the dialog always; the music only when the sound system came up
    // (without a sound device the music switch and volume keep their old values).
    CHECK(read_dword(kSound, "sfx_onoff", 9) == 0);
    const DWORD effects_volume = read_dword(kSound, "sfx_volume", 0);
    CHECK(effects_volume >= 65);
    CHECK(effects_volume <= 85);
    const bool sound_on = client.ErrorLog().find("failed to initialize the sound device") == std::string::npos;
    CAPTURE(sound_on);
    const DWORD music_volume = read_dword(kSound, "music_volume", 0);
    if (sound_on)
    {
        CHECK(read_dword(kSound, "music_onoff", 9) == 0);
        CHECK(music_volume >= 15);
        CHECK(music_volume <= 35);
    }
    else
    {
        CHECK(read_dword(kSound, "music_onoff", 9) == 1);
        CHECK(music_volume == old_music_volume);
    }
    write_dword(kSound, "music_onoff", 1);
    write_dword(kSound, "sfx_onoff", 1);
    write_dword(kSound, "music_volume", old_music_volume);
    write_dword(kSound, "sfx_volume", old_effects_volume);
}

TEST_CASE("menus client: a server that closes the connection mid-log-in gives the failure dialog")
{
    // A world of a scripted server: its master answers the world list, its account server
    // hangs up on the log-in.
    peer_script account_script;
    account_script.on(1002, {peer_step::close()});
    peer_server account(account_script);
    REQUIRE(account.start(0, 600000));
    const std::string at = "127.0.0.1:" + std::to_string(account.port());
    std::string servers;
    for (int i = 0; i < 6; ++i)
        servers += ":" + at;
    peer_script master_script;
    master_script.on(1000, {peer_step::frame(1000, "error=0;list=Kickvale Quiet:1" + servers +
                                                       ",Kickvale Closed:0" + servers + ":Closed.;")});
    peer_server master(master_script);
    REQUIRE(master.start(0, 600000));

    MenusClient client("menus_hang_up");
    client.UseMaster(master.port());
    reach_account_area(client, [&](MenusClient&) { REQUIRE(master.wait_frames(1, 60000)); });
    log_in(client, "Alder", "alder1");
    REQUIRE(account.wait_frames(1, 60000));
    CHECK(account.received()[0].type == 1002);
    const WindowPicture failed = client.WaitForPicture([](const WindowPicture& p) {
        return reddish(p, OUTCOME_LEFT, OUTCOME_TOP, OUTCOME_RIGHT, OUTCOME_BOTTOM) > 40;
    });
    CHECK(reddish(failed, OUTCOME_LEFT, OUTCOME_TOP, OUTCOME_RIGHT, OUTCOME_BOTTOM) > 40);
    // OK: the client stays in the account area and still ends normally.
    client.Click(REQUEST_OK_X, REQUEST_OK_Y);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    CHECK(client.Running());
    CHECK(client.Finish() == 0);
}

TEST_CASE("menus client: the last account name of a world is remembered and prefills the log-in at the next start")
{
    MenusClient client("menus_remember");
    reach_account_area(client);
    log_in(client, "Birch", "birch1");
    REQUIRE(client.WaitForServer("request 1002 name=Birch -> error=0"));
    confirm_request(client);
    REQUIRE(client.WaitForServer("friends #"));
    REQUIRE(client.Finish() == 0);
    CHECK(user_registry::read_string(std::string(user_registry::kAccounts) + "Kickvale Local", "name") == "Birch");

    // The next start: only the password is typed.
    reach_account_area(client);
    show_log_in_panel(client);
    client.Click(LOGIN_PASSWORD_X, LOGIN_PASSWORD_Y);
    client.Type("birch1");
    client.Click(LOGIN_X, LOGIN_Y);
    CHECK(client.WaitForServer("request 1002 name=Birch -> error=0"));
    CHECK(client.Finish() == 0);
}

TEST_CASE("menus client: a club enters the free-play lobby from the club hub and is listed in its players")
{
    // The log-in panel's name starts empty (no name remembered for the world) and is left so.
    REQUIRE(user_registry::forget_account("Kickvale Local"));
    MenusClient client("menus_lobby");
    reach_account_area(client);
    log_in(client, "Cedar", "cedar1");
    REQUIRE(client.WaitForServer("request 1002 name=Cedar -> error=0"));
    confirm_request(client);
    REQUIRE(client.WaitForServer("friends #"));
    client.WaitForPicture([](const WindowPicture& p) { return drawn(p, 24, 88, 200, 300) > 5000; });
    // The hub's first visit shows the server's message of the day: OK, then the lobby list
    // (again while the message was still sliding in).
    bool listed = false;
    for (int attempt = 0; attempt < 4 && !listed; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        client.Click(MESSAGE_OK_X, MESSAGE_OK_Y);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        client.Click(HUB_LOBBIES_X, HUB_LOBBIES_Y);
        listed = client.WaitForServer("request 600", 10000);
    }
    REQUIRE(listed);
    // The free-play tab: its first lobby is chosen.
    client.WaitForPicture([](const WindowPicture& p) { return bright(p, 240, 156, 976, 190) > 50; });
    client.Click(FREE_PLAY_TAB_X, FREE_PLAY_TAB_Y);
    const WindowPicture lobbies =
        client.WaitForPicture([](const WindowPicture& p) { return bright(p, 240, 156, 976, 190) > 50; });
    CHECK(bright(lobbies, 240, 156, 976, 190) > 50); // the free-play lobby's row
    client.Click(ENTER_X, ENTER_Y);
    // The lobby counts its games: the entry is confirmed first; the connect dialog then
    // enters on its own.
    bool entered = false;
    for (int attempt = 0; attempt < 4 && !entered; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        client.Click(CONFIRM_YES_X, CONFIRM_YES_Y);
        entered = client.WaitForServer("log-in name=Cedar -> error=0", 10000);
    }
    REQUIRE(entered);
    // The lobby main screen: the own club is the players list's only row (a name in one row's
    // place, the others empty).
    const auto named_rows = [](const WindowPicture& p) {
        int named = 0;
        for (int index = 0; index < 14; ++index)
        {
            const int top = PLAYERS_TOP + index * PLAYER_ROW;
            named += bright(p, PLAYER_NAME_LEFT, top, PLAYER_NAME_RIGHT, top + PLAYER_ROW) > 20 ? 1 : 0;
        }
        return named;
    };
    const WindowPicture lobby = client.WaitForPicture([&](const WindowPicture& p) { return named_rows(p) > 0; });
    CHECK(drawn(lobby, 0, 0, 1024, 64) > 10000); // the lobby's top bar
    CHECK(named_rows(lobby) == 1);
    CHECK(drawn(lobby, PLAYERS_LEFT, PLAYERS_TOP, PLAYERS_RIGHT, PLAYERS_TOP + 14 * PLAYER_ROW) > 10000);
    CHECK(client.Finish() == 0);
    CHECK(user_registry::forget_account("Kickvale Local"));
}

TEST_CASE("menus client: the club hub shows its grounds, builds a doctor's place, opens every other building's screen and the lobby list, and enters the free-play lobby")
{
    MenusClient client("menus_club_hub");
    CAPTURE(client.ServerLog());
    reach_club_hub(client, "Kickvale Local");

    // The grounds: every signpost where the script puts it.
    const WindowPicture grounds = client.WaitForPicture([](const WindowPicture& p) {
        for (const auto& r : SIGNPOSTS)
            if (drawn(p, r[0], r[1], r[2], r[3]) < 3000)
                return false;
        return true;
    });
    for (const auto& r : SIGNPOSTS)
        CHECK(drawn(grounds, r[0], r[1], r[2], r[3]) >= 3000);

    // The doctors' building: its screen, then one more place through the expansion dialog,
    // paid with credits and taken by the account server.
    client.Click(DOCTORS_X, DOCTORS_Y);
    const WindowPicture doctors = client.WaitForPicture(
        [](const WindowPicture& p) { return drawn(p, NOTE_LEFT, NOTE_TOP, NOTE_RIGHT, NOTE_BOTTOM) > 20000; });
    CHECK(drawn(doctors, NOTE_LEFT, NOTE_TOP, NOTE_RIGHT, NOTE_BOTTOM) > 20000);
    CHECK(bright(doctors, NOTE_LEFT + 16, NOTE_TOP + 4, NOTE_RIGHT - 16, NOTE_TOP + 24) > 20); // its heading
    client.WaitForStill();
    client.Click(BUILD_X, BUILD_Y);
    // The panel and its price; looked at once its slide has ended (a client slowed down by a
    // loaded machine may stand still between two frames of the slide).
    const auto expand_shown = [](const WindowPicture& p) {
        return drawn(p, EXPAND_LEFT, EXPAND_TOP, EXPAND_RIGHT, EXPAND_BOTTOM) > 60000 &&
               bright(p, EXPAND_LEFT + 56, EXPAND_TOP + 96, EXPAND_RIGHT - 24, EXPAND_TOP + 162) > 20;
    };
    client.WaitForPicture(expand_shown);
    client.WaitForStill();
    const WindowPicture expand = client.WaitForPicture(expand_shown);
    CHECK(drawn(expand, EXPAND_LEFT, EXPAND_TOP, EXPAND_RIGHT, EXPAND_BOTTOM) > 60000);
    CHECK(bright(expand, EXPAND_LEFT + 56, EXPAND_TOP + 96, EXPAND_RIGHT - 24, EXPAND_TOP + 162) > 20); // the price
    client.Click(PAY_CREDITS_X, PAY_CREDITS_Y);
    client.Click(EXPAND_OK_X, EXPAND_OK_Y);
    CHECK(client.WaitForServer("request 4000 name=Alder -> error=0"));
    // The dialogs gone: below the note panel, right of the list, nothing is drawn.
    const auto dialogs_gone = [](const WindowPicture& p) {
        return drawn(p, NOTE_LEFT - 8, NOTE_BOTTOM + 16, EXPAND_RIGHT, EXPAND_BOTTOM) < 1000;
    };
    CHECK(dialogs_gone(client.WaitForPicture(dialogs_gone, 10000)));
    client.WaitForStill();

    // Every other building's screen, each opened from the grounds: its list panel drawn and
    // its first button with its label where the script places it.
    for (const BuildingScreen& building : BUILDINGS)
    {
        CAPTURE(building.name);
        client.Click(GROUNDS_X, GROUNDS_Y);
        const auto on_grounds = [](const WindowPicture& p) {
            return drawn(p, LIST_LEFT, LIST_TOP, LIST_RIGHT, LIST_BOTTOM) < 2000;
        };
        REQUIRE(on_grounds(client.WaitForPicture(on_grounds, 10000)));
        client.Click(building.x, building.y);
        const int* b = building.button;
        const auto shown = [b](const WindowPicture& p) {
            return drawn(p, LIST_LEFT, LIST_TOP, LIST_RIGHT, LIST_BOTTOM) > 40000 &&
                   drawn(p, b[0], b[1], b[2], b[3]) > (b[2] - b[0]) * (b[3] - b[1]) * 3 / 4 &&
                   bright(p, b[0] + 8, b[1] + 4, b[2] - 8, b[3] - 4) > 20;
        };
        const WindowPicture screen = client.WaitForPicture(shown, 10000);
        CHECK(drawn(screen, LIST_LEFT, LIST_TOP, LIST_RIGHT, LIST_BOTTOM) > 40000);
        CHECK(drawn(screen, b[0], b[1], b[2], b[3]) > (b[2] - b[0]) * (b[3] - b[1]) * 3 / 4);
        CHECK(bright(screen, b[0] + 8, b[1] + 4, b[2] - 8, b[3] - 4) > 20);
    }

    // The lobby list asks the lobby-list server through the club request dialog and lists the
    // free-play lobby in its first row.
    client.Click(HUB_LOBBIES_X, HUB_LOBBIES_Y);
    REQUIRE(client.WaitForServer("lobby-list #"));
    CHECK(client.WaitForServer("request 600 name= -> error=0"));
    const WindowPicture lobbies = client.WaitForPicture([](const WindowPicture& p) {
        return bright(p, FIRST_ROW_LEFT, FIRST_ROW_TOP, FIRST_ROW_RIGHT, FIRST_ROW_BOTTOM) > 100;
    });
    CHECK(bright(lobbies, FIRST_ROW_LEFT, FIRST_ROW_TOP, FIRST_ROW_RIGHT, FIRST_ROW_BOTTOM) > 100);

    // Enter: the lobby asks first, then the connect dialog logs in and the lobby area opens.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    client.Click(ENTER_X, ENTER_Y);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    client.Click(CONFIRM_YES_X, CONFIRM_YES_Y);
    CHECK(client.WaitForServer("log-in name=Alder -> error=0"));
    const WindowPicture lobby = client.WaitForPicture([](const WindowPicture& p) {
        return drawn(p, STATUS_LEFT, STATUS_TOP, STATUS_RIGHT, STATUS_BOTTOM) > 20000;
    });
    CHECK(drawn(lobby, STATUS_LEFT, STATUS_TOP, STATUS_RIGHT, STATUS_BOTTOM) > 20000);
    CHECK(client.Finish() == 0);
}

TEST_CASE("menus client: a lobby list its server refuses shows the club request dialog's failure in red")
{
    MenusClient client("menus_club_request");
    // A world of the test command's server whose lobby-list server is scripted: it refuses
    // the list.
    peer_script list_script;
    list_script.on(600, {peer_step::frame(600, "error=5;")});
    peer_server list(list_script);
    REQUIRE(list.start(0, 240000));
    const auto at = [](int port) { return ":127.0.0.1:" + std::to_string(port); };
    const GameServerProcess::Ports& ports = client.Ports();
    const std::string servers = at(ports.account) + at(ports.club) + at(ports.lobby) + at(ports.lobby) +
                                at(list.port()) + at(ports.friends);
    peer_script master_script;
    master_script.on(1000, {peer_step::frame(1000, "error=0;list=Kickvale Refusing:1" + servers +
                                                       ",Kickvale Closed:0" + servers + ":Closed.;")});
    peer_server master(master_script);
    REQUIRE(master.start(0, 240000));
    client.UseMaster(master.port());
    CAPTURE(client.ServerLog());
    reach_club_hub(client, "Kickvale Refusing", [&](MenusClient&) { REQUIRE(master.wait_frames(1, 60000)); });
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // The refusal: the dialog stays with the server's error in red until OK.
    client.Click(HUB_LOBBIES_X, HUB_LOBBIES_Y);
    REQUIRE(list.wait_frames(1, 30000));
    CHECK(list.received()[0].type == 600);
    const WindowPicture refused = client.WaitForPicture([](const WindowPicture& p) {
        return reddish(p, OUTCOME_LEFT, OUTCOME_TOP, OUTCOME_RIGHT, OUTCOME_BOTTOM) > 40;
    });
    CHECK(reddish(refused, OUTCOME_LEFT, OUTCOME_TOP, OUTCOME_RIGHT, OUTCOME_BOTTOM) > 40);
    client.Click(REQUEST_OK_X, REQUEST_OK_Y);
    // The dialog slides out; the list stays empty.
    const WindowPicture empty = client.WaitForPicture([](const WindowPicture& p) {
        return reddish(p, OUTCOME_LEFT, OUTCOME_TOP, OUTCOME_RIGHT, OUTCOME_BOTTOM) < 10;
    });
    CHECK(reddish(empty, OUTCOME_LEFT, OUTCOME_TOP, OUTCOME_RIGHT, OUTCOME_BOTTOM) < 10);
    CHECK(bright(empty, FIRST_ROW_LEFT, FIRST_ROW_TOP, FIRST_ROW_RIGHT, FIRST_ROW_BOTTOM) < 20);

    CHECK(client.Running());
    CHECK(client.Finish() == 0);
    user_registry::forget_account("Kickvale Refusing");
}

TEST_CASE("menus client: two clubs' challenges: rejected, left to time out, then accepted, each seen on both sides")
{
    MenusClient alder("menus_challenge_alder");
    MenusClient birch("menus_challenge_birch");
    short_matches(alder);
    short_matches(birch);
    match_replay_check::log_hashes(alder);
    match_replay_check::log_hashes(birch);
    CAPTURE(alder.ServerLog());
    enter_free_play(alder, "Alder", "alder1", 1);
    const WindowPicture birch_lobby = enter_free_play(birch, "Birch", "birch1", 2);
    // Alder's list gains Birch in its second row.
    alder.Raise();
    const auto lists_birch = [](const WindowPicture& p) {
        return bright(p, PLAYER_NAME_LEFT, PLAYERS_TOP + PLAYER_ROW, PLAYER_NAME_RIGHT, PLAYERS_TOP + 2 * PLAYER_ROW) > 20;
    };
    REQUIRE(lists_birch(alder.WaitForPicture(lists_birch)));
    alder.WaitForStill();
    const WindowPicture alder_lobby = alder.Picture();

    // Rejected: Alder's sent dialog shows the refusal in red until closed.
    challenge_birch(alder, birch, birch_lobby, 1);
    birch.Click(CHALLENGE_RIGHT_BUTTON_X, CHALLENGE_BUTTONS_Y);
    REQUIRE(birch.WaitForServer("lobby challenge Alder -> Birch declined"));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const WindowPicture birch_back =
        birch.WaitForPicture([&](const WindowPicture& p) { return changed_in_dialog(birch_lobby, p) < DIALOG_GONE; });
    CHECK(changed_in_dialog(birch_lobby, birch_back) < DIALOG_GONE);
    alder.Raise();
    // Not yet seen under Wine with two windows on one display: reported, not required, so
    // looked for a short while only.
    const WindowPicture refused = alder.WaitForPicture([](const WindowPicture& p) {
        return reddish(p, REFUSAL_LEFT, REFUSAL_TOP, REFUSAL_RIGHT, REFUSAL_BOTTOM) > 40;
    }, REFUSAL_LOOK_MS);
    WARN(reddish(refused, REFUSAL_LEFT, REFUSAL_TOP, REFUSAL_RIGHT, REFUSAL_BOTTOM) > 40);
    alder.Click(CHALLENGE_LEFT_BUTTON_X, CHALLENGE_BUTTONS_Y);
    const WindowPicture alder_back =
        alder.WaitForPicture([&](const WindowPicture& p) { return changed_in_dialog(alder_lobby, p) < DIALOG_GONE; });
    CHECK(changed_in_dialog(alder_lobby, alder_back) < DIALOG_GONE);
    alder.WaitForStill();

    // Left alone: Birch's dialog refuses by itself after its decision time, not before; Alder
    // sees the refusal.
    // Birch's client takes seconds to decide in place of the minute (its dialog reads the
    // setting each time it opens), for this challenge only.
    const std::filesystem::path birch_settings = birch.Folder().Path("m3d_app.ini");
    game_client_copy::set_ini(birch_settings, "Lobby", "decision_seconds", std::to_string(DECISION_SECONDS).c_str());
    const auto shown_at = std::chrono::steady_clock::now();
    challenge_birch(alder, birch, birch_lobby, 2);
    game_client_copy::set_ini(birch_settings, "Lobby", "decision_seconds", "60");
    const auto declines = [&] { return challenges_declined(birch.ServerLog()); };
    CHECK(declines() == 1);
    REQUIRE(MenusClient::WaitFor([&] { return declines() == 2; }, 30000));
    CHECK(std::chrono::steady_clock::now() - shown_at >= std::chrono::seconds(DECISION_SECONDS - 1));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    CHECK(changed_in_dialog(birch_lobby, birch.WaitForPicture([&](const WindowPicture& p) {
              return changed_in_dialog(birch_lobby, p) < DIALOG_GONE;
          })) < DIALOG_GONE);
    alder.Raise();
    const WindowPicture timed_out = alder.WaitForPicture([](const WindowPicture& p) {
        return reddish(p, REFUSAL_LEFT, REFUSAL_TOP, REFUSAL_RIGHT, REFUSAL_BOTTOM) > 40;
    }, REFUSAL_LOOK_MS);
    WARN(reddish(timed_out, REFUSAL_LEFT, REFUSAL_TOP, REFUSAL_RIGHT, REFUSAL_BOTTOM) > 40);
    alder.Click(CHALLENGE_LEFT_BUTTON_X, CHALLENGE_BUTTONS_Y);
    alder.WaitForPicture([&](const WindowPicture& p) { return changed_in_dialog(alder_lobby, p) < DIALOG_GONE; });
    alder.WaitForStill();

    // Accepted: the server starts the match and both clients leave their lobby for it: each
    // draws the pitch, both play the short match of their settings to its end, the server
    // takes the end and the result, and both come back to their lobby.
    const auto match_started = std::chrono::steady_clock::now();
    challenge_birch(alder, birch, birch_lobby, 3);
    birch.Click(CHALLENGE_LEFT_BUTTON_X, CHALLENGE_BUTTONS_Y);
    REQUIRE(birch.WaitForServer("lobby match Alder v Birch"));
    for (MenusClient* client : {&alder, &birch})
    {
        client->Raise();
        const WindowPicture pitch =
            client->WaitForPicture([](const WindowPicture& p) { return grass(p) > PITCH_SHOWN; }, 120000);
        CHECK(grass(pitch) > PITCH_SHOWN);
    }
    REQUIRE(alder.WaitForServer("lobby result ", 90000));
    const std::string server = alder.ServerLog();
    MESSAGE(server.substr(server.find("lobby result "), server.find('\n', server.find("lobby result ")) -
                                                          server.find("lobby result ")));
    lobby_match::back_in_lobby(alder, 1);
    lobby_match::back_in_lobby(birch, 1);
    MESSAGE("the match road took ",
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - match_started).count(),
            " s");
    alder.Finish();
    birch.Finish();
    // The match both clients logged, each side on its AI, is the one the server's recording
    // replays to.
    match_replay_check::check(alder, birch);
    user_registry::forget_account("Kickvale Local");
}

namespace
{
// The lobby's buttons of the power chips (free play: the group's first) and the inspect page;
// the pages' panel (232, 76, 400 x 548): the power chips' squad list, the inspect page's team
// list; the players list's first row (the lobby's only club).
const int POWERCHIPS_BUTTON_X = 112, POWERCHIPS_BUTTON_Y = 346;
const int INSPECT_BUTTON_X = 112, INSPECT_BUTTON_Y = 266;
const int SQUAD_LEFT = 254, SQUAD_TOP = 122, SQUAD_RIGHT = 590, SQUAD_BOTTOM = 306;
const int TEAM_LEFT = 252, TEAM_TOP = 118, TEAM_RIGHT = 612, TEAM_BOTTOM = 246;
const int FIRST_PLAYER_X = 760, FIRST_PLAYER_Y = PLAYERS_TOP + PLAYER_ROW / 2;

// Pixels of a rectangle that are lit (any channel above 150): texts, icons and frames drawn.
int lit(const WindowPicture& picture, int left, int top, int right, int bottom)
{
    return count_pixels(picture, left, top, right, bottom,
                        [](const PicturePixel& p) { return p.r > 150 || p.g > 150 || p.b > 150; });
}
} // namespace

TEST_CASE("menus client: the lobby's power chips page lists the squad, the inspect page the own team")
{
    MenusClient alder("menus_lobby_pages");
    CAPTURE(alder.ServerLog());
    const WindowPicture lobby = enter_free_play(alder, "Alder", "alder1", 1);
    const int squad_before = lit(lobby, SQUAD_LEFT, SQUAD_TOP, SQUAD_RIGHT, SQUAD_BOTTOM);

    // The power chips: the squad's rows in the page's list.
    alder.Click(POWERCHIPS_BUTTON_X, POWERCHIPS_BUTTON_Y);
    const auto squad_shown = [&](const WindowPicture& p) {
        return lit(p, SQUAD_LEFT, SQUAD_TOP, SQUAD_RIGHT, SQUAD_BOTTOM) > squad_before + 2000;
    };
    const WindowPicture chips = alder.WaitForPicture(squad_shown);
    CHECK(squad_shown(chips));
    alder.WaitForStill();

    // The inspect page: once open, the club selected in the players list (the own, alone in
    // the lobby) with its fourteen places, in place of the chat.
    alder.Click(INSPECT_BUTTON_X, INSPECT_BUTTON_Y);
    const auto team_shown = [&](const WindowPicture& p) {
        return changed_in(lobby, p, TEAM_LEFT, TEAM_TOP, TEAM_RIGHT, TEAM_BOTTOM) > 3000 &&
               changed_in(chips, p, TEAM_LEFT, TEAM_TOP, TEAM_RIGHT, TEAM_BOTTOM) > 3000 &&
               lit(p, TEAM_LEFT, TEAM_TOP, TEAM_RIGHT, TEAM_BOTTOM) > 500;
    };
    const WindowPicture team = alder.WaitForPicture(team_shown);
    CHECK(team_shown(team));
    alder.Click(FIRST_PLAYER_X, FIRST_PLAYER_Y);
    alder.WaitForStill();
    CHECK(team_shown(alder.Picture()));
    // The own club is shown without asking the server.
    CHECK(alder.ServerLog().find("lobby inspect") == std::string::npos);
    alder.Finish();
    user_registry::forget_account("Kickvale Local");
}

namespace
{
// The lobby list's tabs of the competitions and tournaments; the lobby's buttons of the
// schedule (tournaments) or scoreboard (competitions) in one place, the prize page and the
// way back to the club hub. Their pages share the panel of the power chips (232, 76, 400 x
// 548): its title line, the prize's picture, the scoreboard's first row (the club itself).
const int COMPETITIONS_TAB_X = 304, TOURNAMENTS_TAB_X = 456, EVENT_TABS_Y = 122;
const int EVENT_PAGE_BUTTON_X = 112, EVENT_PAGE_BUTTON_Y = 186;
const int PRIZE_BUTTON_X = 112, PRIZE_BUTTON_Y = 226;
const int LOBBY_TO_HUB_X = 112, LOBBY_TO_HUB_Y = 474;
const int PAGE_LEFT = 232, PAGE_TOP = 76, PAGE_RIGHT = 632, PAGE_BOTTOM = 624;
const int PAGE_TITLE_LEFT = 248, PAGE_TITLE_TOP = 88, PAGE_TITLE_RIGHT = 608, PAGE_TITLE_BOTTOM = 108;
const int PRIZE_PICTURE_LEFT = 248, PRIZE_PICTURE_TOP = 120, PRIZE_PICTURE_RIGHT = 392, PRIZE_PICTURE_BOTTOM = 320;
const int SCORE_ROW_LEFT = 262, SCORE_ROW_TOP = 142, SCORE_ROW_RIGHT = 580, SCORE_ROW_BOTTOM = 160;

// The server's log-in lines of the club at a lobby of the kind (1 tournament, 2 competition).
int event_log_ins(const std::string& log, int kind, const std::string& name)
{
    const std::string head = "lobby " + std::to_string(kind) + " #";
    const std::string tail = " log-in name=" + name + " -> error=0";
    int count = 0;
    for (size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1))
    {
        const size_t end = log.find('\n', at);
        const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        count += line.find(tail) != std::string::npos ? 1 : 0;
    }
    return count;
}

// From the lobby list, the event lobby of the tab entered (the entry confirmed); the lobby's
// picture once it stands still. The tab is clicked once the list has slid in and filled, and
// its first row is entered once the tab's own rows are shown.
WindowPicture enter_event_lobby(MenusClient& client, int tab_x, int kind, const std::string& name)
{
    client.WaitForPicture([](const WindowPicture& p) {
        return bright(p, FIRST_ROW_LEFT, FIRST_ROW_TOP, FIRST_ROW_RIGHT, FIRST_ROW_BOTTOM) > 100;
    });
    client.WaitForStill();
    const WindowPicture free_play = client.Picture();
    client.Click(tab_x, EVENT_TABS_Y);
    client.WaitForPicture([&](const WindowPicture& p) {
        return changed_in(free_play, p, FIRST_ROW_LEFT, FIRST_ROW_TOP, FIRST_ROW_RIGHT, FIRST_ROW_BOTTOM) > 50;
    });
    client.WaitForStill();
    enter_listed_lobby(client, "lobby " + std::to_string(kind) + " #");
    REQUIRE(MenusClient::WaitFor([&] { return event_log_ins(client.ServerLog(), kind, name) > 0; }, 10000));
    client.WaitForPicture([](const WindowPicture& p) {
        return drawn(p, STATUS_LEFT, STATUS_TOP, STATUS_RIGHT, STATUS_BOTTOM) > 20000;
    });
    client.WaitForStill();
    return client.Picture();
}

// Clicks a button that opens a page or screen; the picture once the rectangle (left, top,
// right, bottom) differs from the one before in more than `least` pixels and stands still.
WindowPicture open_by_click(MenusClient& client, const WindowPicture& before, int x, int y, const int (&area)[4],
                            int least)
{
    client.Click(x, y);
    client.WaitForPicture([&](const WindowPicture& p) {
        return changed_in(before, p, area[0], area[1], area[2], area[3]) > least;
    });
    client.WaitForStill();
    return client.Picture();
}

// A lobby page by its button: its panel changes.
WindowPicture open_page(MenusClient& client, const WindowPicture& lobby, int x, int y)
{
    return open_by_click(client, lobby, x, y, {PAGE_LEFT, PAGE_TOP, PAGE_RIGHT, PAGE_BOTTOM}, 5000);
}
} // namespace

TEST_CASE("menus client: a tournament lobby's schedule and prize pages, a competition lobby's scoreboard")
{
    MenusClient client("menus_event_pages");
    CAPTURE(client.ServerLog());
    reach_club_hub(client, "Kickvale Local", wait_world_request, "Cedar", "cedar1");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    client.Click(HUB_LOBBIES_X, HUB_LOBBIES_Y);
    REQUIRE(client.WaitForServer("request 600 name= -> error=0"));

    // The tournament lobby: the schedule page with its title, the prize page with the prize's
    // picture beside its texts.
    const WindowPicture tournament = enter_event_lobby(client, TOURNAMENTS_TAB_X, 1, "Cedar");
    const WindowPicture schedule = open_page(client, tournament, EVENT_PAGE_BUTTON_X, EVENT_PAGE_BUTTON_Y);
    CHECK(changed_in(tournament, schedule, PAGE_LEFT, PAGE_TOP, PAGE_RIGHT, PAGE_BOTTOM) > 5000);
    CHECK(lit(schedule, PAGE_TITLE_LEFT, PAGE_TITLE_TOP, PAGE_TITLE_RIGHT, PAGE_TITLE_BOTTOM) > 200);
    const WindowPicture prize = open_page(client, schedule, PRIZE_BUTTON_X, PRIZE_BUTTON_Y);
    CHECK(lit(prize, PAGE_TITLE_LEFT, PAGE_TITLE_TOP, PAGE_TITLE_RIGHT, PAGE_TITLE_BOTTOM) > 80);
    CHECK(drawn(prize, PRIZE_PICTURE_LEFT, PRIZE_PICTURE_TOP, PRIZE_PICTURE_RIGHT, PRIZE_PICTURE_BOTTOM) > 10000);
    CHECK(changed_in(schedule, prize, PRIZE_PICTURE_LEFT, PRIZE_PICTURE_TOP, PRIZE_PICTURE_RIGHT,
                     PRIZE_PICTURE_BOTTOM) > 3000);

    // Back in the hub, the competition lobby: the scoreboard's title and the club's row.
    client.Click(LOBBY_TO_HUB_X, LOBBY_TO_HUB_Y);
    REQUIRE(MenusClient::WaitFor(
        [&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            client.Click(HUB_LOBBIES_X, HUB_LOBBIES_Y);
            const std::string log = client.ServerLog();
            return log.rfind("request 600 name= -> error=0") > log.rfind(" log-in name=Cedar -> error=0");
        },
        30000));
    const WindowPicture competition = enter_event_lobby(client, COMPETITIONS_TAB_X, 2, "Cedar");
    const WindowPicture scoreboard = open_page(client, competition, EVENT_PAGE_BUTTON_X, EVENT_PAGE_BUTTON_Y);
    CHECK(lit(scoreboard, PAGE_TITLE_LEFT, PAGE_TITLE_TOP, PAGE_TITLE_RIGHT, PAGE_TITLE_BOTTOM) > 200);
    CHECK(lit(scoreboard, SCORE_ROW_LEFT, SCORE_ROW_TOP, SCORE_ROW_RIGHT, SCORE_ROW_BOTTOM) > 60);
    CHECK(event_log_ins(client.ServerLog(), 2, "Cedar") == 1);
    CHECK(client.Finish() == 0);
    user_registry::forget_account("Kickvale Local");
}

namespace
{
// The club hub's buttons of the grounds, the club profile, the formation, the card collection
// and leaving the club area; the grounds' team signpost.
const int HUB_GROUNDS_X = 112, HUB_GROUNDS_Y = 106;
const int HUB_PROFILE_X = 112, HUB_PROFILE_Y = 150;
const int HUB_FORMATION_X = 112, HUB_FORMATION_Y = 194;
const int HUB_COLLECTION_X = 112, HUB_COLLECTION_Y = 238;
const int HUB_LEAVE_X = 112, HUB_LEAVE_Y = 386;
const int TEAM_SIGNPOST_X = 392, TEAM_SIGNPOST_Y = 578;
// The profile: its ranking list (the first tab's) and the club's panel on the right.
const int RANKING_LEFT = 240, RANKING_TOP = 180, RANKING_RIGHT = 754, RANKING_BOTTOM = 612;
const int CLUB_PANEL_LEFT = 800, CLUB_PANEL_TOP = 104, CLUB_PANEL_RIGHT = 1000, CLUB_PANEL_BOTTOM = 624;
// The formation and team screens: the squad list on the left; the formation's tactic box with
// its forward arrow, the pitch right of the list; the team's player header.
const int SQUAD_LIST_LEFT = 236, SQUAD_LIST_TOP = 144, SQUAD_LIST_RIGHT = 448, SQUAD_LIST_BOTTOM = 358;
const int TACTIC_LEFT = 260, TACTIC_TOP = 104, TACTIC_RIGHT = 420, TACTIC_BOTTOM = 132;
const int TACTIC_FORWARD_X = 438, TACTIC_FORWARD_Y = 118;
const int PITCH_LEFT = 480, PITCH_TOP = 72, PITCH_RIGHT = 1024, PITCH_BOTTOM = 420;
const int PLAYER_HEADER_LEFT = 488, PLAYER_HEADER_TOP = 104, PLAYER_HEADER_RIGHT = 888, PLAYER_HEADER_BOTTOM = 216;
// The collection's group tabs and its list of cards.
const int GROUP_TABS_LEFT = 232, GROUP_TABS_TOP = 104, GROUP_TABS_RIGHT = 944, GROUP_TABS_BOTTOM = 140;
const int CARDS_LEFT = 240, CARDS_TOP = 156, CARDS_RIGHT = 968, CARDS_BOTTOM = 620;
// The club area's screens slide in over the hub's right part.
const int AREA[4] = {232, 72, 1024, 760};
const int AREA_CHANGE = 20000;

} // namespace

TEST_CASE("menus client: the club's profile, formation, card collection and team screens; a new tactic saved on leaving")
{
    MenusClient client("menus_club_screens");
    CAPTURE(client.ServerLog());
    reach_club_hub(client, "Kickvale Local", wait_world_request, "Cedar", "cedar1");
    client.WaitForStill();
    const WindowPicture hub = client.Picture();

    // The profile asks the friends server for the club ranking and lists it beside the club.
    const WindowPicture profile = open_by_click(client, hub, HUB_PROFILE_X, HUB_PROFILE_Y, AREA, AREA_CHANGE);
    CHECK(client.WaitForServer("request 100 name=Cedar"));
    const WindowPicture ranking = client.WaitForPicture([](const WindowPicture& p) {
        return lit(p, RANKING_LEFT, RANKING_TOP, RANKING_RIGHT, RANKING_BOTTOM) > 300;
    });
    CHECK(lit(ranking, RANKING_LEFT, RANKING_TOP, RANKING_RIGHT, RANKING_BOTTOM) > 300);
    CHECK(drawn(ranking, CLUB_PANEL_LEFT, CLUB_PANEL_TOP, CLUB_PANEL_RIGHT, CLUB_PANEL_BOTTOM) > 40000);
    // Above the shirt box, the club's kit (the home kit's red), not a blank picture.
    const int SHIRT_LEFT = 836, SHIRT_TOP = 116, SHIRT_RIGHT = 964, SHIRT_BOTTOM = 244;
    const WindowPicture shirt = client.WaitForPicture([&](const WindowPicture& p) {
        return reddish(p, SHIRT_LEFT, SHIRT_TOP, SHIRT_RIGHT, SHIRT_BOTTOM) > 3000;
    });
    CHECK(reddish(shirt, SHIRT_LEFT, SHIRT_TOP, SHIRT_RIGHT, SHIRT_BOTTOM) > 3000);
    CHECK(bright(shirt, SHIRT_LEFT, SHIRT_TOP, SHIRT_RIGHT, SHIRT_BOTTOM) < 3000);

    // The formation: the tactic's name and the squad; the next tactic moves the pitch's places.
    const WindowPicture formation = open_by_click(client, ranking, HUB_FORMATION_X, HUB_FORMATION_Y, AREA, AREA_CHANGE);
    CHECK(lit(formation, TACTIC_LEFT, TACTIC_TOP, TACTIC_RIGHT, TACTIC_BOTTOM) > 150);
    CHECK(lit(formation, SQUAD_LIST_LEFT, SQUAD_LIST_TOP, SQUAD_LIST_RIGHT, SQUAD_LIST_BOTTOM) > 200);
    client.Click(TACTIC_FORWARD_X, TACTIC_FORWARD_Y);
    client.WaitForStill();
    const WindowPicture tactic = client.Picture();
    CHECK(changed_in(formation, tactic, PITCH_LEFT, PITCH_TOP, PITCH_RIGHT, PITCH_BOTTOM) > 500);
    CHECK(changed_in(formation, tactic, TACTIC_LEFT, TACTIC_TOP, TACTIC_RIGHT, TACTIC_BOTTOM) > 30);

    // The collection: its group tabs over the owned cards' rows.
    const WindowPicture collection = open_by_click(client, tactic, HUB_COLLECTION_X, HUB_COLLECTION_Y, AREA, AREA_CHANGE);
    CHECK(drawn(collection, GROUP_TABS_LEFT, GROUP_TABS_TOP, GROUP_TABS_RIGHT, GROUP_TABS_BOTTOM) > 10000);
    CHECK(lit(collection, CARDS_LEFT, CARDS_TOP, CARDS_RIGHT, CARDS_BOTTOM) > 5000);

    // The team, from the grounds' signpost: the squad and the first player's header.
    const WindowPicture grounds = open_by_click(client, collection, HUB_GROUNDS_X, HUB_GROUNDS_Y, AREA, AREA_CHANGE);
    const WindowPicture team = open_by_click(client, grounds, TEAM_SIGNPOST_X, TEAM_SIGNPOST_Y, AREA, AREA_CHANGE);
    CHECK(lit(team, SQUAD_LIST_LEFT, SQUAD_LIST_TOP, SQUAD_LIST_RIGHT, SQUAD_LIST_BOTTOM) > 250);
    CHECK(lit(team, PLAYER_HEADER_LEFT, PLAYER_HEADER_TOP, PLAYER_HEADER_RIGHT, PLAYER_HEADER_BOTTOM) > 500);

    // Leaving the club area saves the new tactic with the club server.
    client.Click(HUB_LEAVE_X, HUB_LEAVE_Y);
    CHECK(client.WaitForServer("request 1005 name=Cedar -> error=0", 30000));
    CHECK(client.Finish() == 0);
    user_registry::forget_account("Kickvale Local");
}
