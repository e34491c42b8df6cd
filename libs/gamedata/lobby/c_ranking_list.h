// c_ranking_list: one page of a ranking the friends server returns for a search: clubs
// around a name (kind 0), clubs from a rank position (kind 1) or players by name (kind 2).
// The friends client sets the state while a search is under way; the screens read the
// entries and clear the ready flag once they have reacted.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class SoccerDatabase;

struct c_ranking_entry
{
    int position = 0;
    QNVString name;
    int values[11] = {}; // kind 2 fills only the first
    int player_card = 1; // kind 2 only
    QNVString player_name;
    int player_value = 0;
};

class c_ranking_list
{
public:
    enum
    {
        kNothing = 0,
        kRequested = 1,
        kTimedOut = 2,
        kFailed = 3,
        kFilled = 4
    };

    c_ranking_list();
    ~c_ranking_list();
    c_ranking_list(const c_ranking_list&) = delete;
    c_ranking_list& operator=(const c_ranking_list&) = delete;

    // Deletes every entry; state 0, ready set.
    void clear();
    // Fills the page from the reply's "page" and "top" values. An empty page or an entry
    // with the wrong number of fields fails (state 3); entries before it stay.
    bool parse_page(const QNVString& reply, int kind, const SoccerDatabase* database);
    int count() const { return m_entries.Count(); }
    const c_ranking_entry* get_entry(int index) const;
    // The first entry of that name, case ignored, or -1.
    int find_by_name(const QNVString& name) const;

    int state;
    unsigned char ready;

private:
    void set_state(int new_state);

    QNVList m_entries; // items: owned c_ranking_entry*
};
