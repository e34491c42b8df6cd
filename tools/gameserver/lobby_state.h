#pragma once

// What one lobby server knows about its connections: who logged in on which, open
// challenges, matches (pairs of connections) and trades. Shared by the lobby's files.

#include "tests/peers/peer_script.h"
#include "tools/gameserver/game_cards.h"
#include "tools/gameserver/game_server.h"
#include "tools/gameserver/game_text.h"
#include "tools/gameserver/lobby_chat.h"
#include "tools/gameserver/lobby_event.h"
#include "tools/gameserver/relay_recorder.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct game_server::lobby_state
{
    std::mutex lock;
    int kind = 0; // 0 free play, 1 tournament, 2 competition, 3 trade
    lobby_chat chat;
    std::unique_ptr<lobby_event> event; // tournament and competition lobbies
    game_transport* server = nullptr;
    std::map<int, std::string> names;                 // connection -> club name
    // Keyed by club name, in the store's rule (game_name_less): one club whatever the case.
    std::map<std::string, int, game_name_less> connections;           // club name -> connection
    std::map<std::string, std::string, game_name_less> challenger_of; // challenged -> challenger
    std::map<int, int> opponent;                      // connection -> its match opponent's
    // A running match, by connection: the side it plays (1 the challenger, 2 the other),
    // the goals of each side as that connection reported them (600) and its end text
    // (602; empty until then); the score the lobby was last told (free play).
    struct match_side
    {
        int team = 0;
        int goals[2] = {0, 0};
        int told[2] = {0, 0};
        std::string end;
    };
    std::map<int, match_side> match;
    // With the server's --relay-record folder: each running match's recording, by connection.
    std::string record_folder;
    std::map<int, std::shared_ptr<relay_recorder>> recording;
    // Trades, by club name: the asked partner (until accepted), the partner of a running
    // trade, the last offer text and the trade id each side confirmed (-1: none).
    std::map<std::string, std::string, game_name_less> trade_asker_of;
    std::map<std::string, std::string, game_name_less> trade_partner;
    std::map<std::string, std::string, game_name_less> offer;
    std::map<std::string, int, game_name_less> confirmed;
};

typedef game_server::lobby_state lobby_state;

std::string lobby_name_of(lobby_state& aState, int aConnection);
int lobby_connection_of(lobby_state& aState, const std::string& aName);
void lobby_send_to(lobby_state& aState, int aConnection, int aType, const std::string& aBody);
// The message to every club logged in to the lobby.
void lobby_send_all(lobby_state& aState, int aType, const std::string& aBody);
// The key of a free-play game in the lobby's games list (400 when it starts, 410 at its
// end), made from the connections of team 1 and team 2.
std::string lobby_game_key(int aFirstConnection, int aSecondConnection);
// A free-play game's entry in the lobby's games list, as its start (400) and score changes
// (420) give it: team 1's connection and club first.
std::string free_play_game_entry(int aFirstConnection, int aSecondConnection, const std::string aNames[2],
                                 const int aGoals[2]);
// Starts a match between two clubs of the lobby (team 1 the first), each playing the
// line-up and tactic given (an unusable or empty one: its stored one): each gets 530 with
// its side and the other's club record, and the relay pairs their connections. In the
// free-play lobby every club gets the new game (400).
void lobby_start_match(game_store& aStore, lobby_state& aState, const std::string aNames[2],
                       const std::string aFormation[2], const std::string aTactic[2]);

// The trade messages (900 to 960) of a trade lobby; false for other types.
bool lobby_trade_message(game_store& aStore, lobby_state& aState, const game_card_tables& aCards,
                         const peer_frame& aFrame, peer_steps& aOut);
// Another club of the lobby for the inspect page (700 -> 701).
peer_steps lobby_inspect(game_store& aStore, lobby_state& aState, const peer_frame& aFrame);
// The item use of request 3009 ("ptype", "sid", "playerid", "pid") that a power-chip text
// stands for; false for a text that names no item, two items or no target.
bool lobby_chip_item_request(const game_text& aChip, game_text& aOut);
// A power chip used outside a match (604 -> 604); false for other types and in a match.
bool lobby_power_chip(game_store& aStore, lobby_state& aState, const peer_frame& aFrame, peer_steps& aOut);
// A club leaving ends its trade (the partner is told as for a decline).
void lobby_trade_leave(lobby_state& aState, const std::string& aName);
