// Card combos: extra attribute points when certain cards are combined. A combo is
// attached to the card it concerns through an entry of one of three kinds.
#pragma once

#include "libs/foundation/text/QNVString.h"

class CardComboDef
{
public:
    CardComboDef();

    // The combo every query answers when none applies: no name, ID -1, all values 0.
    static const CardComboDef* Empty();

    QNVString Name;
    QNVString Kind; // "outfit", "match" or "team"
    int ID;
    int Attack;
    int Speed;
    int Defense;
    int Stealth;
    int Stamina;
    int Shot;
};

// One row of the combo table. Outfit: three bonus-card IDs worn together. Match: a
// player-card ID (First) and a bonus-card ID (Second) it wears. Team: two player-card
// IDs in the same line-up. The entry owns its combo.
struct CardComboEntry
{
    CardComboEntry();
    ~CardComboEntry();
    CardComboEntry(const CardComboEntry&) = delete;
    CardComboEntry& operator=(const CardComboEntry&) = delete;

    int First;
    int Second;
    int Third;
    CardComboDef* Combo;
};

// What the combo queries ask of a squad player; the squad player implements it.
class CardComboPlayer
{
public:
    virtual ~CardComboPlayer() {}
    // The ID of the player card it holds.
    virtual int ComboPlayerCardId() const = 0;
    // Whether one of its five bonus slots holds the bonus card of that ID.
    virtual bool ComboWearsBonusCard(int aBonusCardId) const = 0;
    // Its line-up position; negative when it is not lined up.
    virtual int ComboLineupPosition() const = 0;
};

// What the team combo asks of a squad; the squad implements it.
class CardComboSquad
{
public:
    virtual ~CardComboSquad() {}
    // Whether a lined-up player of the squad holds the player card of that ID.
    virtual bool ComboHasLinedUpPlayer(int aPlayerCardId) const = 0;
};
