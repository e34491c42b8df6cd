// c_lobby_list: every lobby of the lobby-list server's "lobbies" value in five lists (free
// play, tournament, competition, trade and event lobbies), each with its own sort order,
// the open flags for the user's club and the entry check the lobby-list screen asks.
#pragma once

#include "libs/gamedata/lobby/c_lobby_entry.h"

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class c_account_data;
class c_ticket_list;

class c_lobby_list
{
public:
    enum
    {
        kFreePlay = 0,
        kTournament = 1,
        kCompetition = 2,
        kTrade = 3,
        kEvents = 4,
        kListCount = 5
    };

    // Entry check codes.
    enum
    {
        kEnterOk = 0,
        kEnterNotOpen = 1,
        kEnterNeedsTicket = 2,
        kEnterHasExcludedTicket = 3,
        kEnterNoTicketsLeft = 4,
        kEnterNotRunning = 5,
        kEnterNoCredits = 6
    };

    c_lobby_list();
    ~c_lobby_list();
    c_lobby_list(const c_lobby_list&) = delete;
    c_lobby_list& operator=(const c_lobby_list&) = delete;

    // Replaces the content. error_text gets the text of the last rejected entry, empty
    // when none was rejected. rank and exclusive_count both -1 leave every entry open.
    void parse(const QNVString& lobbies, int rank, int exclusive_count, const c_ticket_list* tickets,
               QNVString& error_text);
    void clear();
    void filter_open(int rank, int exclusive_count);
    // A mode outside 0..5 is stored and leaves the order as it is; a list outside 0..4
    // is ignored.
    void set_sort_mode(int list, int mode);
    int sort_mode(int list) const;

    int count(int list) const;
    c_lobby_entry* get(int list, int index) const;
    int find_by_name(int list, const QNVString& name) const;
    int total() const { return m_total; }

    static int check_entry(const c_lobby_entry& entry, const c_account_data& club);

private:
    void sort(int list);

    QNVList m_lists[kListCount]; // items: owned c_lobby_entry*
    int m_sort_modes[kListCount];
    int m_total;
};
