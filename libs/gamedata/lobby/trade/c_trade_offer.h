// c_trade_offer: the trade in progress between the user's club and a partner in a trade
// lobby: both sides of the trade, and for each club an inventory whose owned counts show
// how many copies of each card are still free to offer. The trade screens edit the user's
// side; the partner's side is replaced by each offer the partner sends; completing the
// trade applies it to the user's club record.
#pragma once

#include "libs/gamedata/club/c_card_inventory.h"
#include "libs/gamedata/lobby/trade/c_trade_side.h"

class c_account_data;

class c_trade_offer
{
public:
    c_trade_offer();
    ~c_trade_offer();
    c_trade_offer(const c_trade_offer&) = delete;
    c_trade_offer& operator=(const c_trade_offer&) = delete;

    // A new trade: both sides empty with these price terms, both inventories built (the
    // filter: card languages such as "EN,ALL"). The user's trade id keeps counting.
    void start(c_account_data* aOwnClub, c_account_data* aPartnerClub, const QNVString& aCardFilter,
               float aPercentage, int aFixed);
    void reset();

    // false when the own club has fewer credits (or a negative amount).
    bool set_my_credits(int aCredits);
    // One copy of the entry's card into the user's side; false when no copy is free: the
    // copies in the squad, the slots or the buildings are not free to trade.
    bool add_my_item(const c_card_inventory_entry* aEntry);
    bool remove_my_item(const c_trade_item* aItem);
    // The user's offer text (the user's trade id goes up by one).
    QNVString build_offer_text();

    // Lower, or raise, the owned count of each card of the side in the inventory; false at
    // the first card the inventory does not hold.
    static bool take_from_inventory(const c_trade_side& aSide, c_card_inventory& aInventory);
    static bool return_to_inventory(const c_trade_side& aSide, c_card_inventory& aInventory);
    // An offer text read into a side (cleared first): "credits", "tradeid" and the card
    // lists of the ten kinds. False for a card the database lacks, a malformed ID or
    // credits or an id out of range.
    static bool parse_counter_offer(c_trade_side& aSide, const QNVString& aText,
                                    const SoccerDatabase* aDatabase);

    // The partner's new offer. It is checked whole before anything changes: a card the
    // database lacks, more copies of a card than the partner holds free, or more credits
    // than the partner has refuse it (logged) and leave the trade as it was.
    bool apply_counter_offer(const QNVString& aText);
    // The finished trade on the own club: credits plus what the partner gives, minus what
    // the user gives and the partner's fee; the user's cards leave the club, the partner's
    // arrive through the club's adders. Then the offer is reset.
    void complete();

    c_trade_side& get_my_items() { return mMine; }
    c_trade_side& get_his_items() { return mHis; }
    c_card_inventory& get_my_inventory() { return mMyInventory; }
    c_card_inventory& get_his_inventory() { return mHisInventory; }
    c_account_data* own_club() const { return mOwnClub; }
    c_account_data* partner_club() const { return mPartnerClub; }

private:
    c_account_data* mOwnClub;
    c_account_data* mPartnerClub;
    c_trade_side mMine;
    c_trade_side mHis;
    c_card_inventory mMyInventory;
    c_card_inventory mHisInventory;
};
