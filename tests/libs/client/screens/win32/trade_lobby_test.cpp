// The real game client under Wine in the local game server's trade lobby: the lobby list's
// trade row, the lobby's parts each in its own place, the leave button across its width; two
// clients trading with each other through the trade's screens; a card named in the chat
// opening in the card panel.
#include "libs/client/network/c_network_client_request.h"
#include "libs/network/network_server_text.h"
#include "tests/libs/client/screens/win32/menus_road.h"

#include <doctest/doctest.h>

#include <algorithm>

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

// From the start into the trade lobby as that club: the club hub's lobby list, its trade tab
// with the lobby's name and players in its row, the entry. A trade lobby plays no games, so
// its entry tells what trading is (OK), then connects; until the server's log shows the
// club's log-in.
void reach_trade_lobby(MenusClient& client, const std::string& name, const std::string& password)
{
    reach_club_hub(client, "Kickvale Local", wait_world_request, name, password);
    // The lobby list (again while a late notice was sliding in: OK to it).
    bool listed = false;
    for (int attempt = 0; attempt < 4 && !listed; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (message_shown(client.Picture()))
            client.Click(MESSAGE_OK_X, MESSAGE_OK_Y);
        client.WaitForStill();
        client.Click(HUB_LOBBIES_X, HUB_LOBBIES_Y);
        listed = client.WaitForServer("request 600 name= -> error=0", 10000);
    }
    REQUIRE(listed);
    client.WaitForStill();
    const auto row_shown = [](const WindowPicture& p) {
        return bright(p, FIRST_ROW_LEFT, FIRST_ROW_TOP, FIRST_ROW_RIGHT, FIRST_ROW_BOTTOM) > 100;
    };
    REQUIRE(click_until(client, [&] { client.Click(TRADE_TAB_X, TRADE_TAB_Y); }, row_shown));
    bool entered = false;
    for (int attempt = 0; attempt < 4 && !entered; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        client.Click(ENTER_X, ENTER_Y);
        client.WaitForPicture([](const WindowPicture& p) { return message_shown(p); }, 8000);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        client.Click(MESSAGE_OK_X, MESSAGE_OK_Y);
        entered = client.WaitForServer("log-in name=" + name + " -> error=0", 10000);
    }
    REQUIRE(entered);
}
} // namespace

TEST_CASE("trade lobby: listed and entered from the lobby list; chat, collection, card panel and club money each in "
          "its own place; the leave button takes a click at its right end")
{
    MenusClient client("trade_lobby");
    reach_trade_lobby(client, "Alder", "alder1");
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

namespace
{
// The trade lobby's players list (its top, its first row) and its trade button.
const int TRADE_LIST_TOP = 132;
const int TRADE_FIRST_ROW_X = 760, TRADE_FIRST_ROW_Y = 146;
const int TRADE_BUTTON_X = 732, TRADE_BUTTON_Y = 500;
// The request and exchange dialogs' left button (accept, close); the confirm dialog's yes.
const int DIALOG_LEFT_X = 700, DIALOG_LEFT_Y = 472;
const int CONFIRM_DIALOG_YES_X = 700, CONFIRM_DIALOG_YES_Y = 518;
// The trade's offer editor: its tabs (own cards, credits), the own cards' first row, the
// credits' input, add, confirm; the partner's offer list.
const int OWN_CARDS_TAB_X = 312, CREDITS_TAB_X = 544, OFFER_TABS_Y = 98;
const int OWN_FIRST_CARD_X = 400, OWN_FIRST_CARD_Y = 144;
const int CREDITS_INPUT_X = 372, CREDITS_INPUT_Y = 178;
const int ADD_X = 308, ADD_Y = 476;
const int CONFIRM_OFFER_X = 944, CONFIRM_OFFER_Y = 476;
const int PARTNER_LEFT = 632, PARTNER_TOP = 280, PARTNER_RIGHT = 976, PARTNER_BOTTOM = 376;
// The offer editor's tabs, where the lobby has its chat's header.
const int OFFER_TABS_LEFT = 256, OFFER_TABS_TOP = 80, OFFER_TABS_RIGHT = 600, OFFER_TABS_BOTTOM = 116;
// The club money's credits, in the lobby and in the trade.
const int CREDITS_LEFT = 100, CREDITS_TOP = 696, CREDITS_RIGHT = 220, CREDITS_BOTTOM = 722;

// A club's credits and player cards as the server's store keeps them: a fresh log-in's reply.
struct StoredClub
{
    std::string credits, player_cards;
    bool operator==(const StoredClub& other) const
    {
        return credits == other.credits && player_cards == other.player_cards;
    }
};
StoredClub stored_club(const MenusClient& client, const std::string& name, const std::string& password)
{
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    request.set_server("127.0.0.1", client.Ports().account);
    request.set_request(1002, ("name=" + name + ";version=57;pwd=" + password + ";").c_str(), true, false);
    REQUIRE(request.start());
    REQUIRE(MenusClient::WaitFor(
        [&] {
            request.update();
            return request.get_state() == c_network_client_request::state_done ||
                   request.get_state() == c_network_client_request::state_failed;
        },
        30000));
    REQUIRE(request.get_result_code() == 0);
    const StoredClub club{get_key_value(request.get_reply_text(), "credits").c_str(),
                          get_key_value(request.get_reply_text(), "pcards").c_str()};
    request.release(1);
    return club;
}

bool trade_shown(const WindowPicture& lobby, const WindowPicture& now)
{
    return changed_in(lobby, now, OFFER_TABS_LEFT, OFFER_TABS_TOP, OFFER_TABS_RIGHT, OFFER_TABS_BOTTOM) > 2000;
}
// The partner's offer lists a row: text in white or, the chosen row, in amber.
bool partner_offer_shown(const WindowPicture& p)
{
    return count_pixels(p, PARTNER_LEFT, PARTNER_TOP, PARTNER_RIGHT, PARTNER_BOTTOM,
                        [](const PicturePixel& c) { return c.r > 170 && c.g > 140; }) > 100;
}
// Credits typed into the offer and added.
void offer_credits(MenusClient& client, int credits)
{
    client.Click(CREDITS_TAB_X, OFFER_TABS_Y);
    client.WaitForStill();
    client.Click(CREDITS_INPUT_X, CREDITS_INPUT_Y);
    client.Type(std::to_string(credits));
    client.Click(ADD_X, ADD_Y);
}
// The offer confirmed and the confirmation answered yes.
void confirm_offer(MenusClient& client)
{
    client.Raise();
    client.Click(CONFIRM_OFFER_X, CONFIRM_OFFER_Y);
    client.WaitForStill();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    client.Click(CONFIRM_DIALOG_YES_X, CONFIRM_DIALOG_YES_Y);
}
} // namespace

TEST_CASE("menus client: two clubs trade in the trade lobby: asked and accepted, a card and credits against credits, "
          "both confirm, the exchange changes both clubs on both screens and in the server's store")
{
    MenusClient birch("trade_birch");
    MenusClient cedar("trade_cedar");
    reach_trade_lobby(birch, "Birch", "birch1");
    reach_trade_lobby(cedar, "Cedar", "cedar1");
    // (A log-in of the club's own before the client's would have taken the hub's notices.)
    const StoredClub birch_before = stored_club(birch, "Birch", "birch1");
    const StoredClub cedar_before = stored_club(cedar, "Cedar", "cedar1");
    // Cedar's list gains Birch in its first row (the list goes by name): both rows named, in
    // white or, the chosen row, in amber.
    const auto named = [](const WindowPicture& p, int row) {
        return count_pixels(p, 702, TRADE_LIST_TOP + row * PLAYER_ROW, 832, TRADE_LIST_TOP + (row + 1) * PLAYER_ROW,
                            [](const PicturePixel& c) { return c.r > 170 && c.g > 140; }) > 20;
    };
    const auto lists_two = [&](const WindowPicture& p) { return named(p, 0) && named(p, 1); };
    REQUIRE(lists_two(cedar.WaitForPicture(lists_two)));
    cedar.WaitForStill();
    birch.WaitForStill();
    const WindowPicture cedar_lobby = cedar.Picture();
    const WindowPicture birch_lobby = birch.Picture();

    // Cedar asks Birch; Birch accepts: both in the trade.
    cedar.Click(TRADE_FIRST_ROW_X, TRADE_FIRST_ROW_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cedar.Click(TRADE_BUTTON_X, TRADE_BUTTON_Y);
    // Birch's request dialog slides in; accept takes clicks once it stands.
    birch.Raise();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    REQUIRE(click_until(
        birch, [&] { birch.Click(DIALOG_LEFT_X, DIALOG_LEFT_Y); },
        [&](const WindowPicture& p) { return trade_shown(birch_lobby, p); }, 120000));
    cedar.Raise();
    REQUIRE(trade_shown(cedar_lobby, cedar.WaitForPicture([&](const WindowPicture& p) { return trade_shown(cedar_lobby, p); })));
    cedar.WaitForStill();

    // Cedar offers its first card and 100 credits, Birch 50 credits; each sees the other's.
    cedar.Click(OWN_CARDS_TAB_X, OFFER_TABS_Y);
    cedar.WaitForStill();
    cedar.Click(OWN_FIRST_CARD_X, OWN_FIRST_CARD_Y);
    cedar.Click(ADD_X, ADD_Y);
    offer_credits(cedar, 100);
    birch.Raise();
    REQUIRE(partner_offer_shown(birch.WaitForPicture(partner_offer_shown)));
    offer_credits(birch, 50);
    cedar.Raise();
    REQUIRE(partner_offer_shown(cedar.WaitForPicture(partner_offer_shown)));

    // Both confirm; the server exchanges.
    confirm_offer(cedar);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    confirm_offer(birch);
    REQUIRE_MESSAGE(birch.WaitForServer("trade lobby exchange ", 60000), birch.ServerLogTail());
    const std::string log = birch.ServerLog();
    const size_t line = log.find("trade lobby exchange ");
    CHECK(log.substr(line, log.find('\n', line) - line).find("-> 0") != std::string::npos);

    // Each closes the exchange's outcome and is back in the trade lobby with the new credits.
    for (MenusClient* client : {&cedar, &birch})
    {
        const WindowPicture& lobby = client == &cedar ? cedar_lobby : birch_lobby;
        client->Raise();
        const auto back_with_new_credits = [&](const WindowPicture& p) {
            return !trade_shown(lobby, p) &&
                   changed_in(lobby, p, CREDITS_LEFT, CREDITS_TOP, CREDITS_RIGHT, CREDITS_BOTTOM) > 20;
        };
        CHECK(click_until(*client, [&] { client->Click(DIALOG_LEFT_X, DIALOG_LEFT_Y); }, back_with_new_credits, 60000));
    }
    // The store: both clubs' credits and player cards changed.
    const StoredClub birch_after = stored_club(birch, "Birch", "birch1");
    const StoredClub cedar_after = stored_club(cedar, "Cedar", "cedar1");
    CHECK(birch_after.credits != birch_before.credits);
    CHECK(cedar_after.credits != cedar_before.credits);
    CHECK(birch_after.player_cards != birch_before.player_cards);
    CHECK(cedar_after.player_cards != cedar_before.player_cards);
    CHECK(cedar.Finish() == 0);
    CHECK(birch.Finish() == 0);
}

namespace
{
// The chat's input line, its send button, the box of its lines (inside the scroll bar).
const int CHAT_INPUT_X = 432, CHAT_INPUT_Y = 530;
const int CHAT_SEND_X = 440, CHAT_SEND_Y = 576;
const int LINES_LEFT = 256, LINES_TOP = 124, LINES_RIGHT = 588, LINES_BOTTOM = 492;

// The gold of a card reference in the chat (FFD75E, its smoothed edges on the dark panel
// too): brighter in green than the amber of a line's header, with little blue.
bool reference_gold(const PicturePixel& c)
{
    return c.r > 150 && c.g * 100 >= c.r * 78 && c.b * 100 < c.g * 65;
}
} // namespace

TEST_CASE("trade lobby: a card named in the chat is drawn in gold and shows in the card panel when clicked")
{
    MenusClient client("trade_chat_card");
    reach_trade_lobby(client, "Alder", "alder1");
    client.WaitForPicture([](const WindowPicture& p) { return drawn(p, CHAT_LEFT, CHAT_TOP, CHAT_RIGHT, CHAT_BOTTOM) > 20000; });
    client.WaitForStill();
    const WindowPicture before = client.Picture();
    CHECK(count_pixels(before, LINES_LEFT, LINES_TOP, LINES_RIGHT, LINES_BOTTOM, reference_gold) < 10);

    // The user names a card of the game (its number after "#").
    client.Click(CHAT_INPUT_X, CHAT_INPUT_Y);
    client.Type("look at #1002 here");
    client.Click(CHAT_SEND_X, CHAT_SEND_Y);
    const auto gold_shown = [](const WindowPicture& p) {
        return count_pixels(p, LINES_LEFT, LINES_TOP, LINES_RIGHT, LINES_BOTTOM, reference_gold) > 20;
    };
    const WindowPicture named = client.WaitForPicture(gold_shown);
    REQUIRE(gold_shown(named));
    client.WaitForStill();
    const WindowPicture chat = client.Picture();
    // The card panel has shown nothing since the lobby opened.
    CHECK(changed_in(before, chat, COLUMN_LEFT, CARD_TOP, COLUMN_RIGHT, CARD_BOTTOM) < 50);

    // The middle of the gold word: the pointer over it, then a click.
    int left = LINES_RIGHT, right = LINES_LEFT, top = LINES_BOTTOM, bottom = LINES_TOP;
    for (int y = LINES_TOP; y < LINES_BOTTOM; ++y)
        for (int x = LINES_LEFT; x < LINES_RIGHT; ++x)
            if (reference_gold(chat.At(x, y)))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    REQUIRE(left < right);
    MESSAGE("the reference at ", left, ",", top, " - ", right, ",", bottom);
    const int x = (left + right) / 2, y = (top + bottom) / 2;
    const auto card_shown = [&](const WindowPicture& p) {
        return changed_in(chat, p, COLUMN_LEFT, CARD_TOP, COLUMN_RIGHT, CARD_BOTTOM) > 3000;
    };
    REQUIRE(click_until(client, [&] {
        client.Move(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client.Click(x, y);
    }, card_shown));
    client.WaitForStill();
    const WindowPicture card = client.Picture();
    CHECK(card_shown(card));
    // Only the card panel changed: the buttons and the club money stand.
    CHECK(changed_in(chat, card, COLUMN_LEFT, BUTTONS_TOP, COLUMN_RIGHT, BUTTONS_BOTTOM) < 50);
    CHECK(changed_in(chat, card, COLUMN_LEFT, MONEY_TOP, COLUMN_RIGHT, MONEY_BOTTOM) < 50);
    CHECK(client.Finish() == 0);
}
