/*
 * Turns one ranking reply into owned entries and reports the outcome through state and ready.
 * parse_page empties the list, splits the page value at commas and each piece into fields, then
 * numbers the entries upward from the reply's top value. It leaves through set_state on success
 * and on failure, so a caller that polls ready notices either. The lookups read only what the last
 * parse stored.
 */
#include "libs/gamedata/lobby/c_ranking_list.h"

#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/lobby/server_list_fields.h"

#include "libs/foundation/text/QNVStringList.h"
#include "libs/network/network_server_text.h"

#include <climits>

namespace
{
const int kClubFieldCount = 12;
const int kPlayerFieldCount = 5;

// Gives the literal text ERROR when there is no database or it has no such card, so the caller
// need not check for null.
QNVString player_card_name(const SoccerDatabase* aDatabase, int aCard)
{
    const PlayerCardDef* card = aDatabase ? aDatabase->GetPlayerCard(aCard) : nullptr;
    return card ? card->Name : QNVString("ERROR");
}
} // namespace

c_ranking_list::c_ranking_list()
    : state(kNothing)
    , ready(0)
{
}

c_ranking_list::~c_ranking_list()
{
    clear();
}

void c_ranking_list::set_state(int new_state)
{
    state = new_state;
    // Raised even when the state keeps its value, so a second failure in a row is noticed too.
    ready = 1;
}

void c_ranking_list::clear()
{
    for (int i = 0; i < m_entries.Count(); ++i)
        delete static_cast<c_ranking_entry*>(m_entries.Get(i));
    m_entries.Clear();
    set_state(kNothing);
}

bool c_ranking_list::parse_page(const QNVString& reply, int kind, const SoccerDatabase* database)
{
    clear();
    QNVStringList entries;
    entries.Split(get_key_value(reply, "page"), ',');
    if (entries.Count() == 0)
    {
        set_state(kFailed);
        return false;
    }
    // A position beyond the int range cannot be shown; a hostile "top" is held inside it.
    const long long top = get_key_value(reply, "top").ToInt(0);
    const long long last_start = static_cast<long long>(INT_MAX) - entries.Count();
    // With top 0 and 10 entries the positions run from 1 to 10. With top at INT_MAX, start is held
    // at INT_MAX - 10, so the last position is INT_MAX - 1 and the cast below fits.
    const long long start = top + 1 > last_start ? last_start : (top + 1 < INT_MIN ? INT_MIN : top + 1);
    const bool clubs = kind == 0 || kind == 1;
    const int field_count = clubs ? kClubFieldCount : kPlayerFieldCount;
    QNVStringList fields;
    for (int i = 0; i < entries.Count(); ++i)
    {
        // Checked before the entry is allocated, so the early return has nothing to free.
        if (!split_entry_fields(entries.Key(i), fields, field_count, field_count))
        {
            set_state(kFailed);
            return false;
        }
        c_ranking_entry* entry = new c_ranking_entry;
        entry->position = static_cast<int>(start + i);
        entry->name = fields.Key(0);
        if (clubs)
        {
            // The 12 club fields are the name and 11 numbers, so 1 + v ends at field 11.
            for (int v = 0; v < 11; ++v)
                entry->values[v] = fields.Key(1 + v).ToInt(0);
        }
        else
        {
            entry->values[0] = fields.Key(1).ToInt(0);
            entry->player_card = fields.Key(2).ToInt(1);
            entry->player_name = fields.Key(3);
            // A blank name is filled from the card, which is why the card number is read first.
            if (entry->player_name.Trim().IsEmpty())
                entry->player_name = player_card_name(database, entry->player_card);
            entry->player_value = fields.Key(4).ToInt(0);
        }
        m_entries.Add(entry);
    }
    set_state(kFilled);
    return true;
}

const c_ranking_entry* c_ranking_list::get_entry(int index) const
{
    return static_cast<const c_ranking_entry*>(m_entries.Get(index));
}

int c_ranking_list::find_by_name(const QNVString& name) const
{
    for (int i = 0; i < m_entries.Count(); ++i)
        if (get_entry(i)->name.CompareNoCase(name) == 0)
            return i;
    return -1;
}
