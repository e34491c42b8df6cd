/*
 * Compares a loaded card database with the tables it came from, then gives small tab-separated
 * tables to fresh databases to see which rows the loaders refuse. The tests on GameDataOnPack see
 * cards joined with language texts, effects and settings, while those on a plain SoccerDatabase
 * see just the built-in names or the rows written in the test. A loader reads row by row and stops
 * at the first bad one, so several checks look at both the false result and the rows that remain.
 * IDs follow the row order within one kind, whereas a Number is searched across the kinds.
 */
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/CardComboDef.h"
#include "libs/gamedata/cards/CardEffectDef.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/cards/XPPatchDef.h"
#include "tests/libs/gamedata/gamedata_test_files.h"

#include <doctest/doctest.h>

#include <set>

namespace
{

// The position in this array is the kind passed to CardCount and GetCard, so the order has to
// follow the database's kind numbers: index 0 is the player table, index 1 the move table. A
// swapped pair would compare cards with the wrong source.
const char* const kKindTables[] = {"playercards.dat", "movecards.dat",    "bonuscards.dat",
                                   "doctorcards.dat", "trainercards.dat", "coachcards.dat",
                                   "buildcards.dat",  "sponsorcards.dat"};

} // namespace

TEST_CASE("card database: every card of the sources by ID and by Number")
{
    GameDataOnPack data;
    std::set<int> kindsSeen;
    for (int kind = 0; kind < 8; ++kind)
    {
        QNVTextTable source;
        REQUIRE(LoadSourceTable(kKindTables[kind], source));
        CAPTURE(kKindTables[kind]);
        REQUIRE(source.RowCount() > 0);
        CHECK(data.db.CardCount(kind) == source.RowCount());
        for (int row = 0; row < source.RowCount(); ++row)
        {
            // Rows count from 0 and IDs from 1, so row 0 must come back as ID 1.
            const BasicCardDef* card = data.db.GetCard(kind, row + 1);
            REQUIRE(card);
            CHECK(card->ID == row + 1);
            // The fallback of -1 makes a missing column or cell fail the check, since the loader
            // refuses negative values here.
            CHECK(card->Number == source.GetIntByName(row, "Number", -1));
            CHECK(card->Credits == source.GetIntByName(row, "Credits", -1));
            CHECK(card->Buyback == card->GetBuyback(0));
            BasicCardDef* byNumber = nullptr;
            int foundKind = -1;
            // This holds only while no Number occurs in two kinds of the pack, because a shared
            // Number is answered by the lower kind.
            REQUIRE(data.db.LookupNumber(card->Number, &byNumber, &foundKind));
            CHECK(byNumber == card);
            CHECK(foundKind == kind);
            kindsSeen.insert(kind);
        }
        // ID 0 and the ID after the last row are the two nearest values outside the valid range of
        // 1 to RowCount.
        CHECK(data.db.GetCard(kind, 0) == nullptr);
        CHECK(data.db.GetCard(kind, source.RowCount() + 1) == nullptr);
    }
    CHECK(kindsSeen.size() == 8);
    // The eight tables contain neither of these two kinds, so even the first ID is absent.
    CHECK(data.db.GetFoodDrinksCard(1) == nullptr);
    CHECK(data.db.GetFanshopCard(1) == nullptr);
    // Both output pointers may be null when the caller only wants to know whether a Number exists.
    CHECK_FALSE(data.db.LookupNumber(999999, nullptr, nullptr));

    // Spot checks of the sources' values.
    const PlayerCardDef* striker = data.db.GetPlayerCard(11);
    REQUIRE(striker);
    CHECK(striker->Name == "Finn Zandberg");
    CHECK(striker->Type == "A");
    CHECK(striker->League == 5);
    CHECK(striker->Language == "DE");
    CHECK(striker->Aanval == 88);
    CHECK(data.db.GetPlayerCard(1)->Language == "ALL");
    CHECK(data.db.GetPlayerCard(10)->Language == "NL");
    CHECK(data.db.GetMoveCard(3)->Werking == "B");
    CHECK(data.db.GetBonusCard(5)->Slot == 5);
    CHECK(data.db.GetTrainerCard(2)->XPPatchID == 2);
    CHECK(data.db.GetSponsorCard(2)->EP == 20);
    CHECK(data.db.GetCoachCard(2)->MatchEffect.bonus_duration == 45);
    CHECK(data.db.FindBuildCardBySlot("kantine") == data.db.GetBuildCard(2));
    CHECK(data.db.FindBuildCardBySlot("Nowhere") == nullptr);
}

TEST_CASE("card database: texts, leagues, positions, ranks and stars")
{
    GameDataOnPack data;
    CHECK(data.db.GetMoveCard(1)->Tekst == "Bends the ball around the wall.");
    CHECK(data.db.GetDoctorCard(2)->MatchEffect.EffectShortTekst == "Care+");
    // A trainer without a language section keeps its table name and loses its texts.
    CHECK(data.db.GetTrainerCard(3)->Name == "Shooting Trainer");
    CHECK(data.db.GetTrainerCard(3)->Tekst.IsEmpty());

    const PlayerCardDef* keeper = data.db.GetPlayerCard(12);
    CHECK(keeper->GetLeagueName() == "Elite Plus League");
    CHECK(keeper->GetPositionName() == "Keeper");
    CHECK(data.db.GetPlayerCard(4)->GetPositionName() == "Attacker");
    // League indexes end at 5, the league of the striker checked above; 6 gives an empty name
    // instead of reading past the list.
    CHECK(data.db.LeagueNameAt(6).IsEmpty());
    CHECK(data.db.PositionName("X").IsEmpty());

    // The second argument takes part in the choice: with 3 the Elite-World name is returned, while
    // 0 leaves the name to the rank alone.
    CHECK(data.db.GetLeagueName(57, 3) == "Elite-World");
    CHECK(data.db.GetLeagueName(12, 0) == "District");
    CHECK(data.db.GetLeagueName(75, 0).IsEmpty());
    struct Stars
    {
        int rank;
        const char* name;
    };
    // The values 1, 3, 5 and 7 have names of their own, and the others tried here, below, between
    // and above them, fall back to five stars.
    const Stars stars[] = {{1, "one star"},   {3, "two stars"},  {5, "three stars"}, {7, "four stars"},
                           {0, "five stars"}, {2, "five stars"}, {8, "five stars"},  {19, "five stars"}};
    for (const Stars& s : stars)
    {
        CAPTURE(s.rank);
        CHECK(data.db.GetStarsName(s.rank) == s.name);
    }
}

TEST_CASE("card database: built-in names before the language texts")
{
    // Nothing is loaded into this database, so the answers are the Dutch names it starts with, not
    // the English ones of the pack.
    SoccerDatabase db;
    CHECK(db.GetLeagueName(0, 0) == "Amateur");
    CHECK(db.GetLeagueName(15, 0) == "1ste divisie");
    CHECK(db.GetLeagueName(39, 0) == "International");
    CHECK(db.GetLeagueName(40, 3) == "Elite-World divisie");
    // The two escapes are single bytes of a one-byte character set, not UTF-8. Each escape ends by
    // itself, because neither a backslash nor the letter n is a hex digit.
    CHECK(db.GetStarsName(1) == "\xE9\xE9n ster");
    CHECK(db.GetStarsName(4) == "vijf sterren");
    CHECK(db.LeagueNameAt(1) == "1ste Divisie");
    CHECK(db.PositionName("V") == "Verdediger");
    CHECK(SoccerDatabase::StarsOfRank(57) == 8);
    // Ranks below zero are not clamped: -3 gives -2.
    CHECK(SoccerDatabase::StarsOfRank(-3) == -2);
    CHECK(SoccerDatabase::CompareStars(56, 3) == 1);
    CHECK(SoccerDatabase::CompareStars(57, 3) == 2);
    // The second argument alone turns the result here: rank 57 gives 2 with 3, but 0 with 4.
    CHECK(SoccerDatabase::CompareStars(57, 4) == 0);
    CHECK(SoccerDatabase::CompareStars(57, 0) == 2);
}

TEST_CASE("card database: effects, shirts, slot costs and XP patches")
{
    GameDataOnPack data;
    CHECK(data.db.CardEffectCount() == 96);
    // The search ignores case, as the stored name is in capitals.
    const CardEffectDef* tackle = data.db.GetCardEffect("slide_tackle");
    REQUIRE(tackle);
    CHECK(tackle->EffectString == "SLIDE_TACKLE");
    CHECK(tackle->conquer_ball == 1);
    CHECK(tackle->duration_active == doctest::Approx(1.5));
    CHECK(tackle->malus_values.speed == doctest::Approx(-10));
    CHECK(tackle->malus_effect == "STUN");
    CHECK(tackle->gfx_thumb == "slide_tackle_t.tga");
    CHECK(data.db.GetCardEffect("MEDIC_02") != nullptr);
    CHECK(data.db.GetCardEffect("NO_SUCH_EFFECT") == nullptr);
    // Move cards are linked to their effects.
    CHECK(data.db.GetMoveCard(2)->Effect == tackle);
    // IDs start at 1, so the loop includes the count itself. A card left without its effect would
    // show up here as a null pointer.
    for (int id = 1; id <= data.db.CardCount(SoccerDatabase::kMove); ++id)
        CHECK(data.db.GetMoveCard(id)->Effect != nullptr);

    CHECK(data.db.GetShirtName(1) == "Away");
    // Skin 7 is the last one with a texture; skin 8 and shirt 3 below are each one step too far
    // and give an empty name.
    CHECK(data.db.GetShirtTextureName(2, 7) == "shirt_retro_skin7.tga");
    CHECK(data.db.GetShirtTextureName(2, 8).IsEmpty());
    CHECK(data.db.GetShirtTextureName(3, 0).IsEmpty());

    CHECK(data.db.GetSlotPrice("TRIBUNE", 3) == 4000);
    CHECK(data.db.GetSlotEP("Tribune", 2) == 5);
    // A phase without a price row costs nothing and gives no EP, the same answer as for an unknown
    // building.
    CHECK(data.db.GetSlotEP("Kantine", 3) == 0);
    CHECK(data.db.GetSlotPrice("Nowhere", 1) == 0);

    REQUIRE(data.db.XPPatchCount() == 3);
    const XPPatchDef* patch = data.db.GetXPPatch(1);
    REQUIRE(patch);
    // Values of zero are left out and positive ones get a plus sign, so a patch with two changes
    // yields two parts joined by a comma.
    CHECK(patch->Describe(&data.settings.m_main_texts) == "Stamina +2, Speed -1");
    CHECK(data.db.GetXPPatch(2)->Describe(&data.settings.m_main_texts) == "Defence +3, Stealth +1");
    CHECK(data.db.GetXPPatch(3)->Accuracy == 5);
    CHECK(data.db.GetXPPatch(0) == nullptr);
    CHECK(data.db.GetXPPatch(4) == nullptr);
    XPPatchDef accuracyOnly;
    // Accuracy has no part in the description, so a patch that changes nothing else is described
    // by an empty text.
    accuracyOnly.Accuracy = 5;
    CHECK(accuracyOnly.Describe(&data.settings.m_main_texts).IsEmpty());
}

TEST_CASE("card database: shirt, slot-cost, effect and XP patch tables refused")
{
    SoccerDatabase db;
    // Shirt numbers must start at 0. The first row here says 1, so the load fails before any shirt
    // is stored.
    TextStream shirtsFromOne("Shirt\tNaam\n1\tHome\n2\tAway\n");
    CHECK_FALSE(db.LoadShirtTextures(&shirtsFromOne));
    CHECK(db.GetShirtName(0).IsEmpty());

    // The phases of a building must follow each other without a gap. Phase 3 after phase 1 is
    // refused, while the price of phase 1 stays readable.
    TextStream phaseGap("BuildingName\tFase\tPrice\tEP\nTribune\t1\t5\t1\nTribune\t3\t9\t2\n");
    CHECK_FALSE(db.LoadSlotCosts(&phaseGap));
    CHECK(db.GetSlotPrice("Tribune", 1) == 5);

    // A name made of one blank counts as empty. The load ends at that row, so THIRD is not stored
    // although it is valid, and the count is 1.
    TextStream effects("EffectString\tduration_active\nFIRST\t1.5\n \t2\nTHIRD\t3\n");
    CHECK_FALSE(db.LoadCardEffects(&effects));
    CHECK(db.CardEffectCount() == 1);

    // An XP patch table may be empty, unlike a card table, which fails when it has a header and no
    // rows.
    TextStream headerOnly("ID\tConditie\n");
    CHECK(db.LoadXPPatches(&headerOnly));
    CHECK(db.XPPatchCount() == 0);
    CHECK(db.GetXPPatch(1) == nullptr);
    // The second row should have ID 2 but has 3, so only the first patch is kept.
    TextStream gap("ID\tConditie\n1\t2\n3\t4\n");
    CHECK_FALSE(db.LoadXPPatches(&gap));
    CHECK(db.XPPatchCount() == 1);
}

TEST_CASE("card database: lookups by Number and card references")
{
    SoccerDatabase db;
    // Number 12 is used here and again in the move table, to see which kind wins. The second
    // player has an empty name, which the loader accepts but the lookups hide.
    TextStream players("ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tType\tLeague\n"
                       "1\tKeeper\t12\t1\t1\t1\t0\tK\t0\n"
                       "2\t\t13\t1\t1\t1\t0\tV\t0\n");
    TextStream moves("ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tWerking\n"
                     "1\tTwin\t12\t1\t1\t1\t0\tA\n"
                     "2\tOwn\t34\t1\t1\t1\t0\tD\n");
    REQUIRE(db.LoadPlayerCards(&players));
    REQUIRE(db.LoadMoveCards(&moves));

    BasicCardDef* card = nullptr;
    int kind = -1;
    // The same Number in two kinds: the lower kind answers.
    REQUIRE(db.LookupNumber(12, &card, &kind));
    CHECK(kind == SoccerDatabase::kPlayer);
    CHECK(card == db.GetPlayerCard(1));
    // A card without a name is neither found by ID nor by Number.
    CHECK(db.GetPlayerCard(2) == nullptr);
    CHECK_FALSE(db.LookupNumber(13, nullptr, nullptr));
    REQUIRE(db.LookupCardReference("#34", &card, &kind));
    CHECK(kind == SoccerDatabase::kMove);
    // A reference needs the leading # and a Number above zero after it, so the bare 34, #0 and a
    // lone # are refused.
    CHECK_FALSE(db.LookupCardReference("34", nullptr, nullptr));
    CHECK_FALSE(db.LookupCardReference("#0", nullptr, nullptr));
    CHECK_FALSE(db.LookupCardReference("#", nullptr, nullptr));

    struct Mark
    {
        const char* text;
        const char* marked;
    };
    // Number 12 exists, yet #12abc stays unmarked, so a letter or another # right after the digits
    // spoils a reference. A comma, a full stop or the end of the text closes it properly.
    const Mark marks[] = {
        {"#12, #99x", "<#12>, #99x"},
        {"see #12abc and #12#34", "see #12abc and #12#34"},
        {"a lone # here", "a lone # here"},
        {"at the end #12", "at the end <#12>"},
        {"#34.", "<#34>."},
        {"", ""},
    };
    for (const Mark& m : marks)
    {
        CAPTURE(m.text);
        // The closing character is passed before the opening one.
        CHECK(db.MarkCardReferences(m.text, '>', '<') == m.marked);
    }

    // Clearing a list rebuilds the lookup on the next search.
    db.ClearCards(SoccerDatabase::kPlayer);
    // With the player list gone, Number 12 falls to the move card that was hidden behind the
    // player.
    REQUIRE(db.LookupNumber(12, &card, &kind));
    CHECK(kind == SoccerDatabase::kMove);
}
