// The game server's request side: a request text read by its parser and handed to every
// account and club request handler and to the friends server's club rankings, over an
// in-memory store with one club that owns a few cards; and the same bytes read as a
// stored club record, and read as a lobby's power-chip text, the item use it stands for tried
// on that club. Replies must stay "key=value;" texts that start with the error
// value (the rankings' with the echoed search). The bytes are also read as a stored event
// lobby record: what it takes writes back the same.
#include "tests/fuzz/FuzzSupport.h"

#include "tools/gameserver/club_edit.h"
#include "tools/gameserver/event_record.h"
#include "tools/gameserver/friends_ranking.h"
#include "tools/gameserver/game_requests.h"
#include "tools/gameserver/game_store.h"
#include "tools/gameserver/lobby_state.h"

#include <string>

namespace
{
struct fuzz_server
{
    fuzz_server()
    {
        std::string error;
        store.open(":memory:", false, error);
        store.set_password_rounds(1);
        // A few cards of every kind, so the card requests get past their table checks,
        // and a club that owns some of each.
        game_card_tables tables;
        tables.player_ids = {1, 2};
        tables.player_league = {{1, 0}, {2, 1}};
        for (const char* kind : {"player", "move", "bonus", "doc", "trainer", "coach", "build", "sponsor"})
            tables.buyback[kind] = {{1, 0}, {2, 20}, {3, 40}};
        store.set_card_tables(tables);
        store.register_account("Fuzz", "fuzz@example.org", "fuzz1");
        store.change_club("Fuzz",
                          [](club_record& aClub)
                          {
                              for (const char* owned : {"pcards", "mcards", "bcards", "dcards", "tcards", "ccards",
                                                        "scards", "bdcards"})
                                  aClub[owned] = "101010";
                              aClub["tmax"] = aClub["dmax"] = aClub["cmax"] = "3";
                              return true;
                          });
        handlers = account_handlers(store);
        for (const auto& handler : club_handlers(store))
            handlers.insert(handler);
    }
    game_store store;
    std::map<int, game_request_handler> handlers;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static fuzz_server server;
    const std::string bytes(reinterpret_cast<const char*>(aData), aSize);
    game_text request;
    const bool parsed = request.parse(bytes);
    if (parsed)
    {
        KV_FUZZ_CHECK(request.values.size() <= game_text_max_pairs);
        for (const auto& handler : server.handlers)
            {
                const std::string reply = handler.second(request);
                KV_FUZZ_CHECK(reply.compare(0, 6, "error=") == 0);
                KV_FUZZ_CHECK(!reply.empty() && reply.back() == ';');
            }
        // The same text as a lobby's power chip: the item use it stands for, tried on a copy
        // of the club.
        game_text use;
        if (lobby_chip_item_request(request, use))
        {
            KV_FUZZ_CHECK(use.values.size() <= 4 && use.has("ptype") && use.has("playerid"));
            club_record club;
            if (server.store.club("Fuzz", club))
                club_use_item(use, club);
        }
        const std::string ranking = friends_search(server.store, request);
        KV_FUZZ_CHECK(ranking.compare(0, 5, "echo=") == 0 && ranking.back() == ';');
        game_text read_back;
        KV_FUZZ_CHECK(read_back.parse(ranking));
    }
    event_record event;
    KV_FUZZ_SEED_REACHED(parsed || event.parse(bytes));
    if (event.parse(bytes))
    {
        KV_FUZZ_CHECK(event.entrants.size() <= static_cast<size_t>(event_capacity));
        event_record again;
        KV_FUZZ_CHECK(again.parse(event.text()) && again.text() == event.text());
        again.sorted_table();
        again.current();
    }
    const club_record club = game_store::parse_club(bytes);
    KV_FUZZ_CHECK(game_store::club_text(club).size() <= bytes.size() + club.size());
    return 0;
}
