// XPPatchDef: a permanent set of attribute increases that a trainer card gives.
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVLanguages;
class QNVTextTable;

class XPPatchDef
{
public:
    XPPatchDef();

    void ReadRow(const QNVTextTable* aTable, int aRow);
    // "Stamina +2, Speed -1": the six main attributes that the patch changes, named from
    // the main language table; empty when none changes.
    QNVString Describe(const QNVLanguages* aMainTexts) const;

    int ID;
    int Conditie;
    int Snelheid;
    int Verdediging;
    int Aanval;
    int Stealth;
    int Schot;
    int Accuracy;
    int Stunresistance;
};
