// BonusCardDef: a bonus card worn in one of a squad player's five bonus slots.
#pragma once

#include "libs/gamedata/cards/BasicCardDef.h"

class CardComboDef;
struct CardComboEntry;
class CardComboPlayer;

class BonusCardDef : public ExclusiveCardDef
{
public:
    BonusCardDef();

    bool FetchTexts(const QNVLanguages* aCardTexts) override;
    void ExportTexts(QNVStringList& aLines) const override;
    bool ReadRow(const QNVTextTable* aTable, int aRow) override;

    // The outfit combo when the player also wears its two other bonus cards.
    const CardComboDef* GetOutfitCombo(const CardComboPlayer* aPlayer) const;
    // The match combo when the player holds its player card.
    const CardComboDef* GetMatchCombo(const CardComboPlayer* aPlayer) const;

    int BonusConditie;
    int BonusSnelheid;
    int BonusVerdediging;
    int BonusAanval;
    int BonusStealth;
    int BonusSchot;
    int Slot;
    const CardComboEntry* OutfitCombo;
    const CardComboEntry* MatchCombo;
};
