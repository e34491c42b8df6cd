/*
 * Checks how a line-up is read from text, changed and written back, how the squad's sorted views
 * follow it, and how slot changes are reported. A line-up has 14 places, and a placed player also
 * carries its place in lineup_position, with -1 for none, so both sides must change together. The
 * views are brought up to date by sort_views. For names and moves, the squad can tell the current
 * state from the last confirmed one, and it can either go back to that state or accept the new
 * one.
 */
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "tests/libs/gamedata/club/club_test_data.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("line-up from text: default places, unknown ids and field counts")
{
    ClubOnGameData data;
    REQUIRE(data.ParseFixture());
    c_squad& squad = data.club.squad;
    c_team_lineup lineup;

    // Default places by card ID: the lowest to place 0, the sixth lowest to place 11.
    REQUIRE(lineup.from_text("", &squad));
    // Empty text is no error but asks for the default line-up. The places are not filled in plain
    // number order, since the sixth lowest card goes to 11 and not to 5.
    CHECK(lineup.player_at(0)->card_id == 1);
    CHECK(lineup.player_at(11)->card_id == 4); // card IDs 1, 2, 2, 3, 3, 4 ...
    CHECK(lineup.player_at(10)->card_id == 11);
    for (int place = 0; place < 14; ++place)
        CHECK(lineup.player_at(place)->lineup_position == place);

    // Field 5 names no squad player: the first unplaced player in name order takes it.
    REQUIRE(lineup.from_text("101,102,103,104,105,999,107,108,109,110,111,112,113,114", &squad));
    // Fields count from 0, so 999 stands in field 5, where 106 would otherwise be. 106 gets no
    // place of its own back, because names decide who fills the gap.
    const c_squad_player* fifth = lineup.player_at(5);
    CHECK(fifth->player_id != 106);
    CHECK(squad.find_by_id(106)->lineup_position == -1);
    for (int i = 0; i < squad.count(); ++i)
    {
        if (squad.player_at(i)->lineup_position < 0)
        {
            // Nobody left without a place may come before the chosen player in name order; equal
            // names are allowed.
            CHECK(squad.player_at(i)->name.CompareNoCase(fifth->name) >= 0);
        }
    }
    // An empty bench place is written as an empty last field and read back.
    const QNVString text = "101,102,103,104,105,106,107,108,109,110,111,112,113,";
    REQUIRE(lineup.from_text(text, &squad));
    const int last = lineup.player_at(13)->player_id;
    // The empty field is filled with one of the two players the text does not name.
    CHECK((last == 114 || last == 115));
    // Without the trailing comma there are 13 fields and not 14, so the text is refused.
    CHECK_FALSE(lineup.from_text("101,102,103,104,105,106,107,108,109,110,111,112,113", &squad));
    CHECK_FALSE(lineup.from_text("1", nullptr));
    CHECK(lineup.player_at(14) == nullptr);
    CHECK(lineup.player_at(-1) == nullptr);
}

TEST_CASE("line-up places and the squad views")
{
    ClubOnGameData data;
    REQUIRE(data.ParseFixture());
    c_account_data& club = data.club;
    c_squad& squad = club.squad;

    // Too few players for a default line-up.
    {
        // 13 players are one short of the 14 places. Both the picker and the empty text that
        // relies on a default must then fail.
        c_squad small;
        for (int i = 0; i < 13; ++i)
        {
            c_squad_player* player = new c_squad_player();
            REQUIRE(player->from_entry(
                (std::to_string(i + 1) + "::1:1:0:::0:0:0:0:0:0:0000000000:00").c_str(), &data.cards.db));
            small.add_player(player);
        }
        c_team_lineup lineup;
        QNVList picked;
        CHECK_FALSE(small.pick_default_lineup(&picked));
        CHECK_FALSE(lineup.from_text("", &small));
    }

    c_squad_player* bench = club.lineup.player_at(12); // 113
    c_squad_player* pitch = club.lineup.player_at(3);  // 104
    // The new player already has a place, so the two swap: 113 goes to 3 and 104 to 12.
    club.lineup.place_player(3, bench);
    CHECK(club.lineup.player_at(3) == bench);
    CHECK(club.lineup.player_at(12) == pitch);
    CHECK(pitch->lineup_position == 12);
    c_squad_player* outsider = squad.find_by_id(115);
    // 115 has no place to give in exchange, so the player it replaces drops out of the line-up
    // with -1.
    club.lineup.place_player(3, outsider);
    CHECK(club.lineup.player_at(3) == outsider);
    CHECK(bench->lineup_position == -1);
    // Place 14 is one past the last and the call changes nothing.
    club.lineup.place_player(14, bench);
    CHECK(bench->lineup_position == -1);
    CHECK(club.lineup.to_text() == "101,102,103,115,105,106,107,108,109,110,111,112,104,114");

    // Sorting comes after the moves above, so that the position view shows the new places.
    squad.sort_views();
    CHECK(squad.view_by_position_at(0)->player_id == 101);
    // A player without a place sorts last, although -1 is lower than any place.
    CHECK(squad.view_by_position_at(14) == bench);
    CHECK(squad.view_by_type_at(0)->card->Type == "K");
    CHECK(squad.view_by_value_at(0)->player_id == 101); // statistic 1 is 10
    CHECK(squad.view_by_name_at(0)->name == "Bram");
    CHECK(squad.view_by_rating_at(15) == nullptr);
    for (int i = 1; i < squad.count(); ++i)
    {
        const c_squad_player* before = squad.view_by_rating_at(i - 1);
        const c_squad_player* after = squad.view_by_rating_at(i);
        CHECK(before->get_rating() >= after->get_rating());
        if (before->get_rating() == after->get_rating())
            CHECK(before->name.CompareNoCase(after->name) <= 0);
    }
    CHECK(squad.holds_card(12));
    CHECK(squad.card_in_lineup(2));
    CHECK_FALSE(squad.holds_card(13));

    REQUIRE(squad.remove_player(outsider));
    CHECK(squad.count() == 14);
    CHECK(squad.find_by_id(115) == nullptr);
}

TEST_CASE("changed slots text puts separators only between written entries")
{
    ClubOnGameData data;
    REQUIRE(data.ParseFixture());
    c_squad& squad = data.club.squad;
    CHECK_FALSE(squad.any_slots_changed());
    CHECK(squad.changed_slots_text().IsEmpty());

    // Only the third player in list order changed: no leading ",".
    c_squad_player* third = squad.player_at(2);
    // The name is a plain field, so no setter reports the change; it has to be found when the text
    // is asked for.
    third->name = "Renamed";
    // An entry is ID, name and move code. The moves did not change, so the part after the last
    // colon stays empty.
    const std::string one = std::to_string(third->player_id) + ":Renamed:";
    CHECK(std::string(squad.changed_slots_text().c_str()) == one);

    c_squad_player* first = squad.player_at(0);
    first->name = "First";
    // Entries follow the list order, not the order of the changes: the first player was renamed
    // later but is written first.
    const std::string both = std::to_string(first->player_id) + ":First:," + one;
    CHECK(std::string(squad.changed_slots_text().c_str()) == both);
    CHECK(squad.any_slots_changed());

    squad.revert_slots(&data.cards.db);
    CHECK_FALSE(squad.any_slots_changed());
    c_squad_player* keeper = squad.find_by_id(103);
    REQUIRE(keeper->swap_attack_moves(0, 1));
    // Here the name part is empty because only moves changed. Pairs 03 and 01 are the first two
    // attack slots after the swap.
    CHECK(squad.changed_slots_text() == "103::03010000000000000000");
    // Confirming keeps the swapped moves and makes them the new basis for comparison, whereas
    // revert_slots above undid the changes.
    squad.confirm_slots();
    CHECK(squad.changed_slots_text().IsEmpty());
}
