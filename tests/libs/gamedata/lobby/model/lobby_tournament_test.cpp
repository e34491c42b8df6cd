/*
 * Drives a tournament lobby through key=value texts: first the players, then a schedule or round,
 * results, challenge events and the winner. The effects are read back from the places those calls
 * change together: the players' tournament records, the schedule's rounds and pairings, and the
 * chat. A fresh fixture gives a scenario its four players, while time comes from the global
 * gLobbyTestSeconds, which has to be moved by hand before Update sees any progress. Inside a test
 * the steps build on the state left by earlier ones, so their order matters.
 */
#include "tests/libs/gamedata/lobby/model/lobby_model_support.h"

namespace
{
// Ann's record starts with three tournaments won, which the winner test counts up to four. As
// world is declared before lobby, it is destroyed after the lobby that was prepared with it.
struct TournamentFixture
{
    LobbyTestWorld world;
    LobbyTournament lobby;

    TournamentFixture()
    {
        world.Prepare(lobby, "lobby_msg_tournament");
        REQUIRE(lobby.SetPlayers("Me:1:0:0:1,Ann:1:3:0:2,Bob:1:0:0:3,Cy:1:0:0:4", nullptr, &world.own));
    }

    // The result of Find is dereferenced without a check, so pass only names that are in the
    // player list.
    int Status(const char* aName) { return lobby.players.Find(aName)->tournament.status; }
};
} // namespace

TEST_CASE("tournament: login schedule, pairings and byes")
{
    TournamentFixture f;
    CHECK(f.Status("Me") == kStatusNew); // joined while nothing was known

    // Pairing 2 has an empty second name, which makes it a bye for Bob; its last field is the
    // finished flag, sent as 1. Cy stands in no pairing and so becomes new in the event instead of
    // in round.
    REQUIRE(f.lobby.SetSchedule("round=1;time=30;winners=Old1,Old2;"
                                "list=1:Me:::0:Ann:::0::0,2:Bob:::0::::0::1;",
                                &f.world.own));
    CHECK(f.lobby.phase == kPhaseRoundOpen);
    CHECK(f.lobby.countdown == 30);
    // Winners keep the order of the text and GetFromEnd counts back from the last one, so index 0
    // is Old2.
    CHECK(f.lobby.prices.GetFromEnd(0) == "Old2");
    // At login the own player is new in the event again after its pairing.
    CHECK(f.Status("Me") == kStatusNewInEvent);
    CHECK(f.Status("Ann") == kStatusInRound);
    CHECK(f.lobby.players.Find("Me")->tournament.opponent == "Ann");
    CHECK(f.lobby.players.Find("Me")->tournament.round_label == "Round one");
    CHECK(f.Status("Bob") == kStatusBye);
    CHECK(f.Status("Cy") == kStatusNewInEvent);
    // The bye clears the pairing's finished flag; the own pairing is told in the chat.
    CHECK(f.lobby.schedule.FindRound(1)->Find("2")->finished == 0);
    CHECK(LastChatLine(f.lobby.chat) == "Round one against Ann");

    // A round that is already there keeps its pairings.
    CHECK(f.lobby.schedule.AddRound(1, "x", "9:Cy:::0:Bob:::0::0", &f.lobby));
    // The schedule text brought two pairings. A count of 1 would mean the added text replaced
    // them, 3 that it was merged in.
    CHECK(f.lobby.schedule.FindRound(1)->Count() == 2);

    // A player joining while a round is open is new in the event.
    REQUIRE(f.lobby.UpdatePlayer("Dee:1:0:0:5", nullptr, &f.world.own));
    CHECK(f.Status("Dee") == kStatusNewInEvent);

    // Without a round: everyone waits.
    TournamentFixture idle;
    // Round 0 means no round, so a running time of 100 does not open one as time=30 did with
    // round=1.
    REQUIRE(idle.lobby.SetSchedule("round=0;time=100;", &idle.world.own));
    CHECK(idle.lobby.phase == kPhaseWaiting);
    CHECK(idle.Status("Ann") == kStatusWaiting);
    // Round open with the countdown at 0: playing.
    TournamentFixture running;
    REQUIRE(running.lobby.SetSchedule("round=2;time=0;list=1:Me:::0:Ann:::0::0;", &running.world.own));
    CHECK(running.lobby.phase == kPhasePlaying);
}

TEST_CASE("tournament: results, statuses and notices")
{
    TournamentFixture f;
    REQUIRE(f.lobby.SetRound("round=1;time=0;list=1:Me:::0:Ann:::0::0,2:Bob:::0:Cy:::0::0;", true,
                             &f.world.own, 2, 0, false));
    struct Case
    {
        const char* update;
        int me;
        int other;
        const char* notice;
    };
    // After the pairing id come name, score, an empty field and a gave-up flag for each player,
    // then the winner and the finished flag. In the second row Ann's flag is 1 and the winner is
    // ME, so Me gets the walkover. Winner names match in any case, and a finished pairing with an
    // empty winner is a failed game for both.
    const Case cases[] = {
        {"1:Me:3::0:Ann:1::0:me:1", kStatusWon, kStatusLost, "You beat Ann"},
        {"1:Me:0::0:Ann:0::1:ME:1", kStatusWalkover, kStatusNotFinished, "Ann gave up"},
        {"1:Me:0::1:Ann:2::0:Ann:1", kStatusNotFinished, kStatusWalkover, "You gave up"},
        {"1:Me:0::0:Ann:2::0:Ann:1", kStatusLost, kStatusWon, "Ann beat you"},
        {"1:Me:0::0:Ann:0::0::1", kStatusGameFailed, kStatusGameFailed, "Game failed"},
        {"1:Me:0::0:Ann:0::0:Ann:0", kStatusInRound, kStatusInRound, "Round one against Ann"}, // not finished
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.update);
        // A result moves both players out of the round, and the next row would then be ignored for
        // them, so the statuses are put back first.
        f.lobby.players.Find("Me")->tournament.status = kStatusInRound;
        f.lobby.players.Find("Ann")->tournament.status = kStatusInRound;
        // The row that is not finished expects this line to be the last one still.
        f.lobby.chat.Add("x", "Round one against Ann", true, false);
        REQUIRE(f.lobby.UpdateRound(std::string("round=1;update=").append(c.update).append(";").c_str(),
                                    &f.world.own));
        CHECK(f.Status("Me") == c.me);
        CHECK(f.Status("Ann") == c.other);
        CHECK(LastChatLine(f.lobby.chat) == c.notice);
    }
    // A result for a player no longer in round changes nothing, unless nobody won.
    f.lobby.players.Find("Bob")->tournament.status = kStatusBye;
    REQUIRE(f.lobby.UpdateRound("round=1;update=2:Bob:1::0:Cy:0::0:Bob:1;", &f.world.own));
    // The status is looked at per player: Bob keeps his bye although he won, while Cy takes the
    // loss from the same text.
    CHECK(f.Status("Bob") == kStatusBye);
    CHECK(f.Status("Cy") == kStatusLost);
    // Round 5 is not in the schedule; an update for it is refused and does not create it.
    CHECK_FALSE(f.lobby.UpdateRound("round=5;update=2:Bob:1::0:Cy:0::0:Bob:1;", &f.world.own));

    // Changed and deleted pairings.
    REQUIRE(f.lobby.ChangeRound("round=1;changeid=2;changep1=Bob;changep2=Me;", &f.world.own));
    CHECK(f.lobby.players.Find("Me")->tournament.opponent == "Bob");
    CHECK(f.lobby.players.Find("Me")->tournament.pairing_changed == 1);
    REQUIRE(f.lobby.ChangeRound("round=1;delid=1;", &f.world.own));
    CHECK(f.lobby.schedule.FindRound(1)->Find("1") == nullptr);
    CHECK_FALSE(f.lobby.ChangeRound("round=3;delid=2;", &f.world.own));
}

TEST_CASE("tournament: challenge events, countdown, quicken and the winner")
{
    TournamentFixture f;
    // Set before SetRound, as the countdown of 10 runs from this moment: 5 are left at 105, and at
    // 120 it stops at 0 instead of going negative.
    gLobbyTestSeconds = 100.0f;
    REQUIRE(f.lobby.SetRound("round=1;time=10;list=1:Bob:::0:Cy:::0::0;", true, &f.world.own, 2, 0, false));
    CHECK(f.Status("Me") == kStatusNew);
    // Me is in no pairing and SetRound left the status at kStatusNew, so the one needed here is
    // set by hand.
    f.lobby.players.Find("Me")->tournament.status = kStatusNewInEvent;

    // The round starts when the countdown runs out for a player who is not paired.
    gLobbyTestSeconds = 105.0f;
    f.lobby.Update(&f.world.own);
    CHECK(f.lobby.countdown == 5);
    CHECK(f.lobby.phase == kPhaseRoundOpen);
    gLobbyTestSeconds = 120.0f;
    f.lobby.Update(&f.world.own);
    CHECK(f.lobby.countdown == 0);
    CHECK(f.lobby.phase == kPhasePlaying);

    // Quicken counts from now, not from the last step long ago.
    gLobbyTestSeconds = 200.0f;
    // With the flag at 0 Quicken shortens the countdown without a chat line; with 1, further down,
    // it also tells the player.
    f.world.own.lobby_status_flag = 0;
    const int lines = f.lobby.chat.Count();
    REQUIRE(f.lobby.Quicken(20, &f.world.own));
    CHECK(f.lobby.chat.Count() == lines);
    gLobbyTestSeconds = 205.0f;
    f.lobby.Update(&f.world.own);
    // 205 - 200 = 5 seconds off the 20. Counted from the last Update at 120, the 85 seconds would
    // have used up all of it.
    CHECK(f.lobby.countdown == 15);
    CHECK(f.lobby.quickened);
    f.world.own.lobby_status_flag = 1;
    REQUIRE(f.lobby.Quicken(3, &f.world.own));
    CHECK(LastChatLine(f.lobby.chat) == "Hurry up");

    struct Case
    {
        const char* text;
        int status;
        const char* notice;
    };
    // The rows share one lobby and depend on their order: type 9 still starts play but sets no
    // status, so Me keeps the kStatusCancelled of the row before.
    for (const Case& c :
         {Case{"type=1;", kStatusNotAccepted, "Not accepted"}, Case{"type=2;", kStatusBye, ""},
          Case{"type=3;", kStatusTimedOut, "Timed out"}, Case{"type=4;", kStatusCancelled, "Cancelled"},
          Case{"type=9;", kStatusCancelled, ""}})
    {
        CAPTURE(c.text);
        // An empty notice can only be told from an old one if the chat starts empty.
        f.lobby.chat.Clear();
        f.lobby.phase = kPhaseRoundOpen;
        REQUIRE(f.lobby.OnChallengeEvent(c.text, &f.world.own));
        CHECK(f.lobby.phase == kPhasePlaying);
        CHECK(f.Status("Me") == c.status);
        CHECK(LastChatLine(f.lobby.chat) == c.notice);
    }

    // Too few players for the prize: the notice, and the schedule starts anew.
    f.lobby.chat.Clear();
    REQUIRE(f.lobby.SetRound("round=1;time=10;list=7:Ann:::0:Cy:::0::0;", true, &f.world.own, 8, 1, true));
    CHECK(LastChatLine(f.lobby.chat) == "No prize, no ticket");
    // Unlike AddRound, which keeps a round that is there, this SetRound call drops the old round 1
    // with its pairing 1.
    CHECK(f.lobby.schedule.FindRound(1)->Find("1") == nullptr);

    REQUIRE(f.lobby.SetWinner("time=300;winner=ann;pricewon=1;pricetype=2;price=500;", &f.world.own));
    CHECK(f.lobby.phase == kPhaseOver);
    CHECK(f.lobby.current_round == 0);
    // The text says "ann" and still finds Ann, whose wins go from 3 to 4; the winners list keeps
    // the spelling of the text.
    CHECK(f.lobby.players.Find("Ann")->tournaments_won == 4);
    CHECK(f.lobby.prices.GetFromEnd(0) == "ann");
    CHECK(f.Status("Me") == kStatusWaiting);
    // The status from the last challenge event is saved here before Me goes back to waiting.
    CHECK(f.lobby.players.Find("Me")->tournament.previous_status == kStatusCancelled);
    // A winner who is not in the player list is no failure and still enters the winners list.
    REQUIRE(f.lobby.SetWinner("time=300;winner=Ghost;pricewon=1;", &f.world.own));
    CHECK(f.lobby.prices.GetFromEnd(0) == "Ghost");

    // Going idle after a win sets the countdown to 60 but does not move the phase from over to
    // waiting.
    REQUIRE(f.lobby.SetIdle("time=60;", &f.world.own));
    CHECK(f.lobby.phase == kPhaseOver);
    f.lobby.Reset();
    CHECK(f.lobby.phase == kPhaseUnknown);
    CHECK(f.lobby.schedule.Count() == 0);
    CHECK(f.lobby.countdown == 60); // stays over a reset
}

TEST_CASE("tournament: rounds are ordered by number")
{
    TournamentFixture f;
    // Added in falling order, and with 10 among them: compared as text, 10 would come before 2.
    for (int round : {10, 2, 1})
        REQUIRE(
            f.lobby.schedule.AddRound(round, f.lobby.GetRoundText(round), "1:Ann:::0:Bob:::0::0", &f.lobby));
    REQUIRE(f.lobby.schedule.Count() == 3);
    CHECK(f.lobby.schedule.GetRound(0)->number == 1);
    CHECK(f.lobby.schedule.GetRound(1)->number == 2);
    CHECK(f.lobby.schedule.GetRound(2)->label == "Final");
}
