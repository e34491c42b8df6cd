/*
 * Reads a move card from its row and its texts from the language table. The row gives just the
 * name of the effect; Effect starts null and ReadRow does not set it.
 */
#include "libs/gamedata/cards/MoveCardDef.h"

MoveCardDef::MoveCardDef()
    : Effect(nullptr)
{
}

bool MoveCardDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    if (!ExclusiveCardDef::ReadRow(aTable, aRow))
        return false;
    Tekst = CardCellText(aTable, aRow, "Tekst");
    CardEffect = CardCellTrimmed(aTable, aRow, "CardEffect");
    Werking = CardCellUpper(aTable, aRow, "Werking");
    // Werking was upper-cased, so "a" passes as "A". Another value refuses the row, although the
    // fields are already filled by then.
    return Werking == "A" || Werking == "D" || Werking == "B";
}

bool MoveCardDef::FetchTexts(const QNVLanguages* aCardTexts)
{
    const QNVString section = Section("Move_");
    FetchName(aCardTexts, section);
    Tekst = FetchText(aCardTexts, section, "Tekst");
    return true;
}

void MoveCardDef::ExportTexts(QNVStringList& aLines) const
{
    const QNVString section = Section("Move_");
    ExportText(aLines, section, "Name", Name);
    ExportText(aLines, section, "Tekst", Tekst);
}
