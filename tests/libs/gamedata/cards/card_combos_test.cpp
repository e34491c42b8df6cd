/*
 * Checks how card combos are loaded from a table, linked to the cards they name and granted to a
 * player. Loading hangs each combo on its cards; a query then starts at a card, follows its link
 * and asks small interfaces of the player and squad whether the other cards are present. If they
 * are not, it answers with one shared empty combo instead of null. The last case covers a separate
 * list of item options.
 */
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/CardComboDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/cards/XPPatchDef.h"
#include "libs/gamedata/cards/c_xp_patch_list.h"
#include "tests/libs/gamedata/gamedata_test_files.h"

#include <doctest/doctest.h>

#include <set>
#include <vector>

namespace
{

// A squad player as the combo queries see it.
struct FakePlayer : CardComboPlayer
{
    int card = 0;
    std::set<int> bonus;
    // Negative means not lined up; position 0 already counts as lined up.
    int lineup = -1;
    int ComboPlayerCardId() const override { return card; }
    bool ComboWearsBonusCard(int aId) const override { return bonus.count(aId) > 0; }
    int ComboLineupPosition() const override { return lineup; }
};

struct FakeSquad : CardComboSquad
{
    // The players are borrowed and must outlive the squad.
    std::vector<const FakePlayer*> players;
    bool ComboHasLinedUpPlayer(int aId) const override
    {
        for (const FakePlayer* player : players)
        {
            // The search goes on after a match that is not lined up, because another player may
            // hold the same card.
            if (player->card == aId && player->lineup >= 0)
                return true;
        }
        return false;
    }
};

// Twelve columns: the kind, up to three card numbers and six bonus values. The refusal tests
// depend on this count.
const char* const kComboHeader = "ID\tName\tKind\tA\tB\tC\tAtt\tSpd\tDef\tSte\tSta\tSho\n";

} // namespace

TEST_CASE("card combos of the game data: links and when they apply")
{
    GameDataOnPack cards;
    REQUIRE(cards.db.OutfitCombos().Count() == 1);
    REQUIRE(cards.db.MatchCombos().Count() == 1); // written "MATCH" in the table
    REQUIRE(cards.db.TeamCombos().Count() == 2);

    const BonusCardDef* boots = cards.db.GetBonusCard(1);
    const BonusCardDef* gloves = cards.db.GetBonusCard(5);
    REQUIRE(boots->OutfitCombo);
    CHECK(boots->OutfitCombo->Combo->Name == "Full Kit");
    CHECK(boots->OutfitCombo->Combo->Speed == 3);
    // Only the first card of the outfit carries the link, so a query must start there.
    CHECK(cards.db.GetBonusCard(2)->OutfitCombo == nullptr);
    REQUIRE(gloves->MatchCombo);
    CHECK(gloves->MatchCombo->Combo->Name == "Safe Hands");

    FakePlayer player;
    player.card = 2;
    player.bonus = {2, 3};
    // The second and third card alone give nothing; with the first the outfit applies.
    CHECK(cards.db.GetBonusCard(2)->GetOutfitCombo(&player) == CardComboDef::Empty());
    // The player wears only cards 2 and 3. The card that is asked counts as present, so the query
    // checks just the others; without card 2 it fails below.
    CHECK(boots->GetOutfitCombo(&player)->Name == "Full Kit");
    player.bonus = {1, 3};
    CHECK(boots->GetOutfitCombo(&player) == CardComboDef::Empty());
    CHECK(boots->GetOutfitCombo(nullptr) == CardComboDef::Empty());

    CHECK(gloves->GetMatchCombo(&player) == CardComboDef::Empty());
    // This match combo ties bonus card 5 to player card 1; with player card 2 it gave nothing.
    player.card = 1;
    CHECK(gloves->GetMatchCombo(&player)->Defense == 6);

    // Team combo between player cards 3 and 6: both lined up, or nothing for either.
    FakePlayer three;
    three.card = 3;
    three.lineup = 5;
    FakePlayer six;
    six.card = 6;
    six.lineup = 12;
    FakeSquad squad;
    squad.players = {&three, &six};
    const PlayerCardDef* card3 = cards.db.GetPlayerCard(3);
    const PlayerCardDef* card6 = cards.db.GetPlayerCard(6);
    CHECK(card3->GetTeamCombo(&three, &squad)->Name == "Midfield Pair");
    CHECK(card6->GetTeamCombo(&six, &squad)->Name == "Midfield Pair");
    // Taking one partner out of the line-up ends the combo for both, even though player three is
    // still lined up.
    six.lineup = -1;
    CHECK(card3->GetTeamCombo(&three, &squad) == CardComboDef::Empty());
    CHECK(card6->GetTeamCombo(&six, &squad) == CardComboDef::Empty());
    CHECK(card3->GetTeamCombo(&three, nullptr) == CardComboDef::Empty());

    const CardComboDef* empty = CardComboDef::Empty();
    CHECK(empty->Name.IsEmpty());
    // The empty combo has no name, an ID of -1 and no bonus, so a caller can read it without a
    // null check.
    CHECK(empty->ID == -1);
    CHECK(empty->Attack + empty->Speed + empty->Defense + empty->Stealth + empty->Stamina + empty->Shot == 0);
}

TEST_CASE("card combo tables refused")
{
    struct Bad
    {
        const char* what;
        std::string table;
    };
    // In the 11 and 13 column tables the row is as wide as its header, so the refusal comes from
    // the column count and not from a ragged row. In the third table a valid first row does not
    // save the load from the unknown kind in the second.
    const Bad bad[] = {
        {"11 columns",
         "ID\tName\tKind\tA\tB\tC\tAtt\tSpd\tDef\tSte\tSta\n1\tX\toutfit\t1\t2\t3\t1\t1\t1\t1\t1\n"},
        {"13 columns",
         std::string(kComboHeader).insert(0, "Extra\t") + "0\t1\tX\toutfit\t1\t2\t3\t1\t1\t1\t1\t1\t1\n"},
        {"an unknown kind",
         std::string(kComboHeader) +
             "1\tX\toutfit\t1\t2\t3\t1\t1\t1\t1\t1\t1\n2\tY\tcape\t1\t2\t3\t1\t1\t1\t1\t1\t1\n"},
        {"no rows", kComboHeader},
    };
    for (const Bad& b : bad)
    {
        CAPTURE(b.what);
        // A fresh database for each table, so the zero counts below cannot depend on an earlier
        // load.
        SoccerDatabase db;
        TextStream stream(b.table);
        CHECK_FALSE(db.LoadCardCombos(&stream));
        CHECK(db.MatchCombos().Count() == 0);
        CHECK(db.TeamCombos().Count() == 0);
    }
    SoccerDatabase db;
    CHECK_FALSE(db.LoadCardCombos(nullptr));
}

TEST_CASE("card combos: the last entry naming a card is its link")
{
    SoccerDatabase db;
    TextStream players("ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tType\tLeague\n"
                       "1\tA\t1\t1\t1\t1\t0\tK\t0\n2\tB\t2\t1\t1\t1\t0\tV\t0\n3\tC\t3\t1\t1\t1\t0\tV\t0\n");
    // The player cards must be loaded first, because the combo load puts its links on existing
    // cards.
    REQUIRE(db.LoadPlayerCards(&players));
    TextStream combos(std::string(kComboHeader) + "1\tFirst\tteam\t1\t2\t0\t1\t0\t0\t0\t0\t0\n"
                                                  "2\tSecond\tTEAM\t3\t1\t0\t2\t0\t0\t0\t0\t0\n"
                                                  "3\tLost\tteam\t1\t99\t0\t2\t0\t0\t0\t0\t0\n");
    // Card 99 does not exist, yet the load succeeds and the entry still becomes the link of player
    // 1. The kind is read without regard to case.
    REQUIRE(db.LoadCardCombos(&combos));
    // Player 1 is named by all three; the last entry wins.
    CHECK(db.GetPlayerCard(1)->TeamCombo->Combo->ID == 3);
    CHECK(db.GetPlayerCard(2)->TeamCombo->Combo->ID == 1);
    CHECK(db.GetPlayerCard(3)->TeamCombo->Combo->ID == 2);
}

TEST_CASE("item options of the XP patch list")
{
    GameDataOnPack cards;
    c_xp_patch_list options;
    // Only a recognisable address is needed here: the list hands the pointer back and the test
    // compares it.
    c_trainer_item* trainer = reinterpret_cast<c_trainer_item*>(&options); // never used as one
    options.add_doctor_option(true, 2, nullptr);
    options.add_trainer_option(false, 4, trainer);
    // The patch is found through the trainer card that names it. It belongs to the database, so
    // cards must live as long as the option is read.
    const XPPatchDef* patch = cards.db.GetXPPatch(cards.db.GetTrainerCard(2)->XPPatchID);
    REQUIRE(patch);
    options.add_xp_patch_option(patch, true, trainer, 3);
    REQUIRE(options.count() == 3);
    // Options come back in the order they were added, whatever their kind.
    CHECK(options.get(0)->kind == c_xp_patch_option::kDoctor);
    CHECK(options.get(0)->count == 2);
    CHECK(options.get(1)->kind == c_xp_patch_option::kTrainer);
    CHECK(options.get(1)->usable == 0);
    CHECK(options.get(1)->trainer_item == trainer);
    CHECK(options.get(2)->kind == c_xp_patch_option::kXPPatch);
    CHECK(options.get(2)->xp_patch == patch);
    CHECK(options.get(2)->xp_patch->Verdediging == 3);
    CHECK(options.get(2)->count == 3);
    // An index equal to the count gives null.
    CHECK(options.get(3) == nullptr);
    options.clear();
    CHECK(options.count() == 0);
}
