/*
 * Checks the chat, the queue, the game notices and the trading state of three lobby kinds by
 * feeding them server texts and reading their public fields. Each case builds its own
 * LobbyTestWorld and calls Prepare before the lobby is used. Chat lines pile up within a case, so
 * a count depends on the calls before it. The queue case steps the shared clock and then calls
 * Update, which takes the passed seconds off the countdown.
 */
#include "tests/libs/gamedata/lobby/model/lobby_model_support.h"

TEST_CASE("lobby messages: server lines, chat lines and the blocked filter")
{
    LobbyTestWorld world;
    world.own.blocked.add("Troll");
    LobbyFreePlay lobby;
    world.Prepare(lobby, "lobby_msg_freeplay");
    REQUIRE(lobby.SetPlayers("Me:1:0:0:1,Troll:1:0:0:2", nullptr, &world.own));

    // The last argument marks a server message: the sender becomes "Lobby" and the line gets its
    // system mark.
    CHECK(lobby.OnTextMessage("txtid=7;time=20:00;", &world.own, true));
    CHECK(LastChatLine(lobby.chat) == "Server restarts at 20:00, 20:00 sharp");
    CHECK(lobby.chat.Get(0)->sender == "Lobby");
    CHECK(lobby.chat.Get(0)->system == 1);
    CHECK(lobby.OnTextMessage("txt=Welcome #name;name=%s%n;", &world.own, true));
    CHECK(LastChatLine(lobby.chat) == "Welcome %s%n"); // server values stay plain text
    CHECK(lobby.chat.unread == 2);

    // A line without text id and with an empty text is refused.
    CHECK_FALSE(lobby.OnTextMessage("txt=;", &world.own, true));
    CHECK_FALSE(lobby.OnTextMessage("txtid=999;", &world.own, true));
    CHECK(lobby.chat.unread == 2);

    // A blocked sender's line is accepted but not added, so the call still returns true. The name
    // is matched with case ignored: "troll" meets the blocked "Troll".
    CHECK(lobby.OnTextMessage("from=troll;txt=buy gold;", &world.own, false));
    CHECK(lobby.OnTextMessage("from=Stranger;txt=hi;", &world.own, false));
    // Two server lines and the one from Stranger.
    CHECK(lobby.chat.Count() == 3);
    CHECK(lobby.chat.Get(2)->sender == "Stranger");
    CHECK(lobby.chat.Get(2)->system == 0);

    // Without a text table no notice reaches the chat.
    LobbyFreePlay silent;
    // Reset without Prepare, so this lobby has no text table.
    silent.Reset();
    CHECK_FALSE(silent.OnTextMessage("txtid=7;time=1;", &world.own, true));
    CHECK(silent.chat.Count() == 0);
}

TEST_CASE("lobby messages: playing flags and earnings notices")
{
    LobbyTestWorld world;
    LobbyTournament lobby; // a kind without game notices of its own
    world.Prepare(lobby, "lobby_msg_tournament");
    REQUIRE(lobby.SetPlayers("Me:1:0:0:1,Rival:1:0:0:2", nullptr, &world.own));
    REQUIRE(lobby.GameStarted("g1:Rival:0:Me:0:0"));
    CHECK(lobby.players.Find("Me")->playing);
    CHECK(lobby.players.Find("Rival")->playing);

    REQUIRE(lobby.GameResult("gid=g1;p1credits=10;p2credits=25;p1points=1;p2points=3;valid=1;winner=Me;"));
    CHECK_FALSE(lobby.players.Find("Me")->playing);
    CHECK_FALSE(lobby.players.Find("Rival")->playing);
    // Me is the second player of g1, so the p2 values count: 25 credits and 3 points. The score is
    // still the 0-0 the game started with.
    CHECK(LastChatLine(lobby.chat) == "Me earned 25 credits and 3 points (0-0)");
    CHECK(lobby.chat.Count() == 1);

    // With the own notices flag clear the flags still go, without a notice.
    lobby.players.Find("Me")->notices = 0;
    REQUIRE(lobby.GameStarted("g2:Me:0:Rival:0:0"));
    REQUIRE(lobby.GameResult("gid=g2;winner=Rival;"));
    CHECK_FALSE(lobby.players.Find("Me")->playing);
    CHECK(lobby.chat.Count() == 1);
}

TEST_CASE("free-play lobby: queue, countdown and game notices")
{
    LobbyTestWorld world;
    LobbyFreePlay lobby;
    world.Prepare(lobby, "lobby_msg_freeplay");
    REQUIRE(lobby.SetPlayers("Me:1:0:0:1,A:1:0:0:2,B:1:0:0:3", nullptr, &world.own));
    CHECK(lobby.notices == 1);

    REQUIRE(lobby.SetQueuePosition(4));
    CHECK(lobby.queue_state == LobbyFreePlay::kQueued);
    lobby.OnProgress(&world.own);
    CHECK(LastChatLine(lobby.chat) == "You are number 4");
    // -1 means no place in the queue.
    REQUIRE(lobby.SetQueuePosition(-1));
    CHECK(lobby.queue_state == LobbyFreePlay::kNotQueued);

    // The whole seconds between two updates come off; the queue ends at 0.
    gLobbyTestSeconds = 2000.9f;
    REQUIRE(lobby.StartCountdown(10));
    // Starting a countdown also puts the player first in the queue.
    CHECK(lobby.queue_position == 1);
    REQUIRE(lobby.SetQueuePosition(-1)); // keeps the countdown
    // LeaveQueue(true) spares a running countdown; LeaveQueue(false) further down ends it.
    lobby.LeaveQueue(true);
    CHECK(lobby.queue_state == LobbyFreePlay::kCountdown);
    // Whole clock seconds are subtracted, not the exact time passed: 2004 - 2000 = 4, so 10
    // becomes 6 although only 3.3 seconds went by.
    gLobbyTestSeconds = 2004.2f;
    lobby.Update(&world.own);
    CHECK(lobby.countdown == 6);
    // 2009 - 2004 = 5 leaves 1. The fraction .99 does not count, and the queue ends only when the
    // clock reaches 2010.
    gLobbyTestSeconds = 2009.99f;
    lobby.Update(&world.own);
    CHECK(lobby.countdown == 1);
    CHECK(lobby.queue_state == LobbyFreePlay::kCountdown);
    gLobbyTestSeconds = 2010.0f;
    lobby.Update(&world.own);
    CHECK(lobby.queue_state == LobbyFreePlay::kNotQueued);
    CHECK(lobby.countdown == 0);

    // A countdown of 0 stays until the queue is left.
    REQUIRE(lobby.StartCountdown(0));
    gLobbyTestSeconds = 3000.0f;
    lobby.Update(&world.own);
    CHECK(lobby.queue_state == LobbyFreePlay::kCountdown);
    lobby.LeaveQueue(false);
    CHECK(lobby.queue_state == LobbyFreePlay::kNotQueued);

    // A position in the queue during the countdown queues again and stops counting.
    REQUIRE(lobby.StartCountdown(5));
    REQUIRE(lobby.SetQueuePosition(3));
    gLobbyTestSeconds = 3100.0f;
    lobby.Update(&world.own);
    CHECK(lobby.queue_state == LobbyFreePlay::kQueued);
    // 100 seconds have passed, but Update counts down only in the countdown state.
    CHECK(lobby.countdown == 5);

    const int lines = lobby.chat.Count();
    REQUIRE(lobby.SetGames("g1:A:0:B:0:30")); // a whole list: no start notice
    CHECK(lobby.chat.Count() == lines);
    REQUIRE(lobby.GameStarted("g2:B:0:Me:0:0"));
    CHECK(LastChatLine(lobby.chat) == "B vs Me starts");
    // The scores are the third and fifth fields, here 1 and 2.
    REQUIRE(lobby.GameUpdated("g2:B:1:Me:2:0"));
    CHECK(LastChatLine(lobby.chat) == "B 1-2 Me");
    REQUIRE(lobby.GameResult("gid=g1;valid=1;winner=A;"));
    // The score comes from the game as listed by SetGames, since the result text carries none.
    CHECK(LastChatLine(lobby.chat) == "A 0-0 B ended");

    // This switch belongs to the lobby, unlike the notices flag of a player. Updates are still
    // accepted with it off.
    lobby.notices = 0;
    const int before = lobby.chat.Count();
    REQUIRE(lobby.GameUpdated("g2:B:1:Me:3:0"));
    CHECK(lobby.chat.Count() == before);
}

TEST_CASE("trade lobby: trading flags, trade chat and reset")
{
    LobbyTestWorld world;
    LobbyTrade lobby;
    world.Prepare(lobby, "lobby_msg_trade");
    REQUIRE(lobby.SetPlayers("Me:1:0:0:1,Ann:1:0:0:2,Bob:1:0:0:3", nullptr, &world.own));

    // Cleared to show that SetTradingPlayers leaves the list's changed flag alone, while
    // SetPairTrading raises it.
    lobby.players.changed = 0;
    // Blanks and tabs around a name are cut off, case is ignored, and the unknown "ghost" is
    // skipped without a refusal.
    CHECK(lobby.SetTradingPlayers("list= Ann ,\tbob,ghost;"));
    CHECK(lobby.players.Find("Ann")->trading);
    CHECK(lobby.players.Find("Bob")->trading);
    CHECK_FALSE(lobby.players.changed);
    CHECK(lobby.SetTradingPlayers("list=;")); // no flag is cleared
    CHECK(lobby.players.Find("Ann")->trading);

    CHECK(lobby.SetPairTrading("ann", "Me", false));
    CHECK_FALSE(lobby.players.Find("Ann")->trading);
    CHECK(lobby.players.changed);

    CHECK(lobby.AddTradeChat("from=Ann;txt=deal?;", &world.own, false));
    CHECK(lobby.trade_chat.Count() == 1);
    // Trade chat has its own list and does not reach the lobby chat.
    CHECK(lobby.chat.Count() == 0);
    // All four fields get values other than 0, so the checks can tell what Reset clears, the
    // active flag and the phase, from what it keeps, the result and the changed mark.
    lobby.trade_active = 1;
    lobby.trade_phase = 6;
    lobby.trade_result = 3;
    lobby.trade_changed = 1;
    lobby.Reset();
    CHECK(lobby.trade_chat.Count() == 0);
    CHECK(lobby.trade_active == 0);
    CHECK(lobby.trade_phase == 0);
    CHECK(lobby.trade_result == 3);
    CHECK(lobby.trade_changed == 1);
    CHECK(lobby.players.Count() == 0);
}
