/*
 * Takes a snapshot of the card database against one club and sorts it for display and lookup. The
 * build step makes one entry for each card that passes the language and league filters, with its
 * owned, in-use and removed counts. The same entry pointer then goes into several lists, so a
 * count changed through one list shows in the others, and the list of all entries alone frees
 * them. That list is kept in card number order, which the binary search behind the offer functions
 * depends on. The club and its database must be set before building, and each successful build
 * invalidates entry pointers handed out earlier.
 */
#include "libs/gamedata/club/c_card_inventory.h"

#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad_player.h"

#include "libs/foundation/text/QNVStringList.h"

namespace
{

const c_card_inventory_entry* Entry(const void* aItem)
{
    return static_cast<const c_card_inventory_entry*>(aItem);
}

// Compares instead of subtracting, so large numbers cannot overflow. find_entry relies on this
// order.
int ByNumber(const void* aLeft, const void* aRight)
{
    const int left = Entry(aLeft)->card->Number;
    const int right = Entry(aRight)->card->Number;
    return left < right ? -1 : (left > right ? 1 : 0);
}

int ByName(const void* aLeft, const void* aRight)
{
    return Entry(aLeft)->card->Name.CompareNoCase(Entry(aRight)->card->Name);
}

// Highest count first; equal counts fall back to the card number, which keeps the order
// predictable.
int ByCount(const void* aLeft, const void* aRight)
{
    const int left = Entry(aLeft)->owned;
    const int right = Entry(aRight)->owned;
    if (left != right)
        return left > right ? -1 : 1;
    return ByNumber(aLeft, aRight);
}

// The club's list kind of a card database kind.
int ClubKind(int aDatabaseKind)
{
    switch (aDatabaseKind)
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
        // Takes kFanshop and also any value not listed above, so an unknown kind is not reported.
        default: return c_account_data::kFanshop;
    }
}

// The kind is a card database kind, not a club kind; the two enums must not be mixed.
int InUse(const c_account_data& aClub, int aKind, const BasicCardDef* aCard)
{
    int count = 0;
    const int id = aCard->ID;
    switch (aKind)
    {
        case SoccerDatabase::kMove:
        case SoccerDatabase::kBonus:
        case SoccerDatabase::kPlayer:
            for (int p = 0; p < aClub.squad.count(); ++p)
            {
                const c_squad_player* player = aClub.squad.player_at(p);
                if (aKind == SoccerDatabase::kPlayer)
                {
                    // A player takes up as many copies of his card as his rank: rank 3 adds 3.
                    count += player->card_id == id ? player->rank : 0;
                    continue;
                }
                for (int n = 0; n < c_squad_player::kSlots; ++n)
                {
                    if (aKind == SoccerDatabase::kBonus)
                    {
                        // Slots may be empty, hence the null test. The same card in two slots
                        // counts twice.
                        count +=
                            (player->get_bonus_card(n) && player->get_bonus_card(n)->card_id == id) ? 1 : 0;
                    }
                    else
                    {
                        // A move can sit in the attack and the defense slot of the same number, so
                        // one pass of this loop can add 2.
                        count +=
                            (player->get_attack_move(n) && player->get_attack_move(n)->card_id == id) ? 1 : 0;
                        count += (player->get_defense_move(n) && player->get_defense_move(n)->card_id == id)
                                     ? 1
                                     : 0;
                    }
                }
            }
            return count;
        case SoccerDatabase::kDoctor:
            for (int i = 0; i < aClub.doctors.count(); ++i)
                count += aClub.doctors.get(i)->card == aCard ? 1 : 0;
            return count;
        case SoccerDatabase::kTrainer:
            for (int i = 0; i < aClub.trainers.count(); ++i)
                count += aClub.trainers.get(i)->card == aCard ? 1 : 0;
            return count;
        case SoccerDatabase::kCoach:
            for (int i = 0; i < aClub.coaches.slot_count(); ++i)
                count += (aClub.coaches.get_slot(i) && aClub.coaches.get_slot(i)->card == aCard) ? 1 : 0;
            return count;
        case SoccerDatabase::kBuilding:
        {
            const int used = aClub.cards[c_account_data::kBuildingsInUse].get_count(id);
            // A negative count from the list is shown as 0 in use.
            return used < 0 ? 0 : used;
        }
        case SoccerDatabase::kSponsor:
            for (int i = 0; i < aClub.sponsors.count(); ++i)
                count += (aClub.sponsors.get(i) && aClub.sponsors.get(i)->card == aCard) ? 1 : 0;
            return count;
        // Food and drinks and fanshop cards end up here, so their in-use count is 0.
        default: return 0;
    }
}

} // namespace

c_card_inventory::c_card_inventory()
{
}

c_card_inventory::~c_card_inventory()
{
    clear();
}

c_card_inventory_entry* c_card_inventory::at(int index, int i) const
{
    // Guards the list index only; i goes to the list unchecked.
    if (index < 0 || index >= kListCount)
        return nullptr;
    return static_cast<c_card_inventory_entry*>(m_lists[index].Get(i));
}

void c_card_inventory::clear()
{
    // The all list owns the entries.
    for (int i = 0; i < m_lists[kAll].Count(); ++i)
        delete static_cast<c_card_inventory_entry*>(m_lists[kAll].Get(i));
    // The other lists share the pointers just deleted, so they must be emptied too.
    for (QNVList& list : m_lists)
        list.Clear();
}

// One shared code is enough. The card's codes are trimmed but not upper-cased, while build
// upper-cases the filter.
bool c_card_inventory::language_matches(const QNVString& language, const QNVStringList& filter)
{
    QNVStringList codes;
    codes.Split(language, ',');
    for (int i = 0; i < codes.Count(); ++i)
    {
        int position = 0;
        if (filter.Find(codes.Key(i).Trim(), position))
            return true;
    }
    return false;
}

// Without a club or database it returns false and leaves the previous snapshot intact.
bool c_card_inventory::build(const c_account_data* club, const QNVString& filter)
{
    if (!club || !club->database())
        return false;
    const SoccerDatabase* database = club->database();
    QNVStringList languages;
    // Sorting is switched on before the split so that the codes land in the order Find needs.
    languages.SetSorted(true);
    languages.Split(filter.ToUpper(), ',');
    clear();

    const int kinds[] = {SoccerDatabase::kMove,     SoccerDatabase::kBonus,   SoccerDatabase::kPlayer,
                         SoccerDatabase::kDoctor,   SoccerDatabase::kTrainer, SoccerDatabase::kCoach,
                         SoccerDatabase::kBuilding, SoccerDatabase::kSponsor, SoccerDatabase::kFoodDrinks,
                         SoccerDatabase::kFanshop};
    for (int kind : kinds)
    {
        const int club_kind = ClubKind(kind);
        // Card ids start at 1 and run up to and including the count; ids without a card are
        // skipped below.
        for (int id = 1; id <= database->CardCount(kind); ++id)
        {
            const BasicCardDef* card = database->GetCard(kind, id);
            if (!card || !language_matches(card->Language, languages))
                continue;
            // Player cards with league 0 get no entry, so find_entry does not find them either.
            // The cast holds because the kind is tested first.
            if (kind == SoccerDatabase::kPlayer && static_cast<const PlayerCardDef*>(card)->League == 0)
                continue;
            // Removed lists follow the owned ones: bonus is club kind 1, so its removed list is 10
            // + 1 = 11. The owned count is stored as it comes, even when negative.
            c_card_inventory_entry* entry = new c_card_inventory_entry{
                card, kind, club->cards[club_kind].get_count(id), InUse(*club, kind, card),
                club->cards[c_account_data::kRemoved + club_kind].get_count(id)};
            // Each entry goes into one of these four lists and into kAll; owned and removed are
            // extra memberships.
            const int own_list = kind == SoccerDatabase::kMove     ? kMoves
                                 : kind == SoccerDatabase::kBonus  ? kBonus
                                 : kind == SoccerDatabase::kPlayer ? kPlayers
                                                                   : kOthers;
            m_lists[own_list].Add(entry);
            m_lists[kAll].Add(entry);
            if (entry->owned > 0)
                m_lists[kOwned].Add(entry);
            if (entry->removed > 0)
                m_lists[kRemoved].Add(entry);
        }
    }
    const int by_number[] = {kOthers, kPlayers, kMoves, kBonus, kOwned, kRemoved, kAll};
    // kAll must be sorted by number here, or the search in find_entry would miss cards.
    for (int index : by_number)
        m_lists[index].Sort(ByNumber);
    struct Copy
    {
        int target;
        int source;
        QNVListCompareFunc order;
    };
    const Copy copies[] = {{kOwnedByName, kOwned, ByName},       {kMovesByName, kMoves, ByName},
                           {kBonusByName, kBonus, ByName},       {kPlayersByName, kPlayers, ByName},
                           {kOthersByName, kOthers, ByName},     {kOwnedByCount, kOwned, ByCount},
                           {kMovesByCount, kMoves, ByCount},     {kBonusByCount, kBonus, ByCount},
                           {kPlayersByCount, kPlayers, ByCount}, {kOthersByCount, kOthers, ByCount}};
    // Targets are empty at this point because of the clear above. Only pointers are copied, so no
    // entry gets a second owner.
    for (const Copy& copy : copies)
    {
        for (int i = 0; i < m_lists[copy.source].Count(); ++i)
            m_lists[copy.target].Add(m_lists[copy.source].Get(i));
        m_lists[copy.target].Sort(copy.order);
    }
    return true;
}

// Searches by number, not by pointer. With numbers 2, 5 and 9, looking for 9 tests 5 first, moves
// low to 2 and hits. A card that build filtered out gives null.
c_card_inventory_entry* c_card_inventory::find_entry(const BasicCardDef* card) const
{
    if (!card)
        return nullptr;
    const QNVList& all = m_lists[kAll];
    int low = 0;
    int high = all.Count() - 1;
    while (low <= high)
    {
        const int middle = low + (high - low) / 2;
        c_card_inventory_entry* entry = static_cast<c_card_inventory_entry*>(all.Get(middle));
        if (entry->card->Number == card->Number)
            return entry;
        if (entry->card->Number < card->Number)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

// Changes the count alone: the entry does not join kOwned, and the by-count lists keep the order
// they got in build.
bool c_card_inventory::add_offered(const BasicCardDef* card)
{
    c_card_inventory_entry* entry = find_entry(card);
    if (!entry)
        return false;
    // A negative count is treated as none, so -1 becomes 1 rather than 0.
    entry->owned = entry->owned < 0 ? 1 : entry->owned + 1;
    return true;
}

// True means the card has an entry, not that a copy was taken; at 0 the count stays put.
bool c_card_inventory::remove_offered(const BasicCardDef* card)
{
    c_card_inventory_entry* entry = find_entry(card);
    if (!entry)
        return false;
    if (entry->owned > 0)
        --entry->owned;
    return true;
}

int c_card_inventory::club_kind(int database_kind)
{
    return ClubKind(database_kind);
}
