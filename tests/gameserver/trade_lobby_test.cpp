// The trade lobby's players lists through the game's own lobby clients: a club that comes in
// is announced to those already there (so that either may ask the other to trade), and one
// that leaves goes out of their lists.
#include "tests/gameserver/gameserver_test_support.h"
#include "libs/gamedata/lobby/model/LobbyPlayer.h"
#include "tests/libs/client/lobby/lobby_client_support.h"

TEST_CASE("Game server: the trade lobby announces a club that comes in and one that leaves")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("trade_lobby.db", true), error), error);
    const int port = server.ports().trade_lobby;
    LobbyClientSide alder("Alder", c_network_client_lobby::kTrade, port);
    LobbyClientSide birch("Birch", c_network_client_lobby::kTrade, port);
    alder.client.set_login("Alder", "alder1");
    birch.client.set_login("Birch", "birch1");
    const auto listed = [](LobbyClientSide& side, const char* name) {
        LobbyPlayerList* players = side.client.get_players();
        return players && players->Find(name) != nullptr;
    };

    REQUIRE(LogIn(alder));
    CHECK_FALSE(listed(alder, "Birch"));
    REQUIRE(LogIn(birch));
    CHECK(listed(birch, "Alder"));
    // The one already there hears of the newcomer and may ask him.
    REQUIRE(RunFrames({&alder, &birch}, [&] { return listed(alder, "Birch"); }, 10000));
    REQUIRE(alder.client.request_trade("Birch"));
    REQUIRE(RunFrames({&alder, &birch},
                      [&] { return birch.client.get_challenge()->state == c_lobby_challenge::kTradeReceived; },
                      10000));
    CHECK(std::string(birch.client.get_challenge()->opponent.c_str()) == "Alder");
    REQUIRE(birch.client.decline_trade());

    // Birch leaves: Alder's list loses him.
    birch.client.finish(0, 0);
    CHECK(RunFrames({&alder}, [&] { return !listed(alder, "Birch"); }, 10000));
    alder.client.finish(0, 0);
}
