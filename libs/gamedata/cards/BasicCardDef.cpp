/*
 * Reads card definitions from table rows, swaps in translated names and texts, and writes texts
 * out as tab-separated lines. The cell helpers differ in how much they clean a value. A derived
 * definition's ReadRow runs the basic one first and adds its own columns, here the list that
 * limits which players may use a card.
 */
#include "libs/gamedata/cards/BasicCardDef.h"

#include "libs/gamedata/cards/PlayerCardDef.h"

#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/foundation/tables/QNVTextTable.h"
#include "libs/foundation/text/QNVStringList.h"

QNVString CardCellTrimmed(const QNVTextTable* aTable, int aRow, const char* aColumn)
{
    return aTable->GetStringByName(aRow, aColumn, QNVString()).Trim();
}

QNVString CardCellUpper(const QNVTextTable* aTable, int aRow, const char* aColumn)
{
    return CardCellTrimmed(aTable, aRow, aColumn).ToUpper();
}

QNVString CardCellText(const QNVTextTable* aTable, int aRow, const char* aColumn)
{
    return aTable->GetStringByName(aRow, aColumn, QNVString());
}

int CardCellInt(const QNVTextTable* aTable, int aRow, const char* aColumn, int aDefault)
{
    return aTable->GetIntByName(aRow, aColumn, aDefault);
}

BasicCardDef::BasicCardDef()
    : ID(0)
    , Number(0)
    , Credits(0)
    , Teamscore(0)
    , Buyback(0)
    , RankElite(0)
    , Database(nullptr)
{
}

BasicCardDef::~BasicCardDef()
{
}

int BasicCardDef::GetBuyback(int) const
{
    return Buyback;
}

bool BasicCardDef::FetchTexts(const QNVLanguages*)
{
    return false;
}

void BasicCardDef::ExportTexts(QNVStringList&) const
{
}

bool BasicCardDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    if (!aTable)
        return false;
    ID = CardCellInt(aTable, aRow, "ID", -1);
    // IDs must run from 1 in row order, so row 0 holds ID 1. A missing ID reads as -1 and fails
    // here too.
    if (ID != aRow + 1)
        return false;
    Name = CardCellTrimmed(aTable, aRow, "Name");
    // Each must be present and not negative; the first bad one refuses the row.
    static const char* const kCounts[] = {"Number", "Credits", "Teamscore", "Buyback", "RankElite"};
    // Paired with kCounts by index, so both lists must keep the same order and length.
    int* const fields[] = {&Number, &Credits, &Teamscore, &Buyback, &RankElite};
    for (int i = 0; i < 5; ++i)
    {
        *fields[i] = CardCellInt(aTable, aRow, kCounts[i], -1);
        // The default of -1 makes a missing cell fail like a negative one, while 0 passes. Fields
        // already filled keep their values, so a refused card is only partly read.
        if (*fields[i] < 0)
            return false;
    }
    Language = CardCellUpper(aTable, aRow, "Language");
    if (Language.IsEmpty())
        Language = "ALL";
    return true;
}

QNVString BasicCardDef::Section(const char* aPrefix) const
{
    return QNVString(aPrefix) + QNVString::FromInt(Number);
}

void BasicCardDef::FetchName(const QNVLanguages* aCardTexts, const QNVString& aSection)
{
    // The current name is passed as the fallback, so ReadRow has to come first.
    Name = aCardTexts->GetTextOrDefault(aSection, "Name", Name);
}

QNVString BasicCardDef::FetchText(const QNVLanguages* aCardTexts, const QNVString& aSection,
                                  const char* aToken)
{
    return aCardTexts->GetText(aSection, aToken);
}

void BasicCardDef::ExportText(QNVStringList& aLines, const QNVString& aSection, const char* aToken,
                              const QNVString& aText)
{
    aLines.Add(aSection + "\t" + aToken + "\t" + aText);
}

bool ExclusiveCardDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    if (!BasicCardDef::ReadRow(aTable, aRow))
        return false;
    Exclusief = CardCellUpper(aTable, aRow, "Exclusief");
    return true;
}

// Any one matching entry is enough. With "G,12" a player whose Type begins with G may use the
// card, and so may the player with ID 12; an empty list admits every player.
bool ExclusiveCardDef::CanBeUsedBy(const PlayerCardDef* aPlayer) const
{
    if (!aPlayer)
        return false;
    if (Exclusief.IsEmpty())
        return true;
    QNVStringList pieces;
    pieces.Split(Exclusief, ',');
    for (int i = 0; i < pieces.Count(); ++i)
    {
        const QNVString piece = pieces.Key(i).Trim();
        const char first = piece[0];
        if (first >= 'A' && first <= 'Z')
        {
            // Only the first letter of the entry counts. ReadRow has put the list in upper case,
            // so Type must start with a capital to match.
            if (first == aPlayer->Type[0])
                return true;
        }
        else if (first >= '0' && first <= '9')
        {
            const int id = piece.ToInt(0);
            // ToInt gives 0 for an entry such as "12A", so 0 is never accepted as an ID.
            if (id != 0 && id == aPlayer->ID)
                return true;
        }
    }
    return false;
}
