#pragma once

// The request servers' common shape: a request text (scrambled unless the server's client
// sends it plain, as the lobby list's is), checked and read once,
// answered by one plain reply of the same id. Each server takes only the requests the client
// sends to it; other ids and unreadable texts get "error=1;"; with a minimum version, a request whose "version" is below it (or missing)
// gets "error=12;" (the client leaves for its update); every request is logged in one line.

#include "tests/peers/peer_script.h"
#include "tools/gameserver/game_text.h"
#include "tools/gameserver/house_language.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

typedef std::function<std::string(const game_text&)> game_request_handler;

// The error of a client too old for this server.
const int game_error_outdated = 12;

peer_script game_request_script(const std::string& aRole, const std::map<int, game_request_handler>& aHandlers,
                                int aMinVersion = 0, bool aScrambled = true);

// The name/password rule of the client: 1 to 20 printable characters without space,
// double quote, apostrophe and semicolon.
bool game_valid_login_text(const std::string& aText);
// A line-up text: 14 places (player ids, an empty place allowed) separated by ',', or
// none at all.
bool game_valid_formation(const std::string& aText);

class game_store;
// The club requests of the club server: buy-back 2004, the squad's, staff's and sponsors'
// requests and the team's player places (4000).
std::map<int, game_request_handler> club_handlers(game_store& aStore);
// The club requests of the account server: the profile (1004) and formation (1005) saves and
// the buildings' levels (4000).
void add_account_club_handlers(game_store& aStore, std::map<int, game_request_handler>& aHandlers);
// The squad requests (2001-2003, 3000, 3002, 3005) and the staff and sponsor requests
// (5000-5301) of the club server.
void add_squad_handlers(game_store& aStore, std::map<int, game_request_handler>& aHandlers);
void add_staff_handlers(game_store& aStore, std::map<int, game_request_handler>& aHandlers);
// The account requests (1000-1002, 1006) with the account server's club requests.
// Without a house language the message of the day is English.
std::map<int, game_request_handler> account_handlers(game_store& aStore,
                                                     std::shared_ptr<const house_language> aLanguage = nullptr);
