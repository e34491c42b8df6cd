// c_trade_side: what one club puts into a trade: the offered cards in the order they were
// added, the credits, the trade id of the side's last offer and the trade fee ("ptot")
// that follows from the cards and the lobby's price terms.
//
// Offer text: "tradeid=<id>;credits=<n>;ptot=<fee>;" and then, for each card kind that has
// cards, in kind order, "<key>=<id>,<id>,...;" (keys in trade_kind_key).
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <memory>
#include <vector>

class BasicCardDef;
class QNVStringList;
class SoccerDatabase;

// Card kinds of a trade: the card database's kinds 0 (player) to 9 (fan shop).
const int kTradeKinds = 10;
// The key of a kind in the offer text; null outside 0..9.
const char* trade_kind_key(int aKind);
// The card of a kind in the database; null for a kind outside 0..9 or an unknown ID.
const BasicCardDef* trade_card(const SoccerDatabase* aDatabase, int aKind, int aId);

struct c_trade_item
{
    const BasicCardDef* card; // not owned
    int kind;
};

class c_trade_side
{
public:
    c_trade_side();
    ~c_trade_side();
    c_trade_side(const c_trade_side&) = delete;
    c_trade_side& operator=(const c_trade_side&) = delete;

    void set_price_terms(float aPercentage, int aFixed);
    // fee = fixed + (sum of the cards' buyback values * percentage * 0.01), truncated.
    void update_price_total();
    void add_item(const BasicCardDef* aCard, int aKind);
    bool remove_item_at(int aIndex);
    bool remove_item(const c_trade_item* aItem);
    // No cards, no credits, no fee; the trade id and the price terms stay.
    void clear();
    // Ten entries, index = kind: the ","-separated IDs of that kind (empty when none).
    void get_item_lists(QNVStringList& aOut) const;
    // Raises the trade id by one and writes the offer text.
    QNVString build_text();
    // The ","-separated IDs of one kind added as cards; an empty text adds nothing. Each
    // piece must be a positive decimal number naming a card of that kind; the first that
    // is not stops with false (the cards before it stay).
    bool parse_item_list(const QNVString& aText, int aKind, const SoccerDatabase* aDatabase);

    int count() const { return static_cast<int>(mItems.size()); }
    const c_trade_item* item_at(int aIndex) const;

    int credits;
    int trade_id;
    int price_total;
    int fixed_price;
    float price_percentage;

private:
    std::vector<std::unique_ptr<c_trade_item>> mItems;
};
