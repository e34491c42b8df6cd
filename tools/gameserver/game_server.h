#pragma once

// The local game server: every server the client talks to (master, account, club,
// lobby list, lobby with the match relay, friends), each on its own loopback port, sharing one
// store. Each role answers through its own game_transport (the client's framing and
// scrambler, a few threads for all its connections, bounded queues and time-outs); a frame
// too long for the client's buffer ends that connection only.

#include "tools/gameserver/game_cards.h"
#include "tools/gameserver/game_store.h"
#include "tools/gameserver/house_language.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class game_transport;
struct game_transport_limits;
class peer_script;

struct game_ports
{
    int master = 0; // 0: a free port
    int account = 0;
    int club = 0;
    int lobby_list = 0;
    int lobby = 0;       // the free-play lobby
    int trade_lobby = 0; // the trade lobby
    int tournament_lobby = 0;
    int competition_lobby = 0;
    int friends = 0;
};

// The tournament and competition lobbies' events (README: "Tournaments and competitions").
struct event_settings
{
    int clubs = 2;          // ready clubs that start the countdown (2 to 8)
    int start_ms = 60000;   // from then to the start
    int pause_ms = 120000;  // after an event's end, before the next one starts
    int answer_ms = 120000; // for both sides of a pairing to send their line-ups
    int rounds = 3;         // the prize needs 2^rounds entrants (the lobby list's field)
};

struct game_server_setup
{
    std::string database; // the store's file
    bool fresh = false;   // start with an empty store
    bool seed = true;     // add the seed accounts to an empty store
    bool quiet = false;   // no log lines
    bool match_cards = false; // new clubs take the match cards (game_store::starting_club)
    std::vector<int> seed_ranks; // the seed clubs' ranks in order (none: a new club's)
    game_card_tables cards; // new clubs' squads, trade fees (no player cards: empty squads)
    int min_version = 0;    // requests of older clients get error 12 (0: none)
    event_settings events;
    game_ports ports;
    std::string relay_record; // a folder: each match's in-match messages recorded there (empty: none)
    // A connection ends when a frame it began is not whole after half_frame_ms, when it
    // sends no frame for silent_ms (at a lobby or the friends server: until it logged in),
    // and when what it is sent has not moved for stall_ms.
    int half_frame_ms = 10000;
    int silent_ms = 30000;
    int stall_ms = 10000;
};

// One log line (to stderr) unless quiet; safe from every thread.
void game_log(const std::string& aLine);
void game_log_quiet(bool aQuiet);

class game_server
{
public:
    game_server();
    ~game_server();
    game_server(const game_server&) = delete;
    game_server& operator=(const game_server&) = delete;

    bool start(const game_server_setup& aSetup, std::string& aError);
    void stop();
    const game_ports& ports() const { return mPorts; }
    // Connections open at all the roles.
    size_t open_connections();
    game_store& store() { return mStore; }

    struct lobby_state;
    struct friends_state;

private:
    bool listen(const peer_script& aScript, const game_transport_limits& aLimits, int& aPort, const char* aRole,
                std::string& aError);
    bool start_lobby(int aKind, int& aPort, const game_server_setup& aSetup, std::string& aError);

    game_store mStore;
    game_card_tables mCards;
    game_ports mPorts;
    std::vector<std::unique_ptr<game_transport>> mServers;
    std::vector<std::shared_ptr<lobby_state>> mLobbies;
    std::shared_ptr<friends_state> mFriends;
    std::shared_ptr<house_language> mLanguage;
};

// The role scripts (one file each).
peer_script friends_script(game_store& aStore, game_server::friends_state& aState);
std::shared_ptr<game_server::friends_state> make_friends_state();
void attach_friends(game_server::friends_state& aState, game_transport* aServer);
// The master hears the clients' region; the account server's message of the day follows it.
peer_script master_script(const game_ports& aPorts, int aMinVersion, std::shared_ptr<house_language> aLanguage);
peer_script account_script(game_store& aStore, int aMinVersion, std::shared_ptr<const house_language> aLanguage);
peer_script club_script(game_store& aStore, int aMinVersion);
peer_script lobby_list_script(const game_ports& aPorts, const event_settings& aEvents, int aMinVersion);
// A lobby of one kind (0 free play, 1 tournament, 2 competition, 3 trade).
peer_script lobby_script(game_store& aStore, game_server::lobby_state& aState, int aKind,
                         const game_card_tables& aCards);
std::shared_ptr<game_server::lobby_state> make_lobby_state();
// Ties a lobby to its server and starts its chat; detach ends the chat (servers stopped).
void attach_lobby(game_server::lobby_state& aState, game_transport* aServer);
void detach_lobby(game_server::lobby_state& aState);
