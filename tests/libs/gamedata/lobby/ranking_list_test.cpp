/*
 * Checks how ranking pages are read into entries and what remains after a bad one. The second
 * argument of parse_page picks the layout, and with it the number of fields an entry needs; the
 * third is the card database that supplies missing player names. The outcome shows in the return
 * value, in state and in the entries kept, while ready only tells that a page was handled.
 */
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/lobby/c_ranking_list.h"
#include "tests/libs/gamedata/gamedata_test_files.h"
#include "tests/libs/gamedata/lobby/lobby_test_fixtures.h"

#include <doctest/doctest.h>

TEST_CASE("ranking pages: club pages, positions and failures")
{
    c_ranking_list ranking;
    CHECK(ranking.state == c_ranking_list::kNothing);
    CHECK(ranking.ready == 0);

    CHECK(ranking.parse_page(ListFixture("ranking_clubs.txt"), 0, nullptr));
    CHECK(ranking.state == c_ranking_list::kFilled);
    CHECK(ranking.ready == 1);
    REQUIRE(ranking.count() == 3);
    CHECK(ranking.get_entry(0)->position == 21);
    CHECK(ranking.get_entry(2)->position == 23);
    CHECK(ranking.get_entry(0)->name == "North FC");
    CHECK(ranking.get_entry(0)->values[0] == 3);
    CHECK(ranking.get_entry(0)->values[10] == 70);
    CHECK(ranking.get_entry(3) == nullptr);
    // The match ignores case and gives the index of the entry, not its position; -1 means no such
    // name.
    CHECK(ranking.find_by_name("south fc") == 1);
    CHECK(ranking.find_by_name("West FC") == -1);

    // The same page read as players: 12 fields where 5 are needed.
    ranking.ready = 0;
    CHECK_FALSE(ranking.parse_page(ListFixture("ranking_clubs.txt"), 2, nullptr));
    CHECK(ranking.state == c_ranking_list::kFailed);
    CHECK(ranking.ready == 1);
    CHECK(ranking.count() == 0);

    // A bad second entry keeps the first.
    CHECK_FALSE(ranking.parse_page(
        "page=A:1:2:3:4:5:6:7:8:9:10:11,B:1:2:3:4:5:6:7:8:9:10,C:1:2:3:4:5:6:7:8:9:10:11;", 1, nullptr));
    // B has 11 fields where 12 are needed. Reading stops there, so the complete entry C is not
    // taken either.
    CHECK(ranking.state == c_ranking_list::kFailed);
    REQUIRE(ranking.count() == 1);
    CHECK(ranking.get_entry(0)->position == 1);

    // An empty page counts as a failure, just like a text with no page key.
    CHECK_FALSE(ranking.parse_page("error=0;top=5;page=;", 0, nullptr));
    CHECK(ranking.state == c_ranking_list::kFailed);
    CHECK_FALSE(ranking.parse_page("error=0;top=5;", 0, nullptr));

    ranking.clear();
    CHECK(ranking.state == c_ranking_list::kNothing);
    CHECK(ranking.count() == 0);
}

TEST_CASE("ranking pages: player pages take missing names from the cards")
{
    GameDataOnPack cards;
    const PlayerCardDef* card = cards.db.GetPlayerCard(7);
    REQUIRE(card != nullptr);
    c_ranking_list ranking;
    REQUIRE(ranking.parse_page(ListFixture("ranking_players.txt"), 2, &cards.db));
    REQUIRE(ranking.count() == 2);
    const c_ranking_entry* first = ranking.get_entry(0);
    CHECK(first->position == 1);
    CHECK(first->name == "Owner One");
    CHECK(first->values[0] == 4);
    CHECK(first->values[1] == 0);
    CHECK(first->player_card == 7);
    CHECK(first->player_name == card->Name);
    CHECK(first->player_value == 1500);
    CHECK(ranking.get_entry(1)->player_name == "Jan Keeper");

    // Two blanks count as a missing name. Card 99999 is unknown, so the name becomes ERROR without
    // failing the page, and an empty card number is read as card 1.
    REQUIRE(ranking.parse_page("page=X:1:99999:  :5,Y:1::  :5;", 2, &cards.db));
    CHECK(ranking.get_entry(0)->player_name == "ERROR");
    CHECK(ranking.get_entry(1)->player_card == 1);
    REQUIRE(cards.db.GetPlayerCard(1) != nullptr);
    CHECK(ranking.get_entry(1)->player_name == cards.db.GetPlayerCard(1)->Name);
    // Card 7 exists, but without a database its name cannot be looked up.
    REQUIRE(ranking.parse_page("page=X:1:7::5;", 2, nullptr));
    CHECK(ranking.get_entry(0)->player_name == "ERROR");
}
