// The club cards: buildings and sponsors.
#pragma once

#include "libs/gamedata/cards/BasicCardDef.h"

// A building card. SoccerDatabase::FindBuildCardBySlot finds it by BuildSlot, ignoring case.
class BuildCardDef : public BasicCardDef
{
public:
    bool FetchTexts(const QNVLanguages* aCardTexts) override;
    void ExportTexts(QNVStringList& aLines) const override;
    bool ReadRow(const QNVTextTable* aTable, int aRow) override;

    QNVString Tekst;
    QNVString BuildSlot; // the building slot it fills
};

// A sponsor card: a text and an EP number, which is 0 until a row is read.
class SponsorCardDef : public BasicCardDef
{
public:
    SponsorCardDef();

    bool FetchTexts(const QNVLanguages* aCardTexts) override;
    void ExportTexts(QNVStringList& aLines) const override;
    bool ReadRow(const QNVTextTable* aTable, int aRow) override;

    QNVString Tekst;
    int EP;
};
