// c_ticket_list: the event tickets from the login reply's "etickets" value, sorted by name
// (byte order), with the texts the screens show for them.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

struct c_ticket_record
{
    QNVString name;
    QNVString display_text; // shown in place of "#ticket"
    QNVString win_text;     // empty: the lobby screen's standard text for winning it
};

class c_ticket_list
{
public:
    c_ticket_list();
    ~c_ticket_list();
    c_ticket_list(const c_ticket_list&) = delete;
    c_ticket_list& operator=(const c_ticket_list&) = delete;

    // Replaces the content with the entries of 2 or 3 fields; others are skipped.
    void parse(const QNVString& list);
    void clear();
    int count() const { return m_records.Count(); }
    const c_ticket_record* get(int index) const;
    int find_by_name(const QNVString& name) const;

private:
    QNVStringList m_records; // values: owned c_ticket_record*
};
