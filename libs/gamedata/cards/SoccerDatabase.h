// SoccerDatabase: every card definition of the game with its static tables (effects,
// combos, XP patches, shirt textures, building slot costs) and the display texts of
// leagues, ranks, stars and positions. Loaded once at start-up from the tables under
// "data", read-only afterwards. Inside a kind a card is named by its ID (its 1-based
// row); across kinds by its Number.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/tables/TQNVStorage.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

class BasicCardDef;
class BonusCardDef;
class BuildCardDef;
class CardEffectDef;
class CoachCardDef;
class DoctorCardDef;
class MoveCardDef;
class PlayerCardDef;
class QNVLanguages;
class QNVStream;
class QNVTextTable;
class SoccerSlotCostEP;
class SponsorCardDef;
class TrainerCardDef;
class XPPatchDef;

class SoccerDatabase
{
public:
    // Card kinds, the order of the Number lookup.
    enum CardKind
    {
        kPlayer = 0,
        kMove = 1,
        kBonus = 2,
        kDoctor = 3,
        kTrainer = 4,
        kCoach = 5,
        kBuilding = 6,
        kSponsor = 7,
        kFoodDrinks = 8,
        kFanshop = 9,
        kKindCount = 10
    };

    struct CardLookupInfo
    {
        BasicCardDef* Definition;
        int Kind;
    };

    SoccerDatabase();
    ~SoccerDatabase();
    SoccerDatabase(const SoccerDatabase&) = delete;
    SoccerDatabase& operator=(const SoccerDatabase&) = delete;

    // Loaders, one per table; each first empties what it fills. A card table or the effect
    // table without data rows fails; a refused row stops the load (rows before it stay).
    bool LoadMoveCards(QNVStream* aStream);
    bool LoadBonusCards(QNVStream* aStream);
    bool LoadPlayerCards(QNVStream* aStream);
    bool LoadDoctorCards(QNVStream* aStream);
    bool LoadTrainerCards(QNVStream* aStream);
    bool LoadCoachCards(QNVStream* aStream);
    bool LoadBuildCards(QNVStream* aStream);
    bool LoadSponsorCards(QNVStream* aStream);
    bool LoadCardEffects(QNVStream* aStream);
    bool LoadShirtTextures(QNVStream* aStream);
    bool LoadCardCombos(QNVStream* aStream);
    bool LoadSlotCosts(QNVStream* aStream);
    // A table with a header only is accepted.
    bool LoadXPPatches(QNVStream* aStream);
    // Display texts of the cards, combos, leagues, positions, ranks and stars; false when a
    // text is missing (the others are still applied).
    bool applylanguage(const QNVLanguages* aCardTexts, const QNVLanguages* aMainTexts);

    void ClearCards(int aKind);
    void ClearCardEffects();
    void ClearShirtTextures();
    void ClearCardCombos();
    void ClearSlotCosts();
    void ClearXPPatches();

    // Lookups by ID (from 1); none outside the list or for a card without a name.
    BasicCardDef* GetCard(int aKind, int aId) const;
    PlayerCardDef* GetPlayerCard(int aId) const;
    MoveCardDef* GetMoveCard(int aId) const;
    BonusCardDef* GetBonusCard(int aId) const;
    DoctorCardDef* GetDoctorCard(int aId) const;
    TrainerCardDef* GetTrainerCard(int aId) const;
    CoachCardDef* GetCoachCard(int aId) const;
    BuildCardDef* GetBuildCard(int aId) const;
    SponsorCardDef* GetSponsorCard(int aId) const;
    BasicCardDef* GetFoodDrinksCard(int aId) const;
    BasicCardDef* GetFanshopCard(int aId) const;
    // Rows in the kind's list (cards without a name included); 0 for a bad kind.
    int CardCount(int aKind) const;

    BuildCardDef* FindBuildCardBySlot(const QNVString& aSlot) const;
    const CardEffectDef* GetCardEffect(const QNVString& aName) const;
    int CardEffectCount() const { return mCardEffects.Count(); }
    QNVString GetShirtTextureName(int aRow, int aSkin) const;
    QNVString GetShirtName(int aRow) const;
    int GetShirtCount() const { return mShirtTextures.Count(); }
    int GetSlotPrice(const QNVString& aBuilding, int aPhase) const;
    int GetSlotEP(const QNVString& aBuilding, int aPhase) const;
    const XPPatchDef* GetXPPatch(int aId) const;
    int XPPatchCount() const { return mXPPatches.Count(); }

    // By Number across kinds; for a Number in several kinds the lower kind answers.
    bool LookupNumber(int aNumber, BasicCardDef** aDefinition, int* aKind);
    // "#<Number>".
    bool LookupCardReference(const QNVString& aText, BasicCardDef** aDefinition, int* aKind);
    // Every "#<Number>" of a known card wrapped in the opening and closing characters.
    QNVString MarkCardReferences(const QNVString& aText, char aClose, char aOpen);
    void BuildLookup();

    QNVString GetLeagueName(int aRank, int aLevel) const;
    QNVString GetStarsName(int aRank) const;
    static int StarsOfRank(int aRank);
    static int CompareStars(int aRank, int aHalfStars);
    QNVString LeagueNameAt(int aIndex) const;
    // By position letter: "A", "V", "M" or "K"; empty for any other.
    QNVString PositionName(const QNVString& aType) const;

    // Combo entries (CardComboEntry*), in table order.
    const QNVList& OutfitCombos() const { return mOutfitCombos; }
    const QNVList& MatchCombos() const { return mMatchCombos; }
    const QNVList& TeamCombos() const { return mTeamCombos; }

private:
    template <class T>
    bool LoadCards(int aKind, QNVStream* aStream);
    bool LoadCardTable(QNVTextTable& aTable, QNVStream* aStream, bool aRowsRequired) const;
    bool LoadComboLists(QNVStream* aStream);
    void LinkMoveEffects();
    void LinkCombos();
    void ClearLookup();
    const SoccerSlotCostEP* FindSlotCost(const QNVString& aBuilding) const;
    bool FetchComboNames(const QNVLanguages* aCardTexts);

    QNVList mCards[kKindCount]; // owned definitions per kind, row order
    QNVList mShirtTextures;     // owned QNVStringList* rows: skin 0..7, then the shirt name
    QNVStringList mCardEffects; // sorted, case ignored; values: owned CardEffectDef*
    QNVStringList mSlotCosts;   // sorted, case ignored; values: owned SoccerSlotCostEP*
    QNVList mXPPatches;         // owned XPPatchDef*
    QNVString mKeeperName;
    QNVString mAttackerName;
    QNVString mDefenderName;
    QNVString mMidfielderName;
    QNVStringList mRankNames;
    QNVStringList mStarNames;
    QNVStringList mLeagueNames;
    QNVString mEliteText;
    TQNVStorage<int, CardLookupInfo*> mLookup; // Number -> owned info
    bool mLookupDirty;
    QNVList mOutfitCombos; // owned CardComboEntry*
    QNVList mMatchCombos;
    QNVList mTeamCombos;
};
