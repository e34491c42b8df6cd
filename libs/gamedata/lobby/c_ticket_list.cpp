/*
 * Builds a name-sorted list of ticket records from comma-separated text and owns those records.
 * Each parse deletes the old records first, so pointers from get last only until the next parse or
 * clear.
 */
#include "libs/gamedata/lobby/c_ticket_list.h"

#include "libs/gamedata/lobby/server_list_fields.h"

c_ticket_list::c_ticket_list()
{
    m_records.SetSorted(true);
}

c_ticket_list::~c_ticket_list()
{
    clear();
}

void c_ticket_list::clear()
{
    // The list holds bare pointers, so the records are deleted before their slots are dropped.
    for (int i = 0; i < m_records.Count(); ++i)
        delete static_cast<c_ticket_record*>(m_records.Value(i));
    m_records.Clear();
}

void c_ticket_list::parse(const QNVString& list)
{
    clear();
    QNVStringList entries;
    entries.Split(list, ',');
    QNVStringList fields;
    for (int e = 0; e < entries.Count(); ++e)
    {
        // A malformed entry is passed over without ending the parse, so the entries after it still
        // load.
        if (!split_entry_fields(entries.Key(e), fields, 2, 3))
            continue;
        c_ticket_record* record = new c_ticket_record;
        record->name = fields.Key(0);
        record->display_text = fields.Key(1);
        record->win_text = fields.Key(2); // empty with 2 fields
        m_records.AddWithValue(record->name, record);
    }
}

const c_ticket_record* c_ticket_list::get(int index) const
{
    if (index < 0 || index >= m_records.Count())
        return nullptr;
    return static_cast<const c_ticket_record*>(m_records.Value(index));
}

int c_ticket_list::find_by_name(const QNVString& name) const
{
    int position = 0;
    return m_records.Find(name, position) ? position : -1;
}
