/*
 * Brings the server's roles up over one store and takes them down again. start() readies the store
 * and the cards, then opens a transport for each role in turn. listen() appends the transport to
 * mServers, where the next step finds it with back() to tie a lobby or the friends state to it,
 * and writes the real port into mPorts for the scripts made last. If a role fails to start, stop()
 * ends what already runs: events, transports, then chats.
 */
#include "tools/gameserver/game_server.h"

#include "tools/gameserver/game_transport.h"
#include "tools/gameserver/lobby_state.h"

#include <atomic>
#include <algorithm>
#include <cstdio>
#include <thread>

namespace
{
std::mutex log_lock;
std::atomic<bool> log_quiet{false};

game_transport_limits limits_of(const game_server_setup& aSetup)
{
    game_transport_limits limits;
    limits.half_frame_ms = aSetup.half_frame_ms;
    limits.silent_ms = aSetup.silent_ms;
    limits.stall_ms = aSetup.stall_ms;
    return limits;
}

// Each role takes a worker a core, up to 8: the request servers check password hashes,
// the lobbies fan their clubs' news out.
game_transport_limits role_limits(const game_server_setup& aSetup)
{
    game_transport_limits limits = limits_of(aSetup);
    // hardware_concurrency() may answer 0 when the count is unknown, hence the lower bound: 0 or 1
    // gives 2 workers, 6 gives 6, 16 gives 8.
    limits.workers = static_cast<int>(std::max(2u, std::min(8u, std::thread::hardware_concurrency())));
    return limits;
}

// Whether the tables hold every match card a new club would take.
bool match_cards_known(const game_card_tables& aCards)
{
    const auto in = [&](const char* aKind, int aId)
    {
        const auto table = aCards.buyback.find(aKind);
        return table != aCards.buyback.end() && table->second.count(aId) > 0;
    };
    for (int id : game_store::match_move_cards())
        if (!in("move", id))
            return false;
    return in("coach", game_store::match_coach_card());
}
} // namespace

void game_log(const std::string& aLine)
{
    if (log_quiet.load())
        return;
    std::lock_guard<std::mutex> guard(log_lock);
    std::fprintf(stderr, "%s\n", aLine.c_str());
}

void game_log_quiet(bool aQuiet)
{
    log_quiet.store(aQuiet);
}

game_server::game_server() = default;

game_server::~game_server()
{
    stop();
}

size_t game_server::open_connections()
{
    size_t open = 0;
    for (const auto& server : mServers)
        open += server->open_connections();
    return open;
}

bool game_server::listen(const peer_script& aScript, const game_transport_limits& aLimits, int& aPort,
                         const char* aRole, std::string& aError)
{
    // The transport joins mServers only once it has started. On failure the unique_ptr destroys it
    // here, so back() is a running server after each success.
    std::unique_ptr<game_transport> server(new game_transport(aScript, aLimits));
    if (!server->start(aPort))
    {
        aError = std::string("the ") + aRole + " server cannot listen on port " + std::to_string(aPort);
        return false;
    }
    // Port 0 is replaced by the port really taken, so mPorts holds usable numbers for the scripts
    // made later.
    aPort = server->port();
    game_log(std::string(aRole) + " server listens on 127.0.0.1:" + std::to_string(aPort));
    mServers.push_back(std::move(server));
    return true;
}

bool game_server::start_lobby(int aKind, int& aPort, const game_server_setup& aSetup, std::string& aError)
{
    mLobbies.push_back(make_lobby_state());
    // The state is stored before listen() because the script refers to it. It lives on the heap,
    // so this reference holds while mLobbies grows.
    lobby_state& lobby = *mLobbies.back();
    lobby.kind = aKind;
    lobby.record_folder = aSetup.relay_record;
    if (aKind == 1 || aKind == 2)
        lobby.event.reset(new lobby_event(mStore, lobby, aKind, aSetup.events));
    // aKind indexes this table, so it must be 0 to 3.
    static const char* const roles[] = {"lobby", "tournament lobby", "competition lobby", "trade lobby"};
    if (!listen(lobby_script(mStore, lobby, aKind, mCards), role_limits(aSetup), aPort, roles[aKind], aError))
        return false;
    attach_lobby(lobby, mServers.back().get());
    // The event starts last: its thread sends to the lobby, which gets its server in
    // attach_lobby().
    if (lobby.event)
        lobby.event->start();
    return true;
}

bool game_server::start(const game_server_setup& aSetup, std::string& aError)
{
    game_log_quiet(aSetup.quiet);
    if (!mStore.open(aSetup.database, aSetup.fresh, aError))
        return false;
    // seed() builds its clubs from the player cards and the match-card switch, so both are set
    // before it runs.
    mStore.set_player_cards(aSetup.cards.player_ids);
    if (aSetup.match_cards && !match_cards_known(aSetup.cards))
    {
        aError = "the match cards are not in the card tables";
        return false;
    }
    mStore.set_match_cards(aSetup.match_cards);
    mStore.set_card_tables(aSetup.cards);
    mCards = aSetup.cards;
    if (aSetup.seed && !mStore.seed(aSetup.seed_ranks))
    {
        aError = "the seed accounts cannot be stored";
        return false;
    }
    mPorts = aSetup.ports;
    // The master and lobby-list servers name the other ports, so they start last.
    mFriends = make_friends_state();
    mLanguage = std::make_shared<house_language>();
    // The chain stops at the first role that fails, so aError keeps that role's message.
    bool ok = listen(account_script(mStore, aSetup.min_version, mLanguage), role_limits(aSetup), mPorts.account,
                     "account", aError) &&
              listen(club_script(mStore, aSetup.min_version), role_limits(aSetup), mPorts.club, "club", aError) &&
              start_lobby(0, mPorts.lobby, aSetup, aError) &&
              start_lobby(3, mPorts.trade_lobby, aSetup, aError) &&
              start_lobby(1, mPorts.tournament_lobby, aSetup, aError) &&
              start_lobby(2, mPorts.competition_lobby, aSetup, aError) &&
              listen(friends_script(mStore, *mFriends), role_limits(aSetup), mPorts.friends, "friends", aError);
    // The friends transport is the last one in mServers only until the next listen() appends
    // another.
    if (ok)
        attach_friends(*mFriends, mServers.back().get());
    ok = ok && listen(lobby_list_script(mPorts, aSetup.events, aSetup.min_version), role_limits(aSetup), mPorts.lobby_list, "lobby-list", aError) &&
         listen(master_script(mPorts, aSetup.min_version, mLanguage), role_limits(aSetup), mPorts.master, "master",
                aError);
    if (!ok)
        stop();
    return ok;
}

// May run twice, as when the destructor follows a call by hand: the lists are then empty and
// close() accepts a closed store.
void game_server::stop()
{
    // The events' threads send to the lobbies: they end first.
    for (auto& lobby : mLobbies)
        if (lobby->event)
            lobby->event->stop();
    for (auto& server : mServers)
        server->stop();
    // The chat threads push to the servers: they end before the servers go.
    for (auto& lobby : mLobbies)
        detach_lobby(*lobby);
    mServers.clear();
    mLobbies.clear();
    mFriends.reset();
    mStore.close();
}
