// The real game client under Wine in the local game server's trade lobby: the lobby list's
// trade row, the lobby's parts each in its own place, the leave button across its width.
#include "tests/libs/client/screens/win32/menus_road.h"

#include <doctest/doctest.h>

using namespace menus_road;

namespace
{
// The lobby list's trade tab.
const int TRADE_TAB_X = 760, TRADE_TAB_Y = 122;
// The lobby's tab bar: the players tab and the collection tab.
const int PLAYERS_TAB_X = 728, COLLECTION_TAB_X = 910, LOBBY_TABS_Y = 650;
// The trade lobby's column: its buttons (chat, inspect, friends, leave), the card panel under
// them, the club money under that.
const int COLUMN_LEFT = 0, COLUMN_RIGHT = 232, BUTTONS_TOP = 80, BUTTONS_BOTTOM = 256;
const int CARD_TOP = 262, CARD_BOTTOM = 632;
const int MONEY_TOP = 640, MONEY_BOTTOM = 752;
// The right end of the leave button (the column's buttons slide in to the window's left edge,
// 176 wide) and its middle's height.
const int LEAVE_RIGHT_X = 166, LEAVE_Y = 236;
// The chat's list of lines (its input with the caret below left out).
const int CHAT_LEFT = 232, CHAT_TOP = 76, CHAT_RIGHT = 632, CHAT_BOTTOM = 500;
// The collection's rows inside the tab bar's frame.
const int ROWS_LEFT = 660, ROWS_TOP = 184, ROWS_RIGHT = 956, ROWS_BOTTOM = 380;
} // namespace

TEST_CASE("trade lobby: listed and entered from the lobby list; chat, collection, card panel and club money each in "
          "its own place; the leave button takes a click at its right end")
{
    MenusClient client("trade_lobby");
    reach_club_hub(client, "Kickvale Local");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    client.Click(HUB_LOBBIES_X, HUB_LOBBIES_Y);
    REQUIRE(client.WaitForServer("request 600 name= -> error=0"));
    client.WaitForStill();
    // The trade tab's only lobby, its name and players in its row.
    const auto row_shown = [](const WindowPicture& p) {
        return bright(p, FIRST_ROW_LEFT, FIRST_ROW_TOP, FIRST_ROW_RIGHT, FIRST_ROW_BOTTOM) > 100;
    };
    REQUIRE(click_until(client, [&] { client.Click(TRADE_TAB_X, TRADE_TAB_Y); }, row_shown));
    // A trade lobby plays no games: its entry tells what trading is (OK), then connects.
    bool entered = false;
    for (int attempt = 0; attempt < 4 && !entered; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        client.Click(ENTER_X, ENTER_Y);
        client.WaitForPicture([](const WindowPicture& p) { return message_shown(p); }, 8000);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        client.Click(MESSAGE_OK_X, MESSAGE_OK_Y);
        entered = client.WaitForServer("log-in name=Alder -> error=0", 10000);
    }
    REQUIRE(entered);
    // The players tab, then the collection tab with the first card in the card panel: the
    // collection stays inside the tab bar's frame (the chat beside it untouched) and the card
    // panel between the buttons and the club money (both untouched).
    client.WaitForPicture([](const WindowPicture& p) { return drawn(p, CHAT_LEFT, CHAT_TOP, CHAT_RIGHT, CHAT_BOTTOM) > 20000; });
    client.WaitForStill();
    client.Click(PLAYERS_TAB_X, LOBBY_TABS_Y);
    client.WaitForStill();
    const WindowPicture players = client.Picture();
    REQUIRE(click_until(client, [&] { client.Click(COLLECTION_TAB_X, LOBBY_TABS_Y); },
                        [](const WindowPicture& p) { return bright(p, ROWS_LEFT, ROWS_TOP, ROWS_RIGHT, ROWS_BOTTOM) > 300; }));
    client.WaitForStill();
    const WindowPicture cards = client.Picture();
    MESSAGE("changed: buttons ", changed_in(players, cards, COLUMN_LEFT, BUTTONS_TOP, COLUMN_RIGHT, BUTTONS_BOTTOM),
            ", card panel ", changed_in(players, cards, COLUMN_LEFT, CARD_TOP, COLUMN_RIGHT, CARD_BOTTOM), ", money ",
            changed_in(players, cards, COLUMN_LEFT, MONEY_TOP, COLUMN_RIGHT, MONEY_BOTTOM), ", chat ",
            changed_in(players, cards, CHAT_LEFT, CHAT_TOP, CHAT_RIGHT, CHAT_BOTTOM));
    CHECK(bright(cards, ROWS_LEFT, ROWS_TOP, ROWS_RIGHT, ROWS_BOTTOM) > 300); // the collection's cards
    CHECK(changed_in(players, cards, COLUMN_LEFT, CARD_TOP, COLUMN_RIGHT, CARD_BOTTOM) > 3000); // the card shown
    CHECK(changed_in(players, cards, COLUMN_LEFT, BUTTONS_TOP, COLUMN_RIGHT, BUTTONS_BOTTOM) < 50);
    CHECK(changed_in(players, cards, COLUMN_LEFT, MONEY_TOP, COLUMN_RIGHT, MONEY_BOTTOM) < 50);
    CHECK(changed_in(players, cards, CHAT_LEFT, CHAT_TOP, CHAT_RIGHT, CHAT_BOTTOM) < 50);
    // The leave button's right end logs the club off: the trade lobby's connection closes.
    const std::string log = client.ServerLog();
    const size_t login = log.find(" log-in name=Alder -> error=0");
    const size_t number = log.rfind('#', login);
    REQUIRE(number != std::string::npos);
    const std::string closed = "lobby " + log.substr(number, login - number) + " closed";
    client.Click(LEAVE_RIGHT_X, LEAVE_Y);
    CHECK_MESSAGE(client.WaitForServer(closed, 30000), "no \"", closed, "\" in the server's log:\n", client.ServerLogTail());
    CHECK(client.Finish() == 0);
}
