/*
 * Parses comma-separated world entries into owned records kept sorted by name, and remembers one
 * of them as selected. The selection is a pointer into those records, so clearing or parsing again
 * drops it along with them.
 */
#include "libs/gamedata/lobby/c_world_list.h"

#include "libs/gamedata/lobby/server_list_fields.h"

c_world_list::c_world_list()
    : m_selected(nullptr)
{
    m_records.SetSorted(true);
}

c_world_list::~c_world_list()
{
    clear();
}

void c_world_list::clear()
{
    // Reset before the deletes, since it may point at a record that is about to go.
    m_selected = nullptr;
    for (int i = 0; i < m_records.Count(); ++i)
        delete static_cast<c_world_record*>(m_records.Value(i));
    m_records.Clear();
}

void c_world_list::parse(const QNVString& list)
{
    clear();
    QNVStringList entries;
    entries.Split(list, ',');
    QNVStringList fields;
    for (int e = 0; e < entries.Count(); ++e)
    {
        if (!split_entry_fields(entries.Key(e), fields, 14, 15))
            continue;
        c_world_record* record = new c_world_record;
        record->name = fields.Key(0);
        record->online = fields.Key(1).ToInt(0) != 0 ? 1 : 0;
        // Host and port alternate from field 2: server 0 takes fields 2 and 3, server 5 takes 12
        // and 13.
        for (int s = 0; s < 6; ++s)
        {
            record->servers[s].host = fields.Key(2 + 2 * s);
            record->servers[s].port = server_port_field(fields.Key(3 + 2 * s));
        }
        record->message = fields.Key(14); // empty with 14 fields
        record->message.Replace("\\n", "\r\n");
        m_records.AddWithValue(record->name, record);
    }
}

const c_world_record* c_world_list::get(int index) const
{
    if (index < 0 || index >= m_records.Count())
        return nullptr;
    return static_cast<const c_world_record*>(m_records.Value(index));
}

void c_world_list::select(int index)
{
    // get returns null for an index out of range, which leaves nothing selected.
    m_selected = get(index);
}

int c_world_list::find_by_name(const QNVString& name) const
{
    int position = 0;
    return m_records.Find(name, position) ? position : -1;
}
