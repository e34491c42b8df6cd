#pragma once

// The request servers' common shape: a scrambled request text, checked and read once,
// answered by one plain reply of the same id. Unknown ids and unreadable texts get
// "error=1;"; with a minimum version, a request whose "version" is below it (or missing)
// gets "error=12;" (the client leaves for its update); every request is logged in one line.

#include "tests/peers/peer_script.h"
#include "tools/gameserver/game_text.h"

#include <functional>
#include <map>
#include <string>

typedef std::function<std::string(const game_text&)> game_request_handler;

// The error of a client too old for this server.
const int game_error_outdated = 12;

peer_script game_request_script(const std::string& aRole, const std::map<int, game_request_handler>& aHandlers,
                                int aMinVersion = 0);

// The name/password rule of the client: 1 to 20 printable characters without space,
// double quote, apostrophe and semicolon.
bool game_valid_login_text(const std::string& aText);
// A line-up text: 14 places (player ids, an empty place allowed) separated by ',', or
// none at all.
bool game_valid_formation(const std::string& aText);

class game_store;
// The club requests (club server; the formation and profile saves also reach the
// account server).
std::map<int, game_request_handler> club_handlers(game_store& aStore);
// The squad requests (2001-2003, 3000, 3002, 3005) and the staff and sponsor requests
// (5000-5301) of the club server.
void add_squad_handlers(game_store& aStore, std::map<int, game_request_handler>& aHandlers);
void add_staff_handlers(game_store& aStore, std::map<int, game_request_handler>& aHandlers);
// The account requests, with the club requests the account server also takes.
std::map<int, game_request_handler> account_handlers(game_store& aStore);
