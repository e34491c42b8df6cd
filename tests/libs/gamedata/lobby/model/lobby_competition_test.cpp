/*
 * Drives a LobbyCompetition with the texts a server sends and checks what follows in the
 * standings, the phase, the players' statuses and the chat. The fixture lists four players first,
 * because a schedule only fills standings lines of listed players. From there the cases follow the
 * course of a competition: schedule, round, game start, game result, winner, idle. Time comes from
 * the shared gLobbyTestSeconds, which a case steps by hand before it calls Update.
 */
#include "tests/libs/gamedata/lobby/model/lobby_model_support.h"

#include <string>
#include <vector>

namespace
{
struct CompetitionFixture
{
    // Declared before lobby, so the text table whose address Prepare hands over is built first and
    // destroyed last.
    LobbyTestWorld world;
    LobbyCompetition lobby;

    CompetitionFixture()
    {
        world.Prepare(lobby, "lobby_msg_competition");
        // The fields are name, rank, tournaments won, competitions won and shirt. Ann therefore
        // starts with two competitions won, which SetWinner later raises to 3.
        REQUIRE(lobby.SetPlayers("Me:1:0:0:1,Ann:1:0:2:2,Bob:1:0:0:3,Cy:1:0:0:4", nullptr, &world.own));
    }

    // Reads the names from the top line down, so one comparison checks the whole order.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < lobby.standings.Count(); ++i)
            names.push_back(lobby.standings.GetEntry(i)->name.c_str());
        return names;
    }

    // Uses the result of Find unchecked, so the name must be a listed player. The reference lets a
    // test clear status_changed in the model itself.
    LobbyCompetitionState& State(const char* aName) { return lobby.players.Find(aName)->competition; }
};
} // namespace

TEST_CASE("competition: standings order and positions")
{
    CompetitionFixture f;
    CHECK(f.lobby.standings.Count() == 4); // every player has a line
    // Before the first schedule no games are known, so there is no position yet.
    CHECK(f.State("Me").position == -1);

    // 9 points each: more won first; equal points and won: more played first; then the
    // order value, one never sent (-1) above all.
    REQUIRE(f.lobby.SetSchedule("time=50;starting=0;list=Me:3:0:0:5,Ann:2:0:3:1,Ghost:9:0:0:1,Bob:2:4:3:2,"
                                "Cy:0:0:0:7;",
                                &f.world.own));
    // The fields are won, lost, drawn, order. Me has 3 wins, 9 points; Ann and Bob each have 2
    // wins and 3 draws, 6 + 3 = 9. Bob has played 2 + 4 + 3 = 9 games against Ann's 5, so he
    // stands above her.
    CHECK(f.Order() == std::vector<std::string>{"Me", "Bob", "Ann", "Cy"});
    CHECK(f.lobby.phase == kPhasePlaying);
    CHECK(f.State("Me").status == kStatusNewInEvent);
    CHECK(f.State("Me").position == 1);
    CHECK(f.State("Ann").position == 3);
    CHECK(f.State("Cy").position == -1); // no games yet
    // A name that is not among the players is skipped, and the rest of the text still counts.
    CHECK(f.lobby.standings.Find("Ghost") == nullptr);

    REQUIRE(f.lobby.RefreshStandings("list=Cy:0:1:0:7,Ann:2:4:3:1;", &f.world.own));
    // Ann has now played 9 games like Bob, so the order value decides: her 1 goes before his 2. Me
    // and Bob are not in the text and keep their lines.
    CHECK(f.Order() == std::vector<std::string>{"Me", "Ann", "Bob", "Cy"});
    // A lost game counts as played too, so Cy gets a position without a point.
    CHECK(f.State("Cy").position == 4);
    REQUIRE(f.lobby.RefreshStandings("list=;", &f.world.own)); // empty: nothing changes

    LobbyTableEntry never;
    never.name = "x";
    LobbyTableEntry sent = never;
    sent.order = 0;
    // A negative result puts the first entry higher in the table.
    CHECK(LobbyCompetitionTable::CompareEntries(&never, &sent) < 0);
    CHECK(LobbyCompetitionTable::CompareEntries(&sent, &sent) == 0);

    // Players leaving take their line with them; newcomers start at zero.
    REQUIRE(f.lobby.RemovePlayers("Me"));
    CHECK(f.lobby.standings.Find("Me") == nullptr);
    REQUIRE(f.lobby.UpdatePlayer("Dee:1:0:0:5", nullptr, &f.world.own));
    // The 5 in the player text is the shirt. The order value comes with standings texts alone, so
    // it is still -1 here.
    CHECK(f.lobby.standings.Find("Dee")->order == -1);
}

TEST_CASE("competition: matchdays, pairings and game results")
{
    CompetitionFixture f;
    // The one win given to Me is there so that the zeroing by SetRound below can be seen.
    REQUIRE(f.lobby.SetSchedule("time=50;starting=1;list=Me:1:0:0:1;", &f.world.own));
    CHECK(f.lobby.phase == kPhaseWaiting);
    CHECK(f.State("Me").status == kStatusWaiting);

    REQUIRE(f.lobby.SetRound("time=30;opp=Ann;", true, &f.world.own, 8));
    CHECK(f.lobby.matchday == 0);
    CHECK(f.lobby.standings.Find("Me")->won == 0); // zeroed at the start
    // The prize notice is written before the pairing, so it is the last line but one. Four players
    // are listed against the 8 passed to SetRound.
    CHECK(f.lobby.chat.Get(f.lobby.chat.Count() - 2)->text == "Too few players for the prize");
    CHECK(LastChatLine(f.lobby.chat) == "Play Ann");
    CHECK(f.State("Me").status == kStatusInRound);
    CHECK(f.State("Me").opponent == "Ann");
    CHECK(f.lobby.phase == kPhaseRoundOpen);

    struct Case
    {
        const char* result;
        int me;
        int ann;
        const char* notice;
        // A running total of the results kept for matchday 0, so the rows depend on their order.
        int stored;
    };
    // The winner's name is matched without regard to case, left=1 turns the winner's status into a
    // walkover, and an empty winner is a draw. A result with valid=0 is not stored, so the total
    // stays at 4.
    const Case cases[] = {
        {"valid=1;winner=ME;", kStatusWon, kStatusLost, "Won against Ann", 1},
        {"valid=1;winner=Ann;", kStatusLost, kStatusWon, "Lost against Ann", 2},
        {"valid=1;winner=Ann;left=1;", kStatusLost, kStatusWalkover, "Lost against Ann", 3},
        {"valid=1;winner=;", kStatusDraw, kStatusDraw, "Draw against Ann", 4},
        {"valid=0;winner=Me;", kStatusNotFinished, kStatusNotFinished, "Not counted", 4},
    };
    int game = 0;
    for (const Case& c : cases)
    {
        CAPTURE(c.result);
        const std::string id = "g" + std::to_string(++game);
        // GameResult finds its game by the id, so each row starts a game of its own first.
        REQUIRE(f.lobby.GameStarted((id + ":Me:0:Ann:0:0").c_str()));
        REQUIRE(f.lobby.GameResult(("gid=" + id + ";" + c.result).c_str()));
        CHECK(f.State("Me").status == c.me);
        CHECK(f.State("Ann").status == c.ann);
        CHECK(LastChatLine(f.lobby.chat) == c.notice);
        CHECK(f.lobby.results.FindMatchday(0)->Count() == c.stored);
    }

    // With false the matchday moves on, from 0 to 1, and an empty opponent means a bye.
    REQUIRE(f.lobby.SetRound("time=30;opp=;", false, &f.world.own, 8));
    CHECK(f.lobby.matchday == 1);
    CHECK(f.State("Me").status == kStatusBye);
    CHECK(LastChatLine(f.lobby.chat) == "Free matchday");

    gLobbyTestSeconds = 2000.0f;
    REQUIRE(f.lobby.StartPendingRound(&f.world.own, "Bob", 40));
    CHECK(f.State("Me").started_by_client == 1);
    CHECK(f.State("Me").opponent == "Bob");
    CHECK(f.lobby.countdown == 40);
    REQUIRE(f.lobby.OnChallengeEvent("type=3;", &f.world.own));
    CHECK(f.State("Me").status == kStatusTimedOut);
    CHECK(f.lobby.phase == kPhasePlaying);

    // The countdown stops at 0 and leaves the phase alone.
    gLobbyTestSeconds = 2100.0f;
    // 100 seconds have passed since the countdown of 40 began at 2000, so it would be at -60
    // without the stop.
    f.lobby.Update(&f.world.own);
    CHECK(f.lobby.countdown == 0);
    CHECK(f.lobby.phase == kPhasePlaying);

    REQUIRE(f.lobby.SetWinner("time=600;winner=ann;pricewon=1;pricetype=1;price=100;", &f.world.own));
    CHECK(f.lobby.players.Find("Ann")->competitions_won == 3);
    // The prize list keeps the name as the text spells it, while the player Ann was found with
    // case ignored.
    CHECK(f.lobby.prices.GetFromEnd(0) == "ann");
    // The old status is saved before the new one is set.
    CHECK(f.State("Me").previous_status == kStatusTimedOut);
    CHECK(f.State("Me").status == kStatusWaiting);
    CHECK(f.lobby.phase == kPhaseOver);
    REQUIRE(f.lobby.SetIdle("time=5;", &f.world.own));
    CHECK(f.lobby.phase == kPhaseWaiting);

    f.lobby.Reset();
    CHECK(f.lobby.standings.Count() == 0);
    CHECK(f.lobby.results.Count() == 0);
    CHECK(f.lobby.matchday == 1); // stays over a reset
}

TEST_CASE("competition: each status given to a player raises its changed mark, a repeated one too")
{
    CompetitionFixture f;
    REQUIRE(f.lobby.SetSchedule("time=50;starting=1;list=Me:1:0:0:1;", &f.world.own));
    // The schedule leaves the mark at 0, so the first raise comes from SetRound.
    CHECK(f.State("Me").status_changed == 0);
    // Two free matchdays running: the same status twice, each raising the mark.
    for (int matchday = 0; matchday < 2; ++matchday)
    {
        CAPTURE(matchday);
        // The first pass starts the competition, the second goes on to the next matchday.
        REQUIRE(f.lobby.SetRound("time=30;opp=;", matchday == 0, &f.world.own, 2));
        CHECK(f.State("Me").status == kStatusBye);
        CHECK(f.State("Me").status_changed == 1);
        // Cleared by hand, so a 1 at the next check must come from the next call.
        f.State("Me").status_changed = 0;
    }
    REQUIRE(f.lobby.StartPendingRound(&f.world.own, "Ann", 40));
    CHECK(f.State("Me").status_changed == 1);
    f.State("Me").status_changed = 0;
    REQUIRE(f.lobby.GameStarted("g1:Me:0:Ann:0:0"));
    REQUIRE(f.lobby.GameResult("gid=g1;valid=1;winner=Ann;"));
    CHECK(f.State("Me").status_changed == 1);
    CHECK(f.State("Ann").status_changed == 1);
    f.State("Me").status_changed = 0;
    REQUIRE(f.lobby.OnChallengeEvent("type=4;", &f.world.own));
    CHECK(f.State("Me").status == kStatusCancelled);
    CHECK(f.State("Me").status_changed == 1);
    // A challenge event without a status of its own leaves the mark alone.
    f.State("Me").status_changed = 0;
    REQUIRE(f.lobby.OnChallengeEvent("type=9;", &f.world.own));
    CHECK(f.State("Me").status_changed == 0);
}
