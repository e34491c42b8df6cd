// c_event_list: the event lobbies' events from the login reply's "events" value, sorted by
// name (byte order); the lobby-list screen shows their icons, titles and descriptions.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

struct c_event_record
{
    QNVString name;
    QNVString title;
    QNVString description;
    // A plain file name in "data/menus/events/icons/"; empty when the server named a path.
    QNVString icon;
};

class c_event_list
{
public:
    c_event_list();
    ~c_event_list();
    c_event_list(const c_event_list&) = delete;
    c_event_list& operator=(const c_event_list&) = delete;

    // Replaces the content with the entries of exactly 4 fields; others are skipped.
    void parse(const QNVString& list);
    void clear();
    int count() const { return m_records.Count(); }
    const c_event_record* get(int index) const;
    int find_by_name(const QNVString& name) const;

private:
    QNVStringList m_records; // values: owned c_event_record*
};
