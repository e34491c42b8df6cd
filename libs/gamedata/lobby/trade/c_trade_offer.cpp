/*
 * Runs a trade from start to complete on two sides and two inventories. A card that enters a side
 * is taken off that club's inventory and goes back when it leaves, so side and inventory have to
 * change together. A counter offer is read into a temporary side, checked against the partner's
 * club and inventory, and only then replaces the partner's side. start has to come first, because
 * set_my_credits and apply_counter_offer refuse without a club.
 */
#include "libs/gamedata/lobby/trade/c_trade_offer.h"

#include "libs/foundation/log/c_xni_log.h"
#include "libs/gamedata/cards/BasicCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/network/network_server_text.h"

#include <climits>
#include <map>

namespace
{
// The club's card list of a trade kind.
int ClubKind(int aKind)
{
    // The club record numbers its card lists with its own constants, so kinds are mapped by name
    // instead of cast. Any kind not listed lands in the fan shop list.
    switch (aKind)
    {
        case SoccerDatabase::kPlayer: return c_account_data::kPlayer;
        case SoccerDatabase::kMove: return c_account_data::kMove;
        case SoccerDatabase::kBonus: return c_account_data::kBonus;
        case SoccerDatabase::kDoctor: return c_account_data::kDoctor;
        case SoccerDatabase::kTrainer: return c_account_data::kTrainer;
        case SoccerDatabase::kCoach: return c_account_data::kCoach;
        case SoccerDatabase::kBuilding: return c_account_data::kBuilding;
        case SoccerDatabase::kSponsor: return c_account_data::kSponsor;
        case SoccerDatabase::kFoodDrinks: return c_account_data::kFoodDrinks;
        default: return c_account_data::kFanshop;
    }
}

int ClampedInt(long long aValue)
{
    return aValue > INT_MAX ? INT_MAX : (aValue < INT_MIN ? INT_MIN : static_cast<int>(aValue));
}
} // namespace

c_trade_offer::c_trade_offer()
    : mOwnClub(nullptr)
    , mPartnerClub(nullptr)
{
}

c_trade_offer::~c_trade_offer() = default;

void c_trade_offer::start(c_account_data* aOwnClub, c_account_data* aPartnerClub,
                          const QNVString& aCardFilter, float aPercentage, int aFixed)
{
    reset();
    mMine.set_price_terms(aPercentage, aFixed);
    mHis.set_price_terms(aPercentage, aFixed);
    mOwnClub = aOwnClub;
    mPartnerClub = aPartnerClub;
    mMyInventory.build(aOwnClub, aCardFilter);
    mHisInventory.build(aPartnerClub, aCardFilter);
    // The reset set both fees to 0. Computing them again shows the fixed part even before a card
    // is added: with a fixed price of 50, an empty side costs 50.
    mMine.update_price_total();
    mHis.update_price_total();
}

void c_trade_offer::reset()
{
    mMyInventory.clear();
    mHisInventory.clear();
    mMine.clear();
    mHis.clear();
    mOwnClub = nullptr;
    mPartnerClub = nullptr;
}

bool c_trade_offer::set_my_credits(int aCredits)
{
    // The amount is only noted on the side; the club's credits change in complete. A refusal keeps
    // the amount set before.
    if (!mOwnClub || aCredits < 0 || mOwnClub->credits < aCredits)
        return false;
    mMine.credits = aCredits;
    return true;
}

bool c_trade_offer::add_my_item(const c_card_inventory_entry* aEntry)
{
    // With 3 owned and 2 in use one copy is free. Offering it lowers owned to 2, so 2 - 2 = 0 and
    // the next call is refused.
    if (!aEntry || aEntry->owned <= 0 || aEntry->owned - aEntry->in_use <= 0)
        return false;
    if (!mMyInventory.remove_offered(aEntry->card))
        return false;
    mMine.add_item(aEntry->card, aEntry->kind);
    return true;
}

bool c_trade_offer::remove_my_item(const c_trade_item* aItem)
{
    // The card goes back first, because remove_item destroys the item that aItem points to.
    if (!aItem || !mMyInventory.add_offered(aItem->card))
        return false;
    return mMine.remove_item(aItem);
}

QNVString c_trade_offer::build_offer_text()
{
    return mMine.build_text();
}

bool c_trade_offer::take_from_inventory(const c_trade_side& aSide, c_card_inventory& aInventory)
{
    // A failure part way is not undone: the cards before it stay lowered.
    for (int i = 0; i < aSide.count(); ++i)
        if (!aInventory.remove_offered(aSide.item_at(i)->card))
            return false;
    return true;
}

bool c_trade_offer::return_to_inventory(const c_trade_side& aSide, c_card_inventory& aInventory)
{
    for (int i = 0; i < aSide.count(); ++i)
        if (!aInventory.add_offered(aSide.item_at(i)->card))
            return false;
    return true;
}

bool c_trade_offer::parse_counter_offer(c_trade_side& aSide, const QNVString& aText,
                                        const SoccerDatabase* aDatabase)
{
    aSide.clear();
    int credits = 0;
    int trade_id = 0;
    if (!lobby_int_field(get_key_value(aText, "credits"), 0, 0, INT_MAX, credits) ||
        !lobby_int_field(get_key_value(aText, "tradeid"), 0, 0, INT_MAX, trade_id))
        return false;
    aSide.credits = credits;
    aSide.trade_id = trade_id;
    // The "ptot" field of the text is not read; the fee follows from the cards and the side's own
    // price terms.
    for (int kind = 0; kind < kTradeKinds; ++kind)
        if (!aSide.parse_item_list(get_key_value(aText, trade_kind_key(kind)), kind, aDatabase))
            return false;
    return true;
}

bool c_trade_offer::apply_counter_offer(const QNVString& aText)
{
    if (!mPartnerClub)
        return false;
    c_trade_side offer;
    offer.set_price_terms(mHis.price_percentage, mHis.fixed_price);
    if (!parse_counter_offer(offer, aText, mPartnerClub->database()))
    {
        xni_error_msg(" %s(%d) : error : trade offer refused: unknown card or bad value\n", __FILE__,
                      __LINE__);
        return false;
    }
    if (offer.credits > mPartnerClub->credits)
    {
        xni_error_msg(" %s(%d) : error : trade offer refused: more credits than the partner has\n", __FILE__,
                      __LINE__);
        return false;
    }
    // Copies free to offer: the partner's inventory with the current offer given back.
    std::map<const BasicCardDef*, int> wanted;
    // Counted per card, so an ID listed twice needs two free copies.
    for (int i = 0; i < offer.count(); ++i)
        ++wanted[offer.item_at(i)->card];
    std::map<const BasicCardDef*, int> offered_now;
    for (int i = 0; i < mHis.count(); ++i)
        ++offered_now[mHis.item_at(i)->card];
    for (const auto& want : wanted)
    {
        const c_card_inventory_entry* entry = mHisInventory.find_entry(want.first);
        // owned no longer includes the copies in the current offer, so they are added back. A
        // partner with 3 copies who offers 2 has owned 1, and 1 + 2 = 3: a new offer may name up
        // to 3.
        const int free_copies = entry ? (entry->owned < 0 ? 0 : entry->owned) + offered_now[want.first] : 0;
        if (!entry || want.second > free_copies)
        {
            xni_error_msg(" %s(%d) : error : trade offer refused: the partner does not hold the cards\n",
                          __FILE__, __LINE__);
            return false;
        }
    }
    // Has to precede the clear, since mHis is the record of what to give back.
    if (!return_to_inventory(mHis, mHisInventory))
        return false;
    mHis.clear();
    mHis.credits = offer.credits;
    mHis.trade_id = offer.trade_id;
    for (int i = 0; i < offer.count(); ++i)
        mHis.add_item(offer.item_at(i)->card, offer.item_at(i)->kind);
    // Needed for an offer without cards: clear set the fee to 0 and no add_item ran to compute it.
    mHis.update_price_total();
    return take_from_inventory(mHis, mHisInventory);
}

void c_trade_offer::complete()
{
    if (mOwnClub)
    {
        // Summed in long long so that large amounts cannot overflow before the clamp. With 1000
        // credits, 500 received, 200 given and a fee of 30 the club ends at 1270.
        mOwnClub->credits = ClampedInt(static_cast<long long>(mOwnClub->credits) + mHis.credits -
                                       mMine.credits - mHis.price_total);
        for (int i = 0; i < mMine.count(); ++i)
        {
            const c_trade_item* item = mMine.item_at(i);
            mOwnClub->cards[ClubKind(item->kind)].remove_one(item->card->ID);
        }
        for (int i = 0; i < mHis.count(); ++i)
        {
            const c_trade_item* item = mHis.item_at(i);
            mOwnClub->add_card(ClubKind(item->kind), item->card->ID);
        }
    }
    // Also drops the club pointers, so a second call applies nothing.
    reset();
}
