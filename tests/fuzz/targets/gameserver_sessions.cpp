// The game server's sessions: whole sequences of client frames (log-ins, lobby requests,
// challenges and the relay, trades, friends) handed in-process to the role scripts the
// server runs, four clients a role, over an in-memory store with two clubs. After every
// frame each lobby knows a club by one connection only (whatever the case of its name)
// and no club trades with itself; when the clients have gone, nothing of them is left.
#include "tests/fuzz/FuzzGameSessions.h"
#include "tests/fuzz/FuzzSupport.h"

#include "tools/gameserver/game_requests.h"
#include "tools/gameserver/game_server.h"
#include "tools/gameserver/game_store.h"
#include "tools/gameserver/lobby_state.h"

#include <cstdlib>
#include <set>
#include <string>

namespace
{
long long credits_of(game_store& aStore, const char* aName)
{
    club_record club;
    aStore.club(aName, club);
    return std::atoll(club["credits"].c_str());
}

struct fuzz_world
{
    fuzz_world()
    {
        game_log_quiet(true);
        std::string error;
        store.open(":memory:", false, error);
        store.set_password_rounds(1);
        tables.player_ids = {1, 2};
        tables.player_league = {{1, 0}, {2, 1}};
        for (const char* kind : {"player", "move", "bonus", "doc", "trainer", "coach", "build", "sponsor"})
            tables.buyback[kind] = {{1, 0}, {2, 20}, {3, 40}};
        store.set_card_tables(tables);
        store.set_player_cards(tables.player_ids);
        store.register_account("Selfie", "selfie@example.org", "selfie1");
        store.register_account("Other", "other@example.org", "other1");
        std::map<int, game_request_handler> handlers = account_handlers(store);
        for (const auto& handler : club_handlers(store))
            handlers.insert(handler);
        scripts[0] = game_request_script("account", handlers);
        for (int kind : {0, 3})
        {
            lobby_state& lobby = kind == 0 ? free_play : trade;
            lobby.kind = kind;
            // The chat's lines go nowhere: the clients here read nothing.
            lobby.chat.start([] { return std::vector<int>(); }, [](int, const std::string&) {});
            scripts[kind == 0 ? 1 : 2] = lobby_script(store, lobby, kind, tables);
        }
        friends = make_friends_state();
        scripts[3] = friends_script(store, *friends);
    }

    // A connection's number at its role: a new one once the earlier has ended.
    int connection(int aRole, int aClient) const { return generation[aRole][aClient] * fuzz_session_clients + aClient; }

    void end(int aRole, int aClient)
    {
        if (!open[aRole][aClient])
            return;
        scripts[aRole].closed(connection(aRole, aClient));
        open[aRole][aClient] = false;
        ++generation[aRole][aClient];
    }

    game_store store;
    game_card_tables tables;
    lobby_state free_play;
    lobby_state trade;
    std::shared_ptr<game_server::friends_state> friends;
    peer_script scripts[fuzz_session_roles];
    bool open[fuzz_session_roles][fuzz_session_clients] = {};
    int generation[fuzz_session_roles][fuzz_session_clients] = {};
};

// One club, one connection: the lobby's two maps mirror each other.
void check_lobby(lobby_state& aLobby)
{
    std::lock_guard<std::mutex> guard(aLobby.lock);
    KV_FUZZ_CHECK(aLobby.names.size() == aLobby.connections.size());
    for (const auto& entry : aLobby.names)
    {
        const auto back = aLobby.connections.find(entry.second);
        KV_FUZZ_CHECK(back != aLobby.connections.end() && back->second == entry.first);
    }
    for (const auto& pair : aLobby.trade_partner)
        KV_FUZZ_CHECK(!game_same_name(pair.first, pair.second));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static fuzz_world world;
    // Credits come from match prizes (free play only) and leave as trade fees: a session
    // without a match result may never add to both clubs' credits together.
    const long long before = credits_of(world.store, "Selfie") + credits_of(world.store, "Other");
    bool played = false;
    size_t at = 0;
    fuzz_session_record record;
    int frames = 0;
    while (FuzzSessionNext(aData, aSize, at, record) && frames < 256)
    {
        if (record.ends)
        {
            world.end(record.role, record.connection);
            continue;
        }
        ++frames;
        played = played || (record.role == 1 && record.type >= 600 && record.type <= 604);
        world.open[record.role][record.connection] = true;
        peer_frame frame;
        frame.connection = world.connection(record.role, record.connection);
        frame.type = record.type;
        frame.body = record.body;
        peer_steps steps;
        world.scripts[record.role].steps_for(frame, steps);
        for (const peer_step& step : steps)
            if (step.kind == peer_step::close_connection)
                world.end(record.role, record.connection);
        check_lobby(world.free_play);
        check_lobby(world.trade);
    }
    KV_FUZZ_SEED_REACHED(frames > 0);
    for (int role = 0; role < fuzz_session_roles; ++role)
        for (int client = 0; client < fuzz_session_clients; ++client)
            world.end(role, client);
    for (lobby_state* lobby : {&world.free_play, &world.trade})
    {
        std::lock_guard<std::mutex> guard(lobby->lock);
        KV_FUZZ_CHECK(lobby->names.empty() && lobby->connections.empty() && lobby->opponent.empty() &&
                      lobby->match.empty() && lobby->trade_partner.empty());
    }
    const long long after = credits_of(world.store, "Selfie") + credits_of(world.store, "Other");
    KV_FUZZ_CHECK(played || after <= before);
    return 0;
}
