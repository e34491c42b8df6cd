// c_world_list: the game worlds from the world screen's "list" value, each with its six
// server addresses and an optional message, sorted by name (byte order), and the world
// the user selected.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

struct c_world_server
{
    QNVString host;
    int port = 0;
};

struct c_world_record
{
    QNVString name;
    unsigned char online = 0;
    // 0 account, 1 club, 2 and 3 unused by the client, 4 lobby list, 5 friends.
    c_world_server servers[6];
    QNVString message; // "\n" written by the server becomes CR LF
};

class c_world_list
{
public:
    c_world_list();
    ~c_world_list();
    c_world_list(const c_world_list&) = delete;
    c_world_list& operator=(const c_world_list&) = delete;

    // Replaces the content with the entries of 14 or 15 fields; others are skipped.
    // The selection is cleared.
    void parse(const QNVString& list);
    void clear();
    int count() const { return m_records.Count(); }
    const c_world_record* get(int index) const;
    // An index outside the list selects none.
    void select(int index);
    const c_world_record* selected() const { return m_selected; }
    int find_by_name(const QNVString& name) const;

private:
    QNVStringList m_records; // values: owned c_world_record*
    const c_world_record* m_selected;
};
