/*
 * Exercises what a club can do with its cards: adding and removing them, finding those that fit a
 * slot or are free, summing EP, and spending doctor, trainer and XP items on a squad player. The
 * collect calls fill two parallel lists, one of cards and one of counts, where the same index
 * belongs to the same card. Most cases start from the parsed log-in reply and then change the club
 * step by step, so the checks inside a case depend on their order. The last case covers the upper
 * limit that the two-digit card codes put on card IDs.
 */
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/cards/c_xp_patch_list.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "tests/libs/gamedata/club/club_test_data.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

// The count is stored in the pointer slot itself and points to nothing. Casting through intptr_t
// keeps the conversion valid where pointers are wider than int.
int CountAt(const QNVList& aCounts, int aIndex)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(aCounts.Get(aIndex)));
}

} // namespace

TEST_CASE("club cards: adders, the 250 limit and removed cards")
{
    ClubOnGameData data;
    REQUIRE(data.ParseFixture());
    c_account_data& club = data.club;

    // Writing to the counts directly gets close to the limit in one step. At 249 one more card is
    // accepted, at 250 the adder refuses.
    club.cards[c_account_data::kBonus].add(2, 248); // 249 with the one owned
    CHECK(club.can_add_card(c_account_data::kBonus, 2));
    REQUIRE(club.add_bonus_card(2));
    CHECK(club.cards[c_account_data::kBonus].get_count(2) == 250);
    CHECK_FALSE(club.add_bonus_card(2));
    // IDs 0 and 13 name no card in the database, so nothing may be counted for them.
    CHECK_FALSE(club.add_player_card(0));
    CHECK_FALSE(club.add_player_card(13));
    CHECK_FALSE(club.add_fooddrinks_card(1));
    REQUIRE(club.add_move_card(3));
    CHECK(club.cards[c_account_data::kMove].get_count(3) == 2);
    REQUIRE(club.add_trainer_card(3));
    // Removing moves a copy over to the removed counts, which sit in the same array as the owned
    // ones, shifted by kRemoved.
    REQUIRE(club.remove_sponsor_card(2));
    CHECK(club.cards[c_account_data::kRemoved + c_account_data::kSponsor].get_count(2) == 1);
    CHECK(club.cards[c_account_data::kSponsor].get_count(2) == 2);

    // Without a database the ID cannot be looked up, so even a card ID that exists there is
    // refused.
    c_account_data bare;
    CHECK_FALSE(bare.add_player_card(1));
}

TEST_CASE("club cards: slot queries and free cards")
{
    ClubOnGameData data;
    REQUIRE(data.ParseFixture());
    c_account_data& club = data.club;
    const SoccerDatabase& db = data.cards.db;
    c_squad_player* midfielder = club.squad.find_by_id(103); // card 3
    QNVList found;
    QNVList counts;

    REQUIRE(club.collect_bonus_cards_for_slot(midfielder, 2, &found, &counts));
    REQUIRE(found.Count() == 1);
    CHECK(found.Get(0) == db.GetBonusCard(3));
    CHECK(club.has_bonus_card_for_slot(midfielder, 2));
    CHECK_FALSE(club.has_bonus_card_for_slot(midfielder, 4)); // gloves: keepers only
    // Finding nothing is still a success. The lists held one card from the call before, so a count
    // of 0 also shows that they are emptied first.
    REQUIRE(club.collect_attack_moves_for_slot(midfielder, 2, &found, &counts));
    CHECK(found.Count() == 0); // curl shot and quick feet sit in its attack slots already
    REQUIRE(club.collect_defense_moves_for_slot(midfielder, 0, &found, &counts));
    REQUIRE(found.Count() == 1);
    CHECK(found.Get(0) == db.GetMoveCard(3));
    // A missing player or a missing output list makes the call fail, unlike an empty result.
    CHECK_FALSE(club.collect_defense_moves_for_slot(nullptr, 0, &found, &counts));
    CHECK_FALSE(club.collect_defense_moves_for_slot(midfielder, 0, nullptr, &counts));
    CHECK(club.has_usable_bonus_card(midfielder));
    CHECK(club.has_usable_move_card(midfielder));

    REQUIRE(club.collect_player_card(midfielder, &found, &counts));
    REQUIRE(found.Count() == 1);
    CHECK(CountAt(counts, 0) == 2);
    CHECK(club.owns_player_card_of(midfielder));

    // Every owned player card is in the squad, so none is free until one is added.
    REQUIRE(club.collect_free_player_cards(&found, &counts));
    CHECK(found.Count() == 0);
    // add_player_card would refuse 13, so it is put into the counts directly to reach the
    // collector.
    club.cards[c_account_data::kPlayer].add(13, 1); // unknown to the database: skipped
    REQUIRE(club.remove_player_card(1));
    c_squad_player* keeper = club.squad.find_by_id(101);
    club.squad.remove_player(keeper);
    c_squad_player* striker = club.squad.find_by_id(111);          // card 11
    REQUIRE(club.squad.remove_player(club.squad.find_by_id(112))); // card 12, keeper
    REQUIRE(club.squad.remove_player(striker));
    REQUIRE(club.collect_free_player_cards(&found, &counts));
    // Type decides before League: both keepers precede the attacker. Between the keepers the
    // higher League wins, so 12 comes before 1 despite its higher ID.
    REQUIRE(found.Count() == 3); // K 12 (League 5), K 1 (League 0), A 11
    CHECK(found.Get(0) == db.GetPlayerCard(12));
    CHECK(found.Get(1) == db.GetPlayerCard(1));
    CHECK(found.Get(2) == db.GetPlayerCard(11));
    CHECK(CountAt(counts, 2) == 1);

    REQUIRE(club.collect_free_coach_cards(&found, &counts));
    REQUIRE(found.Count() == 1);
    CHECK(found.Get(0) == db.GetCoachCard(1));
    // No card is gained or lost here. The swap alone takes coach card 1 off the free list, so the
    // result depends on which slot a coach sits in.
    club.coaches.swap_slots(0, 1);
    REQUIRE(club.collect_free_coach_cards(&found, &counts));
    CHECK(found.Count() == 0);
    REQUIRE(club.collect_free_doctor_cards(&found, &counts));
    CHECK(found.Count() == 0);
    REQUIRE(club.collect_free_trainer_cards(&found, &counts));
    REQUIRE(found.Count() == 1);
    CHECK(found.Get(0) == db.GetTrainerCard(3));
    REQUIRE(club.collect_free_sponsor_cards(&found, &counts));
    CHECK(found.Count() == 0);
    club.sponsors.clear_slot(1);
    REQUIRE(club.collect_free_sponsor_cards(&found, &counts));
    CHECK(found.Count() == 1);
    // Two copies of one card give a single list entry with count 2, not two entries.
    CHECK(CountAt(counts, 0) == 2);
    REQUIRE(club.collect_build_cards_for_slot(&found, &counts, "TRIBUNE"));
    REQUIRE(found.Count() == 1);
    CHECK(found.Get(0) == db.GetBuildCard(1));
}

TEST_CASE("club EP from the buildings and sponsors")
{
    SoccerDatabase db;
    // The EP values run from 3 to 14 without a repeat, so picking the wrong row shows up in the
    // sums.
    TextStream costs(
        "BuildingName\tFase\tPrice\tEP\n"
        "PLAYER\t1\t0\t3\nPLAYER\t2\t0\t4\nCOACH\t1\t0\t5\nDOCTOR\t1\t0\t6\nTRAINER\t1\t0\t7\n"
        "FOODDRINKS\t1\t0\t8\nFANSHOP\t1\t0\t9\nTRIB_W\t1\t0\t10\nTRIB_W\t2\t0\t11\nTRIB_O\t1\t0\t12\n"
        "TRIB_N\t1\t0\t13\nTRIB_Z\t1\t0\t14\n");
    REQUIRE(db.LoadSlotCosts(&costs));
    TextStream sponsors(ReadGameDataSource("sponsorcards.dat"));
    REQUIRE(db.LoadSponsorCards(&sponsors));
    c_account_data club;
    // The club is given a pointer to db. As db is declared first, it is destroyed after the club.
    club.set_database(&db);

    club.pmax = 2;  // phases 1 and 2; the others at their default 1
    club.wtrib = 3; // phase 3 is unknown: 0
    // EP adds up over the phases reached, not just the last one: 3 + 4 = 7 here, and 10 + 11 + 0 =
    // 21 for the west tribune below.
    CHECK(club.get_player_slots_ep() == 7);
    CHECK(club.get_tribune_w_ep() == 21);
    CHECK(club.get_tribunes_ep() == 21 + 12 + 13 + 14);
    REQUIRE(club.sponsors.parse_sponsors("01000002", &db));
    CHECK(club.get_sponsors_ep() == 25);
    // The 60 is the tribune sum from above (21 + 12 + 13 + 14); with the other buildings and the
    // sponsors the total is 127.
    CHECK(club.get_total_ep() == 60 + 7 + 5 + 6 + 7 + 8 + 9 + 25);

    club.pmax = club.cmax = club.dmax = club.tmax = club.fdmax = club.fmax = 0;
    club.wtrib = club.otrib = club.ntrib = club.ztrib = -1;
    club.sponsors.clear_all();
    // With no building phase and no sponsor left to count, the total is still 1 and not 0.
    CHECK(club.get_total_ep() == 1);
}

TEST_CASE("doctor, trainer and XP items on a squad player")
{
    ClubOnGameData data;
    REQUIRE(data.ParseFixture());
    c_account_data& club = data.club;
    c_squad_player* player = club.squad.find_by_id(104);

    // Doctors 601 (card 1: max 3, time 3600) with 2 uses and 602 (card 2: max 5, time 7200)
    // with 1: figures 3600 and 28800.
    CHECK(club.count_doctor_uses() == 3);
    // Each figure is (max - uses) x time, less the progress made: (3 - 2) x 3600 = 3600 against (5
    // - 1) x 7200 = 28800. The item with the lower figure is picked.
    CHECK(club.pick_doctor_item() == club.doctors.find(601));
    club.doctors.find(601)->injury_progress() = 0;
    club.doctors.find(602)->injury_progress() = 25300;
    // The progress brings 602 down to 28800 - 25300 = 3500, just under the 3600 of 601, so the
    // choice flips.
    CHECK(club.pick_doctor_item() == club.doctors.find(602));
    CHECK(club.count_trainer_uses() == 4);
    CHECK(club.pick_trainer_item() == club.trainers.find(501)); // 0 against 3 x 5400 - 100

    struct FormCase
    {
        int form;
        bool doctor;
        bool trainer;
    };
    // The rows sit on the edges: 70 is the last form a doctor accepts and 149 the last for a
    // trainer, while at 20 only the doctor may be used.
    const FormCase forms[] = {
        {70, true, true}, {71, false, true}, {149, false, true}, {150, false, false}, {20, true, false}};
    for (const FormCase& f : forms)
    {
        player->form = f.form;
        CHECK(club.can_use_doctor(player) == f.doctor);
        CHECK(club.can_use_trainer(player) == f.trainer);
    }

    player->form = 40;
    REQUIRE(club.use_doctor_item(player, club.doctors.find(602)));
    CHECK(player->form == 100);
    CHECK_FALSE(club.use_doctor_item(player, club.doctors.find(602))); // no use left
    player->form = 145;
    REQUIRE(club.use_trainer_item(player, club.trainers.find(502)));
    // This is the form at which can_use_trainer refuses in the table above.
    CHECK(player->form == 150);
    CHECK(club.trainers.find(502)->form_uses_left() == 0);

    // XP patches: experience / 25 of them, at most 10.
    player->experience = 60;
    // The division drops the remainder: 60 / 25 allows 2 patches, so the player is full after the
    // two uses below.
    REQUIRE(club.can_use_xp_patch(player));
    REQUIRE(club.use_xp_patch_item(player, club.trainers.find(501)));
    REQUIRE(club.use_xp_patch_item(player, club.trainers.find(501)));
    CHECK(player->xp_patch_count() == 2);
    CHECK_FALSE(club.can_use_xp_patch(player));
    CHECK_FALSE(club.use_xp_patch_item(player, club.trainers.find(501))); // no XP use left
    // 260 / 25 gives 10, which is also the cap. With 2 patches on the player there is room again.
    player->experience = 260;
    CHECK(club.can_use_xp_patch(player));
    CHECK_FALSE(club.can_use_xp_patch(nullptr));

    c_xp_patch_list options;
    REQUIRE(club.list_item_options(player, &options));
    // The order is doctor, trainer, then the XP patches. The doctor count is 2 because one of the
    // 3 uses was spent above, and a patch with no uses left stays listed with count 0.
    REQUIRE(options.count() == 4);
    CHECK(options.get(0)->kind == c_xp_patch_option::kDoctor);
    CHECK(options.get(0)->count == 2);
    CHECK(options.get(1)->kind == c_xp_patch_option::kTrainer);
    CHECK(options.get(2)->xp_patch == data.cards.db.GetXPPatch(1));
    CHECK(options.get(2)->count == 0);
    CHECK(options.get(3)->count == 1);
    c_account_data bare;
    CHECK_FALSE(bare.list_item_options(player, &options));
    // The list held four options before, so a failed call must empty it and not leave old entries
    // behind.
    CHECK(options.count() == 0);
}

TEST_CASE("card ids above 255 are refused for the card codes")
{
    // 256 move cards and coach cards: the last one's ID does not fit a code pair.
    std::string moves = ReadGameDataSource("movecards.dat");
    std::string coaches = ReadGameDataSource("coachcards.dat");
    // Skips the header line and cuts out the first data row, line end included, as the pattern for
    // the copies.
    std::string move_row = moves.substr(moves.find('\n') + 1);
    move_row = move_row.substr(0, move_row.find('\n') + 1);
    std::string coach_row = coaches.substr(coaches.find('\n') + 1);
    coach_row = coach_row.substr(0, coach_row.find('\n') + 1);
    std::string move_table = moves.substr(0, moves.find('\n') + 1);
    std::string coach_table = coaches.substr(0, coaches.find('\n') + 1);
    for (int id = 1; id <= 256; ++id)
    {
        // Only the ID in front of the first tab is replaced, so the 256 rows are otherwise
        // identical.
        move_table += std::to_string(id) + move_row.substr(move_row.find('\t'));
        coach_table += std::to_string(id) + coach_row.substr(coach_row.find('\t'));
    }
    SoccerDatabase db;
    TextStream move_stream(move_table);
    TextStream coach_stream(coach_table);
    TextStream player_stream(ReadGameDataSource("playercards.dat"));
    REQUIRE(db.LoadMoveCards(&move_stream));
    REQUIRE(db.LoadCoachCards(&coach_stream));
    REQUIRE(db.LoadPlayerCards(&player_stream));
    // Card 256 has to exist in the database. Otherwise the refusal below could come from a null
    // card and not from the size of its ID.
    REQUIRE(db.GetMoveCard(256));

    c_squad_player player; // card 4: an attacker, fits the curl shot copies
    REQUIRE(player.from_entry("1::1:4:0:::0:0:0:0:0:0:0000000000:00000000000000000000", &db));
    CHECK_FALSE(player.set_attack_move(db.GetMoveCard(256), 0));
    REQUIRE(player.set_attack_move(db.GetMoveCard(255), 0));
    // A code gives each slot two hex digits, so 255 (FF) is the largest ID that fits; 256 would be
    // 100 and need a third digit.
    CHECK(player.build_move_code() == "FF000000000000000000");

    c_coach_slots slots;
    CHECK_FALSE(slots.set_slot(0, db.GetCoachCard(256)));
    REQUIRE(slots.set_slot(0, db.GetCoachCard(255)));
    CHECK(slots.get_code() == "FF0000");

    std::ifstream in("xni_error.txt", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. The log is read
    // while the program still runs, so the refusals above must already have been written to it.
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CHECK(log.find("c_squad_player::set_attack_move(card id 256 does not fit a card code)") !=
          std::string::npos);
    CHECK(log.find("c_coach_slots::set_slot(card id 256 does not fit a card code)") != std::string::npos);
}
