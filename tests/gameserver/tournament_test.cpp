// A tournament of the local cup through the game's own lobby clients: three clubs, a bye,
// a match won on goals and a final won on penalties; the winner's prize reaches every
// client and the stored club, and a restart keeps the winner.
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "tests/gameserver/event_test_support.h"
#include "tools/gameserver/event_record.h"

namespace
{
int TournamentStatus(LobbyClientSide& aSide, const char* aName)
{
    const LobbyPlayer* player = aSide.client.tournament.players.Find(aName);
    return player ? player->tournament.status : -1;
}
} // namespace

TEST_CASE("Game server: a tournament runs its rounds, advances the winners and pays the prize")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(EventServerSetup("tournament.db", true), error), error);
    const int port = server.ports().tournament_lobby;
    {
        EventClubs clubs(server, c_network_client_lobby::kTournament, port, {"Ann", "Ben", "Cat"});
        LobbyClientSide& ann = clubs[0];
        LobbyClientSide& ben = clubs[1];
        LobbyClientSide& cat = clubs[2];

        // Round 1 opens for everybody: Ann against Ben, Cat has a bye; the pairs are told.
        REQUIRE(clubs.Run(
            [&]
            {
                for (auto& side : clubs.sides)
                    if (!side->client.tournament.schedule.FindRound(1))
                        return false;
                return true;
            }));
        for (auto& side : clubs.sides)
        {
            CAPTURE(side->own().account_name.c_str());
            CHECK(side->client.get_players()->Count() == 3);
            const LobbyTournamentRound* round = side->client.tournament.schedule.FindRound(1);
            REQUIRE(round->Count() == 2);
            CHECK(round->GetEntry(0)->player1 == "Ann");
            CHECK(round->GetEntry(0)->player2 == "Ben");
            CHECK(round->GetEntry(1)->player1 == "Cat");
            CHECK(round->GetEntry(1)->player2 == "");
            CHECK(side->client.tournament.current_round == 1);
        }
        CHECK(TournamentStatus(cat, "Cat") == kStatusBye);
        CHECK(TournamentStatus(ann, "Ben") == kStatusInRound);

        // Ann beats Ben 2:1: the result reaches the schedule and round 2 pairs Ann and Cat.
        const int firstGoals[2] = {2, 1};
        PlayPairing(clubs, ann, ben, firstGoals);
        REQUIRE(clubs.Run([&] { return cat.client.tournament.schedule.FindRound(2) != nullptr; }));
        // Each club hears the result on its own connection: Ben's may come after Cat's round 2.
        clubs.Run([&] { return TournamentStatus(ben, "Ben") == kStatusLost && ben.own().gmlost == 1; });
        const LobbyRoundEntry* first = cat.client.tournament.schedule.FindRound(1)->GetEntry(0);
        CHECK(first->winner == "Ann");
        CHECK(first->score1 == "2");
        CHECK(first->score2 == "1");
        CHECK(TournamentStatus(ben, "Ben") == kStatusLost);
        CHECK(ben.own().gmlost == 1);
        const LobbyRoundEntry* final = cat.client.tournament.schedule.FindRound(2)->GetEntry(0);
        CHECK(final->player1 == "Ann");
        CHECK(final->player2 == "Cat");

        // The final: 1:1, Cat wins the shoot-out 4:3 and the tournament with its prize.
        const int finalGoals[2] = {1, 1};
        PlayPairing(clubs, ann, cat, finalGoals, "reason=2;t1score=3;t2score=4;");
        REQUIRE(clubs.Run(
            [&]
            {
                for (auto& side : clubs.sides)
                    if (side->client.tournament.winner != "Cat")
                        return false;
                return cat.own().tmwon == 1;
            }));
        for (auto& side : clubs.sides)
        {
            CHECK(side->client.tournament.phase == kPhaseOver);
            CHECK(side->client.tournament.prize_won == 1);
            CHECK(side->client.tournament.prize == event_prize(1));
            CHECK(side->client.get_challenge()->state == c_lobby_challenge::kFinished);
            CHECK(side->client.get_prices()->GetFromEnd(0) == "Cat");
        }
        const LobbyRoundEntry* played = ann.client.tournament.schedule.FindRound(2)->GetEntry(0);
        CHECK(played->penalties1 == "3");
        CHECK(played->penalties2 == "4");
        CHECK(played->winner == "Cat");
        CHECK(cat.own().credits == 1500 + event_prize(1));
    }

    // The stored clubs: the winner's title and prize; event matches pay no match prize.
    club_record cat;
    club_record ann;
    REQUIRE(server.store().club("Cat", cat));
    REQUIRE(server.store().club("Ann", ann));
    CHECK(cat["tmwon"] == "1");
    CHECK(cat["credits"] == std::to_string(1500 + event_prize(1)));
    CHECK(cat["gmwon"] == "1");
    CHECK(ann["tmwon"] == "0");
    CHECK(ann["tscore"] == "1");
    CHECK(ann["credits"] == "1500");

    // A restart keeps the finished tournament and its winner, whom a new visitor sees.
    server.stop();
    REQUIRE_MESSAGE(server.start(EventServerSetup("tournament.db", false), error), error);
    event_record stored;
    REQUIRE(stored.parse(server.store().event_text(1)));
    CHECK_FALSE(stored.running);
    REQUIRE(stored.rounds.size() == 2);
    CHECK(stored.rounds[1][0].winner == "Cat");
    LobbyClientSide dan("Ann", c_network_client_lobby::kTournament, server.ports().tournament_lobby);
    REQUIRE(LogIn(dan));
    CHECK(dan.client.tournament.phase == kPhaseWaiting);
    CHECK(dan.client.get_prices()->GetFromEnd(0) == "Cat");
    dan.client.finish(0, 0);
}

TEST_CASE("Game server: a tournament pairing whose club does not answer goes to the club that did")
{
    game_server server;
    std::string error;
    game_server_setup setup = EventServerSetup("tournament-silent.db", true, 2);
    setup.events.answer_ms = 500;
    REQUIRE_MESSAGE(server.start(setup, error), error);
    EventClubs clubs(server, c_network_client_lobby::kTournament, server.ports().tournament_lobby,
                     {"Jo", "Kim"});
    LobbyClientSide& jo = clubs[0];
    LobbyClientSide& kim = clubs[1];
    REQUIRE(clubs.Run([&] { return kim.client.get_challenge()->state == c_lobby_challenge::kPaired; }));
    REQUIRE(kim.client.auto_challenge("4-3-3", ""));
    // Jo never sends a line-up: told that its pairing timed out, it loses; Kim wins.
    REQUIRE(clubs.Run(
        [&] { return jo.client.tournament.winner == "Kim" && kim.client.tournament.winner == "Kim"; }));
    CHECK(jo.client.get_challenge()->timed_out == 1);
    const LobbyRoundEntry* pairing = kim.client.tournament.schedule.FindRound(1)->GetEntry(0);
    CHECK(pairing->gave_up1 == 1);
    CHECK(pairing->gave_up2 == 0);
    CHECK(pairing->winner == "Kim");
    club_record kimClub;
    REQUIRE(server.store().club("Kim", kimClub));
    CHECK(kimClub["tmwon"] == "1");
    CHECK(kimClub["gmwon"] == "0"); // no match was played
}

TEST_CASE("Game server: a club that leaves during its tournament match gives it up")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(EventServerSetup("tournament-leave.db", true, 2), error), error);
    EventClubs clubs(server, c_network_client_lobby::kTournament, server.ports().tournament_lobby,
                     {"Lou", "Max"});
    LobbyClientSide& lou = clubs[0];
    LobbyClientSide& max = clubs[1];
    // Both must know the pairing before they answer it.
    REQUIRE(clubs.Run(
        [&]
        {
            return lou.client.get_challenge()->state == c_lobby_challenge::kPaired &&
                   max.client.get_challenge()->state == c_lobby_challenge::kPaired;
        }));
    for (LobbyClientSide* side : {&lou, &max})
        REQUIRE(side->client.auto_challenge("4-3-3", ""));
    REQUIRE(clubs.Run(
        [&]
        { return lou.client.get_challenge()->accepted == 1 && max.client.get_challenge()->accepted == 1; }));
    SendRaw(lou, 600, "id=101;team=1;");
    lou.client.finish(0, 0);
    REQUIRE(clubs.Run([&] { return max.client.tournament.winner == "Max"; }));
    const LobbyRoundEntry* pairing = max.client.tournament.schedule.FindRound(1)->GetEntry(0);
    CHECK(pairing->gave_up1 == 1);
    CHECK(pairing->winner == "Max");
    CHECK(max.client.get_players()->Find("Lou") == nullptr);
    CHECK(max.client.get_state() == c_network_client_lobby::kReady);
    club_record lou_club;
    REQUIRE(server.store().club("Lou", lou_club));
    CHECK(lou_club["gmlost"] == "0"); // the match itself never ended
}

TEST_CASE("Game server: a restart ends a running event without a winner and replaces an unreadable one")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(EventServerSetup("tournament-restart.db", true, 2), error), error);
    {
        EventClubs clubs(server, c_network_client_lobby::kTournament, server.ports().tournament_lobby,
                         {"Ned", "Oda"});
        REQUIRE(
            clubs.Run([&] { return clubs[0].client.get_challenge()->state == c_lobby_challenge::kPaired; }));
        server.stop(); // the clubs are still in: closing them decides nothing
    }

    // The round that was open stays stored, the event is over and nobody won it.
    REQUIRE_MESSAGE(server.start(EventServerSetup("tournament-restart.db", false, 2), error), error);
    event_record stored;
    REQUIRE(stored.parse(server.store().event_text(1)));
    CHECK_FALSE(stored.running);
    REQUIRE(stored.rounds.size() == 1);
    CHECK(stored.rounds[0][0].side[0] == "Ned");
    CHECK(stored.rounds[0][0].winner.empty());
    CHECK(stored.winners.empty());
    club_record ned;
    REQUIRE(server.store().club("Ned", ned));
    CHECK(ned["tmwon"] == "0");
    // A stored text that does not read: the lobby begins anew and still serves.
    REQUIRE(server.store().save_event(1, "running=1;rounds=99;", {},
                                      [](const std::string&, club_record&) {}) == game_store::ok);
    server.stop();
    REQUIRE_MESSAGE(server.start(EventServerSetup("tournament-restart.db", false, 2), error), error);
    REQUIRE(stored.parse(server.store().event_text(1)) == false);
    LobbyClientSide ned_side("Ned", c_network_client_lobby::kTournament, server.ports().tournament_lobby);
    REQUIRE(LogIn(ned_side));
    CHECK(ned_side.client.tournament.phase == kPhaseWaiting);
    CHECK(ned_side.client.get_prices()->Count() == 0);
    ned_side.client.finish(0, 0);
}
