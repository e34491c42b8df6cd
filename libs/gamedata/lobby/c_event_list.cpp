/*
 * Keeps the events of a server text as owned records in a string list sorted by name, which serves
 * access by index and search by name; each parse replaces them all.
 */
#include "libs/gamedata/lobby/c_event_list.h"

#include "libs/gamedata/lobby/server_list_fields.h"

c_event_list::c_event_list()
{
    m_records.SetSorted(true);
}

c_event_list::~c_event_list()
{
    clear();
}

void c_event_list::clear()
{
    // The string list holds the records as plain values, so they are deleted before it drops the
    // pointers.
    for (int i = 0; i < m_records.Count(); ++i)
        delete static_cast<c_event_record*>(m_records.Value(i));
    m_records.Clear();
}

void c_event_list::parse(const QNVString& list)
{
    clear();
    QNVStringList entries;
    entries.Split(list, ',');
    QNVStringList fields;
    for (int e = 0; e < entries.Count(); ++e)
    {
        if (!split_entry_fields(entries.Key(e), fields, 4, 4))
            continue;
        c_event_record* record = new c_event_record;
        record->name = fields.Key(0);
        record->title = fields.Key(1);
        record->description = fields.Key(2);
        // The icon is opened as a file under the icon folder: a server-sent path must not
        // reach any other file.
        if (is_plain_file_name(fields.Key(3)))
            record->icon = fields.Key(3);
        m_records.AddWithValue(record->name, record);
    }
}

// The record is valid only until the next parse or clear.
const c_event_record* c_event_list::get(int index) const
{
    if (index < 0 || index >= m_records.Count())
        return nullptr;
    return static_cast<const c_event_record*>(m_records.Value(index));
}

// Find reports the position through its second argument, which counts only when it returns true.
int c_event_list::find_by_name(const QNVString& name) const
{
    int position = 0;
    return m_records.Find(name, position) ? position : -1;
}
