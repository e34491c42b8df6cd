/*
 * Reads building and sponsor cards from table rows and moves their texts to and from the language
 * tables. In both kinds the base reader runs first and can refuse the row. Fetching and exporting
 * use the same section prefix, which must stay equal for exported lines to be found again. The
 * section depends on Number, so that must be set before either call.
 */
#include "libs/gamedata/cards/ClubCardDefs.h"

bool BuildCardDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    if (!BasicCardDef::ReadRow(aTable, aRow))
        return false;
    Tekst = CardCellText(aTable, aRow, "Tekst");
    BuildSlot = CardCellText(aTable, aRow, "BuildSlot");
    return true;
}

bool BuildCardDef::FetchTexts(const QNVLanguages* aCardTexts)
{
    const QNVString section = Section("Build_");
    FetchName(aCardTexts, section);
    // Replaces the text read from the row. The old Tekst is not passed along, so FetchText cannot
    // fall back on it.
    Tekst = FetchText(aCardTexts, section, "Tekst");
    return true;
}

void BuildCardDef::ExportTexts(QNVStringList& aLines) const
{
    const QNVString section = Section("Build_");
    ExportText(aLines, section, "Name", Name);
    ExportText(aLines, section, "Tekst", Tekst);
}

SponsorCardDef::SponsorCardDef()
    : EP(0)
{
}

bool SponsorCardDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    if (!BasicCardDef::ReadRow(aTable, aRow))
        return false;
    Tekst = CardCellText(aTable, aRow, "Tekst");
    EP = CardCellInt(aTable, aRow, "EP", 0);
    return true;
}

bool SponsorCardDef::FetchTexts(const QNVLanguages* aCardTexts)
{
    const QNVString section = Section("Sponsor_");
    FetchName(aCardTexts, section);
    Tekst = FetchText(aCardTexts, section, "Tekst");
    return true;
}

void SponsorCardDef::ExportTexts(QNVStringList& aLines) const
{
    const QNVString section = Section("Sponsor_");
    ExportText(aLines, section, "Name", Name);
    ExportText(aLines, section, "Tekst", Tekst);
}
