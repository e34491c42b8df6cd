/*
 * Parses the lobby server's list into entries and sorts them into five lists, one per kind plus
 * one for event lobbies. Parsing builds each entry, files or rejects it, adds up the players, sets
 * the open flags and sorts last, because one sort order reads those flags. The lists own their
 * entries, so pointers from get end with the next parse or clear, and indexes change with each
 * sort. The sort modes survive both. check_entry then tells whether a club may enter a lobby, or
 * gives the first reason against it.
 */
#include "libs/gamedata/lobby/c_lobby_list.h"

#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/lobby/c_ticket_list.h"
#include "libs/gamedata/lobby/server_list_fields.h"

#include <climits>

namespace
{
const int kLobbyFieldCount = 25;

const c_lobby_entry& entry_of(const void* aItem)
{
    return *static_cast<const c_lobby_entry*>(aItem);
}

// Compares instead of subtracting, as the difference of two far-apart server values could
// overflow.
int compare_ints(int aLeft, int aRight)
{
    return aLeft < aRight ? -1 : (aLeft > aRight ? 1 : 0);
}

// Ignores case, and breaks ties for the other orders.
int by_name(const void* aLeft, const void* aRight)
{
    return entry_of(aLeft).name.CompareNoCase(entry_of(aRight).name);
}

int by_first_seconds(const void* aLeft, const void* aRight)
{
    const int order = compare_ints(entry_of(aLeft).seconds_first, entry_of(aRight).seconds_first);
    return order != 0 ? order : by_name(aLeft, aRight);
}

// The type comes first, so type 1 with value 500 sorts before type 2 with value 10.
int by_prize(const void* aLeft, const void* aRight)
{
    const c_lobby_entry& left = entry_of(aLeft);
    const c_lobby_entry& right = entry_of(aRight);
    int order = compare_ints(left.prize_type, right.prize_type);
    if (order == 0)
        order = compare_ints(left.prize_value, right.prize_value);
    return order != 0 ? order : by_name(aLeft, aRight);
}

int by_open_and_rank(const void* aLeft, const void* aRight)
{
    const c_lobby_entry& left = entry_of(aLeft);
    const c_lobby_entry& right = entry_of(aRight);
    // The sides are exchanged to put open lobbies first: an open left and a closed right compare 0
    // with 1 and give -1. Within each group the lower minimum rank leads, starting with -1 for no
    // minimum.
    int order = compare_ints(right.open != 0, left.open != 0);
    if (order == 0)
        order = compare_ints(left.min_rank, right.min_rank);
    return order != 0 ? order : by_name(aLeft, aRight);
}

// Most players first, then the smaller capacity: 8 players of 10 come before 8 of 20.
int by_players(const void* aLeft, const void* aRight)
{
    const c_lobby_entry& left = entry_of(aLeft);
    const c_lobby_entry& right = entry_of(aRight);
    int order = compare_ints(right.players, left.players);
    if (order == 0)
        order = compare_ints(left.capacity, right.capacity);
    return order != 0 ? order : by_name(aLeft, aRight);
}

int by_first_seconds_descending(const void* aLeft, const void* aRight)
{
    const int order = compare_ints(entry_of(aRight).seconds_first, entry_of(aLeft).seconds_first);
    return order != 0 ? order : by_name(aLeft, aRight);
}

// The index is the sort mode. The size must match the range check in sort, and moving an order
// changes the meaning of stored modes and of the constructor's defaults.
const QNVListCompareFunc kSortOrders[6] = {by_name,          by_first_seconds, by_prize,
                                           by_open_and_rank, by_players,       by_first_seconds_descending};

// Times arrive with a dash: "20-45" becomes "20:45".
QNVString time_field(const QNVString& aField)
{
    QNVString time = aField;
    time.Replace("-", ":");
    return time;
}

// The field positions are the server's format, and the caller must have checked that all 25 are
// there. The caller owns the result until it is added to a list.
c_lobby_entry* build_entry(const QNVStringList& aFields)
{
    c_lobby_entry* entry = new c_lobby_entry;
    entry->name = aFields.Key(0);
    entry->kind = aFields.Key(1).ToInt(0);
    entry->host = aFields.Key(2);
    entry->port = server_port_field(aFields.Key(3));
    entry->capacity = aFields.Key(4).ToInt(0);
    entry->players = aFields.Key(5).ToInt(0);
    entry->seconds_first = aFields.Key(6).ToInt(0);
    entry->seconds_second = aFields.Key(7).ToInt(0);
    // The default is -1, not 0, so that an unreadable field means no minimum rank.
    entry->min_rank = aFields.Key(8).ToInt(-1);
    entry->max_rank = aFields.Key(9).ToInt(0);
    entry->free_flag = aFields.Key(10).ToInt(0);
    entry->prize_type = aFields.Key(11).ToInt(0);
    entry->prize_value = aFields.Key(12).ToInt(0);
    entry->further_value = aFields.Key(13).ToInt(0);
    entry->event_name = aFields.Key(14);
    entry->event_tickets_left = aFields.Key(15).ToInt(0);
    entry->award_ticket = aFields.Key(16).Trim();
    entry->required_ticket = aFields.Key(17).Trim();
    // Set before the split, so the names are added to a list that is already sorted.
    entry->excluded_tickets.SetSorted(true);
    entry->excluded_tickets.Split(aFields.Key(18), '&');
    entry->opening_time = time_field(aFields.Key(19));
    entry->closing_time = time_field(aFields.Key(20));
    entry->event_running = aFields.Key(21).ToInt(0);
    entry->deposit = aFields.Key(22).ToInt(0);
    entry->fee = aFields.Key(23).ToInt(0);
    entry->min_exclusive_count = aFields.Key(24).ToInt(0);
    return entry;
}

bool holds_ticket(const c_account_data& aClub, const QNVString& aName)
{
    return aClub.ticket_count(aName) != 0;
}
} // namespace

c_lobby_list::c_lobby_list()
    : m_total(0)
{
    // Mode 3 puts the lobbies open to the club first; trade and event lobbies start sorted by
    // name.
    m_sort_modes[kFreePlay] = 3;
    m_sort_modes[kTournament] = 3;
    m_sort_modes[kCompetition] = 3;
    m_sort_modes[kTrade] = 0;
    m_sort_modes[kEvents] = 0;
}

c_lobby_list::~c_lobby_list()
{
    clear();
}

// The lists have no free function, so the entries are deleted here before the pointers are
// dropped. The sort modes are kept for the next parse.
void c_lobby_list::clear()
{
    for (int list = 0; list < kListCount; ++list)
    {
        for (int i = 0; i < m_lists[list].Count(); ++i)
            delete static_cast<c_lobby_entry*>(m_lists[list].Get(i));
        m_lists[list].Clear();
    }
    m_total = 0;
}

void c_lobby_list::parse(const QNVString& lobbies, int rank, int exclusive_count,
                         const c_ticket_list* tickets, QNVString& error_text)
{
    error_text = QNVString();
    clear();
    QNVStringList entries;
    entries.Split(lobbies, ',');
    QNVStringList fields;
    long long total = 0;
    for (int e = 0; e < entries.Count(); ++e)
    {
        // A wrong field count skips just this entry; the rest are still read, and a later
        // rejection overwrites the text.
        if (!split_entry_fields(entries.Key(e), fields, kLobbyFieldCount, kLobbyFieldCount))
        {
            error_text = "Invalid numbers of parameters";
            continue;
        }
        c_lobby_entry* entry = build_entry(fields);
        // An event name decides before the kind does, so an event lobby goes to the event list
        // whatever its kind says.
        if (entry->is_event())
        {
            // An event must award a ticket that the ticket list knows; without a ticket list this
            // is not checked. A rejected event is deleted and its players are not counted.
            if (tickets && tickets->find_by_name(entry->award_ticket) < 0)
            {
                error_text = "Invalid Event";
                delete entry;
                continue;
            }
            m_lists[kEvents].Add(entry);
        }
        else if (entry->kind >= kFreePlay && entry->kind <= kTrade)
            m_lists[entry->kind].Add(entry);
        else
        {
            // Counted in the total but listed nowhere.
            if (entry->players > 0)
                total += entry->players;
            delete entry;
            continue;
        }
        // A negative count of players would lower the total; a huge one must not wrap it.
        if (entry->players > 0)
            total += entry->players;
    }
    // The sum is kept in a wider type and capped only here, so two lobbies of 2,000,000,000
    // players give INT_MAX.
    m_total = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    // With both values -1 the entries keep their initial open flag of 1. The filter has to run
    // before the sort, since mode 3 orders by that flag.
    if (rank != -1 || exclusive_count != -1)
        filter_open(rank, exclusive_count);
    for (int list = 0; list < kListCount; ++list)
        sort(list);
}

// Limits are inclusive: ranks 3 to 10 admit rank 3 and rank 10, and a maximum of 0 admits any rank
// from the minimum up. Only the flags change here; the order stays until the next sort.
void c_lobby_list::filter_open(int rank, int exclusive_count)
{
    for (int list = 0; list < kListCount; ++list)
    {
        for (int i = 0; i < m_lists[list].Count(); ++i)
        {
            c_lobby_entry& entry = *static_cast<c_lobby_entry*>(m_lists[list].Get(i));
            const bool open = rank >= entry.min_rank && (entry.max_rank == 0 || rank <= entry.max_rank) &&
                              exclusive_count >= entry.min_exclusive_count;
            entry.open = open ? 1 : 0;
        }
    }
}

void c_lobby_list::set_sort_mode(int list, int mode)
{
    if (list < 0 || list >= kListCount)
        return;
    m_sort_modes[list] = mode;
    sort(list);
}

int c_lobby_list::sort_mode(int list) const
{
    return list >= 0 && list < kListCount ? m_sort_modes[list] : 0;
}

// Expects a valid list number, which its callers ensure. A mode outside the table leaves the order
// alone.
void c_lobby_list::sort(int list)
{
    const int mode = m_sort_modes[list];
    if (mode >= 0 && mode < 6)
        m_lists[list].Sort(kSortOrders[mode]);
}

int c_lobby_list::count(int list) const
{
    return list >= 0 && list < kListCount ? m_lists[list].Count() : 0;
}

c_lobby_entry* c_lobby_list::get(int list, int index) const
{
    if (list < 0 || list >= kListCount)
        return nullptr;
    return static_cast<c_lobby_entry*>(m_lists[list].Get(index));
}

// Gives the first match in the current order, so the index holds only until the list is sorted or
// parsed again. A list number out of range has count 0 and gives -1.
int c_lobby_list::find_by_name(int list, const QNVString& name) const
{
    for (int i = 0; i < count(list); ++i)
        if (get(list, i)->name == name)
            return i;
    return -1;
}

// The order of the checks decides which reason is reported when several apply: the open flag, then
// credits, then the event's own conditions.
int c_lobby_list::check_entry(const c_lobby_entry& entry, const c_account_data& club)
{
    if (entry.open == 0)
        return kEnterNotOpen;
    // Credits, deposit and fee widened: their sum must not wrap.
    const long long credits = club.credits;
    // An amount of 0 is not compared, so a lobby without deposit and fee passes whatever the
    // balance.
    if (entry.deposit != 0 && credits < entry.deposit)
        return kEnterNoCredits;
    if (entry.fee != 0 && credits < entry.fee)
        return kEnterNoCredits;
    // Each amount may be affordable alone but not together: with 100 credits, a deposit of 60 and
    // a fee of 50 pass the checks above, but the sum of 110 fails here.
    if (entry.deposit != 0 && entry.fee != 0 &&
        credits < static_cast<long long>(entry.deposit) + static_cast<long long>(entry.fee))
        return kEnterNoCredits;
    // Tickets and the running state matter only for event lobbies.
    if (!entry.is_event())
        return kEnterOk;
    if (!entry.required_ticket.IsEmpty() && !holds_ticket(club, entry.required_ticket))
        return kEnterNeedsTicket;
    // Holding a single one of the excluded tickets is enough to be turned away.
    for (int i = 0; i < entry.excluded_tickets.Count(); ++i)
        if (holds_ticket(club, entry.excluded_tickets.Key(i)))
            return kEnterHasExcludedTicket;
    if (entry.event_running == 0)
        return kEnterNotRunning;
    if (entry.event_tickets_left == 0)
        return kEnterNoTicketsLeft;
    return kEnterOk;
}
