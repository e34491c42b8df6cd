// The lobby-list server: request 600 lists the lobbies (25 fields each). All of them are
// this server's: a free-play lobby, a trade lobby, and a tournament and a competition
// lobby for 8 clubs whose events pay their prize (credits) from 2^rounds clubs on, each
// listed with the games its full event plays.
#include "tools/gameserver/event_record.h"
#include "tools/gameserver/game_requests.h"
#include "tools/gameserver/game_server.h"

peer_script lobby_list_script(const game_ports& aPorts, const event_settings& aEvents, int aMinVersion)
{
    // name:kind:host:port:capacity:players:seconds:seconds:min rank:max rank:games:prize
    // type:prize:minimum prize:event:tickets left:award:required:excluded:opens:closes:
    // running:deposit:fee:exclusive cards
    const auto event_fields = [&aEvents](int aKind)
    {
        return ":" + std::to_string(event_capacity) + ":0:0:0:-1:0:" + std::to_string(event_games(aKind)) + ":" +
               std::to_string(event_prize_type) + ":" +
               std::to_string(event_prize(aKind)) + ":" + std::to_string(aEvents.rounds) + "::::::::0:0:0:0";
    };
    const std::string lobbies =
        "Local Park:0:127.0.0.1:" + std::to_string(aPorts.lobby) + ":250:0:0:0:-1:0:1:2:100:5::::::::0:0:0:0," +
        // A trade lobby plays no games: its entry shows the trade notice, not the games' confirmation.
        "Local Market:3:127.0.0.1:" + std::to_string(aPorts.trade_lobby) + ":250:0:0:0:-1:0:0:0:0:0::::::::0:0:0:0," +
        "Local Cup:1:127.0.0.1:" + std::to_string(aPorts.tournament_lobby) + event_fields(1) + "," +
        "Local League:2:127.0.0.1:" + std::to_string(aPorts.competition_lobby) + event_fields(2);
    return game_request_script("lobby-list", {{600, [lobbies](const game_text&)
                                               { return game_reply().add("error", 0).add("lobbies", lobbies).text(); }}},
                               aMinVersion, false);
}
