// The trade screens against the local game server, Alder in the menus and Birch a scripted
// second club on its own lobby client: asking and accepting, offers of cards and credits
// made by clicking, the confirmation and the exchange that changes both club records (in
// the client and in the store, and so after a fresh log-in), a cancel at every step that
// changes nothing, and offers beyond what the club owns refused.
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/menus/c_ctrl_editbox.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/c_menu_lobby_main.h"
#include "libs/client/screens/trade/c_menu_trade_cardinfo.h"
#include "libs/client/screens/trade/c_menu_trade_collection.h"
#include "libs/client/screens/trade/c_menu_trade_challenge_received.h"
#include "libs/client/screens/trade/c_menu_trade_challenge_started.h"
#include "libs/client/screens/trade/c_menu_trade_comfirm.h"
#include "libs/client/screens/trade/c_menu_trade_exchange.h"
#include "libs/client/screens/trade/c_menu_trade_main.h"
#include "libs/client/screens/trade/c_menu_trade_message.h"
#include "libs/client/screens/trade/c_menu_trade_offer.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "tests/libs/client/screens/screen_reading.h"
#include "tests/libs/client/screens/trade_fixture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>

namespace
{
enum
{
    TAB_MY_CARDS = 401,
    TAB_CREDITS = 403,
    MY_CARDS = 430,
    CREDITS_INPUT = 610,
    MY_OFFER = 230,
    HIS_OFFER = 330,
    HIS_NOTE = 301,
    ADD = 270,
    REMOVE = 271,
    CONFIRM = 170,
    LEAVE = 350,
    DEAL_INFO = 160,
    DIALOG_YES = 150,
    DIALOG_NO = 151
};

c_trade_offer& alder_offer(TradeFixture& f)
{
    return f.state.get_lobby_client().trade.offer;
}

// Adds the first of Alder's cards that can be offered, by clicking its row and "add";
// the card's id.
int offer_first_free_card(TradeFixture& f)
{
    c_menu_trade_offer& offer = f.offer();
    f.click_control(MENU_TRADE_OFFER, TAB_MY_CARDS);
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(MENU_TRADE_OFFER, MY_CARDS));
    for (int row = 0; row < list->get_count(); ++row)
    {
        c_card_inventory_entry* entry = offer.card_entry(true, row);
        if (!entry || entry->owned <= 0)
            continue;
        list->scroll_to(row);
        f.frame();
        if (!row_cell(list, row, 0))
            continue;
        f.click_row(MENU_TRADE_OFFER, MY_CARDS, row);
        f.frame();
        // Copies in the squad are not free to trade.
        if (!f.control(MENU_TRADE_OFFER, ADD)->is_enabled())
            continue;
        const int before = alder_offer(f).get_my_items().count();
        f.click_control(MENU_TRADE_OFFER, ADD);
        if (alder_offer(f).get_my_items().count() == before + 1)
            return entry->card->ID;
    }
    FAIL("Alder has no card to offer");
    return 0;
}

void type_credits(TradeFixture& f, int credits)
{
    f.click_control(MENU_TRADE_OFFER, TAB_CREDITS);
    f.click_control(MENU_TRADE_OFFER, CREDITS_INPUT);
    f.type(std::to_string(credits));
}

// Both offers built: Alder a card and 100 credits by clicking, Birch a card and 50 credits.
// The ids of Alder's and Birch's card.
std::pair<int, int> build_offers(TradeFixture& f)
{
    const int mine = offer_first_free_card(f);
    type_credits(f, 100);
    f.press(MENU_TRADE_OFFER, ADD);
    CHECK(alder_offer(f).get_my_items().credits == 100);
    // Birch sees Alder's offer (940 relayed as 910).
    REQUIRE(f.run(
        [&]
        {
            return f.birch->client.trade.offer.get_his_items().count() == 1 &&
                   f.birch->client.trade.offer.get_his_items().credits == 100;
        }));
    f.birch_offers(50, mine);
    REQUIRE(f.run([&] { return alder_offer(f).get_his_items().count() == 1; }));
    const int his = alder_offer(f).get_his_items().item_at(0)->card->ID;
    // The partner's offer: the credits row first, then the card.
    REQUIRE(f.run(
        [&] {
            return dynamic_cast<c_ctrl_listview*>(f.control(MENU_TRADE_OFFER, HIS_OFFER))->get_count() == 2;
        }));
    CHECK(shown_text(row_cell(f.control(MENU_TRADE_OFFER, HIS_OFFER), 0, 0)) ==
          "50 " + f.text("trade_offer", "input_credits"));
    return {mine, his};
}

struct Snapshot
{
    int alder_credits, birch_credits, alder_card, birch_card;
};

Snapshot stored(TradeFixture& f, int card_a, int card_b)
{
    return {f.stored_credits("Alder"), f.stored_credits("Birch"), f.stored_card("Alder", card_a),
            f.stored_card("Birch", card_b)};
}

void check_unchanged(TradeFixture& f, const Snapshot& before, int card_a, int card_b)
{
    const Snapshot now = stored(f, card_a, card_b);
    CHECK(now.alder_credits == before.alder_credits);
    CHECK(now.birch_credits == before.birch_credits);
    CHECK(now.alder_card == before.alder_card);
    CHECK(now.birch_card == before.birch_card);
}
} // namespace

TEST_CASE("trade: A asks B, both offer cards and credits, both confirm, the server exchanges")
{
    TradeFixture f;
    f.start_trade();
    CHECK(shown_text(f.control(MENU_TRADE_MAIN, 800)).find("Birch") != std::string::npos);
    const auto cards = build_offers(f);
    const int alder_credits = f.settings().m_own_club.credits;
    const int birch_credits = f.birch->own().credits;
    const Snapshot before = stored(f, cards.first, cards.second);
    const int alder_had_his = f.stored_card("Alder", cards.second);
    const int birch_had_mine = f.stored_card("Birch", cards.first);

    // Confirm: the dialog shows the partner's offer (credits row first), then the deal.
    f.press(MENU_TRADE_OFFER, CONFIRM);
    REQUIRE(c_ctrl_window::get_modal_window() == f.screen(MENU_TRADE_COMFIRM));
    CHECK(dynamic_cast<c_ctrl_listview*>(f.control(MENU_TRADE_COMFIRM, 230))->get_count() == 2);
    f.press(MENU_TRADE_COMFIRM, DIALOG_YES);
    REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_TRADE_EXCHANGE); }));
    // Birch confirms Alder's latest offer; the server exchanges.
    c_trade_offer& birch_offer = f.birch->client.trade.offer;
    REQUIRE(f.birch->client.confirm_trade(birch_offer.get_his_items().trade_id));
    auto* exchange = f.state.screen<c_menu_trade_exchange>(MENU_TRADE_EXCHANGE);
    REQUIRE(f.run([&] { return exchange->get_parts().close->is_enabled(); }));
    CHECK(shown_text(f.control(MENU_TRADE_EXCHANGE, 107)) == f.text("trade_exchange", "0"));
    f.press(MENU_TRADE_EXCHANGE, DIALOG_YES);
    // Back to the trade lobby (the lobby main screen's area), the exchange applied.
    REQUIRE(f.run([&] { return !f.is_open(MENU_TRADE_MAIN); }));
    REQUIRE(f.birch->client.trade.trade_phase == 4);
    birch_offer.complete();

    const Snapshot after = stored(f, cards.first, cards.second);
    CHECK(f.stored_card("Alder", cards.second) == alder_had_his + 1);
    CHECK(f.stored_card("Birch", cards.first) == birch_had_mine + 1);
    CHECK(after.alder_card == before.alder_card - 1);
    CHECK(after.birch_card == before.birch_card - 1);
    // The client's records agree with the store.
    CHECK(f.settings().m_own_club.credits == after.alder_credits);
    CHECK(f.birch->own().credits == after.birch_credits);
    CHECK(after.alder_credits < alder_credits + 50 - 100);
    CHECK(after.birch_credits < birch_credits + 100 - 50);
    CHECK(f.settings().m_own_club.cards[c_account_data::kPlayer].get_count(cards.second) ==
          f.stored_card("Alder", cards.second));
    // A fresh log-in gets the new records.
    CHECK(f.fresh_login_value("Alder", "alder1", "credits") == std::to_string(after.alder_credits));
    CHECK(f.fresh_login_value("Birch", "birch1", "credits") == std::to_string(after.birch_credits));
}

TEST_CASE("trade: a request of A cancelled or declined leaves both club records unchanged")
{
    TradeFixture f;
    c_network_client_lobby& lobby = f.state.get_lobby_client();
    const Snapshot start = stored(f, 1, 1);

    SUBCASE("the request cancelled before an answer")
    {
        REQUIRE(lobby.request_trade("Birch"));
        f.state.screen<c_menu_trade_challenge_started>(MENU_TRADE_CHALLENGE_STARTED)->show_modal(nullptr);
        f.press(MENU_TRADE_CHALLENGE_STARTED, DIALOG_NO);
        REQUIRE(f.run([&] { return c_ctrl_window::get_modal_result() == 1; }));
        check_unchanged(f, start, 1, 1);
    }
    SUBCASE("the request declined: the refusal shows until closed")
    {
        REQUIRE(lobby.request_trade("Birch"));
        f.state.screen<c_menu_trade_challenge_started>(MENU_TRADE_CHALLENGE_STARTED)->show_modal(nullptr);
        REQUIRE(f.run(
            [&] { return f.birch->client.get_challenge()->state == c_lobby_challenge::kTradeReceived; }));
        f.birch->client.cancel_trade();
        f.press(MENU_TRADE_CHALLENGE_STARTED, DIALOG_YES);
        CHECK(c_ctrl_window::get_modal_result() == 3);
        CHECK(shown_text(f.control(MENU_TRADE_CHALLENGE_STARTED, 107)).find("Birch") != std::string::npos);
        check_unchanged(f, start, 1, 1);
    }
}

namespace
{
float g_request_clock = 0.0f;

// The text of that key with "#min" and "#sec" filled in.
std::string countdown_text(TradeFixture& f, const char* key, int minutes, int seconds)
{
    std::string text = f.text("trade_challenge_received", key);
    if (text.find("#min") != std::string::npos)
        text.replace(text.find("#min"), 4, std::to_string(minutes));
    text.replace(text.find("#sec"), 4, std::to_string(seconds));
    return text;
}
} // namespace

TEST_CASE("trade: a request from B declined changes nothing")
{
    TradeFixture f(true);
    c_network_client_lobby& lobby = f.state.get_lobby_client();
    const Snapshot start = stored(f, 1, 1);
    REQUIRE(f.birch->client.request_trade("Alder"));
    REQUIRE(f.run([&] { return lobby.get_challenge()->state == c_lobby_challenge::kTradeReceived; }));
    auto* received = f.state.screen<c_menu_trade_challenge_received>(MENU_TRADE_CHALLENGE_RECEIVED);
    g_request_clock = 100.0f;
    received->set_clock([] { return g_request_clock; });
    received->show_modal(nullptr);
    CHECK(shown_text(f.control(MENU_TRADE_CHALLENGE_RECEIVED, 107)).find("Birch") != std::string::npos);
    REQUIRE(f.run([&] { return received->get_dialog_state() == 1; }));
    // The countdown: the whole minutes and the seconds over them, plain numbers.
    c_control* countdown = f.control(MENU_TRADE_CHALLENGE_RECEIVED, 108);
    CHECK(shown_text(countdown) == countdown_text(f, "autoreject_1", 1, 30));
    g_request_clock += 25.0f;
    f.frame();
    CHECK(shown_text(countdown) == countdown_text(f, "autoreject_1", 1, 5));
    g_request_clock += 20.0f;
    f.frame();
    CHECK(shown_text(countdown) == countdown_text(f, "autoreject_0", 0, 45));
    f.press(MENU_TRADE_CHALLENGE_RECEIVED, DIALOG_NO);
    received->set_clock(nullptr);
    CHECK(c_ctrl_window::get_modal_result() == 1);
    check_unchanged(f, start, 1, 1);
}

TEST_CASE("trade: the confirmation cancelled, the exchange stopped and the trade left change nothing")
{
    TradeFixture f;
    {
        f.start_trade();
        const auto cards = build_offers(f);
        const Snapshot before = stored(f, cards.first, cards.second);

        // The confirmation cancelled: trading goes on.
        f.press(MENU_TRADE_OFFER, CONFIRM);
        f.press(MENU_TRADE_COMFIRM, DIALOG_NO);
        REQUIRE(f.run([&] { return f.trade_main().get_screen_state() == c_menu_trade_main::STATE_TRADING; }));
        check_unchanged(f, before, cards.first, cards.second);

        // The exchange stopped before Birch confirms: 960, the server calls it off (911).
        f.press(MENU_TRADE_OFFER, CONFIRM);
        f.press(MENU_TRADE_COMFIRM, DIALOG_YES);
        REQUIRE(f.run([&] { return c_ctrl_window::get_modal_window() == f.screen(MENU_TRADE_EXCHANGE); }));
        f.press(MENU_TRADE_EXCHANGE, DIALOG_NO);
        REQUIRE(f.run([&] { return f.trade_main().get_screen_state() == c_menu_trade_main::STATE_TRADING; }));
        CHECK(f.birch->client.trade.trade_phase == 3);
        // Birch's late confirmation no longer makes an exchange.
        REQUIRE(f.birch->client.confirm_trade(f.birch->client.trade.offer.get_his_items().trade_id));
        f.frames(50);
        check_unchanged(f, before, cards.first, cards.second);

        // Leaving: Birch's trade ends (912), nothing changed.
        f.press(MENU_TRADE_MAIN, LEAVE);
        REQUIRE(f.run([&] { return f.birch->client.trade.trade_phase == 6; }));
        // The screen closes on the server's answer to Alder, which may come after Birch's notice.
        CHECK(f.run([&] { return !f.is_open(MENU_TRADE_MAIN); }));
        check_unchanged(f, before, cards.first, cards.second);
    }
}

namespace
{
// The colour a text box draws a character with: the one that many characters into the first
// place the text is found, among the characters of its lines in view (colour codes draw
// nothing); none when it is not in view.
const NiColorA* drawn_colour(c_ctrl_textbox* box, const std::string& text, int into)
{
    std::string drawn;
    const int end = std::min(box->get_store().line_count(), box->get_first_line() + box->get_visible_lines());
    for (int line = box->get_first_line(); line < end; ++line)
        for (const char c : std::string(box->get_store().line_text(line).c_str()))
            if (static_cast<unsigned char>(c) >= 32)
                drawn += c;
    const size_t at = drawn.find(text);
    if (at == std::string::npos || static_cast<int>(at) + into >= box->get_glyph_count())
        return nullptr;
    return box->get_glyph(static_cast<int>(at) + into)->get_colors();
}
bool same_colour(const NiColorA& a, const NiColorA& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
} // namespace

TEST_CASE("trade: the price of the partner's offer is drawn in the note's colours, green when paid, red when not")
{
    TradeFixture f;
    f.start_trade();
    build_offers(f);
    auto* note = dynamic_cast<c_ctrl_textbox*>(f.control(MENU_TRADE_OFFER, HIS_NOTE));
    REQUIRE(note);
    const int price = alder_offer(f).get_his_items().price_total;
    // The price with the blanks around it: the one before it, its first digit, the one after.
    const std::string blank_price = " " + std::to_string(price) + " ";
    const int after = static_cast<int>(blank_price.size()) - 1;
    c_account_data& alder = f.settings().m_own_club;
    const int credits = alder.credits;
    REQUIRE(credits >= price);

    struct Case
    {
        int credits;
        int style; // the note's style colour of the price
    };
    const Case cases[] = {{credits, 2}, {price - 1, 1}};
    for (const Case& c : cases)
    {
        CAPTURE(c.credits);
        alder.credits = c.credits;
        f.offer().refresh_lists(false);
        f.frame();
        // The codes are drawn as colours, never as text.
        CHECK(shown_text(note).find('$') == std::string::npos);
        for (int into : {0, 1, after})
        {
            CAPTURE(into);
            const NiColorA* colour = drawn_colour(note, blank_price, into);
            REQUIRE(colour);
            CHECK(same_colour(*colour, note->get_style_color(into == 1 ? c.style : 0)));
        }
    }
    alder.credits = credits;
}

TEST_CASE("trade: offers beyond what the club owns are refused")
{
    TradeFixture f;
    f.start_trade();
    c_trade_offer& offer = alder_offer(f);
    const int own = f.settings().m_own_club.credits;

    // Credits above the club's: the add button stays off and nothing is offered.
    type_credits(f, own + 1);
    f.frame();
    CHECK_FALSE(f.control(MENU_TRADE_OFFER, ADD)->is_enabled());
    f.click_control(MENU_TRADE_OFFER, ADD);
    CHECK(offer.get_my_items().credits == 0);
    // A negative amount is no offer either.
    auto* input = dynamic_cast<c_ctrl_editbox*>(f.control(MENU_TRADE_OFFER, CREDITS_INPUT));
    input->set_text("-50");
    f.frame();
    CHECK_FALSE(f.control(MENU_TRADE_OFFER, ADD)->is_enabled());
    f.click_control(MENU_TRADE_OFFER, ADD);
    CHECK(offer.get_my_items().credits == 0);

    // A card offered until no copy is free: its row shows "0x" and cannot be added again.
    c_menu_trade_offer& screen = f.offer();
    f.click_control(MENU_TRADE_OFFER, TAB_MY_CARDS);
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(MENU_TRADE_OFFER, MY_CARDS));
    int row = -1;
    for (int r = 0; r < list->get_count(); ++r)
        if (screen.card_entry(true, r)->owned > 0 &&
            (row < 0 || screen.card_entry(true, r)->owned < screen.card_entry(true, row)->owned))
            row = r;
    REQUIRE(row >= 0);
    const int copies = screen.card_entry(true, row)->owned;
    REQUIRE(copies < 5);
    list->scroll_to(row);
    f.frame();
    // Copies in the squad are not free: the add is refused once the free ones are offered.
    int offered = 0;
    for (int i = 0; i < copies; ++i)
    {
        f.click_row(MENU_TRADE_OFFER, MY_CARDS, row);
        f.frame();
        if (!f.control(MENU_TRADE_OFFER, ADD)->is_enabled())
            break;
        f.click_control(MENU_TRADE_OFFER, ADD);
        if (offer.get_my_items().count() == offered)
            break;
        offered = offer.get_my_items().count();
    }
    REQUIRE(offered >= 1);
    f.click_row(MENU_TRADE_OFFER, MY_CARDS, row);
    f.frame();
    f.click_control(MENU_TRADE_OFFER, ADD);
    CHECK(offer.get_my_items().count() == offered);
    if (screen.card_entry(true, row)->owned == 0)
    {
        CHECK(shown_text(row_cell(list, row, 1)) == "0x");
        CHECK_FALSE(f.control(MENU_TRADE_OFFER, ADD)->is_enabled());
    }

    // Five cards at most: the sixth brings the offer-full message with 5.
    while (offer.get_my_items().count() < 5)
        offer_first_free_card(f);
    int free_row = 0;
    while (screen.card_entry(true, free_row)->owned <= 0)
        ++free_row;
    list->scroll_to(free_row);
    f.frame();
    f.click_row(MENU_TRADE_OFFER, MY_CARDS, free_row);
    f.press(MENU_TRADE_OFFER, ADD);
    REQUIRE(c_ctrl_window::get_modal_window() == f.screen(MENU_TRADE_MESSAGE));
    CHECK(shown_text(f.control(MENU_TRADE_MESSAGE, 107)).find("5") != std::string::npos);
    CHECK(offer.get_my_items().count() == 5);
    f.press(MENU_TRADE_MESSAGE, DIALOG_YES);
    REQUIRE(f.run([&] { return f.trade_main().get_screen_state() == c_menu_trade_main::STATE_TRADING; }));
    // The message closed without its button (result -1) leaves the screen where it was.
    f.trade_main().show_max_message(5);
    REQUIRE(f.run([&] { return f.screen(MENU_TRADE_MESSAGE)->is_open(); }));
    f.screen(MENU_TRADE_MESSAGE)->close(false);
    REQUIRE(f.run([&] { return !c_ctrl_window::get_modal_window(); }));
    CHECK(f.trade_main().get_screen_state() == c_menu_trade_main::STATE_MAX);
    f.trade_main().on_modal_result(3);
    CHECK(f.trade_main().get_screen_state() == c_menu_trade_main::STATE_TRADING);

    // Removing: row 0 of the offer is the first card (no credits offered).
    dynamic_cast<c_ctrl_listview*>(f.control(MENU_TRADE_OFFER, MY_OFFER))->scroll_to(0);
    f.frame();
    f.click_row(MENU_TRADE_OFFER, MY_OFFER, 0);
    f.press(MENU_TRADE_OFFER, REMOVE);
    CHECK(offer.get_my_items().count() == 4);
    REQUIRE(f.run([&] { return f.birch->client.trade.offer.get_his_items().count() == 4; }));
}

TEST_CASE("trade lobby: a card named in the chat shows in the card panel when clicked; the collection quotes into the chat")
{
    TradeFixture f;
    f.state.open_lobby_area(true);
    REQUIRE(f.run([&] {
        return f.is_open(MENU_LOBBY_MAIN) &&
               f.state.screen<c_menu_lobby_main>(MENU_LOBBY_MAIN)->get_mode() == c_menu_lobby_main::MODE_IDLE;
    }));
    REQUIRE(f.is_open(MENU_TRADE_CARDINFO));
    BasicCardDef* named = nullptr;
    int kind = -1;
    REQUIRE(f.settings().m_database.LookupCardReference("#1002", &named, &kind));

    // Birch names the card; Alder's chat colours the reference and takes a click on it.
    REQUIRE(f.birch->client.send_chat("look at #1002 here"));
    auto* box = dynamic_cast<c_ctrl_textbox*>(f.control(MENU_LOBBY_CHAT, 101));
    REQUIRE(box);
    REQUIRE(f.run([&] { return shown_text(box).find("#1002") != std::string::npos; }));
    const ctrl_rect& r = box->get_screen_rect();
    int x = -1, y = -1;
    for (int row = r.top + 1; row < r.bottom && x < 0; row += 2)
        for (int column = r.left + 1; column < r.right && x < 0; column += 3)
        {
            f.move(column, row);
            if (box->is_word_hovered() && std::string(box->get_word().c_str()) == "#1002")
                x = column, y = row;
        }
    REQUIRE(x >= 0);
    auto* card_info = f.state.screen<c_menu_trade_cardinfo>(MENU_TRADE_CARDINFO);
    CHECK(card_info->get_card() != named);
    f.click(x, y);
    CHECK(card_info->get_card() == named);
    CHECK(card_info->get_kind() == kind);
    // A plain word shows nothing new.
    card_info->clear();
    f.move(r.left + 2, r.top + 2);
    f.click(r.left + 2, r.top + 2);
    CHECK(card_info->get_card() == nullptr);

    // The collection's tab: the quote goes into the chat's input as the card's name and number.
    f.click_control(MENU_LOBBY_TABS, 152);
    REQUIRE(f.run([&] { return f.is_open(MENU_TRADE_COLLECTION); }));
    auto* collection = f.state.screen<c_menu_trade_collection>(MENU_TRADE_COLLECTION);
    REQUIRE(f.run([&] { return f.control(MENU_TRADE_COLLECTION, 170)->is_enabled(); }));
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(MENU_TRADE_COLLECTION, 320));
    c_card_inventory_entry* entry = collection->entry_at(list->get_selected());
    REQUIRE(entry);
    f.click_control(MENU_TRADE_COLLECTION, 170);
    auto* input = dynamic_cast<c_ctrl_memobox*>(f.control(MENU_LOBBY_CHAT, 111));
    REQUIRE(input);
    CHECK(std::string(input->get_text().c_str()) ==
          std::string(entry->card->Name.c_str()) + " (#" + std::to_string(entry->card->Number) + ")");
}
