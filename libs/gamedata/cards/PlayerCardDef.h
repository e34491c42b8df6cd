// PlayerCardDef: a player card, the base of a squad player.
#pragma once

#include "libs/gamedata/cards/BasicCardDef.h"

class CardComboDef;
struct CardComboEntry;
class CardComboPlayer;
class CardComboSquad;

class PlayerCardDef : public BasicCardDef
{
public:
    PlayerCardDef();

    bool FetchTexts(const QNVLanguages* aCardTexts) override;
    void ExportTexts(QNVStringList& aLines) const override;
    bool ReadRow(const QNVTextTable* aTable, int aRow) override;

    QNVString GetLeagueName() const;
    QNVString GetPositionName() const;
    // 0 keeper, 1 defender, 2 midfielder, 3 attacker, 4 anything else.
    int GetPositionIndex() const;
    // The team combo when its partner plays in the same line-up; else the empty combo.
    const CardComboDef* GetTeamCombo(const CardComboPlayer* aPlayer, const CardComboSquad* aSquad) const;

    QNVString Type; // "K", "V", "M" or "A"
    int League;
    int Conditie;
    int Snelheid;
    int Verdediging;
    int Aanval;
    int Stealth;
    int Schot;
    int Huidskleur;
    int Accuracy;
    int Stunresistence;
    int Geboortejaar;
    const CardComboEntry* TeamCombo;
};
