// The real game client under Wine reaching its menus against the local game server, driven by
// mouse and keys as a user drives it. Places are the scripts' design places (the window is
// 1024 x 768).
#include "tests/libs/client/screens/win32/menus_client.h"

#include <doctest/doctest.h>

namespace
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
// The account request dialog's OK button (its outcome shown).
const int REQUEST_OK_X = 708, REQUEST_OK_Y = 512;

// Pixels of a rectangle that are not black: something is drawn there.
int drawn(const WindowPicture& picture, int left, int top, int right, int bottom)
{
    return (right - left) * (bottom - top) - picture.CountNear(left, top, right, bottom, PicturePixel{0, 0, 0});
}

// From the start to the account area of the local world: the closed world's message
// answered, the local world chosen.
void reach_account_area(MenusClient& client)
{
    REQUIRE(client.Start());
    REQUIRE(client.WaitForServer("master #"));
    REQUIRE(client.WaitForServer("request 1000"));
    // The message dialog slides in after the list fills.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const WindowPicture world = client.Picture();
    CHECK(drawn(world, 288, 168, 964, 226) > 2000); // the two worlds' rows
    CHECK(drawn(world, 548, 264, 1000, 504) > 10000); // the message dialog
    client.Click(MESSAGE_OK_X, MESSAGE_OK_Y);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    client.Click(LOCAL_WORLD_X, LOCAL_WORLD_Y);
    client.Click(CHOOSE_X, CHOOSE_Y);
    // The world area slides out, the account area in.
    std::this_thread::sleep_for(std::chrono::seconds(3));
}

void log_in(MenusClient& client, const std::string& name, const std::string& password)
{
    client.Click(LOGIN_PANEL_X, LOGIN_PANEL_Y);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    client.Click(LOGIN_NAME_X, LOGIN_NAME_Y);
    client.Type(name);
    client.Click(LOGIN_PASSWORD_X, LOGIN_PASSWORD_Y);
    client.Type(password);
    client.Click(LOGIN_X, LOGIN_Y);
}
} // namespace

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
    std::this_thread::sleep_for(std::chrono::seconds(2));
    client.Click(REQUEST_OK_X, REQUEST_OK_Y);
    // The hub connects the friends client with the club's name.
    CHECK(client.WaitForServer("friends #"));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const WindowPicture hub = client.Picture();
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
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // The request dialog shows the refusal and waits for OK; no friends log-in follows.
    const WindowPicture refused = client.Picture();
    CHECK(drawn(refused, 548, 224, 1000, 544) > 10000);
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
    std::this_thread::sleep_for(std::chrono::seconds(2));
    client.Click(REQUEST_OK_X, REQUEST_OK_Y);
    // The log-in panel holds the new account's name and password.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    client.Click(LOGIN_X, LOGIN_Y);
    REQUIRE(client.WaitForServer("request 1002 name=" + name + " -> error=0"));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    client.Click(REQUEST_OK_X, REQUEST_OK_Y);
    CHECK(client.WaitForServer("friends #"));
    CHECK(client.Finish() == 0);
}
