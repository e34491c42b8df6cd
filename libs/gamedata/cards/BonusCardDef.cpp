/*
 * Reads a bonus card from its table row, fetches and exports its name, and answers which combo it
 * gives a player. The row supplies the six bonuses and Slot. The two combo links start null and
 * ReadRow does not touch them, so the combo queries answer the empty combo until the links are set
 * from elsewhere.
 */
#include "libs/gamedata/cards/BonusCardDef.h"

#include "libs/gamedata/cards/CardComboDef.h"

BonusCardDef::BonusCardDef()
    : BonusConditie(0)
    , BonusSnelheid(0)
    , BonusVerdediging(0)
    , BonusAanval(0)
    , BonusStealth(0)
    , BonusSchot(0)
    , Slot(0)
    , OutfitCombo(nullptr)
    , MatchCombo(nullptr)
{
}

bool BonusCardDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    if (!ExclusiveCardDef::ReadRow(aTable, aRow))
        return false;
    BonusConditie = CardCellInt(aTable, aRow, "BonusConditie", 0);
    BonusSnelheid = CardCellInt(aTable, aRow, "BonusSnelheid", 0);
    BonusVerdediging = CardCellInt(aTable, aRow, "BonusVerdediging", 0);
    BonusAanval = CardCellInt(aTable, aRow, "BonusAanval", 0);
    BonusStealth = CardCellInt(aTable, aRow, "BonusStealth", 0);
    BonusSchot = CardCellInt(aTable, aRow, "BonusSchot", 0);
    Slot = CardCellInt(aTable, aRow, "Slot", 0);
    return true;
}

bool BonusCardDef::FetchTexts(const QNVLanguages* aCardTexts)
{
    FetchName(aCardTexts, Section("Bonus_"));
    return true;
}

void BonusCardDef::ExportTexts(QNVStringList& aLines) const
{
    ExportText(aLines, Section("Bonus_"), "Name", Name);
}

const CardComboDef* BonusCardDef::GetOutfitCombo(const CardComboPlayer* aPlayer) const
{
    if (!aPlayer || !OutfitCombo)
        return CardComboDef::Empty();
    // Second and Third are the two other cards of the outfit. First is taken to be this card and
    // is not compared.
    if (aPlayer->ComboWearsBonusCard(OutfitCombo->Second) && aPlayer->ComboWearsBonusCard(OutfitCombo->Third))
        return OutfitCombo->Combo;
    return CardComboDef::Empty();
}

const CardComboDef* BonusCardDef::GetMatchCombo(const CardComboPlayer* aPlayer) const
{
    if (!aPlayer || !MatchCombo)
        return CardComboDef::Empty();
    // In a match entry First is a player-card ID, so the card the player holds is compared here,
    // not a bonus slot.
    if (aPlayer->ComboPlayerCardId() == MatchCombo->First)
        return MatchCombo->Combo;
    return CardComboDef::Empty();
}
