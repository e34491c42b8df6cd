// The tournament and competition lobbies, through the game's own lobby client: listed by
// the lobby-list server, loaded to the end (players, schedule, games) before an event
// starts (the default countdown is a minute), and a chat among the clubs waiting there.
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "libs/network/network_server_text.h"
#include "tests/gameserver/gameserver_test_support.h"
#include "tests/libs/client/lobby/lobby_client_support.h"

#include <sstream>

TEST_CASE("Game server: tournament and competition lobbies take clubs in before their event starts")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("events.db", true), error), error);
    for (const char* name : {"Tia", "Cole"})
        REQUIRE(server.store().register_account(name, "x@example.org", "secret") == game_store::ok);

    c_network_client_request request;
    REQUIRE(request.init() == 0);
    // The lobby list's request goes plain, as the client sends it.
    REQUIRE(GameRequest(request, server.ports().lobby_list, 600, "version=57;", false) == 0);
    const std::string lobbies = get_key_value(request.get_reply_text(), "lobbies").c_str();
    CHECK(lobbies.find("Local Cup:1:127.0.0.1:" + std::to_string(server.ports().tournament_lobby) + ":") !=
          std::string::npos);
    CHECK(lobbies.find("Local League:2:127.0.0.1:" + std::to_string(server.ports().competition_lobby) + ":") !=
          std::string::npos);
    // The games a full event plays (field 10), which the entry question tells: three knock-out
    // rounds for eight clubs, seven matchdays.
    const auto games_of = [&lobbies](const std::string& aName)
    {
        const size_t start = lobbies.find(aName + ":");
        std::istringstream fields(lobbies.substr(start, lobbies.find(',', start) - start));
        std::string field;
        for (int i = 0; i <= 10 && std::getline(fields, field, ':'); ++i)
            ;
        return field;
    };
    CHECK(games_of("Local Cup") == "3");
    CHECK(games_of("Local League") == "7");
    request.release(1);

    const struct
    {
        int kind;
        int port;
    } kinds[] = {{c_network_client_lobby::kTournament, server.ports().tournament_lobby},
                 {c_network_client_lobby::kCompetition, server.ports().competition_lobby}};
    for (const auto& k : kinds)
    {
        CAPTURE(k.kind);
        LobbyClientSide tia("Tia", k.kind, k.port);
        LobbyClientSide cole("Cole", k.kind, k.port);
        REQUIRE(LogIn(tia));
        REQUIRE(LogIn(cole));
        const int phase = k.kind == c_network_client_lobby::kTournament ? tia.client.tournament.phase
                                                                          : tia.client.competition.phase;
        CHECK(phase == kPhaseWaiting);
        REQUIRE(tia.client.send_chat("who is in?"));
        REQUIRE(RunFrames({&tia, &cole}, [&] { return cole.client.get_chat()->Count() >= 1; }, 30000));
        CHECK(cole.client.get_chat()->Get(0)->sender == "Tia");
        tia.client.finish(0, 0);
        cole.client.finish(0, 0);
    }
}
