/*
 * Checks how a squad player is built from text, how its attributes are worked out and how its card
 * slots may be changed. Text goes in through from_entry() or from_reply(), its cards are looked up
 * in a SoccerDatabase, and it comes back out through build_move_code(), build_bonus_code() and
 * changed_text(). The attribute test uses a tiny database with round numbers so that results can
 * be worked out by hand, while the others load the game's own tables. Each test case builds its
 * own database and players, so none depends on another having run.
 */
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_squad.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/club/c_staff_slots.h"
#include "libs/gamedata/tactics/c_tactics_table.h"
#include "tests/libs/gamedata/club/club_test_data.h"

#include <doctest/doctest.h>

#include <string>

namespace
{

// Column order for the rows in RoundDatabase: the n-th tab-separated value of a row belongs to the
// n-th name here, so both must change together.
const char* const kPlayerHeader =
    "ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tLanguage\tType\tLeague\tHuidskleur\tConditie\t"
    "Snelheid\tVerdediging\tAanval\tStealth\tSchot\tAccuracy\tStunresistence\tGeboortejaar\n";

// One midfielder with round numbers for the attribute examples.
struct RoundDatabase
{
    RoundDatabase()
    {
        // The midfielder has Conditie 100, Verdediging 50, Accuracy 70 and Geboortejaar 1990, from
        // which the expected values below follow. The keeper's early birth year, 1950, is there to
        // reach the age cap.
        TextStream players(
            std::string(kPlayerHeader) +
            "1\tRound Midfielder\t1\t0\t0\t0\t0\tALL\tM\t1\t0\t100\t60\t50\t40\t30\t20\t70\t80\t1990\n"
            "2\tRound Keeper\t2\t0\t0\t0\t0\tALL\tK\t1\t0\t100\t60\t50\t40\t30\t20\t70\t80\t1950\n");
        REQUIRE(db.LoadPlayerCards(&players));
    }
    SoccerDatabase db;
};

// Letter i becomes the type of lineup position i, so the text must hold at least position_count
// letters; a shorter one would be read past its end.
c_tactic TacticOf(const char* aLetters)
{
    c_tactic tactic;
    for (int i = 0; i < c_tactic::position_count; ++i)
        tactic.positions[i].type = aLetters[i];
    return tactic;
}

// Puts a bonus code of five empty slots, two hex digits each, between head and tail. A 13-field
// head and a plain move code make 15 fields; a colon in the tail adds a sixteenth, the XP patches.
std::string Entry(const char* aHead, const char* aTail)
{
    return std::string(aHead) + ":0000000000:" + aTail;
}

} // namespace

TEST_CASE("squad player attributes: rank factors and position penalties")
{
    RoundDatabase data;
    c_squad_player player;
    REQUIRE(player.from_entry(Entry("7:Mid:1:1:0:::0:0:0:0:0:0", "00000000000000000000").c_str(), &data.db));

    // The card value is 100, so each number is also the rank's factor in percent: rank 2 gives
    // 108, rank 5 gives 119. Rank 0, last in the list, gets the same 120 as rank 6.
    const int expected[] = {100, 108, 112, 116, 119, 120, 120};
    const int ranks[] = {1, 2, 3, 4, 5, 6, 0};
    for (int i = 0; i < 7; ++i)
    {
        player.rank = ranks[i];
        CHECK(player.get_stamina(nullptr) == expected[i]);
    }
    player.rank = -3;
    CHECK(player.get_stamina(nullptr) == 120);

    player.rank = 1;
    // Position 0 is K, 1 to 4 are V, 5 to 7 are M and 8 to 10 are A.
    const c_tactic tactic = TacticOf("KVVVVMMMAAA");
    player.lineup_position = 1; // V for a midfielder: 20 percent
    CHECK(player.position_penalty(&tactic) == 20);
    // 100 x 80 x 0.01f lies just below 80 and is cut to 79, because the float 0.01f is slightly
    // less than 0.01. The 29 below comes about the same way from 50 x 60.
    CHECK(player.get_stamina(&tactic) == 79);
    player.lineup_position = 0; // K: 40 percent
    CHECK(player.get_defense(&tactic) == 29);
    CHECK(player.get_accuracy(&tactic) == 41); // 70 x 60 x 0.01f lies just below 42
    player.lineup_position = 12;               // bench
    CHECK(player.position_penalty(&tactic) == 0);
    CHECK(player.get_defense(&tactic) == 50);
    CHECK(player.get_stun_resistance(nullptr) == 80);

    CHECK(player.get_rating() == doctest::Approx(50.0));
    // The check above allows a tolerance; this one wants the exact float, from a sum of 300 times
    // a float sixth that is widened to double before the product is narrowed again.
    CHECK(player.get_rating() == static_cast<float>(300.0 * static_cast<double>(1.0f / 6.0f)));

    c_squad_player keeper;
    REQUIRE(
        keeper.from_entry(Entry("8:Keep:1:2:0:::0:0:0:0:24:0", "00000000000000000000").c_str(), &data.db));
    keeper.lineup_position = 9; // A for a keeper: 60 percent
    CHECK(keeper.position_penalty(&tactic) == 60);
    CHECK(keeper.get_age() == 50); // 2007 - 1950 = 57, capped
    // 2007 - 1990 = 17, well under the cap of 50. Raising the experience to 24 below leaves the
    // age as it is.
    CHECK(player.get_age() == 17); // experience 0
    player.experience = 24;
    CHECK(player.get_age() == 17);
}

TEST_CASE("squad player entries and codes")
{
    GameDataOnPack cards;
    const SoccerDatabase* db = &cards.db;
    c_squad_player player;

    // 15 fields clear the XP patches; 16 read them.
    REQUIRE(player.from_entry(Entry("5::1:3:0:::0:0:0:0:0:0", "0A000000000000000000:0102").c_str(), db));
    // "0102" is two patches of two hex digits each. The next entry goes into the same object
    // without that field, so its count of 0 shows that old patches do not linger.
    CHECK(player.xp_patch_count() == 2);
    REQUIRE(player.from_entry(Entry("5::1:3:0:::0:0:0:0:0:0", "0A000000000000000000").c_str(), db));
    CHECK(player.xp_patch_count() == 0);

    // A status flag of 0 ignores malformed date and value.
    CHECK(player.from_entry(Entry("5::1:3:0:x:y:0:0:0:0:0:0", "00000000000000000000").c_str(), db));
    struct Rejected
    {
        const char* head;
    };
    // In order: player ID 0, rank 0, card ID 0, unknown card 99, a date without a day, a negative
    // date and an empty value. The last three set the status flag to 1, which is what makes the
    // date and value count.
    const Rejected rejected[] = {{"0::1:3:0:::0:0:0:0:0:0"},        {"5::0:3:0:::0:0:0:0:0:0"},
                                 {"5::1:0:0:::0:0:0:0:0:0"},        {"5::1:99:0:::0:0:0:0:0:0"},
                                 {"5::1:3:1:2006-1:1:0:0:0:0:0:0"}, {"5::1:3:1:-1-1-1:1:0:0:0:0:0:0"},
                                 {"5::1:3:1:2006-1-1::0:0:0:0:0:0"}};
    for (const Rejected& r : rejected)
    {
        CAPTURE(r.head);
        CHECK_FALSE(player.from_entry(Entry(r.head, "00000000000000000000").c_str(), db));
        // The object held player 5 from the entry accepted before the loop, so an ID of 0 shows
        // that a rejected entry also wipes the old one.
        CHECK(player.player_id == 0);
    }
    // Only 14 fields: the move code is missing.
    CHECK_FALSE(player.from_entry("5::1:3:0:::0:0:0:0:0:0:0000000000", db));

    // Move code "03": attack slot 1 holds move card 3, the other nine are empty.
    REQUIRE(player.from_entry(Entry("5::1:3:0:::0:0:0:0:0:0", "03").c_str(), db));
    CHECK(player.get_attack_move(0)->card_id == 3);
    CHECK(player.count_attack_moves() == 1);
    CHECK(player.count_defense_moves() == 0);
    // A short code is padded: one pair is read and ten are written, the five attack slots first
    // and then the five defense slots.
    CHECK(player.build_move_code() == "03000000000000000000");
    // Unknown IDs read as empty slots.
    player.read_move_code("FDFEFF", db);
    CHECK(player.build_move_code() == "00000000000000000000");
    player.read_bonus_code("0102FF", db);
    // 01 and 02 keep their places, the unknown FF reads as empty, and the two pairs the code lacks
    // are written as 00.
    CHECK(player.build_bonus_code() == "0102000000");

    c_squad_player bought;
    // A purchase reply needs both error=0 and an ID other than 0. The first reply has ID 0, the
    // second has no error field at all, and the third passes and also fills slots from mcards and
    // bcards.
    CHECK_FALSE(bought.from_reply(db->GetPlayerCard(4), "error=0;id=0", db));
    CHECK_FALSE(bought.from_reply(db->GetPlayerCard(4), "id=12", db));
    REQUIRE(bought.from_reply(db->GetPlayerCard(4), "error=0;id=12;mcards=01;bcards=01", db));
    CHECK(bought.rank == 1);
    CHECK(bought.name == db->GetPlayerCard(4)->Name);
    CHECK(bought.get_attack_move(0)->card_id == 1);
    CHECK(bought.holds_bonus_card(1));
    CHECK_FALSE(bought.is_changed());

    // Adds patches 1, 2, 3, 1 and so on, so repeats are allowed. Ten is the limit: the eleventh is
    // refused although patch 1 was accepted before.
    for (int i = 0; i < 10; ++i)
        REQUIRE(bought.add_xp_patch(1 + i % 3, db));
    CHECK_FALSE(bought.add_xp_patch(1, db));
    // This player holds no patches after its last entry, so the refusal is due to the ID 9 and not
    // to the limit.
    CHECK_FALSE(player.add_xp_patch(9, db));
}

TEST_CASE("squad player slots: fits, changes and the changed text")
{
    GameDataOnPack cards;
    const SoccerDatabase* db = &cards.db;
    c_squad_player player; // player card 3: a midfielder
    REQUIRE(player.from_entry(Entry("21::1:3:0:::0:0:0:0:0:0", "00000000000000000000").c_str(), db));

    const MoveCardDef* curl = db->GetMoveCard(1);   // A, for A and M
    const MoveCardDef* tackle = db->GetMoveCard(2); // D, for V only
    const MoveCardDef* feet = db->GetMoveCard(3);   // B
    CHECK(player.fits_attack_slot(curl, 0));
    CHECK_FALSE(player.fits_defense_slot(curl, 0));
    CHECK_FALSE(player.fits_defense_slot(tackle, 0)); // not for midfielders
    CHECK(player.fits_attack_slot(feet, 4));
    CHECK(player.fits_defense_slot(feet, 4));
    // Each row has slots 0 to 4, so 5 is out of range even for a card that fits both rows.
    CHECK_FALSE(player.fits_attack_slot(feet, 5));

    REQUIRE(player.set_attack_move(curl, 0));
    CHECK_FALSE(player.fits_attack_slot(curl, 1)); // one card per attack slot row
    REQUIRE(player.set_attack_move(feet, 1));
    // The same card may sit in both rows: the one-card rule is applied to the attack and defense
    // rows separately.
    REQUIRE(player.set_defense_move(feet, 0));
    CHECK_FALSE(player.is_changed());
    // Pairs 1 and 2 are attack slots 0 and 1; pair 6 is defense slot 0.
    CHECK(player.build_move_code() == "01030000000300000000");

    // A bonus card with Slot 3 fits slot n = 2 only.
    const BonusCardDef* band = db->GetBonusCard(3);
    CHECK(player.fits_bonus_slot(band, 2));
    CHECK_FALSE(player.fits_bonus_slot(band, 1));
    CHECK_FALSE(player.fits_bonus_slot(db->GetBonusCard(5), 4)); // keepers and card 12 only
    REQUIRE(player.set_bonus_card(band, 2));
    CHECK(player.count_bonus_cards() == 1);
    CHECK_FALSE(player.is_changed());

    // A swap makes the player changed; set and clear wait for confirm or revert.
    REQUIRE(player.swap_attack_moves(0, 1));
    CHECK(player.is_changed());
    CHECK_FALSE(player.set_attack_move(feet, 3));
    // Slot 0 is occupied, and the same call succeeds after confirm() further down, so it is the
    // pending swap that refuses it here.
    CHECK_FALSE(player.clear_attack_move(0));
    // Player ID, name and move code, joined by colons. The name part is empty until a name is set,
    // and the first two pairs show the swapped order before it is confirmed.
    CHECK(player.changed_text() == "21::03010000000300000000");
    player.name = "Captain";
    CHECK(player.changed_text() == "21:Captain:03010000000300000000");
    player.revert(db);
    CHECK_FALSE(player.is_changed());
    CHECK(player.get_attack_move(0)->card_id == 1);
    REQUIRE(player.swap_attack_moves(0, 1));
    player.confirm();
    CHECK_FALSE(player.is_changed());
    // After the confirmed swap slot 0 holds card 3, so clearing it leaves 00 01 in the first two
    // pairs. Clearing it once more returns false, as the slot is then empty.
    REQUIRE(player.clear_attack_move(0));
    CHECK(player.build_move_code() == "00010000000300000000");
    CHECK_FALSE(player.clear_attack_move(0));
}

TEST_CASE("squad player combos add to the attributes")
{
    GameDataOnPack cards;
    const SoccerDatabase* db = &cards.db;
    c_squad squad;
    c_squad_player* keeper = new c_squad_player(); // card 1, wears the Safe Hands gloves
    REQUIRE(keeper->from_entry(Entry("1::1:1:0:::0:0:0:0:0:0", "00000000000000000000").c_str(), db));
    // The fifth pair is bonus slot 4, the one that card 5 could not take on the midfielder above.
    keeper->read_bonus_code("0000000005", db);
    REQUIRE(squad.add_player(keeper));
    const PlayerCardDef* card = db->GetPlayerCard(1);
    // Ten points come on top of the card's own value while the gloves are worn and their combo is
    // complete.
    CHECK(keeper->get_defense(nullptr) == card->Verdediging + 4 + 6);
    QNVStringList combos;
    CHECK(keeper->collect_combos(combos) == 1);
    CHECK(combos.Key(0) == db->GetBonusCard(5)->MatchCombo->Combo->Name);
    QNVStringList none;
    // The list names combos already dealt with: an empty one yields the gloves' combo, one that
    // holds its name yields nothing, and so does a null list.
    CHECK(keeper->list_combo_partners(&none) == db->GetBonusCard(5)->MatchCombo->Combo);
    CHECK(keeper->list_combo_partners(&combos) == nullptr);
    CHECK(keeper->list_combo_partners(nullptr) == nullptr);

    // Team combo of player cards 3 and 6 while both are lined up.
    c_squad_player* three = new c_squad_player();
    c_squad_player* six = new c_squad_player();
    REQUIRE(three->from_entry(Entry("3::1:3:0:::0:0:0:0:0:0", "00000000000000000000").c_str(), db));
    REQUIRE(six->from_entry(Entry("6::1:6:0:::0:0:0:0:0:0", "00000000000000000000").c_str(), db));
    REQUIRE(squad.add_player(three));
    REQUIRE(squad.add_player(six));
    // Taken before either player is lined up, as the baseline without the team combo. The null
    // tactic keeps position penalties out of the comparison.
    const int alone = three->get_attack(nullptr);
    three->lineup_position = 5;
    six->lineup_position = 6;
    CHECK(three->get_attack(nullptr) == alone + 3);
    // Only the partner leaves the lineup, yet the bonus of player three is gone at the next call:
    // the combo is judged from both current positions, with no refresh step in between.
    six->lineup_position = -1;
    CHECK(three->get_attack(nullptr) == alone);
}
