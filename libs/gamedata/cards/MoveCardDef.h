// MoveCardDef: a move card; its effect acts in the match.
#pragma once

#include "libs/gamedata/cards/BasicCardDef.h"

class CardEffectDef;

class MoveCardDef : public ExclusiveCardDef
{
public:
    MoveCardDef();

    bool FetchTexts(const QNVLanguages* aCardTexts) override;
    void ExportTexts(QNVStringList& aLines) const override;
    bool ReadRow(const QNVTextTable* aTable, int aRow) override;

    QNVString Tekst;
    QNVString CardEffect; // name of its effect
    QNVString Werking;    // "A" attack slots, "D" defence slots, "B" both
    const CardEffectDef* Effect;
};
