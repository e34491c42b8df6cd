// What the trade screens' tests share: the account fixture logged in as Alder through the
// real account screens, the menus' lobby client in the server's trade lobby, and the
// scripted second club Birch: its own lobby client (and card data) logged in to the same
// lobby with its club record from a real log-in. Steps a user takes in the trade screens,
// and the store's view of a club.
#pragma once

#include "tests/libs/client/lobby/lobby_client_support.h"
#include "tests/libs/client/screens/account_fixture.h"

#include <memory>
#include <string>

class c_menu_trade_main;
class c_menu_trade_offer;

class TradeFixture : public AccountFixture
{
public:
    // Birch enters the trade lobby before Alder (so that Birch may ask Alder) or after
    // (so that Alder may ask Birch).
    explicit TradeFixture(bool birch_first = false);
    ~TradeFixture();

    void birch_enters();
    // Frames of the menus and of Birch's client until the condition holds.
    bool run(const std::function<bool()>& done, int timeout_ms = 30000);
    // Alder asks Birch through the request-sent dialog, Birch accepts; the trade area opens
    // as the lobby main screen opens it on result 0.
    void start_trade();
    // The trade area open with the offer editor, its frame trading.
    void wait_trading();
    // Clicks a row of a list of a screen (its cell's middle).
    void click_row(menu_screen_id screen, int list, int row);
    // Waits until the button of a screen is enabled, then clicks it.
    void press(menu_screen_id screen, int id);
    // Birch offers one copy of the first card it may trade (other than the one named) and
    // credits.
    void birch_offers(int credits, int other_than);
    // The store's count of a player card of a club (by card id), and its credits.
    int stored_card(const std::string& club, int card_id);
    int stored_credits(const std::string& club);
    // A fresh log-in's count of a player card and credits.
    std::string fresh_login_value(const std::string& name, const std::string& password, const char* key);

    c_menu_trade_main& trade_main();
    c_menu_trade_offer& offer();

    std::unique_ptr<LobbyClientSide> birch;
    c_lobby_entry lobby_entry;
};
