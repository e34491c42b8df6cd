/*
 * Fills an XP patch from a table row and turns its changes into one line of display text.
 */
#include "libs/gamedata/cards/XPPatchDef.h"

#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/foundation/tables/QNVTextTable.h"

XPPatchDef::XPPatchDef()
    : ID(0)
    , Conditie(0)
    , Snelheid(0)
    , Verdediging(0)
    , Aanval(0)
    , Stealth(0)
    , Schot(0)
    , Accuracy(0)
    , Stunresistance(0)
{
}

void XPPatchDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    // Names and field pointers are matched by index, so a new column needs an entry at the same
    // place in both arrays and a higher loop limit.
    static const char* const kColumns[] = {"ID",      "Conditie", "Snelheid", "Verdediging",   "Aanval",
                                           "Stealth", "Schot",    "Accuracy", "Stunresistance"};
    int* const fields[] = {&ID,      &Conditie, &Snelheid, &Verdediging,   &Aanval,
                           &Stealth, &Schot,    &Accuracy, &Stunresistance};
    for (int i = 0; i < 9; ++i)
        *fields[i] = aTable->GetIntByName(aRow, kColumns[i], 0);
}

QNVString XPPatchDef::Describe(const QNVLanguages* aMainTexts) const
{
    static const char* const kTokens[] = {"prop_stamina", "prop_speed",   "prop_defense",
                                          "prop_attack",  "prop_stealth", "prop_shot"};
    // Same order as kTokens. Accuracy and Stunresistance are not listed, so a patch that changes
    // only these gives an empty text.
    const int values[] = {Conditie, Snelheid, Verdediging, Aanval, Stealth, Schot};
    QNVString result;
    for (int i = 0; i < 6; ++i)
    {
        if (values[i] == 0)
            continue;
        const QNVString text = aMainTexts ? aMainTexts->GetText("prop_name", kTokens[i]) : QNVString();
        if (!result.IsEmpty())
            result += ", ";
        // A negative number brings its own minus sign, so only a positive one needs the plus: 3
        // ends in " +3", -2 in " -2".
        result += text + (values[i] > 0 ? " +" : " ") + QNVString::FromInt(values[i]);
    }
    return result;
}
