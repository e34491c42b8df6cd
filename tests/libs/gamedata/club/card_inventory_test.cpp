/*
 * Parses the log-in reply into a club, builds a card inventory from it and checks the entries that
 * result. The flow is build first, then find_entry or an indexed view, and last the offer calls,
 * which change the owned count of entries the build has made. A card dropped by the filters has no
 * entry, so its lookup gives null and an offer on it fails. The second case tests the language
 * match by itself, without a club.
 */
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/club/c_card_inventory.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "tests/libs/gamedata/club/club_test_data.h"

#include "libs/foundation/text/QNVStringList.h"

#include <doctest/doctest.h>

TEST_CASE("card inventory of the log-in club")
{
    ClubOnGameData data;
    REQUIRE(data.ParseFixture());
    const SoccerDatabase& db = data.cards.db;
    c_card_inventory inventory;
    // build needs a club with a card database linked, so a null club and a bare account both make
    // it return false.
    CHECK_FALSE(inventory.build(nullptr, "EN,ALL"));
    c_account_data bare;
    CHECK_FALSE(bare.database());
    CHECK_FALSE(inventory.build(&bare, "EN,ALL"));

    REQUIRE(inventory.build(&data.club, "NL,ALL"));
    // Player card 1 has League 0, 11 is DE and 12 is EN: left out; 10 is " nl ".
    CHECK(inventory.count_player() == 8);
    CHECK(inventory.find_entry(db.GetPlayerCard(10)) != nullptr);
    CHECK(inventory.find_entry(db.GetPlayerCard(11)) == nullptr);
    // Strictly rising Numbers also rule out the same card being listed twice.
    for (int i = 1; i < inventory.count_player(); ++i)
        CHECK(inventory.player_at(i - 1)->card->Number < inventory.player_at(i)->card->Number);

    // In use: ranks of the squad players (3 and 2 for card 3), move and bonus slots, staff.
    CHECK(inventory.find_entry(db.GetPlayerCard(3))->in_use == 5);
    // in_use adds up ranks (3 + 2 = 5), so it can be higher than the 2 copies owned.
    CHECK(inventory.find_entry(db.GetPlayerCard(3))->owned == 2);
    CHECK(inventory.find_entry(db.GetMoveCard(1))->in_use == 2); // players 103 and 107
    CHECK(inventory.find_entry(db.GetMoveCard(3))->in_use == 1);
    CHECK(inventory.find_entry(db.GetBonusCard(5))->in_use == 1);
    CHECK(inventory.find_entry(db.GetDoctorCard(2))->in_use == 1);
    CHECK(inventory.find_entry(db.GetCoachCard(2))->in_use == 1);
    CHECK(inventory.find_entry(db.GetBuildCard(1))->in_use == 1);
    CHECK(inventory.find_entry(db.GetBuildCard(2))->in_use == 0);
    CHECK(inventory.find_entry(db.GetSponsorCard(2))->in_use == 1);

    // Removed cards; an unowned card shows -1 and stays out of the owned list.
    REQUIRE(inventory.count_removed() == 1); // the removed player card 2 has League 0
    CHECK(inventory.removed_at(0)->card == db.GetMoveCard(1));
    data.club.cards[c_account_data::kPlayer].remove_one(4);
    // The count was changed in the club, so the inventory is built again before looking. The
    // filter is in lower case this time and must still let card 4 through.
    REQUIRE(inventory.build(&data.club, "nl,all"));
    const c_card_inventory_entry* unowned = inventory.find_entry(db.GetPlayerCard(4));
    CHECK(unowned->owned == -1);
    for (int i = 0; i < inventory.count_owned(); ++i)
        CHECK(inventory.owned_at(i) != unowned);

    // Sorted views: by name, and by count (highest first, then Number).
    for (int i = 1; i < inventory.count_other(); ++i)
    {
        CHECK(inventory.other_by_name_at(i - 1)->card->Name.CompareNoCase(
                  inventory.other_by_name_at(i)->card->Name) <= 0);
        const c_card_inventory_entry* a = inventory.other_by_count_at(i - 1);
        const c_card_inventory_entry* b = inventory.other_by_count_at(i);
        // Entries with equal counts must differ in Number, which leaves exactly one valid order.
        CHECK((a->owned > b->owned || (a->owned == b->owned && a->card->Number < b->card->Number)));
    }
    CHECK(inventory.move_by_count_at(0)->card == db.GetMoveCard(1));
    CHECK(inventory.bonus_by_name_at(5) == nullptr);

    // Offers move counts; never below 0.
    const c_card_inventory_entry* sponsor = inventory.find_entry(db.GetSponsorCard(1));
    REQUIRE(inventory.remove_offered(db.GetSponsorCard(1)));
    CHECK(sponsor->owned == 0);
    // The count is already 0, yet the call succeeds: true means the card has an entry, not that
    // its count changed.
    REQUIRE(inventory.remove_offered(db.GetSponsorCard(1)));
    CHECK(sponsor->owned == 0);
    REQUIRE(inventory.add_offered(db.GetSponsorCard(1)));
    CHECK(sponsor->owned == 1);
    // The first offered copy takes an unowned card from -1 straight to 1, not to 0.
    REQUIRE(inventory.add_offered(db.GetPlayerCard(4)));
    CHECK(unowned->owned == 1);
    // Card 11 was dropped by the language filter, so there is no entry to count on.
    CHECK_FALSE(inventory.add_offered(db.GetPlayerCard(11)));
    CHECK_FALSE(inventory.remove_offered(nullptr));
}

TEST_CASE("card inventory language filter")
{
    QNVStringList filter;
    filter.SetSorted(true);
    filter.Split("NL,ALL", ',');
    // One shared language is enough: NL matches although DE is not in the filter. Spaces around a
    // language are ignored, and an empty text matches nothing.
    CHECK(c_card_inventory::language_matches("NL, DE", filter));
    CHECK(c_card_inventory::language_matches(" ALL", filter));
    CHECK_FALSE(c_card_inventory::language_matches("FR", filter));
    CHECK_FALSE(c_card_inventory::language_matches("", filter));
}
