/*
 * Holds the card definitions by kind, with the effects, combos, shirt textures, slot costs and XP
 * patches that go with them. Cards are reached by a 1-based ID within their kind, or by Number
 * through a lookup that is built when first needed and rebuilt after cards are cleared. Cards hold
 * plain pointers to effects and combo entries, so clearing those also resets the pointers in the
 * cards. Text references such as "#12" are resolved through the same number lookup.
 */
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

namespace
{

// Deletes through the virtual destructor of BasicCardDef, so one function serves the lists of
// different kinds. The stored pointer must have been a BasicCardDef pointer when it became void,
// since the cast back assumes that.
void FreeCard(void** aSlot)
{
    delete static_cast<BasicCardDef*>(*aSlot);
    *aSlot = nullptr;
}

void FreeShirtRow(void** aSlot)
{
    delete static_cast<QNVStringList*>(*aSlot);
    *aSlot = nullptr;
}

void FreeXPPatch(void** aSlot)
{
    delete static_cast<XPPatchDef*>(*aSlot);
    *aSlot = nullptr;
}

void FreeComboEntry(void** aSlot)
{
    delete static_cast<CardComboEntry*>(*aSlot);
    *aSlot = nullptr;
}

} // namespace

SoccerDatabase::SoccerDatabase()
    : mCards{QNVList(FreeCard), QNVList(FreeCard), QNVList(FreeCard), QNVList(FreeCard), QNVList(FreeCard),
             QNVList(FreeCard), QNVList(FreeCard), QNVList(FreeCard), QNVList(FreeCard), QNVList(FreeCard)}
    , mShirtTextures(FreeShirtRow)
    , mXPPatches(FreeXPPatch)
    , mKeeperName("Keeper")
    , mAttackerName("Aanvaller")
    , mDefenderName("Verdediger")
    , mMidfielderName("Middenvelder")
    , mEliteText("Elite")
    , mLookupDirty(true)
    , mOutfitCombos(FreeComboEntry)
    , mMatchCombos(FreeComboEntry)
    , mTeamCombos(FreeComboEntry)
{
    // Both modes are set while the lists are still empty, so no entry is added under a different
    // order. Effect and building names are then found whatever their case.
    mCardEffects.SetCaseInsensitive(true);
    mCardEffects.SetSorted(true);
    mSlotCosts.SetCaseInsensitive(true);
    mSlotCosts.SetSorted(true);
    // Order matters, as the names are told apart by position: "Amateur" is at index 0 and
    // "Eredivisie" at index 2.
    static const char* const kLeagues[] = {"Amateur",       "1ste Divisie", "Eredivisie",
                                           "International", "Elite",        "Elite plus"};
    for (const char* league : kLeagues)
        mLeagueNames.Add(league);
}

SoccerDatabase::~SoccerDatabase()
{
    ClearCardCombos(); // the cards link to the entries
    // The cards go before the effects, so ClearCardEffects has no move cards left to reset when it
    // runs below.
    for (int kind = 0; kind < kKindCount; ++kind)
        mCards[kind].Clear();
    ClearLookup();
    ClearShirtTextures();
    ClearCardEffects();
    ClearSlotCosts();
    ClearXPPatches();
}

// Ignores a kind out of range. The lookup still points to the deleted cards, so it is marked dirty
// and BuildLookup replaces it before the next search reads it.
void SoccerDatabase::ClearCards(int aKind)
{
    if (aKind < 0 || aKind >= kKindCount)
        return;
    mCards[aKind].Clear();
    mLookupDirty = true;
}

// The list was given no free function in the constructor, so the effects are deleted by hand
// before it is emptied.
void SoccerDatabase::ClearCardEffects()
{
    for (int i = 0; i < mCardEffects.Count(); ++i)
        delete static_cast<CardEffectDef*>(mCardEffects.Value(i));
    mCardEffects.Clear();
    // Move cards outlive the effects here, so their links are reset to keep them from pointing at
    // deleted memory.
    for (int i = 0; i < mCards[kMove].Count(); ++i)
        static_cast<MoveCardDef*>(mCards[kMove].Get(i))->Effect = nullptr;
}

void SoccerDatabase::ClearShirtTextures()
{
    mShirtTextures.Clear();
}

// Cuts the links in bonus and player cards before the entries are freed. An entry deletes its
// combo too, so combo pointers obtained earlier from the queries end here as well, except the
// shared empty one.
void SoccerDatabase::ClearCardCombos()
{
    for (int i = 0; i < mCards[kBonus].Count(); ++i)
    {
        BonusCardDef* card = static_cast<BonusCardDef*>(mCards[kBonus].Get(i));
        card->OutfitCombo = nullptr;
        card->MatchCombo = nullptr;
    }
    for (int i = 0; i < mCards[kPlayer].Count(); ++i)
        static_cast<PlayerCardDef*>(mCards[kPlayer].Get(i))->TeamCombo = nullptr;
    mOutfitCombos.Clear();
    mMatchCombos.Clear();
    mTeamCombos.Clear();
}

void SoccerDatabase::ClearSlotCosts()
{
    for (int i = 0; i < mSlotCosts.Count(); ++i)
        delete static_cast<SoccerSlotCostEP*>(mSlotCosts.Value(i));
    mSlotCosts.Clear();
}

void SoccerDatabase::ClearXPPatches()
{
    mXPPatches.Clear();
}

// Frees the lookup records but not the cards they point to, which belong to the card lists.
void SoccerDatabase::ClearLookup()
{
    for (TQNVStorage<int, CardLookupInfo*>::Node* node = mLookup.First(); node; node = node->Next)
        delete node->Value;
    mLookup.Clear();
}

int SoccerDatabase::CardCount(int aKind) const
{
    return aKind < 0 || aKind >= kKindCount ? 0 : mCards[aKind].Count();
}

// IDs start at 1 and equal the list position plus one, so ID 1 is item 0 and the highest ID equals
// the count.
BasicCardDef* SoccerDatabase::GetCard(int aKind, int aId) const
{
    if (aKind < 0 || aKind >= kKindCount || aId < 1 || aId > mCards[aKind].Count())
        return nullptr;
    BasicCardDef* card = static_cast<BasicCardDef*>(mCards[aKind].Get(aId - 1));
    // A nameless card is treated as absent, yet it keeps its place so that later IDs do not shift.
    // CardCount still includes it.
    return card->Name.IsEmpty() ? nullptr : card;
}

// This and the typed getters below cast without a check, which relies on each kind's list holding
// cards of the matching class. A null from GetCard passes through as null.
PlayerCardDef* SoccerDatabase::GetPlayerCard(int aId) const
{
    return static_cast<PlayerCardDef*>(GetCard(kPlayer, aId));
}

MoveCardDef* SoccerDatabase::GetMoveCard(int aId) const
{
    return static_cast<MoveCardDef*>(GetCard(kMove, aId));
}

BonusCardDef* SoccerDatabase::GetBonusCard(int aId) const
{
    return static_cast<BonusCardDef*>(GetCard(kBonus, aId));
}

DoctorCardDef* SoccerDatabase::GetDoctorCard(int aId) const
{
    return static_cast<DoctorCardDef*>(GetCard(kDoctor, aId));
}

TrainerCardDef* SoccerDatabase::GetTrainerCard(int aId) const
{
    return static_cast<TrainerCardDef*>(GetCard(kTrainer, aId));
}

CoachCardDef* SoccerDatabase::GetCoachCard(int aId) const
{
    return static_cast<CoachCardDef*>(GetCard(kCoach, aId));
}

BuildCardDef* SoccerDatabase::GetBuildCard(int aId) const
{
    return static_cast<BuildCardDef*>(GetCard(kBuilding, aId));
}

SponsorCardDef* SoccerDatabase::GetSponsorCard(int aId) const
{
    return static_cast<SponsorCardDef*>(GetCard(kSponsor, aId));
}

BasicCardDef* SoccerDatabase::GetFoodDrinksCard(int aId) const
{
    return GetCard(kFoodDrinks, aId);
}

BasicCardDef* SoccerDatabase::GetFanshopCard(int aId) const
{
    return GetCard(kFanshop, aId);
}

// Walks the list directly instead of through GetCard, so a nameless card can match too. With
// several cards for one slot the first wins.
BuildCardDef* SoccerDatabase::FindBuildCardBySlot(const QNVString& aSlot) const
{
    for (int i = 0; i < mCards[kBuilding].Count(); ++i)
    {
        BuildCardDef* card = static_cast<BuildCardDef*>(mCards[kBuilding].Get(i));
        if (card->BuildSlot.CompareNoCase(aSlot) == 0)
            return card;
    }
    return nullptr;
}

const CardEffectDef* SoccerDatabase::GetCardEffect(const QNVString& aName) const
{
    int position = 0;
    if (!mCardEffects.Find(aName, position))
        return nullptr;
    return static_cast<const CardEffectDef*>(mCardEffects.Value(position));
}

// A row holds nine strings: 0 to 7 are the textures per skin and 8 is the shirt's name, which is
// why skin 8 is refused here. Rows count from 0, unlike card IDs.
QNVString SoccerDatabase::GetShirtTextureName(int aRow, int aSkin) const
{
    if (aSkin < 0 || aSkin > 7 || aRow < 0 || aRow >= mShirtTextures.Count())
        return QNVString();
    return static_cast<const QNVStringList*>(mShirtTextures.Get(aRow))->Key(aSkin);
}

QNVString SoccerDatabase::GetShirtName(int aRow) const
{
    if (aRow < 0 || aRow >= mShirtTextures.Count())
        return QNVString();
    return static_cast<const QNVStringList*>(mShirtTextures.Get(aRow))->Key(8);
}

const SoccerSlotCostEP* SoccerDatabase::FindSlotCost(const QNVString& aBuilding) const
{
    int position = 0;
    if (!mSlotCosts.Find(aBuilding, position))
        return nullptr;
    return static_cast<const SoccerSlotCostEP*>(mSlotCosts.Value(position));
}

// Gives 0 for an unknown building or phase, which a caller cannot tell from a real price of 0.
// GetSlotEP does the same for EP.
int SoccerDatabase::GetSlotPrice(const QNVString& aBuilding, int aPhase) const
{
    const SoccerSlotCostEP* building = FindSlotCost(aBuilding);
    const SoccerSlotCostEP::Phase* phase = building ? building->GetPhase(aPhase) : nullptr;
    return phase ? phase->Price : 0;
}

int SoccerDatabase::GetSlotEP(const QNVString& aBuilding, int aPhase) const
{
    const SoccerSlotCostEP* building = FindSlotCost(aBuilding);
    const SoccerSlotCostEP::Phase* phase = building ? building->GetPhase(aPhase) : nullptr;
    return phase ? phase->EP : 0;
}

const XPPatchDef* SoccerDatabase::GetXPPatch(int aId) const
{
    if (aId < 1 || aId > mXPPatches.Count())
        return nullptr;
    return static_cast<const XPPatchDef*>(mXPPatches.Get(aId - 1));
}

// Does nothing while the lookup is current. Otherwise it starts from empty, because records left
// from before could point to deleted cards.
void SoccerDatabase::BuildLookup()
{
    if (!mLookupDirty)
        return;
    ClearLookup();
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        for (int id = 1; id <= mCards[kind].Count(); ++id)
        {
            // GetCard leaves out nameless cards, so their numbers cannot be looked up.
            BasicCardDef* card = GetCard(kind, id);
            if (card)
                mLookup.Insert(card->Number, new CardLookupInfo{card, kind});
        }
    }
    mLookupDirty = false;
}

// Not const, because the first search may build the lookup. Either output may be null, and on
// false both are left untouched.
bool SoccerDatabase::LookupNumber(int aNumber, BasicCardDef** aDefinition, int* aKind)
{
    BuildLookup();
    const TQNVStorage<int, CardLookupInfo*>::Node* node = mLookup.Find(aNumber);
    if (!node)
        return false;
    if (aDefinition)
        *aDefinition = node->Value->Definition;
    if (aKind)
        *aKind = node->Value->Kind;
    return true;
}

// Accepts a text that starts with '#' followed by a positive number: "#12" looks up 12, while
// "12", "#" and "#0" are refused before the search.
bool SoccerDatabase::LookupCardReference(const QNVString& aText, BasicCardDef** aDefinition, int* aKind)
{
    if (aText.IsEmpty() || aText[0] != '#')
        return false;
    const int number = aText.SubString(1, aText.Length()).ToInt(0);
    if (number <= 0)
        return false;
    return LookupNumber(number, aDefinition, aKind);
}

// Copies the text and puts aOpen and aClose around references to known cards. With '[' and ']',
// "Buy #12." becomes "Buy [#12]." if a card has number 12, and stays as it is otherwise. The
// closing character comes first in the parameters.
QNVString SoccerDatabase::MarkCardReferences(const QNVString& aText, char aClose, char aOpen)
{
    // The extra space ends a reference that stands at the very end of the text, so the loop needs
    // no separate step for it.
    const QNVString text = aText + " ";
    QNVString result;
    QNVString word;
    bool inReference = false;
    for (int i = 0; i < text.Length(); ++i)
    {
        const char c = text[i];
        if (!inReference)
        {
            if (c == '#')
            {
                inReference = true;
                word = "#";
            }
            else
            {
                result += c;
            }
            continue;
        }
        if (c >= '0' && c <= '9')
        {
            word += c;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // A letter or another '#' straight after the digits means this is not a reference, so
        // "#12x" is copied unmarked. The two nulls ask just whether the card exists.
        if (!letter && c != '#' && LookupCardReference(word, nullptr, nullptr))
        {
            result += aOpen;
            result += word;
            result += aClose;
        }
        else
        {
            result += word;
        }
        // The character that ended the word is copied after the closing mark, so punctuation stays
        // outside it.
        result += c;
        inReference = false;
    }
    // For "#12" with a known card the loop leaves "[#12] ", six characters, and this cuts it to
    // five. The space is always last, whether it was copied as plain text or ended a reference.
    result.SetLength(result.Length() - 1); // the added space
    return result;
}
