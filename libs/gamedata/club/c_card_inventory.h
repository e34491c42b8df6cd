// c_card_inventory: every card of the card database next to what one club does with it
// (owned, in use, removed), in the sorted lists of the card screens and the trade offer.
// A snapshot: built on demand, it does not follow later changes of the club.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class BasicCardDef;
class QNVStringList;
class c_account_data;

struct c_card_inventory_entry
{
    const BasicCardDef* card;
    int kind; // card database kind
    int owned;
    int in_use;
    int removed;
};

class c_card_inventory
{
public:
    enum ListIndex
    {
        kMoves = 0,
        kBonus,
        kPlayers,
        kOthers,
        kOwned,
        kRemoved,
        kAll,
        kOwnedByName,
        kMovesByName,
        kBonusByName,
        kPlayersByName,
        kOthersByName,
        kOwnedByCount,
        kMovesByCount,
        kBonusByCount,
        kPlayersByCount,
        kOthersByCount,
        kListCount
    };

    c_card_inventory();
    ~c_card_inventory();
    c_card_inventory(const c_card_inventory&) = delete;
    c_card_inventory& operator=(const c_card_inventory&) = delete;

    // The filter: comma-separated language codes, such as "NL,ALL".
    bool build(const c_account_data* club, const QNVString& filter);
    void clear();

    const QNVList& list(int index) const { return m_lists[index]; }
    c_card_inventory_entry* at(int list, int i) const;

    c_card_inventory_entry* move_by_name_at(int i) const { return at(kMovesByName, i); }
    c_card_inventory_entry* move_by_count_at(int i) const { return at(kMovesByCount, i); }
    int count_bonus() const { return m_lists[kBonus].Count(); }
    c_card_inventory_entry* bonus_at(int i) const { return at(kBonus, i); }
    c_card_inventory_entry* bonus_by_name_at(int i) const { return at(kBonusByName, i); }
    c_card_inventory_entry* bonus_by_count_at(int i) const { return at(kBonusByCount, i); }
    int count_player() const { return m_lists[kPlayers].Count(); }
    c_card_inventory_entry* player_at(int i) const { return at(kPlayers, i); }
    c_card_inventory_entry* player_by_name_at(int i) const { return at(kPlayersByName, i); }
    c_card_inventory_entry* player_by_count_at(int i) const { return at(kPlayersByCount, i); }
    int count_other() const { return m_lists[kOthers].Count(); }
    c_card_inventory_entry* other_at(int i) const { return at(kOthers, i); }
    c_card_inventory_entry* other_by_name_at(int i) const { return at(kOthersByName, i); }
    c_card_inventory_entry* other_by_count_at(int i) const { return at(kOthersByCount, i); }
    int count_owned() const { return m_lists[kOwned].Count(); }
    c_card_inventory_entry* owned_at(int i) const { return at(kOwned, i); }
    c_card_inventory_entry* owned_by_name_at(int i) const { return at(kOwnedByName, i); }
    int count_removed() const { return m_lists[kRemoved].Count(); }
    c_card_inventory_entry* removed_at(int i) const { return at(kRemoved, i); }

    // One card more or less in the offer's side; the owned count never goes below 0.
    bool add_offered(const BasicCardDef* card);
    bool remove_offered(const BasicCardDef* card);
    c_card_inventory_entry* find_entry(const BasicCardDef* card) const;

    // The club's card list kind (c_account_data::ClubKind) of a card database kind.
    static int club_kind(int database_kind);
    // Whether one of the card's comma-separated languages is in the sorted filter list.
    static bool language_matches(const QNVString& language, const QNVStringList& filter);

private:
    QNVList m_lists[kListCount];
};
