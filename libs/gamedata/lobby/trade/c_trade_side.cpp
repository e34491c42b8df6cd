/*
 * Holds one club's share of a trade and converts it to and from the offer text. Adding or removing
 * a card recomputes the fee, so price_total follows the list, but a change of price terms needs
 * its own call of update_price_total. build_text writes the cards grouped by kind, and
 * parse_item_list reads one such group back, looking up each ID in the card database. The side
 * owns its items but not the cards they point to.
 */
#include "libs/gamedata/lobby/trade/c_trade_side.h"

#include "libs/foundation/text/QNVStringList.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/cards/SoccerDatabase.h"

#include <climits>

namespace
{
// Indexed by kind, so the order must match the database's kind numbers; it also sets the order of
// the lists in the offer text.
const char* const kKindKeys[kTradeKinds] = {"player", "move",  "bonus",   "doc",        "trainer",
                                            "coach",  "build", "sponsor", "fooddrinks", "fanshop"};

// A card ID: decimal digits only, at least 1; -1 otherwise.
int PositiveId(const QNVString& aText)
{
    const int length = aText.Length();
    // Nine digits at most keep the value at or below 999999999, which fits an int without an
    // overflow check. "007" gives 7, while "0", "-5" and "12a" give -1.
    if (length == 0 || length > 9)
        return -1;
    int value = 0;
    for (int i = 0; i < length; ++i)
    {
        const char c = aText[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value > 0 ? value : -1;
}
} // namespace

const char* trade_kind_key(int aKind)
{
    return aKind >= 0 && aKind < kTradeKinds ? kKindKeys[aKind] : nullptr;
}

const BasicCardDef* trade_card(const SoccerDatabase* aDatabase, int aKind, int aId)
{
    if (!aDatabase || aKind < 0 || aKind >= kTradeKinds)
        return nullptr;
    switch (aKind)
    {
        case SoccerDatabase::kPlayer: return aDatabase->GetPlayerCard(aId);
        case SoccerDatabase::kMove: return aDatabase->GetMoveCard(aId);
        case SoccerDatabase::kBonus: return aDatabase->GetBonusCard(aId);
        case SoccerDatabase::kDoctor: return aDatabase->GetDoctorCard(aId);
        case SoccerDatabase::kTrainer: return aDatabase->GetTrainerCard(aId);
        case SoccerDatabase::kCoach: return aDatabase->GetCoachCard(aId);
        case SoccerDatabase::kBuilding: return aDatabase->GetBuildCard(aId);
        case SoccerDatabase::kSponsor: return aDatabase->GetSponsorCard(aId);
        case SoccerDatabase::kFoodDrinks: return aDatabase->GetFoodDrinksCard(aId);
        default: return aDatabase->GetFanshopCard(aId);
    }
}

c_trade_side::c_trade_side()
    : credits(0)
    , trade_id(0)
    , price_total(0)
    , fixed_price(0)
    , price_percentage(0.0f)
{
}

c_trade_side::~c_trade_side() = default;

void c_trade_side::set_price_terms(float aPercentage, int aFixed)
{
    price_percentage = aPercentage;
    fixed_price = aFixed;
}

void c_trade_side::update_price_total()
{
    // Buyback values of 1000 and 550 at 5 percent give 77.5, cut to 77; with a fixed price of 20
    // the fee is 97.
    long long sum = 0;
    for (const auto& item : mItems)
        sum += item->card->Buyback;
    const float share = static_cast<float>(sum) * price_percentage * 0.01f;
    // Hostile terms (a huge or non-numeric percentage) must not turn into undefined casts.
    long long part = 0;
    // As a float the upper limit is 2147483648, so whatever passes both tests fits an int. A NaN
    // fails each comparison, even the one with itself, and leaves part at 0.
    if (share >= 2147483647.0f)
        part = INT_MAX;
    else if (share <= -2147483647.0f)
        part = INT_MIN;
    else if (share == share)
        part = static_cast<int>(share);
    const long long total = static_cast<long long>(fixed_price) + part;
    price_total = total > INT_MAX ? INT_MAX : (total < INT_MIN ? INT_MIN : static_cast<int>(total));
}

void c_trade_side::add_item(const BasicCardDef* aCard, int aKind)
{
    if (!aCard)
        return;
    // Each item has its own allocation, so its address stays the same when the vector grows;
    // remove_item finds items by that address.
    mItems.push_back(std::unique_ptr<c_trade_item>(new c_trade_item{aCard, aKind}));
    update_price_total();
}

bool c_trade_side::remove_item_at(int aIndex)
{
    if (aIndex < 0 || aIndex >= count())
        return false;
    // Destroys the item, so pointers to it from item_at become invalid, and later items move down
    // one index.
    mItems.erase(mItems.begin() + aIndex);
    update_price_total();
    return true;
}

bool c_trade_side::remove_item(const c_trade_item* aItem)
{
    for (int i = 0; i < count(); ++i)
        if (mItems[static_cast<size_t>(i)].get() == aItem)
            return remove_item_at(i);
    return false;
}

void c_trade_side::clear()
{
    mItems.clear();
    credits = 0;
    price_total = 0;
}

const c_trade_item* c_trade_side::item_at(int aIndex) const
{
    return aIndex >= 0 && aIndex < count() ? mItems[static_cast<size_t>(aIndex)].get() : nullptr;
}

void c_trade_side::get_item_lists(QNVStringList& aOut) const
{
    QNVString lists[kTradeKinds];
    for (const auto& item : mItems)
    {
        if (item->kind < 0 || item->kind >= kTradeKinds)
            continue;
        QNVString& list = lists[item->kind];
        if (!list.IsEmpty())
            list += ",";
        list += QNVString::FromInt(item->card->ID);
    }
    aOut.Clear();
    // Empty lists are added too, which keeps index and kind equal for build_text.
    for (const QNVString& list : lists)
        aOut.Add(list);
}

QNVString c_trade_side::build_text()
{
    // Each call counts as a new offer, so build the text once per send. At INT_MAX the id stays
    // put. With id 4, 100 credits, a fee of 97 and players 12 and 30 the text is
    // "tradeid=5;credits=100;ptot=97;player=12,30;".
    if (trade_id < INT_MAX)
        ++trade_id;
    QNVString text = "tradeid=" + QNVString::FromInt(trade_id) + ";credits=" + QNVString::FromInt(credits) +
                     ";ptot=" + QNVString::FromInt(price_total) + ";";
    QNVStringList lists;
    get_item_lists(lists);
    for (int kind = 0; kind < kTradeKinds; ++kind)
        if (!lists.Key(kind).IsEmpty())
            text += QNVString(kKindKeys[kind]) + "=" + lists.Key(kind) + ";";
    return text;
}

bool c_trade_side::parse_item_list(const QNVString& aText, int aKind, const SoccerDatabase* aDatabase)
{
    if (aKind < 0 || aKind >= kTradeKinds)
        return false;
    if (aText.IsEmpty())
        return true;
    QNVStringList pieces;
    pieces.Split(aText, ',');
    for (int i = 0; i < pieces.Count(); ++i)
    {
        // A malformed piece becomes ID -1 and is refused by the same null check as an unknown
        // card.
        const BasicCardDef* card = trade_card(aDatabase, aKind, PositiveId(pieces.Key(i)));
        if (!card)
            return false;
        add_item(card, aKind);
    }
    return true;
}
