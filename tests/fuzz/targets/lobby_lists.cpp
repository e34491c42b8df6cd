// The server lists: the input read as a world, event, ticket and lobby list value and as a
// ranking reply of each kind. Every record kept must respect the bounds the readers promise.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/lobby/c_event_list.h"
#include "libs/gamedata/lobby/c_lobby_list.h"
#include "libs/gamedata/lobby/c_ranking_list.h"
#include "libs/gamedata/lobby/c_ticket_list.h"
#include "libs/gamedata/lobby/c_world_list.h"
#include "libs/gamedata/lobby/server_list_fields.h"

#include <string>

// Runs one input text through five list readers in turn: worlds, events, tickets, lobbies and
// rankings. The ticket list read on the way is handed to the first lobby pass, and a small club
// account is what each lobby entry is checked against. Lobby and ranking objects are reused
// between passes, so a later read also meets what an earlier one left behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    // The std::string copy supplies the ending zero the raw input lacks; c_str() also means the
    // text stops at the first zero byte.
    const QNVString text(std::string(reinterpret_cast<const char*>(aData), aSize).c_str());

    c_world_list worlds;
    worlds.parse(text);
    for (int i = 0; i < worlds.count(); ++i)
    {
        KV_FUZZ_CHECK(worlds.get(i)->name.Length() <= kMaxServerFieldLength);
        for (const c_world_server& server : worlds.get(i)->servers)
            KV_FUZZ_CHECK(server.port >= 0 && server.port <= 65535);
    }
    // An index equal to the count is one past the last world, so nothing may stay selected; with
    // no worlds this is select(0).
    worlds.select(worlds.count());
    KV_FUZZ_CHECK(worlds.selected() == nullptr);

    c_event_list events;
    events.parse(text);
    for (int i = 0; i < events.count(); ++i)
        KV_FUZZ_CHECK(events.get(i)->icon.IsEmpty() || is_plain_file_name(events.get(i)->icon));

    c_ticket_list tickets;
    tickets.parse(text);

    c_account_data club;
    club.credits = 100;
    club.add_tickets("gold", 1);
    c_lobby_list lobbies;
    QNVString error;
    for (int pass = 0; pass < 2; ++pass)
    {
        // Pass 0 gives 5, 2 and the tickets, pass 1 gives -1, -1 and no ticket list.
        lobbies.parse(text, pass ? -1 : 5, pass ? -1 : 2, pass ? nullptr : &tickets, error);
        KV_FUZZ_CHECK(lobbies.total() >= 0);
        for (int list = 0; list < c_lobby_list::kListCount; ++list)
        {
            for (int mode = 0; mode < 6; ++mode)
                lobbies.set_sort_mode(list, mode);
            for (int i = 0; i < lobbies.count(list); ++i)
            {
                const c_lobby_entry* entry = lobbies.get(list, i);
                KV_FUZZ_CHECK(entry != nullptr);
                // The events list is judged by is_event(); in the others the entry's kind equals
                // the list index.
                KV_FUZZ_CHECK(list == c_lobby_list::kEvents ? entry->is_event() : entry->kind == list);
                const int code = c_lobby_list::check_entry(*entry, club);
                KV_FUZZ_CHECK(code >= 0 && code <= 6);
            }
        }
    }

    c_ranking_list ranking;
    for (int kind = 0; kind < 3; ++kind)
    {
        const bool filled = ranking.parse_page(text, kind, nullptr);
        KV_FUZZ_CHECK(filled == (ranking.state == c_ranking_list::kFilled));
        // Positions must run without gaps: 4, 5, 6 passes, 4, 6 fails. Replies with fewer than two
        // entries skip the loop.
        for (int i = 1; i < ranking.count(); ++i)
            KV_FUZZ_CHECK(ranking.get_entry(i)->position == ranking.get_entry(i - 1)->position + 1);
    }
    return 0;
}
