// The table loaders of the card database.
#include "libs/gamedata/cards/SoccerDatabase.h"

#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/CardComboDef.h"
#include "libs/gamedata/cards/CardEffectDef.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerSlotCostEP.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/cards/XPPatchDef.h"

#include "libs/foundation/tables/QNVTextTable.h"

#include <memory>

namespace
{

// Columns of the combo table, read by position.
const int kComboColumns = 12;

} // namespace

bool SoccerDatabase::LoadCardTable(QNVTextTable& aTable, QNVStream* aStream, bool aRowsRequired) const
{
    // A null stream fails before the table is touched, so a loader can pass its argument on
    // unchecked.
    if (!aStream || !aTable.LoadFromStream(aStream, true))
        return false;
    return !aRowsRequired || aTable.RowCount() > 0;
}

// Shared body of the card loaders: T supplies ReadRow and aKind picks the list. Row order becomes
// list order, so the first row is the card with ID 1. The old cards go before the stream is
// tested, so a failed load leaves the kind with just the rows accepted so far, not with its former
// content.
template <class T>
bool SoccerDatabase::LoadCards(int aKind, QNVStream* aStream)
{
    ClearCards(aKind);
    QNVTextTable table;
    if (!LoadCardTable(table, aStream, true))
        return false;
    for (int row = 0; row < table.RowCount(); ++row)
    {
        // Owned here until ReadRow accepts the row: a refusal deletes the card on return, while
        // release() hands it to the list.
        std::unique_ptr<T> card(new T);
        card->Database = this;
        if (!card->ReadRow(&table, row))
            return false;
        mCards[aKind].Add(card.release());
    }
    return true;
}

bool SoccerDatabase::LoadMoveCards(QNVStream* aStream)
{
    const bool loaded = LoadCards<MoveCardDef>(kMove, aStream);
    // LoadCardEffects makes the same call, so the move and effect tables may be loaded in either
    // order.
    if (loaded)
        LinkMoveEffects();
    return loaded;
}

bool SoccerDatabase::LoadBonusCards(QNVStream* aStream)
{
    return LoadCards<BonusCardDef>(kBonus, aStream);
}

bool SoccerDatabase::LoadPlayerCards(QNVStream* aStream)
{
    return LoadCards<PlayerCardDef>(kPlayer, aStream);
}

bool SoccerDatabase::LoadDoctorCards(QNVStream* aStream)
{
    return LoadCards<DoctorCardDef>(kDoctor, aStream);
}

bool SoccerDatabase::LoadTrainerCards(QNVStream* aStream)
{
    return LoadCards<TrainerCardDef>(kTrainer, aStream);
}

bool SoccerDatabase::LoadCoachCards(QNVStream* aStream)
{
    return LoadCards<CoachCardDef>(kCoach, aStream);
}

bool SoccerDatabase::LoadBuildCards(QNVStream* aStream)
{
    return LoadCards<BuildCardDef>(kBuilding, aStream);
}

bool SoccerDatabase::LoadSponsorCards(QNVStream* aStream)
{
    return LoadCards<SponsorCardDef>(kSponsor, aStream);
}

// Resolves the effect name of each move card to a pointer into mCardEffects. The cards do not own
// the effects, so the links must be made again whenever either list is refilled.
void SoccerDatabase::LinkMoveEffects()
{
    for (int i = 0; i < mCards[kMove].Count(); ++i)
    {
        MoveCardDef* card = static_cast<MoveCardDef*>(mCards[kMove].Get(i));
        card->Effect = GetCardEffect(card->CardEffect);
    }
}

bool SoccerDatabase::LoadCardEffects(QNVStream* aStream)
{
    ClearCardEffects();
    QNVTextTable table;
    if (!LoadCardTable(table, aStream, true))
        return false;
    for (int row = 0; row < table.RowCount(); ++row)
    {
        std::unique_ptr<CardEffectDef> effect(new CardEffectDef);
        if (!effect->ReadRow(&table, row))
            return false;
        // Copied out first: the order in which call arguments are evaluated is unspecified, so
        // reading EffectString beside release() could go through an already emptied pointer.
        const QNVString name = effect->EffectString;
        mCardEffects.AddWithValue(name, effect.release());
    }
    LinkMoveEffects();
    return true;
}

bool SoccerDatabase::LoadShirtTextures(QNVStream* aStream)
{
    ClearShirtTextures();
    QNVTextTable table;
    if (!LoadCardTable(table, aStream, true))
        return false;
    for (int row = 0; row < table.RowCount(); ++row)
    {
        // Shirt rows count from 0, unlike card IDs: row 0 must hold 0, row 1 must hold 1. A
        // missing cell reads as -1 and matches no row.
        if (table.GetIntByName(row, "Shirt", -1) != row)
            return false;
        QNVStringList* shirt = new QNVStringList;
        // Columns Huidskleur0 to Huidskleur7 fill keys 0 to 7. An absent one still adds an empty
        // string, which keeps the shirt name at key 8.
        for (int skin = 0; skin < 8; ++skin)
            shirt->Add(
                table.GetStringByName(row, QNVString("Huidskleur") + QNVString::FromInt(skin), QNVString()));
        shirt->Add(table.GetStringByName(row, "Naam", QNVString()));
        mShirtTextures.Add(shirt);
    }
    return true;
}

bool SoccerDatabase::LoadCardCombos(QNVStream* aStream)
{
    // Tested before LoadComboLists empties the lists, so a null stream leaves the present combos
    // alone.
    if (!aStream)
        return false;
    if (!LoadComboLists(aStream))
        return false;
    // Entries are attached by card ID, so the bonus and player cards have to be loaded before the
    // combos.
    LinkCombos();
    return true;
}

bool SoccerDatabase::LoadComboLists(QNVStream* aStream)
{
    ClearCardCombos();
    QNVTextTable table;
    // Cells are read by position, so a table of another width is refused: 0 to 2 hold ID, name and
    // kind, 3 to 5 the card IDs, 6 to 11 the six values.
    if (!LoadCardTable(table, aStream, true) || table.ColumnCount(0) != kComboColumns)
        return false;
    for (int row = 0; row < table.RowCount(); ++row)
    {
        std::unique_ptr<CardComboEntry> entry(new CardComboEntry);
        CardComboDef* combo = new CardComboDef;
        entry->Combo = combo;
        combo->ID = table.GetInt(row, 0, -1);
        combo->Name = table.GetString(row, 1, QNVString());
        combo->Kind = table.GetString(row, 2, QNVString()).ToLower();
        // The order must follow columns 6 to 11: Attack is read from 6, Shot from 11.
        int* const values[] = {&combo->Attack,  &combo->Speed,   &combo->Defense,
                               &combo->Stealth, &combo->Stamina, &combo->Shot};
        for (int i = 0; i < 6; ++i)
            *values[i] = table.GetInt(row, 6 + i, 0);
        entry->First = table.GetInt(row, 3, 0);
        entry->Second = table.GetInt(row, 4, 0);
        entry->Third = table.GetInt(row, 5, 0);
        if (combo->Kind == "outfit")
        {
            mOutfitCombos.Add(entry.release());
        }
        else if (combo->Kind == "match")
        {
            // Only outfit entries keep a third card; for match and team entries that column is
            // dropped.
            entry->Third = 0;
            mMatchCombos.Add(entry.release());
        }
        else if (combo->Kind == "team")
        {
            entry->Third = 0;
            mTeamCombos.Add(entry.release());
        }
        else
        {
            return false;
        }
    }
    return true;
}

// Attaches every entry to the card it concerns; for a card named by several entries the
// last one in table order stays.
void SoccerDatabase::LinkCombos()
{
    for (int i = 0; i < mOutfitCombos.Count(); ++i)
    {
        const CardComboEntry* entry = static_cast<const CardComboEntry*>(mOutfitCombos.Get(i));
        // An outfit combo hangs on its First card, a match combo below on its Second. An ID of 0,
        // the default for a missing cell, finds no card.
        if (BonusCardDef* card = GetBonusCard(entry->First))
            card->OutfitCombo = entry;
    }
    for (int i = 0; i < mMatchCombos.Count(); ++i)
    {
        const CardComboEntry* entry = static_cast<const CardComboEntry*>(mMatchCombos.Get(i));
        if (BonusCardDef* card = GetBonusCard(entry->Second))
            card->MatchCombo = entry;
    }
    for (int i = 0; i < mTeamCombos.Count(); ++i)
    {
        const CardComboEntry* entry = static_cast<const CardComboEntry*>(mTeamCombos.Get(i));
        if (PlayerCardDef* card = GetPlayerCard(entry->First))
            card->TeamCombo = entry;
        if (PlayerCardDef* card = GetPlayerCard(entry->Second))
            card->TeamCombo = entry;
    }
}

bool SoccerDatabase::LoadSlotCosts(QNVStream* aStream)
{
    ClearSlotCosts();
    QNVTextTable table;
    if (!LoadCardTable(table, aStream, true))
        return false;
    for (int row = 0; row < table.RowCount(); ++row)
    {
        const QNVString name = table.GetStringByName(row, "BuildingName", QNVString());
        SoccerSlotCostEP* building = nullptr;
        int position = 0;
        // A building takes one row per phase. Its rows need not be adjacent, since each is matched
        // by name, but its phases must come in the order 1, 2, 3.
        if (mSlotCosts.Find(name, position))
        {
            building = static_cast<SoccerSlotCostEP*>(mSlotCosts.Value(position));
        }
        else
        {
            building = new SoccerSlotCostEP;
            mSlotCosts.AddWithValue(name, building);
        }
        if (!building->ReadRow(&table, row))
            return false;
    }
    return true;
}

bool SoccerDatabase::LoadXPPatches(QNVStream* aStream)
{
    ClearXPPatches();
    QNVTextTable table;
    if (!LoadCardTable(table, aStream, false))
        return false;
    for (int row = 0; row < table.RowCount(); ++row)
    {
        std::unique_ptr<XPPatchDef> patch(new XPPatchDef);
        patch->ReadRow(&table, row);
        // IDs must run 1, 2, 3 without gaps, so patch n sits at index n - 1. A missing ID reads as
        // 0 and is refused.
        if (patch->ID != row + 1)
            return false;
        mXPPatches.Add(patch.release());
    }
    return true;
}
