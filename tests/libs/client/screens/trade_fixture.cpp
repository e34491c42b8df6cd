/*
 * Brings two clubs into the server's trade lobby: Alder by clicks through the account screens,
 * Birch by a lobby client without menus. Tests then call start_trade, build offers on both sides
 * and compare what the store or a new log-in says. Birch's client moves only when run updates it,
 * so a wait that depends on Birch must use run; run_until and frames drive the menus alone.
 */
#include "tests/libs/client/screens/trade_fixture.h"

#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/screens/account/c_menu_account_main.h"
#include "libs/client/screens/trade/c_menu_trade_challenge_started.h"
#include "libs/client/screens/trade/c_menu_trade_main.h"
#include "libs/client/screens/trade/c_menu_trade_offer.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/network/network_server_text.h"
#include "tests/gameserver/gameserver_test_support.h"

#include <doctest/doctest.h>

namespace
{
// Ids are looked up within one screen, so SHOW_LOGIN and LOGIN_BUTTON can both be 150: they belong
// to different screens.
enum
{
    SHOW_LOGIN = 150,
    LOGIN_NAME = 141,
    LOGIN_PASSWORD = 142,
    LOGIN_BUTTON = 150
};

// A club text's player card counts: two digits per card id from 1.
int card_count(const std::string& counts, int card_id)
{
    // In "000102" card 3 starts at (3 - 1) * 2 = 4 and reads "02", so 2. Card 4 would start at 6,
    // past the end, and counts as 0.
    const size_t at = static_cast<size_t>(card_id - 1) * 2;
    return at + 2 <= counts.size() ? std::stoi(counts.substr(at, 2)) : 0;
}
} // namespace

TradeFixture::TradeFixture(bool birch_first)
{
    // Alder through the account screens into the club hub.
    open_area();
    click_control(MENU_ACCOUNT_MAIN, SHOW_LOGIN);
    fill(MENU_ACCOUNT_LOGIN, LOGIN_NAME, "Alder");
    fill(MENU_ACCOUNT_LOGIN, LOGIN_PASSWORD, "alder1");
    click_control(MENU_ACCOUNT_LOGIN, LOGIN_BUTTON);
    dialog_outcome();
    confirm_dialog();
    REQUIRE(run_until([&] { return is_open(MENU_ONLINE_MAIN); }));
    settings().m_opponent_club.set_database(&settings().m_database);
    settings().take_first_visit_flag();
    settings().take_competition_notice();
    frames(100);

    // Birch's club from a log-in.
    birch.reset(new LobbyClientSide("Birch", c_network_client_lobby::kTrade, server.ports().trade_lobby));
    // The same percentage and fixed prize go into Alder's lobby entry below, so both clients hold
    // the same terms.
    birch->entry.prize_percentage = 10.0f;
    birch->entry.fixed_prize = 5;
    birch->client.set_login("Birch", "birch1");
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    REQUIRE(GameRequest(request, server.ports().account, 1002, "name=Birch;version=57;pwd=birch1;") == 0);
    // Birch's club record is filled from this reply; the lobby connection is made separately in
    // birch_enters.
    REQUIRE(birch->own().parse_account_reply(request.get_reply_text()));
    request.release(1);
    // The one who comes in later gets the others' names with the log-in; those already there
    // hear of him once he has loaded the lobby's trades.
    if (birch_first)
        birch_enters();

    // Alder in the trade lobby, as the lobby list names it.
    lobby_entry.name = "Local Trade";
    lobby_entry.kind = c_network_client_lobby::kTrade;
    lobby_entry.host = "127.0.0.1";
    lobby_entry.port = server.ports().trade_lobby;
    lobby_entry.prize_percentage = 10.0f;
    lobby_entry.fixed_prize = 5;
    c_network_client_lobby& lobby = state.get_lobby_client();
    // The client is handed the entry's address, which is why the entry is a member and not a local
    // of this constructor.
    lobby.select_lobby(&lobby_entry);
    lobby.set_login("Alder", "alder1");
    lobby.connect();
    // run updates Birch's client on each pass, so that object must exist by now even when Birch
    // connects later.
    REQUIRE(run([&] { return lobby.get_state() == c_network_client_lobby::kReady; }));
    // The club hub's notices of the log-in answered, then the hub closed as the lobby
    // screens close it.
    for (int i = 0; i < 5 && run_until([&] { return c_ctrl_window::get_modal_window() != nullptr; }, 2000);
         ++i)
    {
        // One pass answers one notice, five at most; the loop ends early once two seconds go by
        // without a dialog.
        c_control* ok = c_ctrl_window::get_modal_window()->find_control(150, true);
        REQUIRE(ok);
        REQUIRE(run_until([&] { return ok->is_enabled(); }, 5000));
        // Clicked by position, as click_control needs a screen id and the modal window here may be
        // any notice.
        const ctrl_rect& rect = ok->get_screen_rect();
        click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        REQUIRE(run_until([&] { return !c_ctrl_window::get_modal_window(); }, 5000));
    }
    state.close_online_area();
    // The pointer the lobby area shows.
    state.get_menu_manager().request(nullptr, MENU_REQUEST_SHOW_POINTER, 0, 0);
    REQUIRE(run_until([&] { return !is_open(MENU_ONLINE_MAIN); }));
    frames(100);
    if (!birch_first)
        birch_enters();
}

void TradeFixture::birch_enters()
{
    birch->client.connect();
    REQUIRE(run([&] { return birch->client.get_state() == c_network_client_lobby::kReady; }));
}

// This body runs before the base destructors, so both clients finish while the server is still up.
TradeFixture::~TradeFixture()
{
    if (birch)
        birch->client.finish(0, 0);
    state.get_lobby_client().finish(0, 0);
}

bool TradeFixture::run(const std::function<bool()>& done, int timeout_ms)
{
    return run_until(
        [&]
        {
            // Updated before the test, and run_until tests before its first frame, so Birch's
            // client is updated at least once even if the condition already holds.
            birch->client.update();
            return done();
        },
        timeout_ms);
}

c_menu_trade_main& TradeFixture::trade_main()
{
    auto* screen = state.screen<c_menu_trade_main>(MENU_TRADE_MAIN);
    REQUIRE(screen);
    return *screen;
}

c_menu_trade_offer& TradeFixture::offer()
{
    auto* screen = state.screen<c_menu_trade_offer>(MENU_TRADE_OFFER);
    REQUIRE(screen);
    return *screen;
}

// Waits through run, so that a button which depends on Birch's messages can become enabled.
void TradeFixture::press(menu_screen_id screen, int id)
{
    c_control* button = control(screen, id);
    REQUIRE_MESSAGE(button, "control ", id);
    REQUIRE_MESSAGE(run([&] { return button->is_enabled(); }, 10000), "button ", id, " stays disabled");
    click_control(screen, id);
}

void TradeFixture::click_row(menu_screen_id screen, int list, int row)
{
    auto* view = dynamic_cast<c_ctrl_listview*>(control(screen, list));
    REQUIRE(view);
    // Cells are counted from the first row in view: with top 10, row 12 is cell 2. The row must
    // have been scrolled into view, or the check below ends the test.
    c_control* cell = view->get_cell(row - view->get_top());
    REQUIRE_MESSAGE(cell, "list ", list, " row ", row, " top ", view->get_top(), " count ",
                    view->get_count());
    const ctrl_rect& rect = cell->get_screen_rect();
    // The test screen is the design screen: pixels are design units.
    click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void TradeFixture::start_trade()
{
    c_network_client_lobby& lobby = state.get_lobby_client();
    REQUIRE(lobby.request_trade("Birch"));
    auto* sent = state.screen<c_menu_trade_challenge_started>(MENU_TRADE_CHALLENGE_STARTED);
    // The modal result is shared by all dialogs, so no other may be open when this one starts.
    REQUIRE(!c_ctrl_window::get_modal_window());
    sent->show_modal(nullptr);
    REQUIRE(run([&] { return birch->client.get_challenge()->state == c_lobby_challenge::kTradeReceived; }));
    REQUIRE(birch->client.accept_trade());
    // The result stays -1 until the dialog is answered; 0 means accepted, while the tests see 1
    // for a cancelled and 3 for a declined request.
    REQUIRE(run([&] { return c_ctrl_window::get_modal_result() != -1; }, 10000));
    REQUIRE(c_ctrl_window::get_modal_result() == 0);
    REQUIRE(run([&] { return !c_ctrl_window::get_modal_window(); }, 10000));
    state.open_trade_area();
    wait_trading();
}

void TradeFixture::wait_trading()
{
    REQUIRE(run(
        [&]
        {
            return is_open(MENU_TRADE_MAIN) && is_open(MENU_TRADE_OFFER) &&
                   trade_main().get_screen_state() == c_menu_trade_main::STATE_TRADING;
        }));
    // Another 600 ms of menu time, during which Birch's client is not updated.
    frames(60);
}

// Tries Birch's cards in order and stops at the first that add_my_item accepts. Passing Alder's
// offered card as other_than keeps the two cards different, so their counts can be told apart
// after the exchange. The offer must be empty before, as exactly one item is required afterwards.
void TradeFixture::birch_offers(int credits, int other_than)
{
    c_trade_offer& his = birch->client.trade.offer;
    c_card_inventory& inventory = his.get_my_inventory();
    for (int i = 0; i < inventory.count_owned(); ++i)
        if (inventory.owned_at(i)->card->ID != other_than && his.add_my_item(inventory.owned_at(i)))
            break;
    REQUIRE(his.get_my_items().count() == 1);
    if (credits)
        REQUIRE(his.set_my_credits(credits));
    REQUIRE(birch->client.send_trade_offer());
}

// Reads the server's own store, not a client's record, so it shows what the server has really
// saved.
int TradeFixture::stored_card(const std::string& club, int card_id)
{
    club_record record;
    REQUIRE(server.store().club(club, record));
    return card_count(record["pcards"], card_id);
}

int TradeFixture::stored_credits(const std::string& club)
{
    club_record record;
    REQUIRE(server.store().club(club, record));
    return std::stoi(record["credits"]);
}

std::string TradeFixture::fresh_login_value(const std::string& name, const std::string& password,
                                            const char* key)
{
    c_network_client_request request;
    REQUIRE(request.init() == 0);
    REQUIRE(GameRequest(request, server.ports().account, 1002,
                        "name=" + name + ";version=57;pwd=" + password + ";") == 0);
    // Copied into a string of its own before the request that holds the reply is released.
    const std::string value = get_key_value(request.get_reply_text(), key).c_str();
    request.release(1);
    return value;
}
