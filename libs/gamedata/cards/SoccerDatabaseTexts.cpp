// The display texts of the card database: card and combo texts, leagues, positions,
// ranks and stars.
#include "libs/gamedata/cards/SoccerDatabase.h"

#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/cards/CardComboDef.h"

#include "libs/foundation/tables/QNVLanguages.h"

bool SoccerDatabase::applylanguage(const QNVLanguages* aCardTexts, const QNVLanguages* aMainTexts)
{
    if (!aCardTexts || !aMainTexts)
        return false;
    bool result = true;
    // The card texts are fetched by walking the Number lookup, so it has to match the cards now
    // loaded before the loop starts.
    BuildLookup();
    for (TQNVStorage<int, CardLookupInfo*>::Node* node = mLookup.First(); node; node = node->Next)
    {
        if (!node->Value->Definition->FetchTexts(aCardTexts))
            result = false;
    }
    if (!FetchComboNames(aCardTexts))
        result = false;

    // Overwrites the entries already in the list and adds none, so its present length decides how
    // many leagues are asked for.
    for (int i = 0; i < mLeagueNames.Count(); ++i)
    {
        const QNVString text = aMainTexts->GetText("League", QNVString::FromInt(i));
        mLeagueNames.SetKey(i, text);
        if (text.IsEmpty())
            result = false;
    }

    QNVString* const positions[] = {&mAttackerName, &mDefenderName, &mMidfielderName, &mKeeperName};
    // Paired by index with the array above; PositionName tests for the same four letters.
    static const char* const kPositionTokens[] = {"A", "V", "M", "K"};
    for (int i = 0; i < 4; ++i)
    {
        *positions[i] = aMainTexts->GetText("PlayerType", kPositionTokens[i]);
        if (positions[i]->IsEmpty())
            result = false;
    }

    mEliteText = aMainTexts->GetText("Rank", "Elite");
    if (mEliteText.IsEmpty())
        result = false;

    mRankNames.Clear();
    // The first empty text ends the list and is not an error. With texts for 0, 1 and 3 only, the
    // list would stop after rank 1.
    for (int i = 0;; ++i)
    {
        const QNVString text = aMainTexts->GetText("Rank", QNVString::FromInt(i));
        if (text.IsEmpty())
            break;
        mRankNames.Add(text);
    }

    mStarNames.Clear();
    for (int i = 1; i <= 5; ++i)
    {
        const QNVString text = aMainTexts->GetText("Stars", QNVString::FromInt(i));
        // Added even when empty, so that index 0 to 4 keeps standing for one to five stars.
        mStarNames.Add(text);
        if (text.IsEmpty())
            result = false;
    }
    return result;
}

// Replaces the names that LoadComboLists took from the table; a combo with ID 7 is looked up in
// section CardCombo_7.
bool SoccerDatabase::FetchComboNames(const QNVLanguages* aCardTexts)
{
    const QNVList* const lists[] = {&mOutfitCombos, &mMatchCombos, &mTeamCombos};
    for (const QNVList* list : lists)
    {
        for (int i = 0; i < list->Count(); ++i)
        {
            CardComboDef* combo = static_cast<const CardComboEntry*>(list->Get(i))->Combo;
            combo->Name =
                aCardTexts->GetText(QNVString("CardCombo_") + QNVString::FromInt(combo->ID), "Naam");
        }
    }
    return true;
}

QNVString SoccerDatabase::GetLeagueName(int aRank, int aLevel) const
{
    // The tens of a rank pick its name, the units its stars: rank 23 gives index 2, and
    // StarsOfRank turns the 3 into 4.
    const int index = aRank / 10;
    QNVString name;
    if (mRankNames.Count() > 0)
    {
        name = mRankNames.Key(index); // empty outside the list
    }
    else
    {
        static const char* const kBuiltIn[] = {"Amateur", "1ste divisie", "Eredivisie", "International"};
        name = index >= 0 && index < 4 ? kBuiltIn[index] : "World divisie";
    }
    if (aLevel >= 3)
        return mEliteText + "-" + name;
    return name;
}

int SoccerDatabase::StarsOfRank(int aRank)
{
    // Counts in half stars: the last digit 0 to 9 gives 1 to 10, so rank 23 has 4 halves, named as
    // two stars.
    return aRank % 10 + 1;
}

QNVString SoccerDatabase::GetStarsName(int aRank) const
{
    int index = 4;
    switch (StarsOfRank(aRank))
    {
        case 2: index = 0; break;
        case 4: index = 1; break;
        case 6: index = 2; break;
        case 8: index = 3; break;
        default: break;
    }
    // The built-in names serve until applylanguage has filled the list, which then holds five
    // entries.
    if (mStarNames.Count() > 0)
        return mStarNames.Key(index);
    static const char* const kBuiltIn[] = {"\xE9\xE9n ster", "twee sterren", "drie sterren", "vier sterren",
                                           "vijf sterren"};
    return kBuiltIn[index];
}

int SoccerDatabase::CompareStars(int aRank, int aHalfStars)
{
    // The result is 0, 1 or 2 for below, at or above the border. Rank 14 has stars 5: aHalfStars 1
    // gives border 3 and result 2, 2 gives border 5 and result 1, 3 gives border 7 and result 0.
    const int stars = StarsOfRank(aRank);
    const int border = 2 * aHalfStars + 1;
    return stars < border ? 0 : (stars == border ? 1 : 2);
}

QNVString SoccerDatabase::LeagueNameAt(int aIndex) const
{
    return mLeagueNames.Key(aIndex);
}

QNVString SoccerDatabase::PositionName(const QNVString& aType) const
{
    if (aType == "A")
        return mAttackerName;
    if (aType == "V")
        return mDefenderName;
    if (aType == "M")
        return mMidfielderName;
    if (aType == "K")
        return mKeeperName;
    return QNVString();
}
