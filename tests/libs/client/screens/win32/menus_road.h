// The road of the menus client tests: the places of the screens they click (the scripts' design
// places; the window is 1024 x 768), the pictures' pixel counts they look for, and the walk from
// the start through log-in, the club hub and a free-play lobby to a challenge between two clubs.
#pragma once

#include "tests/libs/client/screens/win32/menus_client.h"
#include "tests/libs/client/screens/win32/user_registry.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace menus_road
{
// The club message dialog's OK button (the closed world's message, the club's notices).
const int MESSAGE_OK_X = 774, MESSAGE_OK_Y = 472;
// The world list's second row ("Kickvale Local"; "Kickvale Closed" sorts first) and the
// choose button.
const int LOCAL_WORLD_X = 400, LOCAL_WORLD_Y = 211;
const int CHOOSE_X = 930, CHOOSE_Y = 682;
// The account area's log-in button (left), the log-in panel: name, password, log-in button.
const int LOGIN_PANEL_X = 119, LOGIN_PANEL_Y = 117;
const int LOGIN_NAME_X = 600, LOGIN_NAME_Y = 230;
const int LOGIN_PASSWORD_X = 600, LOGIN_PASSWORD_Y = 270;
const int LOGIN_X = 560, LOGIN_Y = 322;
// The registration panel (shown first when the world has no saved account): name, e-mail,
// password twice, the create button.
const int REGISTER_NAME_X = 612, REGISTER_NAME_Y = 230;
const int REGISTER_EMAIL_X = 709, REGISTER_EMAIL_Y = 270;
const int REGISTER_PASSWORD_X = 612, REGISTER_PASSWORD_Y = 310;
const int REGISTER_REPEAT_X = 612, REGISTER_REPEAT_Y = 350;
const int REGISTER_X = 560, REGISTER_Y = 402;
// The account request dialog's OK button (its outcome shown) and its outcome box.
const int REQUEST_OK_X = 708, REQUEST_OK_Y = 512;
const int OUTCOME_LEFT = 572, OUTCOME_TOP = 396, OUTCOME_RIGHT = 976, OUTCOME_BOTTOM = 480;
// The world area's options and quit buttons; the options dialog: the music-off and
// effects-off boxes, the bands of the two volume bars (x 748 to 968), its close button; the
// quit dialog's yes.
const int OPTIONS_X = 115, OPTIONS_Y = 610;
const int QUIT_X = 115, QUIT_Y = 654;
const int MUSIC_OFF_X = 592, MUSIC_OFF_Y = 308;
const int EFFECTS_OFF_X = 592, EFFECTS_OFF_Y = 380;
const int MUSIC_VOLUME_Y = 340, EFFECTS_VOLUME_Y = 412;
const int VOLUME_QUARTER_X = 803, VOLUME_THREE_QUARTERS_X = 913;
const int OPTIONS_CLOSE_X = 774, OPTIONS_CLOSE_Y = 476;
const int QUIT_YES_X = 700, QUIT_YES_Y = 440;
// The club hub's lobby list button; the lobby list's free-play tab and enter button; the club
// confirm dialog's yes.
const int HUB_LOBBIES_X = 112, HUB_LOBBIES_Y = 326;
const int FREE_PLAY_TAB_X = 608, FREE_PLAY_TAB_Y = 122;
const int ENTER_X = 312, ENTER_Y = 530;
const int CONFIRM_YES_X = 708, CONFIRM_YES_Y = 472;
// The lobby's players list: its left and right, the top of its first row, the row height; the
// names' column inside a row.
const int PLAYERS_LEFT = 662, PLAYERS_RIGHT = 950, PLAYERS_TOP = 124, PLAYER_ROW = 29;
const int PLAYER_NAME_LEFT = 702, PLAYER_NAME_RIGHT = 832;

// Pixels of a rectangle that pass the test.
template <typename PixelTest>
int count_pixels(const WindowPicture& picture, int left, int top, int right, int bottom, PixelTest passes)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += passes(picture.At(x, y)) ? 1 : 0;
    return count;
}

// Pixels of a rectangle of the failure texts' red (D9483B, its smoothed edges on the dark panel
// included): clearly more red than green and blue.
inline int reddish(const WindowPicture& picture, int left, int top, int right, int bottom)
{
    return count_pixels(picture, left, top, right, bottom,
                        [](const PicturePixel& p) { return p.r > p.g + 50 && p.r > p.b + 50; });
}

// Pixels of a rectangle that differ between two pictures.
inline int changed_in(const WindowPicture& before, const WindowPicture& now, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            const PicturePixel p = before.At(x, y), q = now.At(x, y);
            count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
        }
    return count;
}

// Pixels of a rectangle near white (the lists' names, the chalk text; the selection marker is amber).
inline int bright(const WindowPicture& picture, int left, int top, int right, int bottom)
{
    return count_pixels(picture, left, top, right, bottom,
                        [](const PicturePixel& p) { return p.r > 180 && p.g > 180 && p.b > 180; });
}

// Pixels of a rectangle that are not black: something is drawn there.
inline int drawn(const WindowPicture& picture, int left, int top, int right, int bottom)
{
    return (right - left) * (bottom - top) - picture.CountNear(left, top, right, bottom, PicturePixel{0, 0, 0});
}

// Until the world list has been asked for at the test command's master server.
inline void wait_world_request(MenusClient& client)
{
    REQUIRE(client.WaitForServer("master #"));
    REQUIRE(client.WaitForServer("request 1000"));
}

// Whether the club message dialog is in: its title in the green strip (the world's message
// comes in the same dialog).
const int MESSAGE_LEFT = 548, MESSAGE_TOP = 264, MESSAGE_RIGHT = 1000, MESSAGE_BOTTOM = 504;
inline bool message_shown(const WindowPicture& picture)
{
    return bright(picture, MESSAGE_LEFT + 12, MESSAGE_TOP + 6, MESSAGE_RIGHT - 12, MESSAGE_TOP + 24) > 40;
}

// Whether the account area is in: the green log-in button at the top of its left column, where
// the world area has its navy welcome panel, or its orange "Account" title at the top left, where
// the world area's top bar is empty.
inline bool account_area_shown(const WindowPicture& picture)
{
    const int green = count_pixels(picture, 12, 104, 228, 130,
                                   [](const PicturePixel& p) { return p.g > p.r + 30 && p.g > p.b + 20; });
    const int title = count_pixels(picture, 20, 12, 140, 46, [](const PicturePixel& p) {
        return p.r > 150 && p.g > 90 && p.g < 190 && p.b < 90;
    });
    return green > 1500 || title > 150;
}

// Clicks until the picture passes the check (a click during a slide is lost on a loaded
// machine): each click is given a few seconds to show, and a slide it began ends before it is
// judged (clicked again mid-slide, the same place may belong to the screen coming in); whether
// it did within the time.
inline bool click_until(MenusClient& client, const std::function<void()>& click,
                        const std::function<bool(const WindowPicture&)>& shown, int timeout_ms = 60000)
{
    const bool done = MenusClient::WaitFor(
        [&] {
            click();
            client.WaitForStill(10000);
            return shown(client.WaitForPicture(shown, 4000));
        },
        timeout_ms);
    if (!done)
        MESSAGE("the clicks never showed; the client's error log:\n", client.ErrorLog());
    return done;
}

// From the start to the account area of the open world (the second row): the closed world's
// message answered, the open world chosen.
inline void reach_account_area(MenusClient& client, const std::function<void(MenusClient&)>& world_request = wait_world_request)
{
    REQUIRE(client.Start());
    world_request(client);
    // The message dialog slides in after the list fills.
    const WindowPicture world = client.WaitForPicture([](const WindowPicture& p) {
        return drawn(p, 288, 168, 964, 226) > 2000 && drawn(p, 548, 264, 1000, 504) > 10000;
    });
    client.WaitForStill();
    CHECK(drawn(world, 288, 168, 964, 226) > 2000); // the two worlds' rows
    CHECK(drawn(world, 548, 264, 1000, 504) > 10000); // the message dialog
    REQUIRE_MESSAGE(click_until(
                        client, [&] { client.Click(MESSAGE_OK_X, MESSAGE_OK_Y); },
                        [](const WindowPicture& p) { return !message_shown(p); }),
                    "the world's message never went");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    client.WaitForStill();
    // The world area slides out, the account area in.
    REQUIRE_MESSAGE(click_until(
                        client,
                        [&] {
                            client.Click(LOCAL_WORLD_X, LOCAL_WORLD_Y);
                            client.Click(CHOOSE_X, CHOOSE_Y);
                        },
                        account_area_shown),
                    "the account area never came in");
    client.WaitForStill();
}

// Pixels of the panel heading's orange right of where the short log-in heading ends: the longer
// heading of the registration panel.
inline int long_heading(const WindowPicture& picture)
{
    int count = 0;
    for (int y = 88; y < 118; ++y)
        for (int x = 440; x < 500; ++x)
        {
            const PicturePixel p = picture.At(x, y);
            count += p.r > 150 && p.g > 90 && p.g < 190 && p.b < 90 ? 1 : 0;
        }
    return count;
}

// The account area's log-in panel in place of the registration panel (shown first when the
// world has no saved account), settled.
inline void show_log_in_panel(MenusClient& client)
{
    REQUIRE_MESSAGE(click_until(
                        client, [&] { client.Click(LOGIN_PANEL_X, LOGIN_PANEL_Y); },
                        [](const WindowPicture& p) { return long_heading(p) == 0; }),
                    "the log-in panel never came in");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client.WaitForStill();
}

inline void log_in(MenusClient& client, const std::string& name, const std::string& password)
{
    show_log_in_panel(client);
    client.Click(LOGIN_NAME_X, LOGIN_NAME_Y);
    client.Type(name);
    client.Click(LOGIN_PASSWORD_X, LOGIN_PASSWORD_Y);
    client.Type(password);
    client.Click(LOGIN_X, LOGIN_Y);
}
// Once the account request dialog shows its outcome: OK.
inline void confirm_request(MenusClient& client)
{
    client.WaitForPicture([](const WindowPicture& p) { return drawn(p, 548, 224, 1000, 544) > 10000; });
    client.WaitForStill();
    client.Click(REQUEST_OK_X, REQUEST_OK_Y);
}

// The grounds' doctors signpost; the doctors screen's note panel (no doctor yet) and its build
// button; the expansion dialog's panel, its credits box and its OK.
const int DOCTORS_X = 372, DOCTORS_Y = 138;
const int NOTE_LEFT = 688, NOTE_TOP = 104, NOTE_RIGHT = 1000, NOTE_BOTTOM = 304;
const int BUILD_X = 302, BUILD_Y = 645;
const int EXPAND_LEFT = 548, EXPAND_TOP = 176, EXPAND_RIGHT = 1000, EXPAND_BOTTOM = 592;
const int PAY_CREDITS_X = 584, PAY_CREDITS_Y = 280;
const int EXPAND_OK_X = 708, EXPAND_OK_Y = 552;
// The grounds' seven signposts (left, top, right, bottom).
const int SIGNPOSTS[7][4] = {{320, 560, 464, 596}, {300, 120, 444, 156}, {520, 120, 664, 156}, {740, 120, 884, 156},
                             {860, 300, 1004, 336}, {560, 340, 704, 376}, {300, 320, 444, 356}};
// The grounds button of the hub; the lower part of the building screens' list panel, where
// the grounds have no signpost.
const int GROUNDS_X = 112, GROUNDS_Y = 106;
const int LIST_LEFT = 232, LIST_TOP = 380, LIST_RIGHT = 672, LIST_BOTTOM = 534;
// The other buildings: their signpost on the grounds and the screen's first button (left, top,
// right, bottom) where its script places it.
struct BuildingScreen
{
    const char* name;
    int x, y;
    int button[4];
};
const BuildingScreen BUILDINGS[] = {{"trainers", 592, 138, {232, 630, 372, 660}},
                                    {"coaches", 812, 138, {232, 630, 372, 660}},
                                    {"sponsors", 932, 318, {232, 620, 372, 650}},
                                    {"stadium", 632, 358, {232, 600, 432, 630}},
                                    {"commerce", 372, 338, {232, 600, 432, 630}}};
// The lobby list's first row.
const int FIRST_ROW_LEFT = 240, FIRST_ROW_TOP = 156, FIRST_ROW_RIGHT = 968, FIRST_ROW_BOTTOM = 184;
// The lobby area's status panel (below its chat), where the club hub has nothing.
const int STATUS_LEFT = 240, STATUS_TOP = 640, STATUS_RIGHT = 624, STATUS_BOTTOM = 744;

// Whether the server's log holds the friends server's log-in of that club (a line
// "friends #N request 1000 name=<name>").
inline bool friends_logged_in(const std::string& log, const std::string& name)
{
    const std::string tail = " request 1000 name=" + name;
    for (size_t at = log.find(tail); at != std::string::npos; at = log.find(tail, at + 1))
    {
        const size_t line = log.rfind('\n', at);
        const size_t start = line == std::string::npos ? 0 : line + 1;
        const size_t end = at + tail.size();
        if (log.compare(start, 9, "friends #") == 0 && (end == log.size() || log[end] == '\n' || log[end] == '\r'))
            return true;
    }
    return false;
}

// From the start to the club hub of the world chosen in the account area, logged in as the
// club given (Alder unless named).
inline void reach_club_hub(MenusClient& client, const std::string& world, const std::function<void(MenusClient&)>& world_request = wait_world_request,
                    const std::string& name = "Alder", const std::string& password = "alder1")
{
    user_registry::forget_account(world);
    reach_account_area(client, world_request);
    log_in(client, name, password);
    REQUIRE(client.WaitForServer("request 1002 name=" + name + " -> error=0"));
    // The welcome waits for OK, which takes clicks once the dialog has settled: OK until the
    // hub logs in to the friends server as this club (another client's friends lines may come
    // meanwhile).
    REQUIRE(MenusClient::WaitFor(
        [&] {
            client.Click(REQUEST_OK_X, REQUEST_OK_Y);
            return MenusClient::WaitFor([&] { return friends_logged_in(client.ServerLog(), name); }, 3000);
        },
        60000));
    // The hub announces the club's notices (the message of the day first) one at a time in
    // the club message dialog: OK to each.
    int notices = 0;
    for (; notices < 6; ++notices)
    {
        const WindowPicture notice =
            client.WaitForPicture([](const WindowPicture& p) { return message_shown(p); }, notices ? 8000 : 30000);
        if (!message_shown(notice))
            break;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        client.Click(MESSAGE_OK_X, MESSAGE_OK_Y);
        client.WaitForPicture([](const WindowPicture& p) { return !message_shown(p); }, 8000);
    }
    CHECK(notices > 0);
}

// The challenge dialogs' panel (548, 200, 452 x 368); their left button (accept, close) and
// right button (reject, cancel); the sent dialog's message box, where a refusal shows.
const int CHALLENGE_LEFT = 548, CHALLENGE_TOP = 200, CHALLENGE_RIGHT = 1000, CHALLENGE_BOTTOM = 568;
const int CHALLENGE_LEFT_BUTTON_X = 700, CHALLENGE_RIGHT_BUTTON_X = 848, CHALLENGE_BUTTONS_Y = 532;
const int REFUSAL_LEFT = 604, REFUSAL_TOP = 332, REFUSAL_RIGHT = 976, REFUSAL_BOTTOM = 476;
// The received dialog's decision time in the challenge test's client (the client's own is a
// minute).
const int DECISION_SECONDS = 6;
// How long the refusal's red is looked for (it is only reported).
const int REFUSAL_LOOK_MS = 8000;
// The players panel's challenge button; the players list's second row (the lobby lists its
// clubs by name: Alder, then Birch).
const int CHALLENGE_X = 732, CHALLENGE_Y = 582;
const int SECOND_PLAYER_X = 760, SECOND_PLAYER_Y = PLAYERS_TOP + PLAYER_ROW + PLAYER_ROW / 2;

// The server's challenge lines of Alder to Birch (not their ends' lines), and its lines of a
// challenge declined.
inline int count_lines(const std::string& log, const std::string& line)
{
    int count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        count += at + line.size() == log.size() || log[at + line.size()] == '\n' || log[at + line.size()] == '\r' ? 1 : 0;
    return count;
}
inline int challenges_made(const std::string& log)
{
    return count_lines(log, "lobby challenge Alder -> Birch");
}
inline int challenges_declined(const std::string& log)
{
    return count_lines(log, "lobby challenge Alder -> Birch declined");
}

// Pixels of the challenge dialogs' panel that differ from the lobby as it was before; how many
// do when a dialog is in, and at most when it has gone (the dialog's dark panel differs from
// the lobby's less than its texts and frame do).
const int DIALOG_SHOWN = 12000, DIALOG_GONE = 6000;
inline int changed_in_dialog(const WindowPicture& before, const WindowPicture& now)
{
    return changed_in(before, now, CHALLENGE_LEFT, CHALLENGE_TOP, CHALLENGE_RIGHT, CHALLENGE_BOTTOM);
}

// The lobby list's first row, once listed, entered: the entry asks first, the connect dialog
// then enters on its own; until the server's log shows the log-in line.
inline void enter_listed_lobby(MenusClient& client, const std::string& log_in)
{
    client.WaitForPicture([](const WindowPicture& p) {
        return bright(p, FIRST_ROW_LEFT, FIRST_ROW_TOP, FIRST_ROW_RIGHT, FIRST_ROW_BOTTOM) > 100;
    });
    bool entered = false;
    for (int attempt = 0; attempt < 4 && !entered; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        client.Click(ENTER_X, ENTER_Y);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        client.Click(CONFIRM_YES_X, CONFIRM_YES_Y);
        entered = client.WaitForServer(log_in, 10000);
    }
    REQUIRE(entered);
}

// The lobby players list's rows that show a name.
inline int named_rows(const WindowPicture& p)
{
    int named = 0;
    for (int index = 0; index < 14; ++index)
    {
        const int top = PLAYERS_TOP + index * PLAYER_ROW;
        named += bright(p, PLAYER_NAME_LEFT, top, PLAYER_NAME_RIGHT, top + PLAYER_ROW) > 20 ? 1 : 0;
    }
    return named;
}

// The match's settings of the two-club test's clients: a match of a few seconds (or the
// seconds given) with short pauses (the kick-offs as long as given), written over our match
// data as the game reads it.
inline void short_matches(MenusClient& client, int seconds = 8, int kickoff_seconds = 1)
{
    std::ifstream in(KV_DATA_SOURCE_DIR "/match/FieldDb.ini", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    REQUIRE_FALSE(source.empty());
    const std::string plain = client.Folder().Path("FieldDb.plain.ini").string();
    client.Folder().Write("FieldDb.plain.ini",
                          source + "\r\n[Match]\r\nmatch_duration=" + std::to_string(seconds) +
                              "\r\nduration_enterfield=1\r\n"
                              "duration_kickoff=" +
                              std::to_string(kickoff_seconds) +
                              "\r\nduration_endperiod=1\r\nduration_endgame=2\r\n"
                              "duration_finished=2\r\nduration_goal=2\r\nduration_offfield=1\r\n"
                              "duration_offence=1\r\nduration_freekick=2\r\nduration_goalkick=2\r\n"
                              "duration_throwin=2\r\nduration_corner=2\r\n");
    DataTool tool;
    REQUIRE_MESSAGE(tool.Run({"scramble", plain,
                              client.Folder().Path("ShipRelease/data/Game/Football/FieldDb.ini").string()}) ==
                        DataTool::kOk,
                    tool.Errors());
}

// Pixels of the window's middle that are grass: the match's pitch drawn.
inline int grass(const WindowPicture& p)
{
    int count = 0;
    for (int y = 200; y < 600; y += 4)
        for (int x = 100; x < 924; x += 4)
        {
            const PicturePixel c = p.At(x, y);
            count += c.g > c.r + 30 && c.g > c.b + 30 ? 1 : 0;
        }
    return count;
}
const int PITCH_SHOWN = 5000;
// A match's loading on a loaded machine has taken over a minute: the pitch is waited for that long.

// From the start into the free-play lobby of the test command's world as that club; the
// lobby's picture once its players list shows the given number of named rows.
inline WindowPicture enter_free_play(MenusClient& client, const std::string& name, const std::string& password, int clubs)
{
    reach_club_hub(client, "Kickvale Local", wait_world_request, name, password);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    client.Click(HUB_LOBBIES_X, HUB_LOBBIES_Y);
    REQUIRE(client.WaitForServer("request 600 name= -> error=0"));
    enter_listed_lobby(client, "log-in name=" + name + " -> error=0");
    // Every club named in white but, at times, one chosen row in amber.
    const auto listed = [&](const WindowPicture& p) {
        return drawn(p, PLAYERS_LEFT, PLAYERS_TOP, PLAYERS_RIGHT, PLAYERS_TOP + 14 * PLAYER_ROW) > 10000 &&
               named_rows(p) >= clubs - 1 && named_rows(p) <= clubs;
    };
    const WindowPicture lobby = client.WaitForPicture(
        [&](const WindowPicture& p) { return listed(p) && named_rows(p) == clubs; }, 20000);
    REQUIRE(listed(lobby));
    client.WaitForStill();
    return client.Picture();
}

// Alder's challenge to Birch: the row chosen, the challenge button; Birch's received dialog in.
inline void challenge_birch(MenusClient& alder, MenusClient& birch, const WindowPicture& birch_lobby, int challenges)
{
    alder.Click(SECOND_PLAYER_X, SECOND_PLAYER_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    alder.Click(CHALLENGE_X, CHALLENGE_Y);
    REQUIRE(MenusClient::WaitFor([&] { return challenges_made(alder.ServerLog()) == challenges; }));
    birch.Raise();
    const WindowPicture received =
        birch.WaitForPicture([&](const WindowPicture& p) { return changed_in_dialog(birch_lobby, p) > DIALOG_SHOWN; });
    MESSAGE("received dialog: ", changed_in_dialog(birch_lobby, received), " pixels changed");
    REQUIRE(changed_in_dialog(birch_lobby, received) > DIALOG_SHOWN);
    birch.WaitForStill();
}
} // namespace menus_road
