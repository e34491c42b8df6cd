/*
 * Reads a player card from its row and answers questions about its league, position and team
 * combo. League and position names come from the SoccerDatabase the card points to, while the
 * position index follows from Type alone. The team combo joins the card's own entry with the state
 * of a squad player and its squad, both passed in as interfaces.
 */
#include "libs/gamedata/cards/PlayerCardDef.h"

#include "libs/gamedata/cards/CardComboDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"

PlayerCardDef::PlayerCardDef()
    : League(0)
    , Conditie(0)
    , Snelheid(0)
    , Verdediging(0)
    , Aanval(0)
    , Stealth(0)
    , Schot(0)
    , Huidskleur(0)
    , Accuracy(0)
    , Stunresistence(0)
    , Geboortejaar(0)
    , TeamCombo(nullptr)
{
}

bool PlayerCardDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    if (!BasicCardDef::ReadRow(aTable, aRow))
        return false;
    Type = CardCellUpper(aTable, aRow, "Type");
    if (Type.IsEmpty())
        return false;
    // The default of -1 turns a missing League into a refusal, while 0 is accepted as a league.
    League = CardCellInt(aTable, aRow, "League", -1);
    if (League < 0)
        return false;
    Huidskleur = CardCellInt(aTable, aRow, "Huidskleur", 0);
    Conditie = CardCellInt(aTable, aRow, "Conditie", 0);
    Snelheid = CardCellInt(aTable, aRow, "Snelheid", 0);
    Verdediging = CardCellInt(aTable, aRow, "Verdediging", 0);
    Aanval = CardCellInt(aTable, aRow, "Aanval", 0);
    Stealth = CardCellInt(aTable, aRow, "Stealth", 0);
    Schot = CardCellInt(aTable, aRow, "Schot", 0);
    Accuracy = CardCellInt(aTable, aRow, "Accuracy", 0);
    Stunresistence = CardCellInt(aTable, aRow, "Stunresistence", 0);
    Geboortejaar = CardCellInt(aTable, aRow, "Geboortejaar", 1980);
    return true;
}

bool PlayerCardDef::FetchTexts(const QNVLanguages* aCardTexts)
{
    FetchName(aCardTexts, Section("Player_"));
    return true;
}

void PlayerCardDef::ExportTexts(QNVStringList& aLines) const
{
    ExportText(aLines, Section("Player_"), "Name", Name);
}

QNVString PlayerCardDef::GetLeagueName() const
{
    return Database ? Database->LeagueNameAt(League) : QNVString();
}

QNVString PlayerCardDef::GetPositionName() const
{
    return Database ? Database->PositionName(Type) : QNVString();
}

int PlayerCardDef::GetPositionIndex() const
{
    // These comparisons are exact. ReadRow upper-cases Type, so "k" in the table still gives 0; a
    // type such as "X" passes ReadRow and ends at 4.
    if (Type == "K")
        return 0;
    if (Type == "V")
        return 1;
    if (Type == "M")
        return 2;
    if (Type == "A")
        return 3;
    return 4;
}

const CardComboDef* PlayerCardDef::GetTeamCombo(const CardComboPlayer* aPlayer,
                                                const CardComboSquad* aSquad) const
{
    if (!aPlayer || !aSquad || !TeamCombo)
        return CardComboDef::Empty();
    // An entry names both partners, and this card may be either. With First 12 and Second 30, card
    // 12 looks for 30 and card 30 looks for 12.
    const int partner = TeamCombo->First == ID ? TeamCombo->Second : TeamCombo->First;
    // The squad is asked about the partner alone, so the player's own place in the line-up is
    // tested here. Position 0 counts as lined up.
    if (aPlayer->ComboLineupPosition() >= 0 && aSquad->ComboHasLinedUpPlayer(partner))
        return TeamCombo->Combo;
    return CardComboDef::Empty();
}
