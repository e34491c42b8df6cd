/*
 * Follows a trade from one side's fee and offer text up to the finished exchange. A c_trade_side
 * holds the cards, credits and fee of one party; c_trade_offer joins two of them with the
 * inventories of both accounts, so that an offered card lowers the free copies; LobbyTrade adds
 * the phase, the chat and the active flag. Offers from the partner arrive as text and are checked
 * against the partner's inventory and credits before anything changes. Only complete() moves cards
 * and credits, and only in the own account.
 */
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/lobby/trade/LobbyTrade.h"
#include "libs/gamedata/lobby/trade/c_trade_offer.h"
#include "tests/libs/gamedata/gamedata_test_files.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
// A card of its own, outside any database: only the ID and the buyback value matter here.
struct LooseCard
{
    LooseCard(int aId, int aBuyback)
    {
        card.ID = aId;
        card.Buyback = aBuyback;
    }
    BasicCardDef card;
};

// Player cards 3 and 4 (buyback 70 each) and 5 (90) are traded below; all three are in the
// "EN,ALL" inventories.
struct TradeWorld
{
    // The tests count on this stock: own holds two copies of card 3 and none of card 5, and the
    // partner has the single copy of card 5. The fee terms are 10 % of the buyback plus a fixed 5.
    TradeWorld()
    {
        own.set_database(&data.db);
        partner.set_database(&data.db);
        REQUIRE(own.update_card_lists("pcards=00000201;credits=1000;"));
        REQUIRE(partner.update_card_lists("pcards=0000000001;credits=300;"));
        own.account_name = "Me";
        partner.account_name = "Ann";
        offer.start(&own, &partner, "EN,ALL", 10.0f, 5);
    }

    c_card_inventory_entry* MyEntry(int aId)
    {
        return offer.get_my_inventory().find_entry(data.db.GetPlayerCard(aId));
    }
    c_card_inventory_entry* HisEntry(int aId)
    {
        return offer.get_his_inventory().find_entry(data.db.GetPlayerCard(aId));
    }
    // Packs the partner's side into one string, so that a single comparison shows whether a
    // refused offer changed anything: credits, player cards, fee and free copies of card 5.
    // "300/5/14/0" is 300 credits, card 5, a fee of 14 and no free copy left.
    std::string HisSide()
    {
        QNVStringList lists;
        offer.get_his_items().get_item_lists(lists);
        return std::to_string(offer.get_his_items().credits) + "/" + lists.Key(0).c_str() + "/" +
               std::to_string(offer.get_his_items().price_total) + "/" + std::to_string(HisEntry(5)->owned);
    }

    // Members are destroyed in reverse order: the offer goes before the accounts it was started
    // with, and those before the database they were given.
    GameDataOnPack data;
    c_account_data own;
    c_account_data partner;
    c_trade_offer offer;
};
} // namespace

TEST_CASE("Trade side: the fee follows the cards and the price terms")
{
    LooseCard a(1, 111), b(2, 111), c(3, 111), d(4, 100);
    struct Case
    {
        float percentage;
        int fixed;
        int cards; // how many of a, b, c, d
        int total;
    } cases[] = {
        {0.0f, 50, 0, 50},   {75.0f, 50, 0, 50},        // no cards: the fixed price whatever the percentage
        {10.0f, 0, 3, 33},   {10.0f, 7, 3, 40},         // 333 at 10 %: 33.3 cut to 33
        {100.0f, 0, 1, 111}, {1e30f, 0, 1, 2147483647}, // a hostile percentage stays an int
    };
    for (const Case& test : cases)
    {
        CAPTURE(test.percentage);
        CAPTURE(test.cards);
        c_trade_side side;
        side.set_price_terms(test.percentage, test.fixed);
        // Without cards no add_item follows, so the total is worked out by hand here. Adding and
        // removing cards keep it up to date by themselves, which the checks after the loop rely
        // on.
        side.update_price_total();
        const BasicCardDef* cards[] = {&a.card, &b.card, &c.card, &d.card};
        for (int i = 0; i < test.cards; ++i)
            side.add_item(cards[i], 0);
        CHECK(side.price_total == test.total);
    }

    c_trade_side side;
    side.set_price_terms(10.0f, 0);
    side.add_item(&a.card, 0);
    side.add_item(&d.card, 0);
    // 111 + 100 = 211, of which 10 % is 21.1, cut to 21. Without the first card 10 % of 100 is
    // left.
    CHECK(side.price_total == 21);
    CHECK(side.remove_item(side.item_at(0)));
    CHECK(side.price_total == 10);
    // One card is left, at index 0, so index 1 is out of range and refused.
    CHECK_FALSE(side.remove_item_at(1));
}

TEST_CASE("Trade side: offer texts count the trade id up and list the cards by kind")
{
    LooseCard p12(12, 0), p40(40, 0), b7(7, 0);
    c_trade_side side;
    // Each built text takes the next trade id, even when nothing on the side has changed.
    CHECK(std::string(side.build_text().c_str()) == "tradeid=1;credits=0;ptot=0;");
    CHECK(std::string(side.build_text().c_str()) == "tradeid=2;credits=0;ptot=0;");

    side.set_price_terms(0.0f, 25);
    side.add_item(&p12.card, 0);
    // The second argument is the kind, here the bonus cards. This one is added between two player
    // cards, yet the text lists 12 and 40 together first.
    side.add_item(&b7.card, 2);
    side.add_item(&p40.card, 0);
    side.credits = 100;
    CHECK(std::string(side.build_text().c_str()) == "tradeid=3;credits=100;ptot=25;player=12,40;bonus=7;");

    // Clearing empties the cards, credits and fee but not the trade id, so the next text carries 4
    // and does not start again at 1.
    side.clear();
    CHECK(side.count() == 0);
    CHECK(side.trade_id == 3);
    CHECK(std::string(side.build_text().c_str()) == "tradeid=4;credits=0;ptot=0;");
}

TEST_CASE("Trade offer: the partner's offers are read whole, and refused offers change nothing")
{
    TradeWorld world;
    REQUIRE(world.HisEntry(5)->owned == 1);
    // The fixed 5 is due before any card is offered.
    CHECK(world.HisSide() == "0//5/1");

    // The ptot=1 in the text is not taken over: the fee is worked out here from the own terms,
    // with 10 % of card 5's buyback of 90.
    REQUIRE(world.offer.apply_counter_offer("tradeid=2;credits=300;ptot=1;player=5;"));
    CHECK(world.offer.get_his_items().trade_id == 2);
    CHECK(world.HisSide() == "300/5/14/0"); // fee 5 + 9; the card is no longer free

    // Each row has one fault and is tried against the accepted offer with trade id 2. The offer is
    // not restored between rows, so a row applied in part would also show up in the ones after it.
    const char* hostile[] = {
        "tradeid=3;credits=0;player=0;",     // no card 0
        "tradeid=3;credits=0;player=99;",    // not in the database
        "tradeid=3;credits=0;player=5,x;",   // not a number
        "tradeid=3;credits=0;player=-5;",    // negative
        "tradeid=3;credits=0;player=3;",     // the partner holds no card 3
        "tradeid=3;credits=0;player=5,5;",   // one copy held, two offered
        "tradeid=3;credits=-10;",            // credits taken rather than given
        "tradeid=3;credits=301;",            // more than the partner has
        "tradeid=3;credits=99999999999999;", // past every int
        "tradeid=-1;credits=0;",             // no such trade id
        "tradeid=3;credits=0;build=77;",     // a kind of its own, an unknown card
    };
    for (const char* text : hostile)
    {
        const std::string shown = text;
        CAPTURE(shown);
        CHECK_FALSE(world.offer.apply_counter_offer(text));
        CHECK(world.HisSide() == "300/5/14/0");
        CHECK(world.offer.get_his_items().trade_id == 2);
    }

    // Credits alone: no cards, and the card offered before is free again.
    REQUIRE(world.offer.apply_counter_offer("tradeid=4;credits=30;"));
    // An accepted text replaces the whole side instead of adding to it, so the fee falls back to
    // the fixed 5.
    CHECK(world.HisSide() == "30//5/1");
}

TEST_CASE("Trade offer: only free copies of the user's cards go into the offer")
{
    TradeWorld world;
    CHECK_FALSE(world.offer.add_my_item(nullptr));
    CHECK_FALSE(world.offer.add_my_item(world.MyEntry(5))); // not owned
    // In these entries owned counts the copies still free: offering both brings it from 2 to 0,
    // and taking one back makes it 1.
    REQUIRE(world.MyEntry(3)->owned == 2);
    CHECK(world.offer.add_my_item(world.MyEntry(3)));
    CHECK(world.offer.add_my_item(world.MyEntry(3)));
    CHECK_FALSE(world.offer.add_my_item(world.MyEntry(3))); // both copies offered
    CHECK(world.offer.remove_my_item(world.offer.get_my_items().item_at(0)));
    CHECK(world.MyEntry(3)->owned == 1);

    // A copy that plays in the squad is not free to trade.
    c_card_inventory_entry* entry = world.MyEntry(4);
    entry->in_use = 1;
    CHECK_FALSE(world.offer.add_my_item(entry));

    // Credits may run from 0 up to what the account holds, 1000 here, with that limit included.
    CHECK_FALSE(world.offer.set_my_credits(1001));
    CHECK_FALSE(world.offer.set_my_credits(-1));
    CHECK(world.offer.set_my_credits(1000));
}

TEST_CASE("Trade offer: completing applies the trade to the own club only")
{
    TradeWorld world;
    // Starts again without a percentage, so that the fee is exactly 5 whatever the cards are
    // worth.
    world.offer.start(&world.own, &world.partner, "EN,ALL", 0.0f, 5);
    REQUIRE(world.offer.add_my_item(world.MyEntry(3)));
    REQUIRE(world.offer.set_my_credits(100));
    REQUIRE(world.offer.apply_counter_offer("tradeid=1;credits=30;player=5;"));
    REQUIRE(world.offer.get_his_items().price_total == 5);
    world.offer.complete();

    // 100 credits given, 30 received and one fee of 5 paid: 1000 - 100 + 30 - 5 = 925.
    CHECK(world.own.credits == 1000 - 75);
    CHECK(world.own.cards[c_account_data::kPlayer].get_count(3) == 1);
    CHECK(world.own.cards[c_account_data::kPlayer].get_count(5) == 1);
    // The partner's account is only read, so it still shows the 300 credits and card 5 after the
    // trade.
    CHECK(world.partner.credits == 300);
    CHECK(world.partner.cards[c_account_data::kPlayer].get_count(5) == 1);
    CHECK(world.offer.get_my_items().count() == 0);
    // After completion the offer no longer refers to the own account; code that needs the account
    // has to take it before.
    CHECK(world.offer.own_club() == nullptr);
}

TEST_CASE("Trade lobby: a trade starts afresh and refused offers leave it inactive")
{
    GameDataOnPack data;
    c_account_data own;
    c_account_data partner;
    own.set_database(&data.db);
    partner.set_database(&data.db);
    REQUIRE(partner.update_card_lists("pcards=0000000001;credits=300;"));
    LobbyTrade trade;
    // The leftover phase and chat line stand for an earlier trade, to show that StartTrade clears
    // both.
    trade.trade_phase = 6;
    trade.trade_chat.Add("Ann", "hi", false, false);
    trade.StartTrade(&own, &partner, "EN,ALL", 0.0f, 0);
    CHECK(trade.trade_active == 1);
    CHECK(trade.trade_phase == 0);
    CHECK(trade.trade_changed == 1);
    CHECK(trade.trade_chat.Count() == 0);

    trade.trade_active = 0;
    // The partner holds card 5 but not card 3. Only the accepted offer makes the trade active
    // again, and neither text needs a tradeid.
    CHECK_FALSE(trade.ApplyCounterOffer("credits=0;player=3;", &own));
    CHECK(trade.trade_active == 0);
    CHECK(trade.ApplyCounterOffer("credits=0;player=5;", &own));
    CHECK(trade.trade_active == 1);
}
