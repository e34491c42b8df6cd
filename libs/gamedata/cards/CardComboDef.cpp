/*
 * Supplies the shared empty combo, which lets combo queries answer without a null, and frees a
 * combo together with its entry.
 */
#include "libs/gamedata/cards/CardComboDef.h"

CardComboDef::CardComboDef()
    : ID(-1)
    , Attack(0)
    , Speed(0)
    , Defense(0)
    , Stealth(0)
    , Stamina(0)
    , Shot(0)
{
}

const CardComboDef* CardComboDef::Empty()
{
    static const CardComboDef empty;
    return &empty;
}

CardComboEntry::CardComboEntry()
    : First(0)
    , Second(0)
    , Third(0)
    , Combo(nullptr)
{
}

CardComboEntry::~CardComboEntry()
{
    delete Combo;
}
