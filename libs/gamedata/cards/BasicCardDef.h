// BasicCardDef: one collectible card, read from one row of its kind's table. The kinds
// derive from it; ExclusiveCardDef adds the restriction of move and bonus cards to
// certain positions or player cards.
#pragma once

#include "libs/foundation/text/QNVString.h"

class PlayerCardDef;
class QNVLanguages;
class QNVStringList;
class QNVTextTable;
class SoccerDatabase;

class BasicCardDef
{
public:
    BasicCardDef();
    virtual ~BasicCardDef();
    BasicCardDef(const BasicCardDef&) = delete;
    BasicCardDef& operator=(const BasicCardDef&) = delete;

    virtual int GetBuyback(int aIgnored) const;
    // Takes the display texts from the card language table; false for the base.
    virtual bool FetchTexts(const QNVLanguages* aCardTexts);
    // Appends "section<TAB>token<TAB>text" per text of the kind.
    virtual void ExportTexts(QNVStringList& aLines) const;
    // Fills the definition from one row; false refuses the row.
    virtual bool ReadRow(const QNVTextTable* aTable, int aRow);

    int ID;
    QNVString Name;
    int Number;
    int Credits;
    int Teamscore;
    int Buyback;
    int RankElite;
    QNVString Language;
    SoccerDatabase* Database;

protected:
    // The kind's language section: prefix and Number.
    QNVString Section(const char* aPrefix) const;
    // Name from the section (kept when the table has none), then the other tokens.
    void FetchName(const QNVLanguages* aCardTexts, const QNVString& aSection);
    static QNVString FetchText(const QNVLanguages* aCardTexts, const QNVString& aSection, const char* aToken);
    static void ExportText(QNVStringList& aLines, const QNVString& aSection, const char* aToken,
                           const QNVString& aText);
};

class ExclusiveCardDef : public BasicCardDef
{
public:
    bool ReadRow(const QNVTextTable* aTable, int aRow) override;
    // Whether a player holding this card may carry it (see Exclusief).
    bool CanBeUsedBy(const PlayerCardDef* aPlayer) const;

    // Comma-separated position letters and player-card IDs; empty allows everyone.
    QNVString Exclusief;
};

// Cell readers shared by the row readers.
QNVString CardCellTrimmed(const QNVTextTable* aTable, int aRow, const char* aColumn);
QNVString CardCellUpper(const QNVTextTable* aTable, int aRow, const char* aColumn);
QNVString CardCellText(const QNVTextTable* aTable, int aRow, const char* aColumn);
int CardCellInt(const QNVTextTable* aTable, int aRow, const char* aColumn, int aDefault);
