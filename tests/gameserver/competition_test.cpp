// A competition of the local league through the game's own lobby clients: three clubs
// meet each other over three matchdays (one free each day); a draw, a win, and a club
// that leaves before its last match, which its opponent wins; the scoreboard and the
// winner's prize reach the clients and the stored clubs.
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "tests/gameserver/event_test_support.h"
#include "tools/gameserver/event_record.h"

namespace
{
const LobbyTableEntry* Line(LobbyClientSide& aSide, const char* aName)
{
    return aSide.client.competition.standings.Find(aName);
}

int CompetitionStatus(LobbyClientSide& aSide, const char* aName)
{
    const LobbyPlayer* player = aSide.client.competition.players.Find(aName);
    return player ? player->competition.status : -1;
}
} // namespace

TEST_CASE("Game server: a competition plays its matchdays into the scoreboard and pays its winner")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(EventServerSetup("competition.db", true), error), error);
    {
        EventClubs clubs(server, c_network_client_lobby::kCompetition, server.ports().competition_lobby,
                         {"Dee", "Eli", "Fay"});
        LobbyClientSide& dee = clubs[0];
        LobbyClientSide& eli = clubs[1];
        LobbyClientSide& fay = clubs[2];

        // Matchday 1: Eli and Fay draw 1:1, Dee is free.
        const int draw[2] = {1, 1};
        PlayPairing(clubs, eli, fay, draw);
        // Dee's own status reaches his client like the others' (not by the time the match ended).
        REQUIRE(clubs.Run([&] { return CompetitionStatus(dee, "Dee") == kStatusBye; }));
        REQUIRE(clubs.Run([&] { return Line(dee, "Eli")->drawn == 1 && Line(dee, "Fay")->drawn == 1; }));
        REQUIRE(clubs.Run([&] { return dee.client.competition.results.FindMatchday(0) != nullptr; }));
        CHECK(dee.client.competition.results.FindMatchday(0)->Count() == 1);
        CHECK(CompetitionStatus(dee, "Eli") == kStatusDraw);
        CHECK(dee.client.competition.players.Find("Dee")->competition.position == -1);

        // Matchday 2: Dee beats Eli 3:0 and leads the table.
        const int win[2] = {3, 0};
        PlayPairing(clubs, dee, eli, win);
        REQUIRE(clubs.Run([&] { return Line(fay, "Dee")->won == 1; }));
        CHECK(fay.client.competition.standings.GetEntry(0)->name == "Dee");
        CHECK(fay.client.competition.players.Find("Dee")->competition.position == 1);
        REQUIRE(fay.client.competition.results.FindMatchday(1) != nullptr);
        CHECK(fay.client.competition.results.FindMatchday(1)->Get(0)->winner == "Dee");

        // Matchday 3: Dee against Fay, who leaves before the match: Dee wins it and the
        // competition.
        REQUIRE(clubs.Run(
            [&]
            {
                return dee.client.get_challenge()->state == c_lobby_challenge::kPaired &&
                       fay.client.get_challenge()->state == c_lobby_challenge::kPaired;
            }));
        fay.client.finish(0, 0);
        REQUIRE(clubs.Run(
            [&]
            { return dee.client.competition.winner == "Dee" && eli.client.competition.winner == "Dee"; }));
        for (LobbyClientSide* side : {&dee, &eli})
        {
            CHECK(side->client.competition.phase == kPhaseOver);
            CHECK(side->client.competition.prize_won == 1);
            CHECK(side->client.competition.prize == event_prize(2));
            CHECK(side->client.get_challenge()->state == c_lobby_challenge::kFinished);
            CHECK(side->client.get_players()->Find("Fay") == nullptr);
            CHECK(Line(*side, "Dee")->won == 2);
        }
        const LobbyGameList* last = dee.client.competition.results.FindMatchday(2);
        REQUIRE(last != nullptr);
        REQUIRE(last->Count() == 1);
        CHECK(last->Get(0)->winner == "Dee");
        CHECK(last->Get(0)->left == 1);
        REQUIRE(clubs.Run([&] { return dee.own().cpwon == 1; }));
        CHECK(dee.own().credits == 1500 + event_prize(2));
    }

    club_record dee;
    club_record eli;
    REQUIRE(server.store().club("Dee", dee));
    REQUIRE(server.store().club("Eli", eli));
    CHECK(dee["cpwon"] == "1");
    CHECK(dee["cscore"] == "6");
    CHECK(dee["credits"] == std::to_string(1500 + event_prize(2)));
    CHECK(eli["cscore"] == "1");
    CHECK(eli["gmdraw"] == "1");
    event_record stored;
    REQUIRE(stored.parse(server.store().event_text(2)));
    CHECK_FALSE(stored.running);
    CHECK(stored.table_list() == "Dee:2:0:0:0,Eli:0:1:1:1,Fay:0:1:1:2");
    CHECK(stored.winners == std::vector<std::string>{"Dee"});
}
