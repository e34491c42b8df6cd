/*
 * Feeds hand-written tables to the card loaders and checks which rows are refused, how cells are
 * trimmed, upper-cased or given defaults, and how the loaded cards are then used. Most tests build
 * a header and rows in a string, load them through a TextStream into a new SoccerDatabase and read
 * the card back by ID. The later tests go on from loaded cards to the Exclusief restriction and to
 * replacing and exporting card texts.
 */
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "tests/libs/gamedata/gamedata_test_files.h"

#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/foundation/text/QNVStringList.h"

#include <doctest/doctest.h>

namespace
{

// Cells are matched to these names by position, so a column added here must be added to the player
// rows below as well.
const std::string kPlayerHeader =
    "ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tLanguage\tType\tLeague\tGeboortejaar\n";
const std::string kMoveHeader =
    "ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tLanguage\tExclusief\tTekst\tCardEffect\tWerking\n";

// Loads a good first row and the row under test as the second.
bool LoadPlayers(SoccerDatabase& aDatabase, const std::string& aSecondRow,
                 const std::string& aHeader = kPlayerHeader)
{
    // The fixed first row takes ID 1, so the text passed in has to start with ID 2 to be valid. It
    // may hold several rows, as the restriction test does with IDs 2 to 12.
    TextStream stream(aHeader + "1\tFirst\t10\t1\t1\t1\t0\t\tK\t0\t1990\n" + aSecondRow);
    return aDatabase.LoadPlayerCards(&stream);
}

} // namespace

TEST_CASE("card rows refused by the common and kind columns")
{
    struct BadRow
    {
        const char* what;
        const char* row;
    };
    // Each row differs from a valid one in a single column, so a refusal can be traced to the rule
    // named beside it.
    const BadRow players[] = {
        {"ID not its row + 1", "3\tSecond\t11\t1\t1\t1\t0\t\tV\t0\t1990\n"},
        {"ID missing", "\tSecond\t11\t1\t1\t1\t0\t\tV\t0\t1990\n"},
        {"negative Number", "2\tSecond\t-1\t1\t1\t1\t0\t\tV\t0\t1990\n"},
        {"negative Credits", "2\tSecond\t11\t-5\t1\t1\t0\t\tV\t0\t1990\n"},
        {"negative Teamscore", "2\tSecond\t11\t1\t-1\t1\t0\t\tV\t0\t1990\n"},
        {"Buyback not a number", "2\tSecond\t11\t1\t1\tmany\t0\t\tV\t0\t1990\n"},
        {"negative RankElite", "2\tSecond\t11\t1\t1\t1\t-2\t\tV\t0\t1990\n"},
        {"empty Type", "2\tSecond\t11\t1\t1\t1\t0\t\t \t0\t1990\n"},
        {"negative League", "2\tSecond\t11\t1\t1\t1\t0\t\tV\t-1\t1990\n"},
        {"League empty", "2\tSecond\t11\t1\t1\t1\t0\t\tV\t\t1990\n"},
    };
    for (const BadRow& bad : players)
    {
        CAPTURE(bad.what);
        // A new database for each row keeps the count at exactly one card, the good first row,
        // whatever the cases before did.
        SoccerDatabase database;
        CHECK_FALSE(LoadPlayers(database, bad.row));
        // The row before the refused one stays.
        CHECK(database.CardCount(SoccerDatabase::kPlayer) == 1);
        CHECK(database.GetPlayerCard(1) != nullptr);
    }

    // A table without the League column refuses every row.
    SoccerDatabase noLeague;
    // A missing required column acts like an empty cell in every row, so even the first row is
    // refused and no card remains.
    TextStream withoutLeague(
        "ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tType\n1\tA\t1\t1\t1\t1\t0\tK\n");
    CHECK_FALSE(noLeague.LoadPlayerCards(&withoutLeague));
    CHECK(noLeague.CardCount(SoccerDatabase::kPlayer) == 0);

    // The whole cell must be one accepted letter: AB fails although both A and B are valid alone.
    const char* const badWerking[] = {"X", "", "AB"};
    for (const char* werking : badWerking)
    {
        CAPTURE(werking);
        SoccerDatabase database;
        TextStream moves(kMoveHeader + "1\tShot\t20\t1\t1\t1\t0\t\t\tText\tFX\t" + werking + "\n");
        CHECK_FALSE(database.LoadMoveCards(&moves));
    }
}

TEST_CASE("card rows: defaults, trimming and upper-casing")
{
    SoccerDatabase database;
    // Name, language and type are padded with blanks or in lower case, and the last cell is empty,
    // so this one row goes through trimming, upper-casing and the default year.
    REQUIRE(LoadPlayers(database, "2\t  Second  \t11\t1\t1\t1\t0\t nl \tm\t2\t\n"));
    const PlayerCardDef* first = database.GetPlayerCard(1);
    const PlayerCardDef* second = database.GetPlayerCard(2);
    REQUIRE(first);
    REQUIRE(second);
    // An empty language cell means the card is for all languages.
    CHECK(first->Language == "ALL");
    CHECK(second->Language == "NL");
    CHECK(second->Name == "Second");
    CHECK(second->Type == "M");
    CHECK(second->Geboortejaar == 1980); // empty cell
    // The index follows from the type letter: M gives 2 here and A gives 3 below.
    CHECK(second->GetPositionIndex() == 2);

    // Without the column the birth year is 1980 as well.
    SoccerDatabase noYear;
    TextStream table(
        "ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tType\tLeague\n1\tA\t1\t1\t1\t1\t0\tA\t3\n");
    REQUIRE(noYear.LoadPlayerCards(&table));
    CHECK(noYear.GetPlayerCard(1)->Geboortejaar == 1980);
    CHECK(noYear.GetPlayerCard(1)->GetPositionIndex() == 3);

    // A lower-case Werking is accepted.
    SoccerDatabase moves;
    // Each text cell is written with blanks or small letters to show how its column is treated.
    // The blank inside the Exclusief value survives, because only the ends are trimmed.
    TextStream moveTable(kMoveHeader + "1\tShot\t20\t1\t1\t1\t0\t\tk, 12\t Keeps blanks \t FX \ta\n");
    REQUIRE(moves.LoadMoveCards(&moveTable));
    const MoveCardDef* move = moves.GetMoveCard(1);
    CHECK(move->Werking == "A");
    CHECK(move->Exclusief == "K, 12");
    CHECK(move->CardEffect == "FX");
    CHECK(move->Tekst == " Keeps blanks "); // not a trimmed column

    // Staff defaults: the patch maxima are 3 when their cells are missing.
    SoccerDatabase staff;
    // The header lacks both maxima columns, so their defaults are used while XPPatchID comes from
    // the cell.
    TextStream trainers(
        "ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tXPPatchID\n1\tCoachy\t5\t1\t1\t1\t0\t2\n");
    REQUIRE(staff.LoadTrainerCards(&trainers));
    CHECK(staff.GetTrainerCard(1)->XPPatchID == 2);
    CHECK(staff.GetTrainerCard(1)->VormPatchMax == 3);
    CHECK(staff.GetTrainerCard(1)->XPPatchMax == 3);
}

TEST_CASE("a card table with a header and no rows fails")
{
    SoccerDatabase database;
    // The header constant ends in a line break, so the stream holds a complete header line and
    // nothing else.
    TextStream empty(kPlayerHeader);
    CHECK_FALSE(database.LoadPlayerCards(&empty));
    CHECK_FALSE(database.LoadMoveCards(nullptr));
}

TEST_CASE("the Exclusief restriction of move and bonus cards")
{
    SoccerDatabase database;
    // The rows run up to ID 12 because IDs must be consecutive and the restriction below names 12.
    // Card 12 has Number 21, while Number 12 belongs to the midfielder with ID 3.
    REQUIRE(LoadPlayers(database, "2\tDefender\t11\t1\t1\t1\t0\t\tV\t0\t1990\n"
                                  "3\tMid\t12\t1\t1\t1\t0\t\tM\t0\t1990\n"
                                  "4\tA\t13\t1\t1\t1\t0\t\tA\t0\t1990\n"
                                  "5\tB\t14\t1\t1\t1\t0\t\tA\t0\t1990\n"
                                  "6\tC\t15\t1\t1\t1\t0\t\tA\t0\t1990\n"
                                  "7\tD\t16\t1\t1\t1\t0\t\tA\t0\t1990\n"
                                  "8\tE\t17\t1\t1\t1\t0\t\tA\t0\t1990\n"
                                  "9\tF\t18\t1\t1\t1\t0\t\tA\t0\t1990\n"
                                  "10\tG\t19\t1\t1\t1\t0\t\tA\t0\t1990\n"
                                  "11\tH\t20\t1\t1\t1\t0\t\tA\t0\t1990\n"
                                  "12\tStriker\t21\t1\t1\t1\t0\t\tA\t0\t1990\n"));
    const PlayerCardDef* keeper = database.GetPlayerCard(1);
    const PlayerCardDef* defender = database.GetPlayerCard(2);
    const PlayerCardDef* midfielder = database.GetPlayerCard(3);
    const PlayerCardDef* striker12 = database.GetPlayerCard(12);

    struct Case
    {
        const char* exclusief;
        bool keeper, defender, midfielder, striker12;
    };
    // A letter admits a position and a number admits one card by ID: with "K, 12" the striker with
    // ID 12 passes, but the midfielder whose Number is 12 does not. An empty restriction admits
    // everyone, 0 matches no card, and empty parts between commas are ignored.
    const Case cases[] = {
        {"K, 12", true, false, false, true},   {"V", false, true, false, false},
        {"", true, true, true, true},          {"0", false, false, false, false},
        {" , m ,", false, false, true, false},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.exclusief);
        ExclusiveCardDef card;
        // The card is made by hand, so the text gets the trimming and upper-casing that the loader
        // would have given it; the case with a small m relies on this.
        card.Exclusief = QNVString(c.exclusief).Trim().ToUpper();
        CHECK(card.CanBeUsedBy(keeper) == c.keeper);
        CHECK(card.CanBeUsedBy(defender) == c.defender);
        CHECK(card.CanBeUsedBy(midfielder) == c.midfielder);
        CHECK(card.CanBeUsedBy(striker12) == c.striker12);
        // No player means no use, even when the restriction is empty.
        CHECK_FALSE(card.CanBeUsedBy(nullptr));
    }
}

TEST_CASE("card texts from the card language table and their export")
{
    SoccerDatabase database;
    // Both rows bring their own texts, so the checks can tell a text that was replaced from one
    // that was emptied or kept.
    TextStream doctors("ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tTekst\tEffectNaam\n"
                       "1\tTable Doc\t40\t1\t1\t1\t0\tTable text\tTable effect\n"
                       "2\tLone Doc\t41\t1\t1\t1\t0\tTable text\tTable effect\n");
    REQUIRE(database.LoadDoctorCards(&doctors));
    QNVLanguages texts;
    // The section name is built from the kind and the card's Number, not its ID, hence Doctor_40
    // for card 1. Card 2 has no section, and the effect name is missing for both.
    TextStream languages("SECTION\tTOKEN\tEN\nDoctor_40\tName\tDr. Lang\nDoctor_40\tTekst\tHeals\n");
    REQUIRE(texts.LoadFromStream(&languages));

    DoctorCardDef* known = database.GetDoctorCard(1);
    DoctorCardDef* missing = database.GetDoctorCard(2);
    CHECK(known->FetchTexts(&texts));
    // A missing section is no failure, so the return value cannot be used to tell whether texts
    // were found.
    CHECK(missing->FetchTexts(&texts));
    CHECK(known->Name == "Dr. Lang");
    CHECK(known->Tekst == "Heals");
    // The table's own effect name does not survive: a token missing from an existing section
    // empties the text too.
    CHECK(known->MatchEffect.EffectNaam.IsEmpty());
    // A missing section keeps the table's name and empties the other texts.
    CHECK(missing->Name == "Lone Doc");
    CHECK(missing->Tekst.IsEmpty());
    CHECK(missing->MatchEffect.EffectNaam.IsEmpty());

    QNVStringList lines;
    known->ExportTexts(lines);
    // Each text gives one line of section, token and value parted by tabs, and an empty text still
    // gets its line with nothing after the last tab.
    REQUIRE(lines.Count() == 5);
    CHECK(lines.Key(0) == "Doctor_40\tName\tDr. Lang");
    CHECK(lines.Key(1) == "Doctor_40\tTekst\tHeals");
    CHECK(lines.Key(2) == "Doctor_40\tEffectNaam\t");
    CHECK(lines.Key(4) == "Doctor_40\tEffectShortTekst\t");
}
